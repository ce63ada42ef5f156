/*
 * Checks the goods list: sorting, searching, group filtering, pickers, removal and renaming. Rows
 * go in through plain SQL, then static functions of towar work on the list that module() hands
 * out, and the tests compare returned counts, list contents and tables. Filter, sort column and
 * default item are set for towar as a whole and carry over from call to call. The list has to be
 * filled by sort or find before a test reads its rows or picks a current one.
 */
#include "partylistsfixture.h"

#include <masterdata/choicelist.h>
#include <masterdata/towar.h>

class TowarListsTest : public PartyListsTest
{
protected:
    void TearDown() override
    {
        // These settings belong to no object of the fixture; a group filter left at G could still
        // narrow the lists of the next test.
        towar::setGroupFilter(QStringLiteral("--wszystkie--"));
        towar::setSortColumn(QStringLiteral("IDENT"));
        towar::setDefault(QString());
        PartyListsTest::TearDown();
    }

    // An empty name or content falls back on ident, so a plain item names itself in IDENT2. A
    // package gives a count and its content: box with 6 and single stores ZESTAW 6 and IDENT2
    // single.
    void addGoods(const QString &ident, const QString &name = QString(),
                  const QString &vat = QStringLiteral("23"), int packageCount = 1,
                  const QString &content = QString(), int deleted = 0)
    {
        run(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, VAT, ZESTAW, IDENT2, USUNIETY) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {ident, name.isEmpty() ? ident : name, vat, packageCount,
             content.isEmpty() ? ident : content, deleted});
    }
    void link(const QString &group, const QString &goods)
    {
        run(QStringLiteral("INSERT INTO GRUPY_TOWARY (ID_GRUPY, ID_TOWARU) VALUES (?, ?)"),
            {group, goods});
    }

    ListQuery *list() const { return module()->L_Towary(); }
    QStringList listed(const QString &column = QStringLiteral("IDENT")) const
    {
        QStringList values;
        for (int row = 0; row < list()->rowCount(); ++row)
            values.append(list()->value(row, column).toString());
        return values;
    }
};

TEST_F(TowarListsTest, sortingByVatPutsShorterRatesFirst)
{
    // Plain text order would give 23, 5, 8, zw.; the expected order goes by length first and by
    // text within one length.
    addGoods(QStringLiteral("a"), QString(), QStringLiteral("zw."));
    addGoods(QStringLiteral("b"), QString(), QStringLiteral("23"));
    addGoods(QStringLiteral("c"), QString(), QStringLiteral("8"));
    addGoods(QStringLiteral("d"), QString(), QStringLiteral("5"));

    towar::setSortColumn(QStringLiteral("VAT"));
    EXPECT_EQ(towar::sort(QString()), 4);
    EXPECT_EQ(listed(QStringLiteral("VAT")),
              QStringList({QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("23"),
                           QStringLiteral("zw.")}));
    // The getter returns the sort expression, not the name passed in. Empty text gives NOTATKA, a
    // known text column is wrapped in lower(), and a text that merely starts with a known column
    // falls back to lower(IDENT).
    towar::setSortColumn(QString());
    EXPECT_EQ(towar::getSortColumn(), QStringLiteral("NOTATKA"));
    towar::setSortColumn(QStringLiteral("NAZWA"));
    EXPECT_EQ(towar::getSortColumn(), QStringLiteral("lower(NAZWA)"));
    towar::setSortColumn(QStringLiteral("VAT DESC, (SELECT 1 FROM RDB$DATABASE)"));
    EXPECT_EQ(towar::getSortColumn(), QStringLiteral("lower(IDENT)"));
}

TEST_F(TowarListsTest, searchGroupsAndDeletedGoods)
{
    addGoods(QStringLiteral("k1"), QStringLiteral("KABEL"));
    addGoods(QStringLiteral("xAB-1"), QStringLiteral("wtyk"));
    addGoods(QStringLiteral("old"), QStringLiteral("kabel stary"), QStringLiteral("23"), 1,
             QString(), 1);
    addGoods(QStringLiteral("z"), QStringLiteral("zacisk"));
    run(QStringLiteral("INSERT INTO GRUPYT (IDENT) VALUES ('G')"));
    link(QStringLiteral("G"), QStringLiteral("k1"));
    link(QStringLiteral("G"), QStringLiteral("old"));

    // The text is matched in name or identifier whatever its case: KABEL, xAB-1 and the deleted
    // kabel stary. sort counts all three, while find leaves out the deleted one.
    EXPECT_EQ(towar::sort(QStringLiteral("ab")), 3);
    EXPECT_EQ(towar::find(list(), QStringLiteral("ab")), 2);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("k1"), QStringLiteral("xAB-1")}));
    // With empty text find counts the deleted item too, hence 4. A lone quote is matched as text
    // and finds nothing.
    EXPECT_EQ(towar::find(list(), QString()), 4);
    EXPECT_EQ(towar::find(list(), QStringLiteral("'")), 0);

    // The filter holds for later sort calls and combines with the search text: G has k1 and the
    // deleted old, while wtyk lies outside it.
    towar::setGroupFilter(QStringLiteral("G"));
    EXPECT_EQ(towar::sort(QString()), 2);
    EXPECT_EQ(towar::sort(QStringLiteral("kabel")), 2);
    EXPECT_EQ(towar::sort(QStringLiteral("wtyk")), 0);

    QStringList items;
    towar::fillListBox(items, QStringLiteral("G"));
    EXPECT_EQ(items, QStringList({QStringLiteral("k1")}));
    // The items are replaced, not appended to, and an empty group means all goods even though the
    // filter is still G. The deleted item stays out both times.
    towar::fillListBox(items, QString());
    EXPECT_EQ(items, QStringList({QStringLiteral("k1"), QStringLiteral("xAB-1"),
                                  QStringLiteral("z")}));
}

