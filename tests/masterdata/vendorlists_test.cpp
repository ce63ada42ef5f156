/*
 * Exercises the seller record against a test database: versioning on change, renaming, removal,
 * pickers, search and copying from a purchaser. The tests plant rows by SQL or through
 * VendorBuilder, call Vendor, then read the seller, document, account and numbering tables back.
 * Vendor keeps its default seller and sort column in static state, so the fixture resets both
 * after each test. The expected version identifiers rest on a clock that stands still.
 */
#include "partylistsfixture.h"
#include "vendorbuilder.h"

#include "../frame/editionconfiguration.h"

#include <masterdata/choicelist.h>
#include <masterdata/vendor.h>

namespace {

// Identifier under which the replaced state of FIRMA is kept: the old identifier with the date and
// time of the change joined on, without a separator.
const QString versionFirma = QStringLiteral("FIRMA2017-01-31 14:05:09");

} // namespace

class VendorListsTest : public PartyListsTest
{
protected:
    // The default seller and the sort column are set through static methods and outlive a test; a
    // sort left on NIP would change the row order the next test sees.
    void TearDown() override
    {
        Vendor::setDefault(QString());
        Vendor::setSortColumn(QStringLiteral("IDENT"));
        PartyListsTest::TearDown();
    }

    // Writes the row by SQL instead of Vendor::save, so that a test can plant states such as an
    // invisible version row directly.
    void addSeller(const QString &ident, const QString &email = QString(), int deleted = 0,
                   int visible = 1, const QString &nip = QString())
    {
        run(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, EMAIL, USUNIETY, WIDOCZNY, NIP) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {ident, email, deleted, visible, nip});
    }

    // Seller FIRMA, stored by the record, named by an invoice, a purchase
    // invoice, a tax-book entry and an accounting note.
    // The accounts the builder's seller names, as the account window stores them.
    void storeAccounts(const VendorBuilder &builder)
    {
        for (Bank account : {builder.mainBank, builder.foreignBank})
            ASSERT_TRUE(account.save(Bank()));
    }

    void addUsedSeller()
    {
        const VendorBuilder builder;
        storeAccounts(builder);
        Vendor *seller = builder.build();
        // Mode 2 with an empty previous record adds a new seller; the edits below use mode 1 with
        // the record as it was loaded.
        ASSERT_TRUE(seller->save(2, Vendor()));
        seller->release();
        // The documents fill only the first seller column. ID_SPRZEDAWCY2 stays null until a
        // change of the seller writes the version's identifier there.
        run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY) "
                           "VALUES ('F1', 'FIRMA')"));
        run(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY) "
                           "VALUES ('Z1', 'FIRMA')"));
        run(QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY) "
                           "VALUES ('K1', 'FIRMA')"));
        run(QStringLiteral("INSERT INTO NOTYKSG (NR_NK, WYSTAWCA) VALUES ('N1', 'FIRMA')"));
    }

    // Changes the company along with the identifier, so that the old and the new row can be told
    // apart. The stored FIRMA is loaded first because save takes the previous state as its second
    // argument.
    bool renameTo(const QString &ident)
    {
        VendorBuilder builder;
        builder.ident = ident;
        builder.loadedIdent = QStringLiteral("FIRMA");
        builder.company = QStringLiteral("Nowa Firma");
        Vendor *edited = builder.build();
        Vendor read;
        // A failed load skips the save, and the edited record is released either way.
        const bool saved = read.load(QStringLiteral("FIRMA"), true) && edited->save(1, read);
        edited->release();
        return saved;
    }

    // Returns "seller|version" for a table holding one document. COALESCE is needed because
    // joining a null in SQL makes the whole text null. The table name is pasted in, as SQL cannot
    // bind one.
    QString party(const QString &table)
    {
        return scalar(QStringLiteral("SELECT ID_SPRZEDAWCY || '|' || "
                                     "COALESCE(ID_SPRZEDAWCY2, '<null>') FROM ")
                      + table);
    }

    ListQuery *list() const { return module()->L_Sprzedawcy(); }
};

