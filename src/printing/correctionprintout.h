#pragma once

#include "documentprintout.h"

#include <QDate>
#include <QString>

class IdocumentItems;

// What a correction printout shows beyond an ordinary document: the lines of
// the corrected document before the correction, its number and date, the
// reason and the settlement the correction computed.
struct CorrectionPrintoutData
{
    IdocumentItems *itemsBefore = nullptr; // not owned; must outlive the printout
    QString correctedNumber;
    QDate correctedIssueDate;
    QString reason;
    double settlementAmount = 0;
    QString settlementLabel;
    double paidBefore = 0;
    int correctionTarget = 1;
};

// The variables and print tables the correction printouts share: the lines
// before ("CorrectedItems") and after ("Items"), the VAT summary of the
// difference ("stawkiVAT"), the totals before, after and their differences,
// and the settlement. The printout data's lines are the lines after.
class CorrectionPrintout : public DocumentPrintout
{
public:
    CorrectionPrintout(PrintoutData data, CorrectionPrintoutData correction);

    const CorrectionPrintoutData &correction() const { return m_correction; }

protected:
    // vatFree (a bill) leaves out every net and VAT amount.
    void setCorrectionVariables(Report &report, bool vatFree);
    void fillCorrectionDatasets(TFormReports &host);
    // output with the correction's datasets after prepareReport.
    Result outputCorrection(int mode, int templateIndex, const QString &prefix,
                            const std::function<void(Report &)> &prepareReport);

    CorrectionPrintoutData m_correction;
};
