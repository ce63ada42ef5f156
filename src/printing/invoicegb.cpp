/*
 * Fills the British invoice template from the document's items. The callback given to output
 * switches the columns, sets the variables and loads the rows. The template's start hook builds on
 * that state: from the visibility of lblVAT and lblRabat it derives the rate, gross and total
 * objects, and from the column widths the room left for the description.
 */
#include "invoicegb.h"

#include "report.h"
#include "reportdataset.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <frame/dateconversions.h>

static constexpr int s_template = 9;

static void setWidth(Report &report, const char *name, qreal width)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->width = width;
}

DocumentPrintout::Result invoiceGb::prepare(int mode)
{
    return output(mode, s_template, QStringLiteral("Invoice_"),
                  [this](Report &report, TFormReports &host) {
                      setLayout(report);
                      setVariables(report);
                      fillItems(host);
                      fillDatasets(host);
                  });
}

void invoiceGb::setLayout(Report &report)
{
    IdocumentItems &items = *m_data.items;
    show(report, "lblRabat", items.hasPartialDiscount());
    // On the gross basis the rate is the gross unit price typed, its discount already in
    // it: the discount column gives the discount's rate, as the Polish invoices do.
    priceOfBasis(report, "lblCena", "cCena", QStringLiteral("Gross Rate"));
    if (grossBasis()) {
        if (ReportObject *discount = report.findObject(QStringLiteral("cRabat"))) {
            // The expression reads the rows loaded by fillItems, so the dataset and field names
            // must match those there. A RABATPR of 10 prints as "10%".
            discount->text = QStringLiteral("[Items.\"RABATPR\"]%");
            discount->format.clear();
        }
    }
    showNoticeAndBank(report, m_data.signature.remarks);
    // The net width counts twice in the row, because the start hook copies it to lblCena: 78 + 78
    // + 47 = 203 with VAT, 122 + 122 + 71 = 315 without. The description gets what the columns
    // leave of 718, so a change here moves it too. A variant other than 0 and 1 keeps the
    // template's own widths and visibility.
    switch (items.types().vatVariant) {
    case 1:
        show(report, "lblVAT", true);
        setWidth(report, "lblWartoscNetto", 78);
        setWidth(report, "lblIlosc", 47);
        break;
    case 0:
        show(report, "lblVAT", false);
        setWidth(report, "lblWartoscNetto", 122);
        setWidth(report, "lblIlosc", 71);
        break;
    default:
        break;
    }
}

void invoiceGb::setVariables(Report &report)
{
    IdocumentItems &items = *m_data.items;
    const PrintoutHeader &header = m_data.header;
    setText(report, "sNumber", m_data.number);
    setText(report, "sDateInvoicing", formatDateYmdSlash(header.issueDate));
    setText(report, "sPaymentBy", m_texts.paymentForm);
    setText(report, "sTerms", m_texts.paymentTerm);
    setText(report, "sPaymentDueBy", formatDateYmdSlash(m_texts.paymentDate));
    setCommonVariables(report, m_data.signature.remarks);
    // The total before the discount, which the start hook prints as "Total Net:" when VAT is
    // shown. Without VAT it prints sNettoZRabat instead, the net total after the discount, so the
    // two must not be swapped.
    report.setVariable(QStringLiteral("sNetto"), items.totalBeforeDiscount());
    report.setVariable(QStringLiteral("sNettoZRabat"), items.netTotal(false));
    report.setVariable(QStringLiteral("sRabat"), items.discountTotal());
    report.setVariable(QStringLiteral("sVAT"), items.vatTotal(false));
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
}

void invoiceGb::fillItems(TFormReports &host)
{
    ReportDataset *rows = host.dataset(QStringLiteral("Items"));
    if (!rows)
        return;
    // addRow appends, so rows left from an earlier run would print again if they were not cleared.
    rows->clear();
    IdocumentItems &items = *m_data.items;
    // The items keep the position of this walk themselves, so nothing in the loop may start
    // another walk over them.
    for (Iitem *line = items.first(); line; line = items.next()) {
        // DISCOUNT is the amount taken off one unit: a NETTOPR of 50.00 and a NETTO_JEDN of 45.00
        // give 5.00. VAT is stored untranslated, because the band hook compares it with "zw.",
        // "np." and "nd." before it words the rate and extends the name.
        rows->addRow({{QStringLiteral("LP"), line->getLp()},
                      {QStringLiteral("NAZWA"), line->getNazwa()},
                      {QStringLiteral("NETTOPR"), line->getNettoPr()},
                      {QStringLiteral("DISCOUNT"), line->getNettoPr() - line->getNettoJedn()},
                      {QStringLiteral("ILOSC"), line->getIlosc()},
                      {QStringLiteral("NETTO_JEDN"), line->getNettoJedn()},
                      {QStringLiteral("BRUTTO_JEDN"), line->getBruttoJedn()},
                      {QStringLiteral("RABATPR"), line->getRabatPr()},
                      {QStringLiteral("NETTO"), line->getNetto()},
                      {QStringLiteral("VAT"), line->getVat()},
                      {QStringLiteral("KWOTAVAT"), line->getKwotaVat()},
                      {QStringLiteral("BRUTTO"), line->getBrutto()}});
    }
}
