/*
 * Flattens a document's parts into the plain data a printout works from, and prints bills with it.
 * printoutDataOf() does the collecting through the IMainDocument interface alone, so the other
 * document kinds call it as well. For a bill, print() passes that data to the bill printout and
 * hands back the outcome of prepare().
 */
#include "billdocument.h"

#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <documents/signature.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/printoutparties.h>
#include <printing/rachunek.h>

BillDocument::BillDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                           Purchaser *buyer, Purchaser *recipient, signature *sign,
                           documentHeader *header)
    : IFaktura(number, items, seller, buyer, sign, header, recipient, false)
{
}

PrintoutData BillDocument::printoutData() const
{
    return printoutDataOf(*this);
}

// Items, seller, buyer, header and signature are dereferenced without a check, so a document must
// have them all before it is printed; the recipient alone may be null.
PrintoutData printoutDataOf(const IMainDocument &document)
{
    PrintoutData data;
    data.number = document.number();
    data.items = document.items();
    const QString code = document.items()->getCurrency().getCode();
    // The test covers both conditions before the choice is made: an empty code or "PLN" gives
    // "zł", while "EUR" stays "EUR". The same word then goes to the seller's data and to the
    // accounts, which keeps them consistent.
    const QString word = code.isEmpty() || code == QLatin1String("PLN") ? QStringLiteral("zł")
                                                                         : code;
    const bool swift = getPrintSettings()->swift;
    data.seller = printoutSeller(*document.seller(), word);
    data.buyer = printoutParty(*document.buyer(), swift);
    if (document.receiver())
        data.receiver = printoutParty(*document.receiver(), swift);
    const auto accounts = printoutAccounts(*document.seller(), *document.buyer(), word, swift);
    data.account = accounts.first;
    data.account2 = accounts.second;

    documentHeader &head = *document.header();
    data.header.issueDate = head.getIssueDate().date();
    data.header.saleDate = head.getSaleDate().date();
    data.header.saleDateText = head.saleDateText();
    data.header.paymentTermText = head.paymentTermText(true, 0);
    data.header.place = head.getPlaceOfIssue();
    data.header.paymentForm = head.paymentFormText(0);
    data.header.order = head.getOrderNumber();
    data.header.additional = head.getAdditionalText();

    const signature &sign = *document.getSignature();
    data.signature.remarksType = sign.getUwagiType();
    data.signature.remarks = sign.getUwagi(0);
    sign.saveUwagiPicture(data.signature.remarksPicture);
    data.signature.issuer = sign.sellerPerson;
    data.signature.receiver = sign.buyerPerson;
    data.signature.buyerSignature = sign.buyerSignature;

    // The identifiers are copied out first and captured by value, so the two checks below hold no
    // reference to the document. Each lookup runs when the printout calls it, not while the data
    // is collected.
    const QString sellerIdent = document.seller()->getIdent();
    const QString buyerIdent = document.buyer()->getIdent();
    data.sellerExists = [sellerIdent](bool report) {
        return Vendor::exists(sellerIdent, report);
    };
    data.buyerExists = [buyerIdent](bool report) {
        return Purchaser::exists(buyerIdent, report);
    };
    return data;
}

std::pair<bool, QString> BillDocument::print(int mode)
{
    rachunek printout(printoutData());
    const auto result = printout.prepare(mode);
    return {result.first, result.second};
}
