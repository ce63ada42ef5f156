/*
 * Checks how purchasers are searched, sorted, filtered, offered in pickers, removed and copied
 * from a seller. Purchaser::sort() and Purchaser::find() return a row count and refill the
 * module's register list, which the tests then read through list(). Group filter, sort column and
 * default purchaser are static settings that influence later calls, so the fixture resets them
 * after each test. Removal works on the list's current row, which makes the order sort(),
 * select(), remove() necessary.
 */
#include "partylistsfixture.h"
#include "vendorbuilder.h"

#include <masterdata/choicelist.h>
#include <masterdata/purchaser.h>

namespace {

// Reads the rows from first to last, so comparing the result checks the order of the list as well
// as its content.
QStringList identsOf(ListQuery *list)
{
    QStringList idents;
    for (int row = 0; row < list->rowCount(); ++row)
        idents.append(list->value(row, QStringLiteral("IDENT")).toString());
    return idents;
}

} // namespace

class PurchaserListsTest : public PartyListsTest
{
protected:
    // The settings are static and would carry over: a filter left on G, for example, would shrink
    // the counts in the next test. They are reset before the base class takes its environment
    // down.
    void TearDown() override
    {
        Purchaser::setGroupFilter(QStringLiteral("-- wszyscy --"));
        Purchaser::setSortColumn(QStringLiteral("IDENT"));
        Purchaser::setDefault(QString());
        PartyListsTest::TearDown();
    }

    ListQuery *list() const { return module()->L_Kontrahenci(); }

    // An identifier that is not in the list gives a negative row and false. Callers wrap it in
    // ASSERT_TRUE, because a remove() after a failed selection would not concern the intended
    // purchaser.
    bool select(const QString &ident)
    {
        const int row = list()->locate(QStringLiteral("IDENT"), ident);
        list()->setCurrentRow(row);
        return row >= 0;
    }
};

TEST_F(PurchaserListsTest, tenDigitsFindTheNipInEverySpelling)
{
    // The digits 1234563218 are stored in three spellings: unbroken, as 123-456-32-18 and as
    // 123-45-63-218. The last two rows must stay out, one for its other number and one because it
    // is hidden.
    addPurchaser(QStringLiteral("plain"), QStringLiteral("1234563218"));
    addPurchaser(QStringLiteral("dashed 3-3-2-2"), QStringLiteral("123-456-32-18"));
    addPurchaser(QStringLiteral("dashed 3-2-2-3"), QStringLiteral("123-45-63-218"));
    addPurchaser(QStringLiteral("other"), QStringLiteral("9876543210"));
    addPurchaser(QStringLiteral("hidden"), QStringLiteral("1234563218"), 0, 0);

    // Listed by identifier: "dashed 3-2-2-3" comes before "dashed 3-3-2-2" because 2 sorts before
    // 3 at the first difference.
    const QStringList found = {QStringLiteral("dashed 3-2-2-3"),
                               QStringLiteral("dashed 3-3-2-2"), QStringLiteral("plain")};
    EXPECT_EQ(Purchaser::find(list(), QStringLiteral("1234563218")), 3);
    EXPECT_EQ(identsOf(list()), found);
    // sort() with a search text must give the same rows as find(), though it takes no list
    // argument and fills the register list itself.
    EXPECT_EQ(Purchaser::sort(QStringLiteral("1234563218")), 3);
    EXPECT_EQ(identsOf(list()), found);
}

TEST_F(PurchaserListsTest, searchTextsAreValuesNotStatement)
{
    addPurchaser(QStringLiteral("O'Brien"));
    addPurchaser(QStringLiteral("KOWALSKI"));
    addPurchaser(QStringLiteral("pl-firma"), QStringLiteral("PL1234563218"));

    // The apostrophe would end a quoted literal if the text were joined into the statement. It
    // also matches in lower case, so identifiers are compared without regard to case.
    EXPECT_EQ(Purchaser::find(list(), QStringLiteral("o'b")), 1);
    EXPECT_EQ(identsOf(list()), QStringList({QStringLiteral("O'Brien")}));
    EXPECT_EQ(Purchaser::sort(QStringLiteral("kowal")), 1);
    // The NIP pattern is compared as typed with the upper-cased column.
    EXPECT_EQ(Purchaser::sort(QStringLiteral("PL123")), 1);
    // Lower-case "pl123" misses the stored PL1234563218, and the identifier "pl-firma" does not
    // contain it either.
    EXPECT_EQ(Purchaser::sort(QStringLiteral("pl123")), 0);
    // Joined into the statement, this text would make the condition true for all rows; as a bound
    // value it matches none of the three.
    EXPECT_EQ(Purchaser::sort(QStringLiteral("') OR 1=1 --")), 0);
}

