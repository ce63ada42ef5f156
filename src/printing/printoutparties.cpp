/*
 * Copies what a printout needs out of the seller's and buyer's records into plain structs, so that
 * the printing code works on texts and pictures and not on the records. The bank-account texts are
 * chosen separately, because they depend on both parties.
 */
#include "printoutparties.h"

#include <masterdata/bank.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

PrintoutSeller printoutSeller(const Vendor &seller, const QString &currencyWord)
{
    PrintoutSeller result;
    result.ident = seller.getIdent();
    result.displayName = seller.getDisplayName();
    result.documentText = seller.getDocumentText(0);
    result.company = seller.getCompany();
    result.street = seller.getAddress()->getStreetLine();
    result.postCode = seller.getAddress()->getPostCode();
    result.town = seller.getAddress()->getTown(false);
    result.nip = seller.getNip();
    // The pictures are copied whatever their flags say; the code that prints them has to look at
    // logoPrinted and signaturePrinted.
    result.logo = seller.getLogo();
    result.logoPrinted = seller.isLogoPrinted();
    result.signaturePicture = seller.getSignature();
    result.signaturePrinted = seller.isSignaturePrinted();
    result.backgroundPath = seller.getBackgroundPath(true);
    result.transferAccount =
            Bank::formatAccountNumber(seller.getBankForCurrency(currencyWord).getNumber());
    return result;
}

PrintoutParty printoutParty(const Purchaser &party, bool withSwift)
{
    PrintoutParty result;
    result.ident = party.getIdent();
    result.displayName = party.getDisplayName();
    // The SWIFT flag affects just this combined text; the street, post code and town are copied
    // one by one for the transfer form.
    result.documentText = party.getDocumentText(withSwift, 0);
    result.company = party.getCompany();
    result.street = party.getAddress()->getStreetLine();
    result.postCode = party.getAddress()->getPostCode();
    result.town = party.getAddress()->getTown(false);
    result.nip = party.getNip();
    return result;
}

QPair<QString, QString> printoutAccounts(const Vendor &seller, const Purchaser &buyer,
                                         const QString &currencyWord, bool withSwift)
{
    const QString assigned = buyer.getDefaultAccount();
    // An assigned account that loads fills the first block and leaves the second empty, so the
    // seller's second account does not appear beside it. One that fails to load falls through to
    // the seller's own accounts.
    if (!assigned.isEmpty()) {
        Bank bank;
        if (bank.load(assigned, false))
            return {bank.toText(withSwift), QString()};
    }
    return seller.getAccountTexts(currencyWord, withSwift);
}
