/*
 * Fills the Irish invoice template, in a net or a gross variant. setLayout decides only whether
 * the net column shows; the template's start hook reads that and switches the VAT columns, the
 * totals and the unit price to match. The lines come from the shared fillDatasets, with no dataset
 * filled here.
 */
#include "invoiceie.h"

#include "report.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <frame/dateconversions.h>

static constexpr int s_template = 10;

DocumentPrintout::Result invoiceIe::prepare(int mode)
{
    return output(mode, s_template, QStringLiteral("Invoice_"),
                  [this](Report &report, TFormReports &host) {
                      setLayout(report);
                      setVariables(report);
                      fillDatasets(host);
                  });
}

void invoiceIe::setLayout(Report &report)
{
    IdocumentItems &items = *m_data.items;
    show(report, "lblItemCode", items.hasPkwiu());
    // With the net column hidden in variant 1, the start hook prices the lines from BRUTTO_JEDN
    // whatever the price basis. In variant 0 the basis decides between net and gross unit prices.
    switch (items.types().irelandVariant) {
    case 0:
        show(report, "lblWartoscNetto", true);
        priceOfBasis(report, "lblCena", "cCena", QStringLiteral("Gross Unit Price"));
        break;
    case 1:
        show(report, "lblWartoscNetto", false);
        break;
    default:
        break;
    }
    showNoticeAndBank(report, m_data.signature.remarks);
}

void invoiceIe::setVariables(Report &report)
{
    IdocumentItems &items = *m_data.items;
    const PrintoutHeader &header = m_data.header;
    setText(report, "sNumber", m_data.number);
    setText(report, "sInvoiceDate", formatDateYmdSlash(header.issueDate));
    setText(report, "sPaymentBy", m_texts.paymentForm);
    setText(report, "sTerms", m_texts.paymentTerm);
    setText(report, "sDueDate", formatDateYmdSlash(m_texts.paymentDate));
    setCommonVariables(report, m_data.signature.remarks);
    // This is the figure invoiceGb passes as sNettoZRabat; there sNetto holds the total before the
    // discount.
    report.setVariable(QStringLiteral("sNetto"), items.netTotal(false));
    report.setVariable(QStringLiteral("sVAT"), items.vatTotal(false));
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
    setText(report, "sDodatkowy", header.additional);
}