TEST_F(PurchaserListsTest, sortColumnsComeFromTheRegister)
{
    // Mixed case is chosen to tell the sort clauses apart: by character code B comes before a,
    // while in lower case a comes first.
    addPurchaser(QStringLiteral("a"));
    addPurchaser(QStringLiteral("B"));
    addPurchaser(QStringLiteral("c"));
    run(QStringLiteral("UPDATE KONTRAHENCI SET FIRMA = 'zeta' WHERE IDENT = 'a'"));
    run(QStringLiteral("UPDATE KONTRAHENCI SET FIRMA = 'Alfa' WHERE IDENT = 'c'"));
    run(QStringLiteral("UPDATE KONTRAHENCI SET NOTATKA = '1' WHERE IDENT = 'B'"));
    run(QStringLiteral("UPDATE KONTRAHENCI SET NOTATKA = '2' WHERE IDENT = 'a'"));
    run(QStringLiteral("UPDATE KONTRAHENCI SET NOTATKA = '3' WHERE IDENT = 'c'"));

    // Holds the text given to setSortColumn(), the clause expected back from getSortColumn(), and
    // the resulting order of identifiers.
    struct Case { const char *column; const char *clause; QStringList order; };
    // FIRMA is compared in lower case, an empty name means the note, and IDENT is used as it is,
    // which puts B first. A text that is no known column falls back to lower(IDENT) and so never
    // reaches the statement.
    const Case cases[] = {
        {"FIRMA", "lower(FIRMA)", {"c", "B", "a"}},
        {"", "NOTATKA", {"B", "a", "c"}},
        {"IDENT", "IDENT", {"B", "a", "c"}},
        {"IDENT; DELETE FROM KONTRAHENCI", "lower(IDENT)", {"a", "B", "c"}},
    };
    for (const Case &sortCase : cases) {
        Purchaser::setSortColumn(QString::fromLatin1(sortCase.column));
        EXPECT_EQ(Purchaser::getSortColumn(), QString::fromLatin1(sortCase.clause));
        // Three rows in each case also show that the DELETE inside the last column text was not
        // carried out.
        EXPECT_EQ(Purchaser::sort(QString()), 3) << sortCase.column;
        EXPECT_EQ(identsOf(list()), sortCase.order) << sortCase.column;
    }
}

