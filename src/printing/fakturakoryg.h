#pragma once

#include "correctionprintout.h"

class Report;

// The printout of a correction of a VAT invoice, receipt or advance invoice,
// template 2 "FakturaK": the lines before and after the correction, the
// difference per VAT rate and the settlement.
class fakturaKoryg : public CorrectionPrintout
{
public:
    // Which columns a VAT procedure shows.
    struct ColumnFlags
    {
        bool vatAmount = true;    // lblKwotaVAT and the per-rate difference
        bool grossPrice = false;
        bool grossValue = true;
        bool netPrice = true;
        bool netValue = true;
        bool vat = true;          // lblVAT and the totals rows
        bool summaryCaptions = false;
        qreal grossPriceWidth = 70;
        qreal vatLeft = 500;
    };

    fakturaKoryg(PrintoutData data, CorrectionPrintoutData correction);

    Result prepare(int mode) override;

    // extra: print flag 1 (extra columns).
    // On the gross basis the gross unit price in place of the net one, at its full width.
    static ColumnFlags columnFlags(int procedure, bool extra, bool grossBasis = false);
    void setColumns(Report *report, const ColumnFlags &flags);
};
