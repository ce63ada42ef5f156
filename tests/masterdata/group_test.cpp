/*
 * Checks groups of goods and of purchasers: renaming, removal, member links, and the labels that
 * stand for all records. Groups are made by createGroup or createEmptyGroup and owned by the test.
 * Results are read twice where it matters, on the fixture's connection and on a second one,
 * because a change left in an open transaction would look right on the first alone.
 */
#include "partylistsfixture.h"

#include <scaffolding/temporarydatabase.h>
#include <masterdata/choicelist.h>
#include <masterdata/group.h>

#include <QSqlDatabase>

#include <memory>

class GroupTest : public PartyListsTest
{
protected:
    // What another connection sees: only committed work.
    QStringList committed(const QString &sql)
    {
        QString error;
        // The connection name is fixed, so it has to be released before the next call can open it
        // again.
        const QString name = QStringLiteral("group-test-observer");
        QStringList values;
        {
            // When the connection fails, its error text becomes the result, so the caller's
            // comparison fails with the reason in view.
            if (!openDatabaseConnection(name, m_data->mainPath(), DatabaseCredentials(),
                                        &error))
                return {error};
            QSqlQuery query(QSqlDatabase::database(name));
            if (query.exec(sql)) {
                while (query.next())
                    values.append(query.value(0).toString());
            }
        }
        // The query lives in the inner block because Qt wants no query left on a connection when
        // it is removed.
        QSqlDatabase::removeDatabase(name);
        return values;
    }

    void addPurchaserGroup(const QString &ident, const QStringList &members)
    {
        run(QStringLiteral("INSERT INTO GRUPYK (IDENT, OPIS) VALUES (?, 'opis')"), {ident});
        for (const QString &member : members)
            run(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) "
                               "VALUES (?, ?)"),
                {ident, member});
    }
};

// The member "a" belongs to both groups, so the test would notice a rename that moved links by
// member and not by group.
TEST_F(GroupTest, renamingAGroupMovesEveryMemberLink)
{
    addPurchaserGroup(QStringLiteral("G1"), {QStringLiteral("a"), QStringLiteral("b")});
    addPurchaserGroup(QStringLiteral("other"), {QStringLiteral("a")});

    // The new identifier comes second and the one the group had so far comes last; the state read
    // from the table is handed to save separately.
    std::unique_ptr<Group> group(createGroup(PurchaserGroups, QStringLiteral("G2"),
                                             QStringLiteral("nowy opis"),
                                             QStringLiteral("G1")));
    std::unique_ptr<Group> read(createEmptyGroup(PurchaserGroups));
    ASSERT_TRUE(read->load(QStringLiteral("G1"), true));
    ASSERT_TRUE(group->save(*read));

    // Joining both columns into one text, such as "G2|a", lets a single sorted list check group
    // and member together.
    const QString links = QStringLiteral("SELECT ID_GRUPY || '|' || ID_KONTRAHENTA "
                                         "FROM GRUPY_KONTR ORDER BY 1");
    const QStringList expected = {QStringLiteral("G2|a"), QStringLiteral("G2|b"),
                                  QStringLiteral("other|a")};
    EXPECT_EQ(column(links), expected);
    // The same rows seen from outside prove that the rename was committed.
    EXPECT_EQ(committed(links), expected);
    EXPECT_EQ(committed(QStringLiteral("SELECT IDENT || '|' || OPIS FROM GRUPYK ORDER BY 1")),
              QStringList({QStringLiteral("G2|nowy opis"), QStringLiteral("other|opis")}));

    // A rename onto a taken identifier changes nothing.
    std::unique_ptr<Group> clash(createGroup(PurchaserGroups, QStringLiteral("other"),
                                             QString(), QStringLiteral("G2")));
    // The renamed group now serves as the earlier state. "other" is taken, and neither group's
    // links may be merged or moved.
    EXPECT_FALSE(clash->save(*group));
    EXPECT_TRUE(messageShown(66));
    EXPECT_EQ(column(links), expected);
}

// Both labels are tried with both kinds, since a label must not become a group even in the table
// where the other one is used.
TEST_F(GroupTest, allLabelsAreNeverGroups)
{
    for (const char *label : {"-- wszyscy --", "--wszystkie--"}) {
        for (int kind : {GoodsGroups, PurchaserGroups}) {
            forgetBoxes();
            std::unique_ptr<Group> group(
                createGroup(kind, QString::fromUtf8(label), QString(), QString()));
            std::unique_ptr<Group> none(createEmptyGroup(kind));
            EXPECT_FALSE(group->save(*none)) << label << kind;
            EXPECT_TRUE(messageShown(66));
            EXPECT_FALSE(group->load(QString::fromUtf8(label), true));
            // Loading a label fails without the not-found message, unlike an ordinary load with an
            // empty identifier.
            EXPECT_FALSE(messageShown(64));
        }
    }
    // Both tables are read, so a label written to the wrong one would show as well.
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT FROM GRUPYK UNION ALL "
                                    "SELECT IDENT FROM GRUPYT")),
              QStringList());

    // A label stored by an older program is not offered as a group.
    run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('-- wszyscy --')"));
    run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('beta')"));
    run(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('Alfa')"));
    StringChoiceList combo;
    fillGroupComboBox(PurchaserGroups, combo, true);
    // The label appears once, although it is also stored as a row, and the groups are sorted
    // without regard to case.
    EXPECT_EQ(combo.items(), QStringList({QStringLiteral("-- wszyscy --"), QStringLiteral("Alfa"),
                                          QStringLiteral("beta")}));
    EXPECT_EQ(combo.text(), QStringLiteral("-- wszyscy --"));
    combo.setText(QStringLiteral("beta"));
    // The kind 7 lists the purchaser groups as well. Without the label the stored row stays out
    // too, and refilling keeps the chosen "beta".
    fillGroupComboBox(7, combo, false);
    EXPECT_EQ(combo.items(), QStringList({QStringLiteral("Alfa"), QStringLiteral("beta")}));
    EXPECT_EQ(combo.text(), QStringLiteral("beta"));
    StringChoiceList goods;
    // The goods table is empty, yet its own label is offered.
    fillGroupComboBox(GoodsGroups, goods, true);
    EXPECT_EQ(goods.items(), QStringList({QStringLiteral("--wszystkie--")}));
}

