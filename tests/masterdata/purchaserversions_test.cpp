/*
 * Checks that changing a purchaser keeps documents tied to the data they were issued with. When a
 * printed field of a used purchaser changes, save() keeps the old data in a hidden row named after
 * the identifier plus the time, and enters that name in documents that have no version yet. A
 * rename additionally moves the documents to the new identifier, and the edition decides which
 * document tables take part. The tests go through change(), which follows the load, differs() and
 * save() sequence, and then read the tables directly.
 */
#include "partylistsfixture.h"

#include "../frame/editionconfiguration.h"

#include <masterdata/purchaser.h>
#include <masterdata/rowvalues.h>

#include <QDateTime>

namespace {

// The identifier A followed by the time the test clock starts with. Tests that need a different
// second move the clock or take the name already.
const QString versionA = QStringLiteral("A2017-01-31 14:05:09");

} // namespace

class PurchaserVersionsTest : public PartyListsTest
{
protected:
    // Purchaser A with phone 111 named by invoices, a foreign-trade invoice,
    // a tax-book entry, a group and an accounting note.
    void addUsedPurchaserA()
    {
        addPurchaser(QStringLiteral("A"));
        // F1 names A both as buyer and as recipient, with no version for either, so a versioned
        // change has to fill both version columns.
        run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, ID_ODBIORCY) "
                           "VALUES ('F1', 'A', 'A')"));
        // An empty version text counts as no version.
        run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, ID_KONTRAHENTA2) "
                           "VALUES ('F2', 'A', '')"));
        // Already tied to an earlier version, which a later change must not overwrite.
        run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, ID_KONTRAHENTA2) "
                           "VALUES ('F3', 'A', 'A-older')"));
        // The next two rows are there to tell the editions apart: whether they follow a rename
        // depends on the configured edition or on the table.
        run(QStringLiteral("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_KONTRAHENTA) "
                           "VALUES ('E1', 'A')"));
        run(QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_KONTRAHENTA) VALUES ('K1', 'A')"));
        run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('G1')"));
        run(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) "
                           "VALUES ('G1', 'A')"));
        run(QStringLiteral("INSERT INTO NOTYKSG (NR_NK, ODBIORCA) VALUES ('N1', 'A')"));
    }

    // Loads `loaded` and saves it as the editor would with the new fields.
    bool change(const QString &loaded, const QString &ident, const QString &phone,
                const QString &note = QString())
    {
        // This copy keeps the stored state, because save() needs it next to the edited record.
        // EXPECT is used since ASSERT cannot appear in a function that returns a value.
        Purchaser before;
        EXPECT_TRUE(before.load(loaded, true));
        Purchaser *edited = purchaser(ident, loaded, phone, note);
        // Mode 0 means that no field differs. Nothing is saved then and the function returns
        // false, just as for a refused save.
        const int mode = before.differs(*edited);
        const bool saved = mode != 0 && edited->save(mode, before);
        edited->release();
        return saved;
    }

    // Gives one text per invoice: buyer, buyer version, recipient, recipient version. COALESCE is
    // needed because joining with NULL makes the whole text NULL. A missing version shows as
    // <null>, a missing recipient as nothing, for example "B|A-older||<null>".
    QStringList invoice(const QString &number)
    {
        return column(QStringLiteral("SELECT ID_KONTRAHENTA || '|' || "
                                     "COALESCE(ID_KONTRAHENTA2, '<null>') || '|' || "
                                     "COALESCE(ID_ODBIORCY, '') || '|' || "
                                     "COALESCE(ID_ODBIORCY2, '<null>') "
                                     "FROM FAKTURY WHERE NR_FAKTURY = ?"),
                      {number});
    }
};

