#pragma once

#include "foreignprintout.h"

// The German invoice for a buyer in Germany (kind 31, country 1), template 18
// "Rechnung": with units, the summary per VAT rate, the amount due in German
// words and the place of issue and delivery date.
class rechnung : public ForeignPrintout
{
public:
    using ForeignPrintout::ForeignPrintout;

    Result prepare(int mode) override;

    void setLayout(Report &report);
    void setVariables(Report &report);
};