TEST_F(TowarListsTest, goodsInAPackageCannotBeRemoved)
{
    addGoods(QStringLiteral("single"));
    addGoods(QStringLiteral("box"), QStringLiteral("Karton"), QStringLiteral("23"), 6,
             QStringLiteral("single"));
    run(QStringLiteral("INSERT INTO GRUPYT (IDENT) VALUES ('G')"));
    link(QStringLiteral("G"), QStringLiteral("single"));
    link(QStringLiteral("G"), QStringLiteral("box"));
    towar::sort(QString());

    // remove works on the current row. It refuses here because box names single in IDENT2; single
    // naming itself there does not count, as its later removal shows.
    list()->setCurrentRow(list()->locate(QStringLiteral("IDENT"), QStringLiteral("single")));
    EXPECT_FALSE(towar::remove(list()));
    EXPECT_TRUE(noticeShown(69));
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT FROM TOWARY ORDER BY IDENT")),
              QStringList({QStringLiteral("box"), QStringLiteral("single")}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM GRUPY_TOWARY")),
              QStringList({QStringLiteral("2")}));

    // Once the package is gone its content can go too. The group links vanish with their goods,
    // and the list is empty without another sort.
    list()->setCurrentRow(list()->locate(QStringLiteral("IDENT"), QStringLiteral("box")));
    EXPECT_TRUE(towar::remove(list()));
    list()->setCurrentRow(list()->locate(QStringLiteral("IDENT"), QStringLiteral("single")));
    EXPECT_TRUE(towar::remove(list()));
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT FROM TOWARY")), QStringList());
    EXPECT_EQ(column(QStringLiteral("SELECT ID_TOWARU FROM GRUPY_TOWARY")), QStringList());
    EXPECT_EQ(list()->rowCount(), 0);
}

TEST_F(TowarListsTest, renamedGoodsKeepTheirPackagesAndGroups)
{
    addGoods(QStringLiteral("single"));
    addGoods(QStringLiteral("box"), QStringLiteral("Karton"), QStringLiteral("23"), 6,
             QStringLiteral("single"));
    run(QStringLiteral("INSERT INTO GRUPYT (IDENT) VALUES ('G')"));
    link(QStringLiteral("G"), QStringLiteral("single"));

    towar goods;
    ASSERT_TRUE(goods.load(QStringLiteral("single"), true));
    // The copy is taken before setIdent, so save gets the record as it was read beside the changed
    // one.
    const towar read = goods;
    goods.setIdent(QStringLiteral("renamed"));
    ASSERT_TRUE(goods.save(read));

    // The rename reaches IDENT2 of the package and of the item itself: box|single turns into
    // box|renamed, single|single into renamed|renamed.
    EXPECT_EQ(column(QStringLiteral("SELECT IDENT || '|' || IDENT2 FROM TOWARY ORDER BY IDENT")),
              QStringList({QStringLiteral("box|renamed"), QStringLiteral("renamed|renamed")}));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_TOWARU FROM GRUPY_TOWARY")),
              QStringList({QStringLiteral("renamed")}));
}

TEST_F(TowarListsTest, pickersAndGroupsOfNewGoods)
{
    addGoods(QStringLiteral("b"));
    addGoods(QStringLiteral("A"));
    addGoods(QStringLiteral("box"), QString(), QStringLiteral("23"), 6, QStringLiteral("A"));
    addGoods(QStringLiteral("gone"), QString(), QStringLiteral("23"), 1, QString(), 1);

    StringChoiceList combo;
    towar::setDefault(QStringLiteral("b"));
    towar::fillComboBox(combo, QString(), false);
    EXPECT_EQ(combo.items(), QStringList({QString(), QStringLiteral("A"), QStringLiteral("b"),
                                          QStringLiteral("box")}));
    EXPECT_EQ(combo.text(), QStringLiteral("b"));
    StringChoiceList contents;
    // The last argument leaves out packages, so box, with its count of 6, is missing here. The
    // empty first entry stays.
    towar::fillComboBox(contents, QString(), true);
    EXPECT_EQ(contents.items(),
              QStringList({QString(), QStringLiteral("A"), QStringLiteral("b")}));

    run(QStringLiteral("INSERT INTO GRUPYT (IDENT) VALUES ('G1')"));
    run(QStringLiteral("INSERT INTO GRUPYT (IDENT) VALUES ('G2')"));
    link(QStringLiteral("G1"), QStringLiteral("A"));
    link(QStringLiteral("G2"), QStringLiteral("A"));
    towar single;
    ASSERT_TRUE(single.load(QStringLiteral("b"), true));
    // The all-groups entry adds no link and still succeeds. A package also joins the groups of its
    // content: box is put in G1 and gets G2 through A, with G1 linked once.
    EXPECT_TRUE(towar::addToGroups(single, QStringLiteral("--wszystkie--")));
    EXPECT_TRUE(towar::addToGroups(single, QStringLiteral("G1")));
    towar package;
    ASSERT_TRUE(package.load(QStringLiteral("box"), true));
    EXPECT_TRUE(towar::addToGroups(package, QStringLiteral("G1")));
    EXPECT_EQ(column(QStringLiteral("SELECT ID_GRUPY || '|' || ID_TOWARU FROM GRUPY_TOWARY "
                                    "ORDER BY 1")),
              QStringList({QStringLiteral("G1|A"), QStringLiteral("G1|b"),
                           QStringLiteral("G1|box"), QStringLiteral("G2|A"),
                           QStringLiteral("G2|box")}));
}
