#pragma once

#include <QString>

class IssuingTabController;

// What the issuing tab's own handlers hand on to the code of the document
// number and dates, the signatures and the currency. The
// controller calls these at the points where those handlers run; every one
// does nothing until an implementation is installed (setHooks).
class IssuingTabHooks
{
public:
    virtual ~IssuingTabHooks() = default;

    // The seller's numbering scheme proposes the next number (scan: look for
    // the last number of the month among the stored documents).
    virtual void proposeDocumentNumber(IssuingTabController &, bool /*scan*/) {}
    // The number field was typed into.
    virtual void numberEdited(IssuingTabController &) {}
    // The issue or the sale date changed.
    virtual void issueDateChanged(IssuingTabController &) {}
    virtual void saleDateChanged(IssuingTabController &) {}
    // The currency combo changed: puts the currency into the lines.
    virtual void currencyChanged(IssuingTabController &) {}
    // The issuer combo, the receiving person's edit or its print box changed.
    virtual void vendorSignatureChanged(IssuingTabController &) {}
    virtual void purchaserSignatureChanged(IssuingTabController &) {}
    virtual void printPurchaserNameClicked(IssuingTabController &) {}
};
