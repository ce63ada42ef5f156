#pragma once

#include "ireversedinvoice.h"

// A purchase invoice (kind 11): an invoice the firm received from a supplier
// (the document's buyer, from the purchaser register) and records in its
// purchase register. It is only stored; there is no printout.
class fakturaZak : public IReversedInvoice
{
public:
    fakturaZak(const QString &number, IdocumentItems *items, Vendor *seller, Purchaser *buyer,
               documentHeader *header);

    // No printout: (false, "") for every mode, and no file.
    std::pair<bool, QString> print(int mode) override;
};