TEST_F(PurchaserVersionsTest, renamingAUsedPurchaserKeepsAVersionRowAndMovesTheDocuments)
{
    addUsedPurchaserA();
    // Fills the register list before the change, so the last check can tell whether save()
    // refreshed it and moved to the new row.
    Purchaser::sort(QString());

    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("222")));

    // The old phone 111 stays in the hidden version row (WIDOCZNY 0), and the current row takes
    // the new identifier and 222. The version sorts first because A comes before B.
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || WIDOCZNY || '|' || TELEFON "
                                    "FROM KONTRAHENCI ORDER BY IDENT")),
              QStringList({versionA + QStringLiteral("|0|111"), QStringLiteral("B|1|222")}));
    // Both parties of F1 were A, so both names move to B and both version columns receive the same
    // version.
    EXPECT_EQ(invoice(QStringLiteral("F1")),
              QStringList({QStringLiteral("B|") + versionA + QStringLiteral("|B|") + versionA}));
    // The empty version text was replaced like a missing one. F2 has no recipient, so its
    // recipient version stays NULL.
    EXPECT_EQ(invoice(QStringLiteral("F2")),
              QStringList({QStringLiteral("B|") + versionA + QStringLiteral("||<null>")}));
    // The name follows the rename, but the older version stays: F3 was issued with still earlier
    // data.
    EXPECT_EQ(invoice(QStringLiteral("F3")), QStringList({QStringLiteral("B|A-older||<null>")}));
    // The bills edition does not issue these documents: they are left alone.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_KONTRAHENTA || '|' || "
                                    "COALESCE(ID_KONTRAHENTA2, '<null>') FROM FAKTURY_EXPO")),
              QStringList({QStringLiteral("A|<null>")}));
    // The tax book is left on the old identifier in this edition; compare the invoicing edition in
    // the next test.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID_KONTRAHENTA FROM KSIEGA")), QStringLiteral("A"));
    // Group links and accounting notes follow in every edition.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_KONTRAHENTA FROM GRUPY_KONTR")),
              QStringList({QStringLiteral("B")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ODBIORCA FROM NOTYKSG")), QStringLiteral("B"));
    // The register list shows the new row.
    ListQuery *list = module()->L_Kontrahenci();
    EXPECT_EQ(list->value(list->currentRow(), QStringLiteral("IDENT")).toString(),
              QStringLiteral("B"));
}

TEST_F(PurchaserVersionsTest, theInvoicingEditionCarriesEveryDocumentTable)
{
    addUsedPurchaserA();
    // Set after the rows are stored and before change(), because save() asks the current edition
    // which document tables to carry along.
    EditionConfiguration invoicing(0);

    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("222")));

    // The same foreign-trade row that the bills edition leaves on A now gets both the new name and
    // the version.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_KONTRAHENTA || '|' || ID_KONTRAHENTA2 "
                                    "FROM FAKTURY_EXPO")),
              QStringList({QStringLiteral("B|") + versionA}));
    // The tax book follows the rename but keeps naming the current row.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_KONTRAHENTA || '|' || "
                                    "COALESCE(ID_KONTRAHENTA2, '<null>') FROM KSIEGA")),
              QStringList({QStringLiteral("B|<null>")}));
}

TEST_F(PurchaserVersionsTest, aPrintedFieldChangeWithoutRenameOnlySetsVersions)
{
    // Longer than the part of an identifier that a version name takes over, so the shortening can
    // be seen.
    const QString longIdent = QString(85, QLatin1Char('x'));
    addPurchaser(longIdent);
    run(QStringLiteral("INSERT INTO ZLECENIA (NR_FAKTURY, ID_KONTRAHENTA) VALUES ('Z1', ?)"),
        {longIdent});

    // Loaded and new identifier are the same, so this is a change of a printed field without a
    // rename.
    ASSERT_TRUE(change(longIdent, longIdent, QStringLiteral("222")));

    // Only the first 80 of the 85 characters are used, followed by the 19 characters of the time,
    // which makes 99.
    const QString version = QString(80, QLatin1Char('x')) + QStringLiteral("2017-01-31 14:05:09");
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE WIDOCZNY = 0")),
              QStringList({version}));
    EXPECT_EQ(column(QStringLiteral("SELECT TELEFON FROM KONTRAHENCI WHERE IDENT = ?"),
                     {longIdent}),
              QStringList({QStringLiteral("222")}));
    // The order keeps the full 85-character identifier as its current purchaser; the shortened
    // form appears in the version column alone.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_KONTRAHENTA || '|' || ID_KONTRAHENTA2 "
                                    "FROM ZLECENIA")),
              QStringList({longIdent + QLatin1Char('|') + version}));
}

