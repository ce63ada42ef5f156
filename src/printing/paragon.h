#pragma once

#include "documentprintout.h"

class Report;

// The printout of a non-fiscal receipt (document kind 7), template 15
// "Paragon". The buyer is optional: it shows at most as a tax-number row.
class paragon : public DocumentPrintout
{
public:
    explicit paragon(PrintoutData data);

    Result prepare(int mode) override;
    // The buyer's tax-number row; nothing without a template.
    static void setBuyerNipVisible(Report *report, bool visible);
    void setVariables(Report &report);
};
