#pragma once

#include "correctionprintout.h"

class Report;

// The printout of a correction of an intra-EU invoice, template 4
// "FakturaKU": the correction printout with every caption also in the print
// language of the lines after the correction, the columns of its VAT
// procedure and the settlement in words in that language and in Polish.
class fakturaUnijnaKoryg : public CorrectionPrintout
{
public:
    // Which columns and bands a VAT procedure shows.
    struct ColumnFlags
    {
        bool vat = true;          // the VAT rate column and the totals' heading band
        bool vatAmount = true;    // the VAT amount column and the per-rate differences
        bool netPrice = true;
        bool netValue = true;
        bool grossPrice = false;
        bool grossValue = true;
        bool vatPlacement = false;
        bool summaryCaptions = false;
    };

    fakturaUnijnaKoryg(PrintoutData data, CorrectionPrintoutData correction);

    Result prepare(int mode) override;

    // extra: print flag 1 (an extra gross column).
    // On the gross basis the gross unit price in place of the net one.
    static ColumnFlags columnFlags(int procedure, bool extra, bool grossBasis = false);
    static void setTranslations(Report *report, int language, int procedure);
    static void setColumnWidths(Report *report, int language, int procedure, bool extra);
    void setColumns(Report *report, const ColumnFlags &flags) const;
};