TEST_F(PurchaserVersionsTest, aSecondChangeLeavesEarlierVersionsAlone)
{
    addUsedPurchaserA();
    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("222")));
    // F4 is added between the two changes, so it belongs to the data with phone 222 and has no
    // version yet.
    run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA) VALUES ('F4', 'A')"));
    // Moves the clock on, so the second version gets a name of its own by time alone.
    m_env.setNow(QDateTime(QDate(2017, 2, 1), QTime(8, 0, 0)));

    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("333")));

    // The second change must skip F1, because its version column is already filled. Otherwise it
    // would point to phone 222 instead of 111.
    EXPECT_EQ(invoice(QStringLiteral("F1")),
              QStringList({QStringLiteral("A|") + versionA + QStringLiteral("|A|") + versionA}));
    EXPECT_EQ(invoice(QStringLiteral("F4")),
              QStringList({QStringLiteral("A|A2017-02-01 08:00:00||<null>")}));
    // Sorted by identifier the rows are A with the current 333, the January version with 111 and
    // the February version with 222.
    EXPECT_EQ(column(QStringLiteral("SELECT TELEFON FROM KONTRAHENCI ORDER BY IDENT")),
              QStringList({QStringLiteral("333"), QStringLiteral("111"), QStringLiteral("222")}));
}

TEST_F(PurchaserVersionsTest, otherFieldsAreWrittenInPlace)
{
    addUsedPurchaserA();

    // The phone equals the stored 111, so only the note differs. A note does not need a version,
    // and the row is changed in place.
    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("111"),
                       QStringLiteral("nowa notatka")));

    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || NOTATKA FROM KONTRAHENCI")),
              QStringList({QStringLiteral("A|nowa notatka")}));
    // Both version columns are still NULL, although the invoice uses the purchaser.
    EXPECT_EQ(invoice(QStringLiteral("F1")), QStringList({QStringLiteral("A|<null>|A|<null>")}));
}

TEST_F(PurchaserVersionsTest, aDeletedPurchaserStaysDeletedInBothRows)
{
    addUsedPurchaserA();
    // The flag is set before change() loads the record, so the save goes through. The last test
    // sets it between loading and saving, and there the save is refused.
    run(QStringLiteral("UPDATE KONTRAHENCI SET USUNIETY = 1"));

    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("222")));

    // The renamed row and the version row both carry the flag, so the change does not bring the
    // purchaser back.
    EXPECT_EQ(column(QStringLiteral("SELECT USUNIETY FROM KONTRAHENCI")),
              QStringList({QStringLiteral("1"), QStringLiteral("1")}));
}

TEST_F(PurchaserVersionsTest, aFailingCascadeLeavesEverythingAsItWas)
{
    addUsedPurchaserA();
    // A row is needed here because the trigger below fires for updated rows; with an empty table
    // the cascade would pass.
    run(QStringLiteral("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, ID_KONTRAHENTA) "
                       "VALUES ('P1', 'A')"));
    // The exception has to exist before the trigger that raises it can be created.
    run(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'"));
    run(QStringLiteral("CREATE TRIGGER T_REFUSED FOR FAKTURY_PROFORMA BEFORE UPDATE AS "
                       "BEGIN EXCEPTION E_REFUSED; END"));

    // The update of the proforma table fails in the middle of the save, after which the whole
    // change must be undone.
    EXPECT_FALSE(change(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("222")));

    EXPECT_TRUE(messageShown(71));
    // One row with the old identifier and phone: neither the version row nor the rename survives
    // the failure.
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || WIDOCZNY || '|' || TELEFON "
                                    "FROM KONTRAHENCI")),
              QStringList({QStringLiteral("A|1|111")}));
    EXPECT_EQ(invoice(QStringLiteral("F1")), QStringList({QStringLiteral("A|<null>|A|<null>")}));
    // The group link is checked as well, since it belongs to the same change as the documents.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_KONTRAHENTA FROM GRUPY_KONTR")),
              QStringList({QStringLiteral("A")}));
}

