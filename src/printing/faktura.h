#pragma once

#include "documentprintout.h"

class Report;
class printSettings;

// The printout of an ordinary VAT invoice (kinds 0, 1, 2, 3, 10 and 14),
// template 0 "Faktura". The pattern of the other document printouts.
class faktura : public DocumentPrintout
{
public:
    // Which item columns and captions the VAT procedure shows, in the order
    // setColumns takes them.
    struct ColumnFlags
    {
        bool vat = true;               // (1) VAT rate column and VAT summary
        bool vatAmount = true;         // (2)
        bool netPrice = true;          // (3)
        bool netValue = true;          // (4)
        bool grossPrice = false;       // (5)
        bool grossValue = true;        // (6)
        bool vatPlacement = false;     // (7) VAT column moves left
        bool narrowGrossPrice = false; // (8)
        bool netBeforeDiscount = false;// (9) allowed
        bool summaryCaptions = false;  // (10)
        bool subtitle = false;         // (11) procedure subtitle
    };

    explicit faktura(PrintoutData data);

    Result prepare(int mode) override;

    // The column layout of a VAT procedure under print flags 1 and 2; on the gross basis
    // the gross unit price in place of the net one, at its full width.
    static ColumnFlags columnFlags(int procedure, const printSettings &flags,
                                   bool grossBasis = false);
    // Shows, hides, moves and narrows the item columns; nothing without a template.
    void setColumns(Report *report, const ColumnFlags &flags);
    void setVariables(Report &report);

    // The kind printed: the kind of the printout data, else the descriptor's.
    int printedKind() const;
};
