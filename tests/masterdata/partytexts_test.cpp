/*
 * Pins the exact texts that purchasers and vendors give for printing: address, tax numbers,
 * contacts, bank lines, payer and issuer blocks, envelope sender and the path of the background
 * picture. The tests build the party in memory, ask it for a text and compare the string with its
 * line breaks and bullets. Each party is given up with release() at the end. Only the picture test
 * sets up a TestEnvironment, because it works with the configured data folder.
 */
#include "../support/testenvironment.h"
#include "vendorbuilder.h"

#include <frame/configuration.h>
#include <masterdata/purchaser.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Separates entries that share a line; the blanks on both sides are part of the expected texts.
const QString bullet = QStringLiteral(" \u2022 ");

Purchaser *purchaser(const QString &ident, const QString &nip, const QString &regon,
                     const QString &pesel, const QString &phone, const QString &fax,
                     const QString &email, const QString &bankName = QString(),
                     const QString &swift = QString(), const QString &bankAddress = QString(),
                     const Address &address = Address())
{
    // The constructor is positional and its order differs from this helper's: regon comes after
    // email, and pesel far behind the bank data. Person, company and the 26-digit account are
    // fixed, and the fields no test varies stay empty.
    return new Purchaser(ident, nip, address, IdentityCard(), QStringLiteral("Jan"),
                         QStringLiteral("ACME"), phone, fax, email, regon, bankName,
                         QStringLiteral("12345678901234567890123456"), 0, QString(), QString(),
                         swift, bankAddress, QString(), QString(), QString(), QString(),
                         QString(), QString(), pesel, QString(), QString(), QString(),
                         QString());
}

} // namespace

TEST(PartyTexts, buyerBlockLines)
{
    const Address polna(QStringLiteral("Polna"), QStringLiteral("5"), QString(),
                        QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                        QStringLiteral("Polska"), QStringLiteral("PL"));
    Purchaser *full = purchaser(QStringLiteral("A"), QStringLiteral("111"), QString(),
                                QStringLiteral("222"), QString(), QStringLiteral("333"),
                                QStringLiteral("a@b.pl"), QString(), QString(), QString(), polna);
    // Phone and REGON are empty and leave no trace: a single bullet joins NIP and PESEL, and the
    // contact lines start with the fax. The account number is set, but with no bank name no bank
    // line appears.
    EXPECT_EQ(full->getDocumentText(false, 0),
              QStringLiteral("Polna 5, 00-950 Warszawa, Polska\r\nNIP: 111") + bullet
                  + QStringLiteral("PESEL: 222\r\nfax: 333\r\ne-mail: a@b.pl"));
    // section() with 1, 1 cuts out the second line alone. The second argument of getDocumentText()
    // changes the label NIP to VATIN and leaves PESEL as it is.
    EXPECT_EQ(full->getDocumentText(false, 1).section(QStringLiteral("\r\n"), 1, 1),
              QStringLiteral("VATIN: 111") + bullet + QStringLiteral("PESEL: 222"));
    full->release();

    Purchaser *mailOnly = purchaser(QStringLiteral("A"), QString(), QStringLiteral("9"), QString(),
                                    QString(), QString(), QStringLiteral("a@b.pl"));
    // Without an address and a NIP the text starts straight with REGON; no empty line is left in
    // front.
    EXPECT_EQ(mailOnly->getDocumentText(false, 0),
              QStringLiteral("REGON: 9\r\ne-mail: a@b.pl"));
    mailOnly->release();

    Purchaser *noIdent = purchaser(QString(), QStringLiteral("111"), QString(), QString(),
                                   QString(), QString(), QString());
    // An empty identifier empties the document text and the display name although NIP and company
    // are set. The payer text does not depend on it and still names ACME.
    EXPECT_EQ(noIdent->getDocumentText(true, 0), QString());
    EXPECT_EQ(noIdent->getDisplayName(), QString());
    EXPECT_TRUE(noIdent->getPayerText().startsWith(
        QStringLiteral("Nazwa i adres wpłacającego:\r\nACME")));
    noIdent->release();
}

TEST(PartyTexts, buyerBankLines)
{
    // The 26 digits of the helper's account: one group of two, then six groups of four.
    const QString grouped = QStringLiteral("12 3456 7890 1234 5678 9012 3456");
    // A bank name of 16 characters still shares its line with the account number, one of 17 pushes
    // the number to the next line. A SWIFT code alone gets its label. Together with a bank address
    // it stands unlabelled in front of it, and with withSwift off it is dropped and the address
    // gets the label "Bank:".
    const struct {
        const char *bankName;
        const char *swift;
        const char *address;
        bool withSwift;
        QString expected;
    } cases[] = {
        {"Bank 16 znaków!!", "", "", true, QStringLiteral("Bank 16 znaków!!") + bullet + grouped},
        {"Bank 17 znaków!!!", "", "", true, QStringLiteral("Bank 17 znaków!!!\r\n") + grouped},
        {"PKO", "BPKO", "", true, QStringLiteral("PKO") + bullet + grouped
                                      + QStringLiteral("\r\nSWIFT: BPKO")},
        {"PKO", "BPKO", "Puławska", true, QStringLiteral("PKO") + bullet + grouped
                                              + QStringLiteral("\r\nBPKO") + bullet
                                              + QStringLiteral("Puławska")},
        {"PKO", "BPKO", "Puławska", false, QStringLiteral("PKO") + bullet + grouped
                                               + QStringLiteral("\r\nBank: Puławska")},
    };
    for (const auto &c : cases) {
        // The texts must be decoded as UTF-8: read as Latin-1, the "ó" would become two characters
        // and lift the 16-character name over the limit.
        Purchaser *p = purchaser(QStringLiteral("A"), QString(), QString(), QString(), QString(),
                                 QString(), QString(), QString::fromUtf8(c.bankName),
                                 QString::fromUtf8(c.swift), QString::fromUtf8(c.address));
        EXPECT_EQ(p->getDocumentText(c.withSwift, 0), c.expected) << c.bankName << c.swift;
        p->release();
    }
}