TEST_F(PurchaserVersionsTest, twoChangesWithinOneSecondKeepBothVersions)
{
    // The clock stands still: both changes fall into 14:05:09.
    addUsedPurchaserA();
    // Uses up the version name for 14:05:09, which the second change would otherwise ask for
    // again.
    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("222")));
    run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA) VALUES ('F4', 'A')"));

    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("333")));

    // The name is free one second later, so the version time is moved on rather than the save
    // refused.
    const QString versionB = QStringLiteral("A2017-01-31 14:05:10");
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || WIDOCZNY || '|' || TELEFON "
                                    "FROM KONTRAHENCI ORDER BY IDENT")),
              QStringList({QStringLiteral("A|1|333"), versionA + QStringLiteral("|0|111"),
                           versionB + QStringLiteral("|0|222")}));
    // Each document keeps the purchaser as it was when it was issued.
    EXPECT_EQ(invoice(QStringLiteral("F1")),
              QStringList({QStringLiteral("A|") + versionA + QStringLiteral("|A|") + versionA}));
    // F4 was added after the first change, so it has to point to the version with phone 222, not
    // to the one with 111.
    EXPECT_EQ(invoice(QStringLiteral("F4")),
              QStringList({QStringLiteral("A|") + versionB + QStringLiteral("||<null>")}));
    // Message 71 would show that the second save had failed on the name already taken.
    EXPECT_FALSE(messageShown(71));
}

TEST_F(PurchaserVersionsTest, aTakenVersionIdentifierGivesWayToTheNextFreeSecond)
{
    // Taken by a row (another purchaser named so) and, the next second, by a
    // document whose version row is gone: both raw states no save makes.
    addUsedPurchaserA();
    // A hidden row that already has the name the save would choose first.
    addPurchaser(versionA, QString(), 0, 0);
    // No row has the name for 14:05:10, but this invoice refers to it. Using it would tie F5 to
    // data it was never issued with, so documents must be searched too.
    run(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, ID_KONTRAHENTA2) "
                       "VALUES ('F5', 'X', 'A2017-01-31 14:05:10')"));

    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("222")));

    // 14:05:09 is taken by the row and 14:05:10 by the invoice, so the first free name is the one
    // for 14:05:11.
    EXPECT_EQ(invoice(QStringLiteral("F1")),
              QStringList({QStringLiteral("A|A2017-01-31 14:05:11|A|A2017-01-31 14:05:11")}));
    // The version found under the shifted name must hold the old phone; the current row gets 222.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TELEFON FROM KONTRAHENCI "
                                    "WHERE IDENT = 'A2017-01-31 14:05:11'")),
              QStringLiteral("111"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TELEFON FROM KONTRAHENCI WHERE IDENT = 'A'")),
              QStringLiteral("222"));
}

