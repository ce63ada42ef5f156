/*
 * Prints an ordinary invoice by adding the document's kind and the buyer's balance to the common
 * printout data and handing the result to faktura.
 */
#include "invoicedocument.h"

#include "billdocument.h"

#include <printing/faktura.h>

InvoiceDocument::InvoiceDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                                 Purchaser *buyer, signature *sign, documentHeader *header,
                                 Purchaser *receiver, bool showBalance)
    : IFaktura(number, items, seller, buyer, sign, header, receiver, showBalance)
{
}

PrintoutData InvoiceDocument::printoutData() const
{
    PrintoutData data = printoutDataOf(*this);
    // Set after the common data is filled, so these values are the ones that reach the printout.
    // The balance is fetched even when it is not to be shown, so code reading the data has to go
    // by showBalance.
    data.printedKind = documentKind();
    data.showBalance = showsBalance();
    data.balance = buyerBalance();
    return data;
}

std::pair<bool, QString> InvoiceDocument::print(int mode)
{
    return faktura(printoutData()).prepare(mode);
}
