#pragma once

#include "correctionprintout.h"

class Report;

// The printout of a correction of a bill for a seller outside VAT, template
// 17 "RachunekK": gross prices and values only.
class rachunekKoryg : public CorrectionPrintout
{
public:
    rachunekKoryg(PrintoutData data, CorrectionPrintoutData correction);

    Result prepare(int mode) override;
    // The PKWiU column shows exactly when a line after the correction has one.
    void setColumns(Report *report);
};
