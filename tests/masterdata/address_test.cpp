/*
 * Pins the exact texts built from an address and an identity card, down to the separators, labels
 * and line ends, and what remains of them when parts are empty. It also fixes how two values
 * compare: an address answers with a graded number, an identity card with yes or no. The tests
 * share no state; two helpers supply the same address with and without its street.
 */
#include <masterdata/address.h>
#include <masterdata/identitycard.h>

#include <gtest/gtest.h>

namespace {

Address polna()
{
    return Address(QStringLiteral("Polna"), QStringLiteral("5"), QStringLiteral("12"),
                   QStringLiteral("00-950"), QStringLiteral("Warszawa"), QStringLiteral("Polska"),
                   QStringLiteral("PL"));
}

Address polnaWithoutStreet()
{
    return Address(QString(), QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("00-950"),
                   QStringLiteral("Warszawa"), QStringLiteral("Polska"), QStringLiteral("PL"));
}

} // namespace

TEST(Address, textsOfAFullAddress)
{
    const Address address = polna();
    EXPECT_EQ(address.getStreetLine(), QStringLiteral("Polna 5/12"));
    EXPECT_EQ(address.getText(false), QStringLiteral("Polna 5/12, 00-950 Warszawa"));
    EXPECT_EQ(address.getText(true), QStringLiteral("Polna 5/12, 00-950 Warszawa, Polska"));
    // Mode 0 is the one-line text with the country. Modes 1 and 2 put each part on its own line,
    // town before postal code, joined by \r\n with none after the last; mode 2 adds German labels.
    EXPECT_EQ(address.getForeignText(0), address.getText(true));
    EXPECT_EQ(address.getForeignText(1),
              QStringLiteral("Polna 5/12\r\nWarszawa\r\n00-950\r\nPolska"));
    EXPECT_EQ(address.getForeignText(2),
              QStringLiteral("Straße: Polna 5/12\r\nOrt: Warszawa\r\nPLZ: 00-950\r\n"
                             "Land: Polska"));
}

TEST(Address, aMissingStreetIsReplacedByTheTown)
{
    const Address address = polnaWithoutStreet();
    // The town stands in for the street and is still printed after the postal code. In mode 2 the
    // first label turns from Straße to Ort, and the separate town line is dropped, so the town
    // appears once.
    EXPECT_EQ(address.getText(false), QStringLiteral("Warszawa 5/12, 00-950 Warszawa"));
    EXPECT_EQ(address.getForeignText(2),
              QStringLiteral("Ort: Warszawa 5/12\r\nPLZ: 00-950\r\nLand: Polska"));

    const Address onlyCode(QString(), QString(), QString(), QStringLiteral("00-950"), QString(),
                           QString(), QString());
    // The separator before the postal code stays even with nothing in front of it, while the empty
    // country adds none.
    EXPECT_EQ(onlyCode.getText(true), QStringLiteral(", 00-950"));
    const Address onlyHouse(QString(), QStringLiteral("7"), QString(), QString(), QString(),
                            QString(), QString());
    // With neither street nor town, the blank before the house number is kept.
    EXPECT_EQ(onlyHouse.getStreetLine(), QStringLiteral(" 7"));

    const Address empty;
    EXPECT_EQ(empty.getStreetLine(), QString());
    // Mode 2 must not print bare labels for an address with no parts.
    for (int mode : {0, 1, 2})
        EXPECT_EQ(empty.getForeignText(mode), QString()) << mode;
}

TEST(Address, differsRanksPrintedMembersAboveTheAlternativeTown)
{
    const Address base(QStringLiteral("Polna"), QStringLiteral("5"), QString(),
                       QStringLiteral("00-950"), QStringLiteral("Warszawa"), QString(), QString(),
                       QString(), QStringLiteral("Polska"), QStringLiteral("PL"), false, QString());
    // Differs from base in the boolean alone, as `code` below differs only in the country code (DE
    // for PL), so each result can be put down to one member: 2 for the flag, 1 for the code.
    Address flag(QStringLiteral("Polna"), QStringLiteral("5"), QString(), QStringLiteral("00-950"),
                 QStringLiteral("Warszawa"), QString(), QString(), QString(),
                 QStringLiteral("Polska"), QStringLiteral("PL"), true, QString());
    Address code(QStringLiteral("Polna"), QStringLiteral("5"), QString(), QStringLiteral("00-950"),
                 QStringLiteral("Warszawa"), QString(), QString(), QString(),
                 QStringLiteral("Polska"), QStringLiteral("DE"), false, QString());
    EXPECT_EQ(base.differs(flag), 2);
    EXPECT_EQ(base.differs(code), 1);
    EXPECT_EQ(Address().differs(Address()), 0);
    // The town asked for with true is empty here and does not fall back to Warszawa.
    EXPECT_EQ(flag.getTown(true), QString());
    EXPECT_EQ(flag.getTown(false), QStringLiteral("Warszawa"));
}

TEST(IdentityCard, textInThePrintLanguage)
{
    const IdentityCard card(QStringLiteral("ABC123456"), QStringLiteral("2015-03-12"),
                            QStringLiteral("Prezydent Miasta Torunia"));
    // The date goes in as 2015-03-12 and is printed as 12.03.2015; the number picks the language:
    // 0 Polish, 1 English, 2 German.
    EXPECT_EQ(card.getText(0), QStringLiteral("Numer dowodu osobistego: ABC123456 wydany przez: "
                                              "Prezydent Miasta Torunia dnia: 12.03.2015"));
    EXPECT_EQ(card.getText(2),
              QStringLiteral("Personalausweisnummer: ABC123456 ausgestellt von: "
                             "Prezydent Miasta Torunia am: 12.03.2015"));
    const IdentityCard noIssuer(QStringLiteral("ABC123456"), QStringLiteral("2015-03-12"),
                                QString());
    // An empty issuer takes its label with it, so the date follows the number directly.
    EXPECT_EQ(noIssuer.getText(1),
              QStringLiteral("Identity card number: ABC123456 on: 12.03.2015"));
    const IdentityCard noNumber(QString(), QStringLiteral("2015-03-12"), QStringLiteral("X"));
    // Without a number nothing is printed, though date and issuer are given.
    EXPECT_EQ(noNumber.getText(0), QString());

    const IdentityCard lower(QStringLiteral("ABC123456"), QStringLiteral("2015-03-12"),
                             QStringLiteral("prezydent Miasta Torunia"));
    // The issuers differ only in the case of their first letter, which already counts as a
    // difference.
    EXPECT_TRUE(card.differs(lower));
    EXPECT_FALSE(card.differs(card));
}
