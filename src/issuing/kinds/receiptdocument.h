#pragma once

#include <documents/ifaktura.h>

// A non-fiscal receipt (kind 7) as one document object: stored in FAKTURY
// through IFaktura (the buyer may be empty), printed from template 15
// "Paragon".
class ReceiptDocument : public IFaktura
{
public:
    ReceiptDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                    Purchaser *buyer, signature *sign, documentHeader *header,
                    Purchaser *receiver);

    // Modes of the report host: 0 preview, 1 print, 2 PDF, 3 PDF for e-mail.
    std::pair<bool, QString> print(int mode) override;
};
