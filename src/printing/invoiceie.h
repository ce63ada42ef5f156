#pragma once

#include "foreignprintout.h"

// The English invoice for a buyer in Ireland (kind 31, country 2), template
// 10 "InvoiceIE": the "standard" variant with net amounts and VAT, the
// "rachunek" variant with gross unit prices and one total.
class invoiceIe : public ForeignPrintout
{
public:
    using ForeignPrintout::ForeignPrintout;

    Result prepare(int mode) override;

    void setLayout(Report &report);
    void setVariables(Report &report);
};