TEST_F(GroupTest, removalAsksThenDeletesLinksAndGroupTogether)
{
    addPurchaserGroup(QStringLiteral("G"), {QStringLiteral("a"), QStringLiteral("b")});
    addPurchaserGroup(QStringLiteral("H"), {QStringLiteral("a")});

    // Two ways to fail: the user declines, or agrees for a group that does not exist. The count of
    // 3, two links of G and one of H, shows that neither touched a link.
    m_env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(removeGroup(PurchaserGroups, QStringLiteral("G")));
    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(removeGroup(PurchaserGroups, QStringLiteral("missing")));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM GRUPY_KONTR")),
              QStringList({QStringLiteral("3")}));

    m_env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(removeGroup(PurchaserGroups, QStringLiteral("G")));
    // H keeps its link to "a", which was also a member of G, so links are deleted by group.
    EXPECT_EQ(committed(QStringLiteral("SELECT ID_GRUPY || '|' || ID_KONTRAHENTA "
                                       "FROM GRUPY_KONTR")),
              QStringList({QStringLiteral("H|a")}));
    EXPECT_EQ(committed(QStringLiteral("SELECT IDENT FROM GRUPYK")),
              QStringList({QStringLiteral("H")}));
}

TEST_F(GroupTest, memberChangesAreCommittedAndReportFailure)
{
    run(QStringLiteral("INSERT INTO GRUPYT (IDENT) VALUES ('G')"));
    run(QStringLiteral("INSERT INTO TOWARY (IDENT) VALUES ('x')"));
    run(QStringLiteral("INSERT INTO TOWARY (IDENT) VALUES ('y')"));
    std::unique_ptr<Group> group(createEmptyGroup(GoodsGroups));
    ASSERT_TRUE(group->load(QStringLiteral("G"), true));

    // Two additions and one removal must leave y alone, and the second connection must see it
    // without a further save.
    EXPECT_TRUE(group->addMember(QStringLiteral("x")));
    EXPECT_TRUE(group->addMember(QStringLiteral("y")));
    EXPECT_TRUE(group->removeMember(QStringLiteral("x")));
    EXPECT_EQ(committed(QStringLiteral("SELECT ID_TOWARU FROM GRUPY_TOWARY")),
              QStringList({QStringLiteral("y")}));

    // Goods removed meanwhile get no link: told as not found.
    forgetBoxes();
    EXPECT_FALSE(group->addMember(QStringLiteral("gone")));
    // Comparing the whole list, not searching it, shows that this one text was told and nothing
    // else.
    EXPECT_EQ(shownTexts(), QStringList{noticeOf(68).text});
    EXPECT_EQ(committed(QStringLiteral("SELECT ID_TOWARU FROM GRUPY_TOWARY")),
              QStringList({QStringLiteral("y")}));

    // Wider than the member column: refused and reported.
    EXPECT_FALSE(group->addMember(QString(101, QLatin1Char('z'))));
    EXPECT_TRUE(messageShown(71));
}

TEST_F(GroupTest, loadSaveAndCompare)
{
    std::unique_ptr<Group> created(createGroup(GoodsGroups, QStringLiteral("G"),
                                               QStringLiteral("opis"), QString()));
    std::unique_ptr<Group> none(createEmptyGroup(GoodsGroups));
    ASSERT_TRUE(created->save(*none));
    // The same save again is a second insert, as the earlier state is still empty, so the
    // identifier is now taken.
    EXPECT_FALSE(created->save(*none));
    EXPECT_TRUE(messageShown(66));

    std::unique_ptr<Group> loaded(createEmptyGroup(GoodsGroups));
    // An empty identifier is reported as not found.
    EXPECT_FALSE(loaded->load(QString(), true));
    EXPECT_TRUE(messageShown(64));
    ASSERT_TRUE(loaded->load(QStringLiteral("G"), false));
    EXPECT_EQ(loaded->getHint(), QStringLiteral("opis"));
    EXPECT_TRUE(loaded->equals(*created));
    std::unique_ptr<Group> other(createGroup(GoodsGroups, QStringLiteral("G"),
                                             QStringLiteral("inny"), QString()));
    // The identifiers agree, so the description alone makes the groups differ.
    EXPECT_FALSE(loaded->equals(*other));
    // The purchaser kind has its own table.
    std::unique_ptr<Group> purchasers(createEmptyGroup(PurchaserGroups));
    EXPECT_FALSE(purchasers->load(QStringLiteral("G"), false));

    // A group removed meanwhile is not written under its old identifier.
    run(QStringLiteral("DELETE FROM GRUPYT"));
    // Old and new identifier are the same, so this save changes just the description. With the row
    // gone it must fail and not insert the group again.
    std::unique_ptr<Group> stale(createGroup(GoodsGroups, QStringLiteral("G"),
                                             QStringLiteral("nowy"), QStringLiteral("G")));
    // Message 64 was already shown for the empty identifier above and would satisfy the check
    // below.
    forgetBoxes();
    EXPECT_FALSE(stale->save(*loaded));
    EXPECT_TRUE(messageShown(64));
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT FROM GRUPYT")), QStringList());
}
