#pragma once

#include "documentprintout.h"

class Report;

// The printout of an intra-EU invoice (kind 8), template 6 "FakturaU": every
// caption in Polish and, beside or under it, in the document's print language.
// The printout data carries the parties' blocks, the payment texts and the
// remarks already in the print language; the receiver's block stays Polish.
class fakturaU : public DocumentPrintout
{
public:
    // Which item columns and summary parts the VAT procedure shows.
    struct ColumnFlags
    {
        bool vat = true;            // VAT rate column and the summary header band
        bool vatAmount = true;
        bool netPrice = true;
        bool netValue = true;
        bool grossPrice = false;
        bool grossValue = true;
        bool vatPlacement = false;  // the VAT column moves left
        bool rateSummary = true;    // the per-rate summary rows
        bool summaryCaptions = false;
        bool subtitle = false;      // the procedure note
    };

    explicit fakturaU(PrintoutData data);

    Result prepare(int mode) override;

    // extra: print flag 1 (an extra gross column).
    // On the gross basis the gross unit price in place of the net one.
    static ColumnFlags columnFlags(int procedure, bool extra, bool grossBasis = false);
    // The caption variables and the procedure notes in the print language.
    static void setTranslations(Report *report, int procedure, int language);
    // Shows, hides and places the item and summary columns.
    void setColumns(Report *report, const ColumnFlags &flags) const;
    // Widens the columns whose captions run longer in some languages.
    static void setColumnWidths(Report *report, int language, int procedure, bool extra);

private:
    void setVariables(Report &report) const;
};
