/*
 * Supplies ready-made sellers to the tests. A test changes the public fields of a VendorBuilder
 * and calls build() as often as it likes; the other constructor arguments are fixed there.
 * storeSellers goes further and writes the rows a seller refers to before the sellers themselves.
 */
#pragma once

#include <documents/numeration.h>
#include <masterdata/vendor.h>

#include <QImage>

// Builds sellers for the tests: every field filled, a few chosen per test.
struct VendorBuilder
{
    QString ident = QStringLiteral("FIRMA");
    // Left empty for a new seller; a rename sets it to the identifier the row still has.
    QString loadedIdent;
    QString nip = QStringLiteral("1234563218");
    // The leading zero shows whether the number survives storage in a numeric column.
    QString pesel = QStringLiteral("01234567890");
    QString company = QStringLiteral("Firma Sp. z o.o.");
    QString note = QStringLiteral("notatka");
    int port = 465;
    bool logoPrinted = true;
    bool foreignAuto = false;
    bool twoAccounts = false;
    bool alternativeTown = false;
    QImage logo;
    QImage signature;
    // VendorTest and storeSellers write K1 and K2 to the database before a seller that carries
    // them.
    Bank mainBank{QStringLiteral("K1"), QStringLiteral("PKO"),
                  QStringLiteral("12345678901234567890123456"), QStringLiteral("BPKOPLPW"),
                  QStringLiteral("Warszawa")};
    Bank foreignBank{QStringLiteral("K2"), QStringLiteral("ING"),
                     QStringLiteral("PL61109010140000071219812874"), QString(), QString()};

    Vendor *build() const
    {
        // Each call returns a new object that the caller gives up with release(). The arguments go
        // by position and many neighbours are strings, so two swapped ones would still compile.
        // The scheme is fixed to standard; a test that needs another one changes the stored row.
        return new Vendor(
            ident, QStringLiteral("standard"), nip,
            Address(QStringLiteral("Polna"), QStringLiteral("5"), QStringLiteral("12"),
                    QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                    QStringLiteral("Warszawa"), QStringLiteral("warszawski"),
                    QStringLiteral("mazowieckie"), QStringLiteral("Polska"), QStringLiteral("PL"),
                    alternativeTown, QStringLiteral("Wawa")),
            IdentityCard(QStringLiteral("ABC123456"), QStringLiteral("2015-03-12"),
                         QStringLiteral("Prezydent")),
            QStringLiteral("Jan Kowalski"), QStringLiteral("Anna Nowak"), QStringLiteral("P3"),
            QStringLiteral("P4"), company, QStringLiteral("22 111"), QStringLiteral("22 222"),
            QStringLiteral("biuro@firma.pl"), QStringLiteral("012345678"),
            QStringLiteral("firma.pl"), pesel, QStringLiteral("smtp.firma.pl"), port, logo,
            logoPrinted, signature, true, true, QStringLiteral("Biuro Firmy"),
            QStringLiteral("Temat 1"), QStringLiteral("Treść 1"), QStringLiteral("Temat 2"),
            QStringLiteral("Treść 2"), QStringLiteral("Temat 3"), QStringLiteral("Treść 3"),
            QStringLiteral("Temat 4"), QStringLiteral("Treść 4"), foreignAuto, mainBank,
            foreignBank, twoAccounts, QStringLiteral("Faktura VAT"), note, loadedIdent);
    }
};

// Stores the "standard" numbering scheme, the builder's two bank accounts and
// one seller of the builder per identifier; false at the first failure.
inline bool storeSellers(std::initializer_list<const char *> idents)
{
    // One start value per counter; the array size has to follow CounterCount.
    int counters[Numeration::CounterCount];
    for (int &counter : counters)
        counter = 1;
    Numeration scheme(QStringLiteral("standard"), QStringLiteral("#N/#MM/#YYYY"),
                      counters, false, false);
    Bank account = VendorBuilder().mainBank;
    Bank foreignAccount = VendorBuilder().foreignBank;
    // The scheme and accounts come before the sellers, and || stops at the first one that fails.
    if (!scheme.save() || !account.insert() || !foreignAccount.insert())
        return false;
    for (const char *ident : idents) {
        VendorBuilder builder;
        builder.ident = QString::fromLatin1(ident);
        Vendor *vendor = builder.build();
        // The result is kept so that the seller is released on both ways out.
        const bool inserted = vendor->insert();
        vendor->release();
        if (!inserted)
            return false;
    }
    return true;
}