TEST_F(PurchaserVersionsTest, renamingAnUnusedPurchaserCarriesItsGroupsAndNotes)
{
    addPurchaser(QStringLiteral("A"));
    // Only documents the bills edition does not issue name it.
    run(QStringLiteral("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_KONTRAHENTA) "
                       "VALUES ('E1', 'A')"));
    run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('G1')"));
    run(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('G1', 'A')"));
    // A stale link of the new identifier gives way instead of failing the save.
    run(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('G1', 'B')"));
    run(QStringLiteral("INSERT INTO NOTYKSG (NR_NK, ODBIORCA) VALUES ('N1', 'A')"));
    // Confirms the starting point: with the bills edition set, the foreign-trade row does not
    // count as a use.
    EXPECT_FALSE(Purchaser::isUsed(QStringLiteral("A")));

    ASSERT_TRUE(change(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("222")));

    // No version row appears although a printed field changed, because no document of this edition
    // needs the old data. The row itself is renamed.
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || TELEFON FROM KONTRAHENCI")),
              QStringList({QStringLiteral("B|222")}));
    // A single link remains: the one of A was moved to B, and the stale link that had the same
    // group and identifier made room for it.
    EXPECT_EQ(column(QStringLiteral("SELECT ID_GRUPY || '|' || ID_KONTRAHENTA "
                                    "FROM GRUPY_KONTR")),
              QStringList({QStringLiteral("G1|B")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ODBIORCA FROM NOTYKSG")), QStringLiteral("B"));
    // The document of the other edition still names A, the same rule as for a used purchaser.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID_KONTRAHENTA FROM FAKTURY_EXPO")),
              QStringLiteral("A"));
}

TEST_F(PurchaserVersionsTest, usageFollowsTheEditionAndAFailedTestCountsAsUse)
{
    addPurchaser(QStringLiteral("A"));
    // Names the purchaser only in the recipient's version column, so a reference to a version is
    // tested as a use as well.
    run(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_ODBIORCY2) VALUES ('Z1', 'A')"));
    // The bills edition does not look into this table, so the row does not count until the
    // invoicing edition is set below.
    EXPECT_FALSE(Purchaser::isUsed(QStringLiteral("A")));
    {
        EditionConfiguration invoicing(0);
        EXPECT_TRUE(Purchaser::isUsed(QStringLiteral("A")));
    }
    run(QStringLiteral("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, ID_ODBIORCY2) "
                       "VALUES ('P1', 'A')"));
    // The proforma table counts in the bills edition, unlike the one above, although the same
    // column names the purchaser.
    EXPECT_TRUE(Purchaser::isUsed(QStringLiteral("A")));
    // A test that cannot run counts as a use.
    EXPECT_TRUE(Purchaser::isUsed(QStringLiteral("free"), DbContext()));
}

// "Usuń" at another desk while this desk's editor stood open: documents name
// the purchaser, so it is only flagged. The editor's save of a printed field
// writes neither the field nor a version row, and tells the purchaser is gone.
TEST_F(PurchaserVersionsTest, aPurchaserFlaggedMeanwhileGetsNoVersionRowAndIsToldAsRemoved)
{
    addUsedPurchaserA();
    // Must be loaded before the removal: it plays the editor's copy, which knows nothing of the
    // flag set afterwards.
    Purchaser before;
    ASSERT_TRUE(before.load(QStringLiteral("A"), true));
    // Stands for the row picked in the list; the identifier alone is enough for the removal.
    RowValues chosen;
    chosen.set(QStringLiteral("IDENT"), QStringLiteral("A"));
    ASSERT_EQ(Purchaser::removeChosen(chosen), Party::Removal::Flagged);
    // Forgets whatever the removal showed, so the list of texts below holds only the messages of
    // the save.
    forgetBoxes();

    Purchaser *edited = purchaser(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("222"));
    // 1 confirms that a printed field differs, so the save takes the path that would otherwise add
    // a version row.
    ASSERT_EQ(before.differs(*edited), 1);
    EXPECT_FALSE(edited->save(1, before));
    edited->release();

    // The user gets message 78, the one the editor also gives for an unknown purchaser, and no
    // second box.
    EXPECT_EQ(shownTexts(), QStringList{messageOf(78).text});
    // A single row with the old phone 111 and the flag still set shows that the refused save wrote
    // nothing over the other desk's removal.
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || TELEFON || '|' || USUNIETY "
                                    "FROM KONTRAHENCI")),
              QStringList{QStringLiteral("A|111|1")});
    EXPECT_EQ(invoice(QStringLiteral("F1")), QStringList({QStringLiteral("A|<null>|A|<null>")}));
}
