/*
 * Prints the correction of a bill: outputCorrection passes the report of template 17 to a
 * callback, which sets the PKWiU column, the variables shared by corrections and the title flag.
 * Without an item list the title flag is false.
 */
#include "rachunekkoryg.h"

#include "report.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>

static constexpr int s_template = 17;

rachunekKoryg::rachunekKoryg(PrintoutData data, CorrectionPrintoutData correction)
    : CorrectionPrintout(std::move(data), std::move(correction))
{
}

DocumentPrintout::Result rachunekKoryg::prepare(int mode)
{
    return outputCorrection(mode, s_template, QStringLiteral("RachunekK_"), [this](Report &report) {
        setColumns(&report);
        setCorrectionVariables(report, true);
        // The correction is titled as the bill it corrects was.
        report.setVariable(QStringLiteral("bNapisFaktura"),
                           m_data.items && m_data.items->types().printBillHeader);
    });
}

void rachunekKoryg::setColumns(Report *report)
{
    // With no template or no item list the column stays as the template has it.
    if (!report || !m_data.items)
        return;
    if (ReportObject *pkwiu = report->findObject(QStringLiteral("lblPKWiU")))
        pkwiu->visible = m_data.items->hasPkwiu();
}
