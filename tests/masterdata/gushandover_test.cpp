/*
 * Tests the two functions that lay a register record over a typed purchaser or seller and return
 * the result as a new object. The first test takes its record from a real lookup against the test
 * server, the others from a hand-filled one. Between them they fix the rule for each kind of
 * field: company and address data are replaced even by empty values, contacts only when the
 * register names some, and the remaining typed data stays.
 */
#include "gustestsupport.h"
#include "vendorbuilder.h"

#include <masterdata/gushandover.h>
#include <masterdata/guslookup.h>
#include <support/testenvironment.h>

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The arguments are matched by position and nearly all are strings, so a swapped pair would still
// compile and show up only in the checks. The number, company, address and REGON differ from the
// register's, so an overwritten field can be told from a kept one.
Purchaser typedPurchaser()
{
    return Purchaser(QStringLiteral("ALFA"), QStringLiteral("111"),
                     Address(QStringLiteral("Stara"), QStringLiteral("1"), QStringLiteral("2"),
                             QStringLiteral("11-111"), QStringLiteral("Gdańsk"),
                             QStringLiteral("Polska"), QStringLiteral("PL")),
                     IdentityCard(), QStringLiteral("Jan Kowalski"), QStringLiteral("Stara nazwa"),
                     QStringLiteral("22 123 45 67"), QStringLiteral("22 765"),
                     QStringLiteral("biuro@alfa.pl"), QStringLiteral("999"),
                     QStringLiteral("PKO"), QStringLiteral("123"), 5, QStringLiteral("uwagi"),
                     QStringLiteral("KRS"), QStringLiteral("SWIFT"), QStringLiteral("adres"),
                     QStringLiteral("alfa.pl"), QStringLiteral("skype"),
                     QStringLiteral("przelew"), QStringLiteral("7 dni"),
                     QStringLiteral("Rachunek"), QStringLiteral("PLN"), QString(),
                     QStringLiteral("faktury@alfa.pl"), QStringLiteral("notatka"),
                     QStringLiteral("K1"), QStringLiteral("ALFA"));
}

// The flat number, phone and mail are left unset. A test fills in those it needs, and leaving the
// contacts empty is what exercises the rule that typed ones are kept.
GusI::GusData foundCompany()
{
    GusI::GusData data(QStringLiteral("1234563218"));
    data.nazwa = QStringLiteral("FIRMA \"ALFA\" SP. Z O.O.");
    data.ulica = QStringLiteral("ul. Polna");
    data.nrDomu = QStringLiteral("12");
    data.kodPocztowy = QStringLiteral("00-950");
    data.miejscowosc = QStringLiteral("Warszawa");
    data.regon = QStringLiteral("012345678");
    data.gmina = QStringLiteral("Śródmieście");
    data.powiat = QStringLiteral("Warszawa");
    data.wojewodztwo = QStringLiteral("MAZOWIECKIE");
    return data;
}

} // namespace

