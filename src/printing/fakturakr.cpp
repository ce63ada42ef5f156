/*
 * Prints a correction by handing a callback to the shared correction output, which calls it with
 * the report to fill. The callback sets one column's visibility, has the base class set the
 * correction variables and, under the new rules, sets the party, signature and account variables
 * with the two sides exchanged. The flag given to the constructor decides this and also reaches
 * the template as bNewRR.
 */
#include "fakturakr.h"

#include "report.h"

#include <documents/idocumentitems.h>

static constexpr int s_template = 3;

fakturaKR::fakturaKR(PrintoutData data, CorrectionPrintoutData correction, bool newRules)
    : CorrectionPrintout(std::move(data), std::move(correction))
    , m_newRules(newRules)
{
}

void fakturaKR::setColumns(Report *report)
{
    if (!report || !m_data.items)
        return;
    if (ReportObject *pkwiu = report->findObject(QStringLiteral("lblPKWiU")))
        pkwiu->visible = m_data.items->hasPkwiu();
}

void fakturaKR::swapParties(Report &report)
{
    setText(report, "sBoldNaglSprzedawca", m_data.buyer.displayName);
    setText(report, "sNaglSprzedawca", m_data.buyer.documentText);
    setText(report, "sBoldNaglKontrahent", m_data.seller.displayName);
    setText(report, "sNaglKontrahent", m_data.seller.documentText);
    setText(report, "sSprzedawca", m_data.signature.receiver);
    setText(report, "sKontrahent", m_data.signature.issuer);
    report.setVariable(QStringLiteral("bKontrahent"), true);
    report.setVariable(QStringLiteral("sBoldNaglOdbiorca"), QString());
    report.setVariable(QStringLiteral("sNaglOdbiorca"), QString());
    report.setVariable(QStringLiteral("bOdbiorca"), false);
    // The printout data's account is the farmer's: the firm pays to it.
    setText(report, "sKonto", m_data.account);
}

DocumentPrintout::Result fakturaKR::prepare(int mode)
{
    return outputCorrection(mode, s_template, QStringLiteral("FakturaKR_"),
                            [this](Report &report) {
                                setColumns(&report);
                                setCorrectionVariables(report, false);
                                // Comes after setCorrectionVariables so that the exchanged blocks
                                // win over whatever was set there under the same names; in the
                                // reverse order the swap could be lost.
                                if (m_newRules)
                                    swapParties(report);
                                report.setVariable(QStringLiteral("bNewRR"), m_newRules);
                            });
}
