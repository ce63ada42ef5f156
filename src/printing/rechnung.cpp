/*
 * Prints the German invoice: output passes the loaded template to a callback that first fits the
 * layout to the lines and remarks, then sets the variables and fills the datasets. Both steps read
 * the item list unchecked, so it must be set before prepare is called.
 */
#include "rechnung.h"

#include "report.h"

#include <documents/idocumentitems.h>
#include <documents/printlanguagetexts.h>
#include <frame/dateconversions.h>

static constexpr int s_template = 18;
static constexpr int s_german = 2;

DocumentPrintout::Result rechnung::prepare(int mode)
{
    return output(mode, s_template, QStringLiteral("Rechnung_"),
                  [this](Report &report, TFormReports &host) {
                      setLayout(report);
                      setVariables(report);
                      fillDatasets(host);
                  });
}

void rechnung::setLayout(Report &report)
{
    show(report, "lblRabat", m_data.items->hasPartialDiscount());
    priceOfBasis(report, "lblCena", "cCena", QStringLiteral("Bruttopreis"));
    // The remarks are trimmed here just as for setCommonVariables, so layout and text are decided
    // on the same string, and remarks of blanks alone arrive as empty.
    showNoticeAndBank(report, m_data.signature.remarks.trimmed());
}

void rechnung::setVariables(Report &report)
{
    IdocumentItems &items = *m_data.items;
    const PrintoutHeader &header = m_data.header;
    setText(report, "sNumer", m_data.number);
    setText(report, "dDataWystawienia", formatDateYmdSlash(header.issueDate));
    setText(report, "sMiejsce", header.place);
    // The sale date of the header is what prints as the delivery date.
    setText(report, "sDataDostawy", formatDateYmdSlash(header.saleDate));
    // Payment form and term come from m_texts, because the header holds the Polish wording.
    setText(report, "sForma", m_texts.paymentForm);
    setText(report, "sDataPlatnosci", m_texts.paymentTerm);
    setCommonVariables(report, m_data.signature.remarks.trimmed());
    report.setVariable(QStringLiteral("sBrutto"), items.grossTotal(false));
    setText(report, "sSlownie", amountInWords(items.grossTotal(false), s_german, currencyWord()));
    report.setVariable(QStringLiteral("sNetto"), items.netTotal(false));
    report.setVariable(QStringLiteral("sVAT"), items.vatTotal(false));
    setText(report, "sDodatkowy", header.additional);
}