TEST(GusHandOver, AFoundCompanyFillsThePurchaserAndKeepsTheTypedContacts)
{
    // The record as a search against the register leaves it.
    TestEnvironment env;
    GusTestServer server;
    server.setKey(QStringLiteral("KLUCZ"));
    server.answerValue("daneSzukaj", gusCompany());
    GusLookup lookup(gusTestSettings(server));
    // The record starts with the purchaser's old number, 111, and the search puts the cleaned
    // number it was given in its place.
    GusI::GusData data(QStringLiteral("111"));
    lookup.setData(&data);
    // The order is fixed: the record is set first, then the connection made, then the search. Each
    // step is asserted, because the comparisons below would mean nothing over an unfilled record.
    ASSERT_TRUE(lookup.connect());
    ASSERT_EQ(lookup.search(QStringLiteral("PL 123-456-32-18")),
              GusLookup::SearchOutcome::Found);
    ASSERT_TRUE(lookup.canCopy());

    const Purchaser typed = typedPurchaser();
    // The typed purchaser is not changed by the call, which is why it can still be compared with
    // the result at the end.
    const Purchaser filled = purchaserWithGusData(typed, data);
    EXPECT_EQ(filled.getNip(), QStringLiteral("PL1234563218"));
    EXPECT_EQ(filled.getCompany(), QStringLiteral("FIRMA \"ALFA\" SP. Z O.O."));
    EXPECT_EQ(filled.getRegon(), QStringLiteral("012345678"));
    // The street is handed over by itself, without the trailing blank that the dialog's street
    // line shows.
    EXPECT_EQ(filled.getAddress()->getStreet(), QStringLiteral("ul. Polna"));
    EXPECT_EQ(filled.getAddress()->getHouseNumber(), QString()); // overwritten, also empty
    EXPECT_EQ(filled.getAddress()->getFlatNumber(), QString());
    EXPECT_EQ(filled.getAddress()->getPostCode(), QStringLiteral("00-950"));
    EXPECT_EQ(filled.getAddress()->getTown(), QStringLiteral("Warszawa"));
    // The country code is kept from the typed address, although the rest of the address was
    // replaced around it.
    EXPECT_EQ(filled.getAddress()->getCountryCode(), QStringLiteral("PL"));
    // The register named no contacts: the typed ones stay.
    EXPECT_EQ(filled.getPhone(), QStringLiteral("22 123 45 67"));
    EXPECT_EQ(filled.getFax(), QStringLiteral("22 765"));
    EXPECT_EQ(filled.getEmail(), QStringLiteral("biuro@alfa.pl"));
    EXPECT_EQ(filled.getEmail2(), QStringLiteral("faktury@alfa.pl"));
    EXPECT_EQ(filled.getWww(), QStringLiteral("alfa.pl"));
    // The ident and the loaded ident both survive, so the filled purchaser still stands for the
    // same record as the typed one.
    EXPECT_EQ(filled.getIdent(), QStringLiteral("ALFA"));
    EXPECT_EQ(filled.getLoadedIdent(), QStringLiteral("ALFA"));
    EXPECT_EQ(filled.getPersonName(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(filled.getBankNumber(), QStringLiteral("123"));
    EXPECT_EQ(filled.getDiscount(), 5);
    // The result is 1 although the number, the company and several address fields changed, so it
    // is not a count of changed fields.
    EXPECT_EQ(typed.differs(filled), 1);
}

TEST(GusHandOver, ContactsTheRegisterNamesReplaceTheTypedOnes)
{
    GusI::GusData data = foundCompany();
    data.telefon = QStringLiteral("22 000");
    // One address from the register replaces both mail fields, the printed and the sending one.
    // The phone has no such effect on the fax, which keeps its typed number.
    data.email = QStringLiteral("nowy@alfa.pl");
    const Purchaser filled = purchaserWithGusData(typedPurchaser(), data);
    EXPECT_EQ(filled.getPhone(), QStringLiteral("22 000"));
    EXPECT_EQ(filled.getEmail(), QStringLiteral("nowy@alfa.pl"));
    EXPECT_EQ(filled.getEmail2(), QStringLiteral("nowy@alfa.pl"));
    EXPECT_EQ(filled.getFax(), QStringLiteral("22 765"));
}

TEST(GusHandOver, AFoundCompanyFillsTheSellerWithItsRegion)
{
    VendorBuilder builder;
    // A small picture in a single colour is enough to tell later whether the logo came through the
    // hand-over.
    builder.logo = QImage(4, 3, QImage::Format_RGB32);
    builder.logo.fill(Qt::red);
    // The builder returns a raw pointer that the test has to release itself, after the last
    // comparison has read from it.
    Vendor *typed = builder.build();
    GusI::GusData data = foundCompany();
    data.nrLokalu = QStringLiteral("3");
    const Vendor filled = vendorWithGusData(*typed, data);
    EXPECT_EQ(filled.getNip(), QStringLiteral("1234563218"));
    EXPECT_EQ(filled.getCompany(), QStringLiteral("FIRMA \"ALFA\" SP. Z O.O."));
    EXPECT_EQ(filled.getRegon(), QStringLiteral("012345678"));
    // The street, house and flat number are joined as "ul. Polna", a blank, "12", a slash and "3".
    // The flat number was added to the record just for this.
    EXPECT_EQ(filled.getAddress()->getStreetLine(), QStringLiteral("ul. Polna 12/3"));
    EXPECT_EQ(filled.getAddress()->getCommune(), QStringLiteral("Śródmieście"));
    EXPECT_EQ(filled.getAddress()->getCounty(), QStringLiteral("Warszawa"));
    EXPECT_EQ(filled.getAddress()->getVoivodeship(), QStringLiteral("MAZOWIECKIE"));
    // The record has no alternative town, so the builder's value must survive while the fields
    // around it are replaced.
    EXPECT_EQ(filled.getAddress()->getAlternativeTown(), QStringLiteral("Wawa"));
    EXPECT_EQ(filled.getPhone(), typed->getPhone());
    EXPECT_EQ(filled.getEmail(), typed->getEmail());
    EXPECT_EQ(filled.getIdent(), typed->getIdent());
    EXPECT_EQ(filled.getMainBank()->getNumber(), typed->getMainBank()->getNumber());
    // The logo is held as encoded bytes, so it is decoded and compared by one pixel.
    EXPECT_EQ(QImage::fromData(filled.getLogo()).pixel(1, 1), QColor(Qt::red).rgb());
    EXPECT_EQ(filled.getMailText3(), typed->getMailText3());
    typed->release();
}