TEST_F(VendorListsTest, renamingAUsedSellerKeepsAVersionRow)
{
    addUsedSeller();

    ASSERT_TRUE(renameTo(QStringLiteral("NOWA")));

    // The old company survives in an invisible row under the version identifier, while the new
    // identifier holds the visible one.
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || WIDOCZNY || '|' || FIRMA "
                                    "FROM SPRZEDAWCY ORDER BY IDENT")),
              QStringList({versionFirma + QStringLiteral("|0|Firma Sp. z o.o."),
                           QStringLiteral("NOWA|1|Nowa Firma")}));
    EXPECT_EQ(party(QStringLiteral("FAKTURY")), QStringLiteral("NOWA|") + versionFirma);
    // Under the fixture's own configuration the purchase invoice is not carried along; the test
    // with EditionConfiguration below shows the other case.
    EXPECT_EQ(party(QStringLiteral("ZAKUPOWE")), QStringLiteral("FIRMA|<null>"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WYSTAWCA FROM NOTYKSG")), QStringLiteral("NOWA"));
}

TEST_F(VendorListsTest, twoChangesOfAUsedSellerWithinOneSecondKeepBothVersions)
{
    // The clock stands still: both changes fall into 14:05:09.
    addUsedSeller();
    // Leaves the builder's identifier alone, so only the company changes and the seller stays
    // FIRMA.
    const auto changeCompany = [](const QString &company) {
        VendorBuilder builder;
        builder.loadedIdent = QStringLiteral("FIRMA");
        builder.company = company;
        Vendor *edited = builder.build();
        Vendor read;
        const bool saved = read.load(QStringLiteral("FIRMA"), true) && edited->save(1, read);
        edited->release();
        return saved;
    };
    ASSERT_TRUE(changeCompany(QStringLiteral("Druga Firma")));
    // F2 is entered between the two changes and has no version yet. The second change must give it
    // the second version without touching the one F1 already has.
    run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY) VALUES ('F2', 'FIRMA')"));

    ASSERT_TRUE(changeCompany(QStringLiteral("Trzecia Firma")));

    // The key ending in 14:05:09 is taken by the first version, so the second one moves on by a
    // second to 14:05:10.
    const QString second = QStringLiteral("FIRMA2017-01-31 14:05:10");
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || WIDOCZNY || '|' || FIRMA "
                                    "FROM SPRZEDAWCY ORDER BY IDENT")),
              QStringList({QStringLiteral("FIRMA|1|Trzecia Firma"),
                           versionFirma + QStringLiteral("|0|Firma Sp. z o.o."),
                           second + QStringLiteral("|0|Druga Firma")}));
    EXPECT_EQ(column(QStringLiteral("SELECT NR_FAKTURY || '|' || ID_SPRZEDAWCY2 FROM FAKTURY "
                                    "ORDER BY NR_FAKTURY")),
              QStringList({QStringLiteral("F1|") + versionFirma, QStringLiteral("F2|") + second}));
    EXPECT_FALSE(messageShown(71));
}

TEST_F(VendorListsTest, otherEditionsCarryEveryDocumentTable)
{
    addUsedSeller();
    // Stays in scope during the rename, which therefore runs under this configuration; the seller
    // was stored before it was made.
    EditionConfiguration invoicing(0);

    ASSERT_TRUE(renameTo(QStringLiteral("NOWA")));

    EXPECT_EQ(party(QStringLiteral("ZAKUPOWE")), QStringLiteral("NOWA|") + versionFirma);
    // The tax-book entry takes the new identifier but gets no version, unlike the invoices.
    EXPECT_EQ(party(QStringLiteral("KSIEGA")), QStringLiteral("NOWA|<null>"));
}

