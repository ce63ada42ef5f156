#pragma once

#include "foreignprintout.h"

// The English invoice for a buyer in Great Britain (kind 31, country 0),
// template 9 "InvoiceGB": with VAT columns and totals for the "VAT" variant,
// one gross total of the net amounts for "No VAT".
class invoiceGb : public ForeignPrintout
{
public:
    using ForeignPrintout::ForeignPrintout;

    Result prepare(int mode) override;

    // The discount, remarks, bank and VAT-variant switches of the template.
    void setLayout(Report &report);
    void setVariables(Report &report);
    // The lines into the "Items" dataset, with the discount per unit.
    void fillItems(TFormReports &host);
};
