/*
 * Passes a purchase invoice's parts on to IReversedInvoice and answers every print request with
 * false.
 */
#include "fakturazak.h"

fakturaZak::fakturaZak(const QString &number, IdocumentItems *items, Vendor *seller,
                       Purchaser *buyer, documentHeader *header)
    : IReversedInvoice(number, items, seller, buyer, header)
{
}

std::pair<bool, QString> fakturaZak::print(int)
{
    return {false, QString()};
}
