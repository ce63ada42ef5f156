/*
 * Merges register data into a party by building a new object, leaving the one passed in unchanged.
 * Each function first makes the new address, then hands the constructor a mix of register values
 * and values read from the old object. Contact fields go through unlessEmpty(), while company, NIP
 * and REGON are taken directly.
 */
#include "gushandover.h"

#include <QImage>

// With "" found and "a@b" kept the result is "a@b"; with "c@d" found it is "c@d".
static QString unlessEmpty(const QString &found, const QString &kept)
{
    return found.isEmpty() ? kept : found;
}

// The address and the identity card are dereferenced without a check, so the purchaser must have
// both.
Purchaser purchaserWithGusData(const Purchaser &purchaser, const GusI::GusData &data)
{
    const Address *address = purchaser.getAddress();
    // GusData has no country, so the name and the code are carried over from the old address.
    const Address newAddress(data.ulica, data.nrDomu, data.nrLokalu, data.kodPocztowy,
                             data.miejscowosc, address->getCountry(),
                             address->getCountryCode());
    const QString email = unlessEmpty(data.email, purchaser.getEmail());
    // The register gives one e-mail address, which replaces both of the purchaser's when it is not
    // empty; otherwise each field keeps its own.
    const QString email2 = unlessEmpty(data.email, purchaser.getEmail2());
    // The arguments are told apart by position only, and many neighbours are plain texts: two
    // swapped ones would still compile. A new purchaser field has to be passed on here too, or the
    // copy loses it.
    return Purchaser(purchaser.getIdent(), data.nip, newAddress, *purchaser.getIdentityCard(),
                     purchaser.getPersonName(), data.nazwa,
                     unlessEmpty(data.telefon, purchaser.getPhone()),
                     unlessEmpty(data.faks, purchaser.getFax()), email, data.regon,
                     purchaser.getBankName(), purchaser.getBankNumber(),
                     purchaser.getDiscount(), purchaser.getComments(),
                     purchaser.getRegistrationNumber(), purchaser.getBankSwift(),
                     purchaser.getBankAddress(), unlessEmpty(data.www, purchaser.getWww()),
                     purchaser.getSkype(), purchaser.getPaymentForm(),
                     purchaser.getPaymentTerm(), purchaser.getDocumentKind(),
                     purchaser.getCurrency(), purchaser.getPesel(), email2, purchaser.getNote(),
                     purchaser.getDefaultAccount(), purchaser.getLoadedIdent());
}

// Address, identity card and both banks must be present, as they are dereferenced unchecked.
Vendor vendorWithGusData(const Vendor &vendor, const GusI::GusData &data)
{
    const Address *address = vendor.getAddress();
    // The alternative town and its flag are the vendor's own setting and are kept, even though the
    // town itself is replaced.
    const Address newAddress(data.ulica, data.nrDomu, data.nrLokalu, data.kodPocztowy,
                             data.miejscowosc, data.gmina, data.powiat, data.wojewodztwo,
                             address->getCountry(), address->getCountryCode(),
                             address->isAlternativeTown(), address->getAlternativeTown());
    // Logo and signature are read as encoded bytes but handed over as images, so they are decoded
    // here; bytes that cannot be decoded, or none, give a null QImage.
    return Vendor(vendor.getIdent(), vendor.getNumerationId(), data.nip, newAddress,
                  *vendor.getIdentityCard(), vendor.getPersonName(), vendor.getPersonName2(),
                  vendor.getPersonName3(), vendor.getPersonName4(), data.nazwa,
                  unlessEmpty(data.telefon, vendor.getPhone()),
                  unlessEmpty(data.faks, vendor.getFax()),
                  unlessEmpty(data.email, vendor.getEmail()), data.regon,
                  unlessEmpty(data.www, vendor.getWww()), vendor.getPesel(),
                  vendor.getSmtpServer(), vendor.getSmtpPort(),
                  QImage::fromData(vendor.getLogo()), vendor.isLogoPrinted(),
                  QImage::fromData(vendor.getSignature()), vendor.isSignaturePrinted(),
                  vendor.isBackgroundPrinted(), vendor.getSenderName(),
                  vendor.getMailSubject1(), vendor.getMailText1(), vendor.getMailSubject2(),
                  vendor.getMailText2(), vendor.getMailSubject3(), vendor.getMailText3(),
                  vendor.getMailSubject4(), vendor.getMailText4(),
                  vendor.isForeignAccountAuto(), *vendor.getMainBank(),
                  *vendor.getForeignBank(), vendor.isTwoAccounts(),
                  vendor.getDefaultDocumentKind(), vendor.getNote(), vendor.getLoadedIdent());
}