TEST_F(PurchaserListsTest, theGroupFilterNarrowsTheRegisterAndThePickers)
{
    for (const char *ident : {"a", "b", "c", "gone"})
        addPurchaser(QString::fromLatin1(ident));
    run(QStringLiteral("UPDATE KONTRAHENCI SET USUNIETY = 1 WHERE IDENT = 'gone'"));
    run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('G')"));
    // The purchaser flagged as deleted is made a member too, so that the register and the pickers
    // can be seen to treat it differently.
    for (const char *member : {"b", "c", "gone"})
        run(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('G', ?)"),
            {QString::fromLatin1(member)});

    EXPECT_EQ(Purchaser::sort(QString()), 4);
    Purchaser::setGroupFilter(QStringLiteral("G"));
    // The group has three members including the deleted one, so the register still counts it: 4
    // rows without the filter, 3 with it.
    EXPECT_EQ(Purchaser::sort(QString()), 3);
    // The search text and the group filter apply together, leaving c alone.
    EXPECT_EQ(Purchaser::sort(QStringLiteral("c")), 1);

    QStringList items;
    // The pickers leave the deleted member out, so the same group gives two entries here against
    // three register rows.
    Purchaser::fillListBox(items, QStringLiteral("G"));
    EXPECT_EQ(items, QStringList({QStringLiteral("b"), QStringLiteral("c")}));
    // The result holds a, b and c without repeats, so the function replaces the old content of the
    // list instead of adding to it.
    Purchaser::fillListBox(items, QStringLiteral("-- wszyscy --"));
    EXPECT_EQ(items, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    StringChoiceList combo;
    // The text is set before filling to act as the user's earlier choice, which must survive
    // because c is among the new entries.
    combo.setText(QStringLiteral("c"));
    Purchaser::fillComboBox(combo, QStringLiteral("G"), false);
    EXPECT_EQ(combo.items(), QStringList({QStringLiteral("-- wszyscy --"), QStringLiteral("b"),
                                          QStringLiteral("c")}));
    EXPECT_EQ(combo.text(), QStringLiteral("c"));
}

TEST_F(PurchaserListsTest, comboSelectionFollowsTheDefaultPurchaser)
{
    addPurchaser(QStringLiteral("a"));
    addPurchaser(QStringLiteral("b"));

    StringChoiceList combo;
    Purchaser::setDefault(QStringLiteral("b"));
    // With true the list starts with an empty entry. The combo has no text of its own yet, so the
    // default purchaser b is selected.
    Purchaser::fillComboBox(combo, QString(), true);
    EXPECT_EQ(combo.items(), QStringList({QString(), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(combo.text(), QStringLiteral("b"));

    // A remembered purchaser that no longer exists gives way to the first entry.
    combo.setText(QStringLiteral("nobody"));
    // The default is still b, yet the first entry wins: the combo's own text is looked at before
    // the default, and when it is not found the default is not tried.
    Purchaser::fillComboBox(combo, QString(), true);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.text(), QString());

    // Now the combo text is empty and the default is unknown. With false there is no empty entry,
    // so the first one is a.
    Purchaser::setDefault(QStringLiteral("nobody"));
    Purchaser::fillComboBox(combo, QString(), false);
    EXPECT_EQ(combo.text(), QStringLiteral("a"));
}

TEST_F(PurchaserListsTest, aUsedPurchaserIsFlaggedAndLeavesThePickers)
{
    addPurchaser(QStringLiteral("used"), QStringLiteral("1234563218"));
    addPurchaser(QStringLiteral("free"));
    // The invoice names the purchaser only as recipient, in ID_ODBIORCY, which must already count
    // as a use.
    run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_ODBIORCY) VALUES ('F1', 'used')"));
    run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('G')"));
    run(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('G', 'used')"));
    run(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('G', 'free')"));
    Purchaser::sort(QString());

    ASSERT_TRUE(select(QStringLiteral("used")));
    // False means that the row was not deleted. Because an invoice names it, it is marked with
    // USUNIETY = 1 and message 79 is shown.
    EXPECT_FALSE(Purchaser::remove(list()));
    EXPECT_TRUE(messageShown(79));
    EXPECT_EQ(scalar(QStringLiteral("SELECT USUNIETY FROM KONTRAHENCI WHERE IDENT = 'used'")),
              QStringLiteral("1"));
    EXPECT_EQ(Purchaser::sort(QString()), 2);
    StringChoiceList combo;
    Purchaser::fillComboBox(combo, QString(), false);
    EXPECT_EQ(combo.items(), QStringList({QStringLiteral("free")}));
    EXPECT_EQ(Purchaser::find(list(), QStringLiteral("1234563218")), 0);
    // An empty search text matches all, but find() leaves flagged purchasers out, while sort()
    // just above still counted both.
    EXPECT_EQ(Purchaser::find(list(), QString()), 1);

    // A usage test that cannot run deletes nothing.
    Purchaser::sort(QString());
    ASSERT_TRUE(select(QStringLiteral("free")));
    // A default-constructed DbContext cannot run the usage query. The unknown answer must be taken
    // as "in use", so no row disappears.
    EXPECT_FALSE(Purchaser::remove(list(), DbContext()));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI")),
              QStringList({QStringLiteral("2")}));

    Purchaser::sort(QString());
    // Drops the messages of the earlier attempts, so the check below sees only what this removal
    // shows.
    forgetBoxes();
    ASSERT_TRUE(select(QStringLiteral("free")));
    EXPECT_TRUE(Purchaser::remove(list()));
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT FROM KONTRAHENCI")),
              QStringList({QStringLiteral("used")}));
    // The group link of the deleted purchaser goes with it, while the link of the flagged one
    // stays.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_KONTRAHENTA FROM GRUPY_KONTR")),
              QStringList({QStringLiteral("used")}));
    // The list is read without another sort(), so remove() itself has to bring it up to date.
    EXPECT_EQ(identsOf(list()), QStringList({QStringLiteral("used")}));
}

TEST_F(PurchaserListsTest, locateNipPrefersVisiblePurchasersInUse)
{
    const QString nip = QStringLiteral("123-456-32-18");
    addPurchaser(QStringLiteral("A2017-01-01 10:00:00"), nip, 0, 0);
    // A hidden row is not returned even when it is the sole match.
    EXPECT_EQ(Purchaser::locateNip(nip), QString());
    addPurchaser(QStringLiteral("B-deleted"), nip, 1);
    EXPECT_EQ(Purchaser::locateNip(nip), QStringLiteral("B-deleted"));
    // C is added last and sorts after "B-deleted", so neither order explains the result: a
    // purchaser not flagged as deleted goes first.
    addPurchaser(QStringLiteral("C"), nip);
    EXPECT_EQ(Purchaser::locateNip(nip), QStringLiteral("C"));
    // Unlike find(), this lookup compares the NIP as spelled, so the digits without dashes do not
    // match. An empty NIP finds nothing.
    EXPECT_EQ(Purchaser::locateNip(QStringLiteral("1234563218")), QString());
    EXPECT_EQ(Purchaser::locateNip(QString()), QString());
}

TEST_F(PurchaserListsTest, copyingASellerTakesTheFirstFreeIdentifier)
{
    // ABC and ABC_1 are both taken, so the numbering has to go on to ABC_2.
    addPurchaser(QStringLiteral("ABC"));
    addPurchaser(QStringLiteral("ABC_1"));
    VendorBuilder builder;
    builder.ident = QStringLiteral("ABC");
    Vendor *seller = builder.build();

    Purchaser *copy = new Purchaser;
    copy->copyFromVendor(*seller);
    EXPECT_EQ(copy->getIdent(), QStringLiteral("ABC_2"));
    // An empty loaded identifier marks the copy as not stored yet, so that saving adds a row
    // instead of renaming the seller's namesake.
    EXPECT_EQ(copy->getLoadedIdent(), QString());
    EXPECT_EQ(copy->getNip(), seller->getNip());
    EXPECT_EQ(copy->getPersonName(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(copy->getCompany(), seller->getCompany());
    EXPECT_EQ(copy->getAddress()->getTown(false), QStringLiteral("Warszawa"));
    EXPECT_EQ(copy->getBankNumber(), QStringLiteral("12345678901234567890123456"));
    EXPECT_EQ(copy->getBankSwift(), QStringLiteral("BPKOPLPW"));
    EXPECT_EQ(copy->getPesel(), seller->getPesel());
    EXPECT_EQ(copy->getNote(), QStringLiteral("notatka"));
    ASSERT_TRUE(copy->save(2, Purchaser()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NIP FROM KONTRAHENCI WHERE IDENT = 'ABC_2'")),
              seller->getNip());
    // Both objects were made on the heap and are given up through release() rather than delete.
    copy->release();
    seller->release();
}

TEST_F(PurchaserListsTest, aNewPurchaserJoinsTheFilteredGroup)
{
    addPurchaser(QStringLiteral("a"));
    run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('G')"));
    Purchaser loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("a"), true));

    // The entry for all groups is no real group: the call succeeds without writing a link.
    EXPECT_TRUE(loaded.addToGroup(QStringLiteral("-- wszyscy --")));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_GRUPY FROM GRUPY_KONTR")), QStringList());
    // A group that does not exist is refused with message 64, unlike the entry for all groups.
    EXPECT_FALSE(loaded.addToGroup(QStringLiteral("missing")));
    EXPECT_TRUE(messageShown(64));
    EXPECT_TRUE(loaded.addToGroup(QStringLiteral("G")));
    // Joining a second time also succeeds, and the check below finds a single link, so a caller
    // need not test for membership first.
    EXPECT_TRUE(loaded.addToGroup(QStringLiteral("G")));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_GRUPY || '|' || ID_KONTRAHENTA FROM GRUPY_KONTR")),
              QStringList({QStringLiteral("G|a")}));
}