TEST(PartyTexts, sellerBlocks)
{
    Vendor *vendor = VendorBuilder().build();
    // The values are the builder's defaults, so a change there has to be followed in these
    // strings. House and flat are joined as 5/12; the buyer above, who has no flat, shows only 5.
    EXPECT_EQ(vendor->getDocumentText(0),
              QStringLiteral("Polna 5/12, 00-950 Warszawa, Polska\r\nNIP: 1234563218") + bullet
                  + QStringLiteral("REGON: 012345678") + bullet
                  + QStringLiteral("PESEL: 01234567890\r\n"
                                   "Numer dowodu osobistego: ABC123456 wydany przez: Prezydent "
                                   "dnia: 12.03.2015\r\ntel.: 22 111")
                  + bullet
                  + QStringLiteral("fax: 22 222\r\ne-mail: biuro@firma.pl\r\nfirma.pl"));
    // The foreign layout gives street, town, post code and country a line each and moves the
    // registration numbers to the end. Argument 1 selects English labels, argument 2 German ones.
    EXPECT_EQ(vendor->getForeignDetailsText(1),
              QStringLiteral("Polna 5/12\r\nWarszawa\r\n00-950\r\nPolska\r\ntel.: 22 111\r\n"
                             "fax: 22 222\r\ne-mail: biuro@firma.pl\r\nfirma.pl\r\n"
                             "REGON (statistical number): 012345678\r\n"
                             "VAT Registration No: 1234563218"));
    EXPECT_TRUE(vendor->getForeignDetailsText(2).endsWith(
        QStringLiteral("www: firma.pl\r\nUSt-IdNr.: 1234563218")));
    // Unlike the document text, the issuer text and the one-line form below leave the country out.
    EXPECT_EQ(vendor->getIssuerText(), QStringLiteral("Nazwa i adres wystawcy:\r\n"
                                                      "Firma Sp. z o.o.\r\n"
                                                      "Polna 5/12, 00-950 Warszawa"));
    EXPECT_EQ(vendor->getNameAndAddress(),
              QStringLiteral("Firma Sp. z o.o., Polna 5/12, 00-950 Warszawa"));

    Envelope::Sender sender;
    vendor->fillEnvelopeSender(sender);
    EXPECT_EQ(sender.company, QStringLiteral("Firma Sp. z o.o."));
    EXPECT_EQ(sender.streetLine, QStringLiteral("Polna 5/12"));
    EXPECT_EQ(sender.town, QStringLiteral("Warszawa"));
    vendor->release();
}

TEST(PartyTexts, sellerAccountsForACurrency)
{
    VendorBuilder builder;
    builder.twoAccounts = true;
    builder.foreignAuto = true;
    Vendor *vendor = builder.build();
    // The expected texts come from the builder's own banks, so the test fixes which account is
    // chosen and in which place, not how it is worded.
    const QString mainBlock = builder.mainBank.toText(false);
    const QString foreignBlock = builder.foreignBank.toText(false);
    // For złoty both accounts come back, the main one first. For EUR the foreign account moves to
    // the first place and the second stays empty.
    EXPECT_EQ(vendor->getAccountTexts(QStringLiteral("zł"), false),
              qMakePair(mainBlock, foreignBlock));
    EXPECT_EQ(vendor->getAccountTexts(QStringLiteral("EUR"), false),
              qMakePair(foreignBlock, QString()));
    EXPECT_EQ(vendor->getBankForCurrency(QStringLiteral("PLN")).getId(), QStringLiteral("K2"));
    vendor->release();

    // With an empty Bank in place of the foreign one, EUR falls back to the main account. The flag
    // is true on both sides below, as getAccountTexts() and toText() must be asked alike to match.
    builder.foreignBank = Bank();
    builder.foreignAuto = false;
    Vendor *single = builder.build();
    EXPECT_EQ(single->getAccountTexts(QStringLiteral("EUR"), true),
              qMakePair(builder.mainBank.toText(true), QString()));
    single->release();
}

TEST(PartyTexts, backgroundPictureStaysInTheDataFolder)
{
    TestEnvironment environment;
    const QString folder = getConfiguration()->dataFolder();
    VendorBuilder builder;
    // Each slash of the identifier becomes an underscore and the dots stay: ../../etc/x turns into
    // .._.._etc_x, a single file name in the data folder instead of a path leading out of it. The
    // name is appended without a separator, so the folder has to end with one.
    builder.ident = QStringLiteral("../../etc/x");
    EXPECT_EQ(Vendor::backgroundFilePath(builder.ident),
              folder + QStringLiteral("bg_.._.._etc_x.bmp"));

    Vendor *vendor = builder.build();
    // No file exists yet, so the path is empty. The empty file made below is enough to get it
    // returned: existence counts, not content.
    EXPECT_EQ(vendor->getBackgroundPath(false), QString());
    QFile file(Vendor::backgroundFilePath(builder.ident));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(vendor->getBackgroundPath(false), file.fileName());
    // With true the same path comes back wrapped in double quotes.
    EXPECT_EQ(vendor->getBackgroundPath(true), QLatin1Char('"') + file.fileName()
                                                   + QLatin1Char('"'));
    vendor->release();
}
