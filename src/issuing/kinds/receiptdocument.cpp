/*
 * Prints a receipt by handing the common printout data unchanged to paragon, leaving the rest to
 * IFaktura.
 */
#include "receiptdocument.h"

#include "billdocument.h"

#include <printing/paragon.h>

// The closing false switches off the buyer's balance, so a receipt has no such choice for its
// caller.
ReceiptDocument::ReceiptDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                                 Purchaser *buyer, signature *sign, documentHeader *header,
                                 Purchaser *receiver)
    : IFaktura(number, items, seller, buyer, sign, header, receiver, false)
{
}

std::pair<bool, QString> ReceiptDocument::print(int mode)
{
    return paragon(printoutDataOf(*this)).prepare(mode);
}