// An accounting note alone does not make a seller used: no version row appears, yet the note still
// follows the new identifier.
TEST_F(VendorListsTest, anUnusedSellerIsRenamedInPlaceWithItsNotes)
{
    const VendorBuilder builder;
    storeAccounts(builder);
    Vendor *seller = builder.build();
    ASSERT_TRUE(seller->save(2, Vendor()));
    seller->release();
    run(QStringLiteral("INSERT INTO NOTYKSG (NR_NK, WYSTAWCA) VALUES ('N1', 'FIRMA')"));

    ASSERT_TRUE(renameTo(QStringLiteral("NOWA")));

    EXPECT_EQ(column(QStringLiteral("SELECT IDENT FROM SPRZEDAWCY")),
              QStringList({QStringLiteral("NOWA")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WYSTAWCA FROM NOTYKSG")), QStringLiteral("NOWA"));
}

TEST_F(VendorListsTest, removingAUsedSellerFlagsIt)
{
    addSeller(QStringLiteral("used"), QStringLiteral("a@firma.pl"));
    addSeller(QStringLiteral("free"), QStringLiteral("b@firma.pl"));
    // A version row is invisible. It must not count in the sort result of 2, nor offer its address
    // in the picker.
    addSeller(QStringLiteral("used2017-01-01 10:00:00"), QStringLiteral("old@firma.pl"), 0, 0);
    // The invoice names the seller only in the version column, and that is enough to make it used.
    run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY2) VALUES ('F1', 'used')"));
    EXPECT_EQ(Vendor::sort(QString()), 2);

    // Vendor::remove acts on the list's current row, so the row has to be selected first.
    list()->setCurrentRow(list()->locate(QStringLiteral("IDENT"), QStringLiteral("used")));
    EXPECT_FALSE(Vendor::remove(list()));
    EXPECT_TRUE(messageShown(75));
    // The flagged seller still counts in the list; only the pickers leave it out.
    EXPECT_EQ(Vendor::sort(QString()), 2);
    StringChoiceList sellers;
    Vendor::fillComboBox(sellers, true);
    EXPECT_EQ(sellers.items(), QStringList({QString(), QStringLiteral("free")}));
    StringChoiceList addresses;
    Vendor::fillEmailComboBox(addresses, QString());
    EXPECT_EQ(addresses.items(), QStringList({QStringLiteral("b@firma.pl")}));

    list()->setCurrentRow(list()->locate(QStringLiteral("IDENT"), QStringLiteral("free")));
    EXPECT_TRUE(Vendor::remove(list()));
    // The used seller's row is still there with WIDOCZNY = 1, so its absence from the pickers does
    // not come from that column.
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT FROM SPRZEDAWCY WHERE WIDOCZNY = 1")),
              QStringList({QStringLiteral("used")}));
}

TEST_F(VendorListsTest, pickersOfSellersAddressesAndIssuers)
{
    addSeller(QStringLiteral("b"), QStringLiteral("wspolny@firma.pl"));
    addSeller(QStringLiteral("A"), QStringLiteral("wspolny@firma.pl"));
    addSeller(QStringLiteral("c"));

    StringChoiceList sellers;
    Vendor::fillComboBox(sellers, false);
    // The entries come sorted, not in the order b, A, c in which they were stored.
    EXPECT_EQ(sellers.items(),
              QStringList({QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(sellers.text(), QStringLiteral("A"));
    // Refilling keeps the current text while it is still offered. A text that has gone falls back
    // to index 0, which is the empty entry when the second argument is true.
    sellers.setText(QStringLiteral("c"));
    Vendor::fillComboBox(sellers, true);
    EXPECT_EQ(sellers.text(), QStringLiteral("c"));
    sellers.setText(QStringLiteral("gone"));
    Vendor::fillComboBox(sellers, true);
    EXPECT_EQ(sellers.currentIndex(), 0);

    StringChoiceList addresses;
    Vendor::fillEmailComboBox(addresses, QStringLiteral("WSPOLNY@firma.pl"));
    // Two sellers share the address and it is offered once; the seller without an address adds no
    // entry. The list keeps the stored spelling, not the capitals passed in.
    EXPECT_EQ(addresses.items(), QStringList({QStringLiteral("wspolny@firma.pl")}));
    EXPECT_EQ(addresses.text(), QStringLiteral("wspolny@firma.pl"));

    // Only the first and third issuer names are filled, to show that an empty one between them is
    // skipped.
    Vendor *seller = new Vendor(
        QStringLiteral("S"), QString(), QString(), Address(), IdentityCard(),
        QStringLiteral("Osoba 1"), QString(), QStringLiteral("Osoba 3"), QString(), QString(),
        QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0,
        QImage(), false, QImage(), false, false, QString(), QString(), QString(), QString(),
        QString(), QString(), QString(), QString(), QString(), false, Bank(), Bank(), false,
        QString(), QString(), QString());
    StringChoiceList issuers;
    seller->fillIssuersComboBox(issuers);
    EXPECT_EQ(issuers.items(),
              QStringList({QStringLiteral("Osoba 1"), QStringLiteral("Osoba 3")}));
    EXPECT_EQ(issuers.text(), QStringLiteral("Osoba 1"));
    issuers.setText(QStringLiteral("Osoba 3"));
    seller->fillIssuersComboBox(issuers);
    EXPECT_EQ(issuers.text(), QStringLiteral("Osoba 3"));
    seller->release();
}

TEST_F(VendorListsTest, searchAndSort)
{
    addSeller(QStringLiteral("plain"), QString(), 0, 1, QStringLiteral("1234563218"));
    addSeller(QStringLiteral("dashed"), QString(), 0, 1, QStringLiteral("123-45-63-218"));
    addSeller(QStringLiteral("other"), QString(), 0, 1, QStringLiteral("555"));

    // Both spellings of the number match, with and without dashes.
    EXPECT_EQ(Vendor::sort(QStringLiteral("1234563218")), 2);
    // The search also finds identifiers and ignores case: "OTH" matches "other".
    EXPECT_EQ(Vendor::sort(QStringLiteral("OTH")), 1);
    Vendor::setSortColumn(QStringLiteral("NIP"));
    EXPECT_EQ(Vendor::getSortColumn(), QStringLiteral("NIP"));
    EXPECT_EQ(Vendor::sort(QString()), 3);
    // "123-45-63-218" sorts before "1234563218" because at the fourth character a dash comes
    // before the digit 4.
    EXPECT_EQ(list()->value(0, QStringLiteral("IDENT")).toString(), QStringLiteral("dashed"));
    Vendor::setSortColumn(QStringLiteral("ULICA"));
    EXPECT_EQ(Vendor::getSortColumn(), QStringLiteral("lower(ULICA)"));
    // A text that is not an accepted column falls back to the identifier, so an arbitrary
    // expression never becomes the sort column.
    Vendor::setSortColumn(QStringLiteral("(SELECT 1 FROM RDB$DATABASE)"));
    EXPECT_EQ(Vendor::getSortColumn(), QStringLiteral("lower(IDENT)"));
}

TEST_F(VendorListsTest, copyingAPurchaserStoresItsSchemeAndAccount)
{
    // With ABC and ABC_1 both taken, the copy has to become ABC_2.
    addSeller(QStringLiteral("ABC"));
    addSeller(QStringLiteral("ABC_1"));
    Purchaser *withBank = new Purchaser(
        QStringLiteral("ABC"), QStringLiteral("1234563218"), Address(), IdentityCard(),
        QStringLiteral("Jan"), QStringLiteral("ABC S.A."), QString(), QString(),
        QStringLiteral("jan@gmail.com"), QString(), QStringLiteral("PKO"),
        QStringLiteral("12345678901234567890123456"), 0, QString(), QString(), QString(),
        QString(), QString(), QString(), QString(), QString(), QStringLiteral("Faktura VAT"),
        QString(), QString(), QString(), QStringLiteral("notatka"), QString(), QString());

    Vendor *copy = new Vendor;
    ASSERT_TRUE(copy->copyFromPurchaser(*withBank));
    EXPECT_EQ(copy->getIdent(), QStringLiteral("ABC_2"));
    EXPECT_EQ(copy->getNumerationId(), QStringLiteral("standard"));
    EXPECT_EQ(copy->getPersonName(), QStringLiteral("Jan"));
    EXPECT_EQ(copy->getDefaultDocumentKind(), QStringLiteral("Faktura VAT"));
    EXPECT_EQ(copy->getMainBank()->getId(), QStringLiteral("bank1_ABC_2"));
    // The numbering scheme and the account are read before copy->save: copyFromPurchaser stores
    // them itself, and saving the seller then only refers to the account.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FORMAT FROM NUMERACJE "
                                    "WHERE ID_NUMERACJI = 'standard'")),
              QStringLiteral("#N/#MM/#YYYY"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NUMER FROM KONTO_BANKOWE WHERE ID_BANKU = ?"),
                     {QStringLiteral("bank1_ABC_2")}),
              QStringLiteral("12345678901234567890123456"));
    ASSERT_TRUE(copy->save(2, Vendor()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID_BANK_POD FROM SPRZEDAWCY WHERE IDENT = 'ABC_2'")),
              QStringLiteral("bank1_ABC_2"));
    copy->release();

    Purchaser *withoutBank = purchaser(QStringLiteral("XYZ"), QString());
    Vendor *second = new Vendor;
    ASSERT_TRUE(second->copyFromPurchaser(*withoutBank));
    EXPECT_EQ(second->getIdent(), QStringLiteral("XYZ"));
    EXPECT_EQ(second->getMainBank()->getId(), QString());
    // The second copy finds the scheme already stored and must not add it again.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE "
                                    "WHERE ID_NUMERACJI = 'standard'")).size(), 1);
    second->release();
    withoutBank->release();
    withBank->release();
}
