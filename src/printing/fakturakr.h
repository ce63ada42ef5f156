#pragma once

#include "correctionprintout.h"

class Report;

// The printout of a correction of a VAT RR invoice, template 3 "FakturaKR":
// the lines before and after, the difference per rate, the settlement and
// the farmer's declaration.
//
// A correction of the RR kinds stored with the purchase invoices (32, 33)
// prints the farmer (the document's buyer) in the seller's place, the firm
// in the buyer's, no receiver, the farmer's account and always the farmer's
// signature line; the order reference is the farmer's document number. A
// correction of the old kinds stored with the sales invoices (5, 9) prints
// the blocks as stored and the order reference as an order.
class fakturaKR : public CorrectionPrintout
{
public:
    fakturaKR(PrintoutData data, CorrectionPrintoutData correction, bool newRules);

    Result prepare(int mode) override;

    // The PKWiU column when some line after the correction has one.
    void setColumns(Report *report);

private:
    void swapParties(Report &report);

    bool m_newRules;
};
