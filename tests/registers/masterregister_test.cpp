#include "registersfixture.h"

#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>
#include <registers/masterregister.h>

#include <QColor>

namespace {

class MasterRegisterTest : public RegistersTest
{
protected:
    void TearDown() override
    {
        towar::setWarehouseMode(false);
        // Any name outside the register's columns restores the identifier order.
        Vendor::setSortColumn(QStringLiteral("lower(IDENT)"));
        RegistersTest::TearDown();
    }
    void addGoods(const QString &ident, double stock, double minimum, int hidden)
    {
        run(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, MAGAZYN, MINIMUM, USUNIETY) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {ident, ident, stock, minimum, hidden});
    }
    QColor colorOf(MasterRegister &goods, const QString &ident)
    {
        goods.locate(ident, false);
        const int row = goods.model()->currentRow();
        return goods.model()->data(goods.model()->index(row, 1), Qt::ForegroundRole)
                .value<QColor>();
    }
};

} // namespace

TEST_F(MasterRegisterTest, StockColoursGiveWayToTheGreyOfHiddenGoods)
{
    const struct
    {
        const char *ident;
        double stock;
        double minimum;
        int hidden;
        QColor kept;
    } cases[] = {{"ponadMinimum", 5, 2, 0, Qt::black},  {"naMinimum", 2, 2, 0, Qt::blue},
                 {"bezMagazynu", 0, -1, 0, Qt::black}, {"pod zerem", -3, -1, 0, Qt::red},
                 {"zero", 0, 0, 0, Qt::red},            {"ukryty", 5, 2, 1, QColor(128, 128, 128)}};
    for (const auto &goods : cases)
        addGoods(QLatin1String(goods.ident), goods.stock, goods.minimum, goods.hidden);
    MasterRegister goods(MasterRegister::Kind::Goods, database(), 0);
    towar::setWarehouseMode(true);
    EXPECT_EQ(goods.search(QString()), 6);
    for (const auto &row : cases)
        EXPECT_EQ(colorOf(goods, QLatin1String(row.ident)), row.kept) << row.ident;

    // Without stock keeping only hidden goods differ.
    towar::setWarehouseMode(false);
    EXPECT_FALSE(colorOf(goods, QStringLiteral("zero")).isValid());
    EXPECT_EQ(colorOf(goods, QStringLiteral("ukryty")), QColor(128, 128, 128));
}

TEST_F(MasterRegisterTest, SearchSortTypeAheadAndRefreshKeepTheRow)
{
    for (const char *ident : {"beta", "Alfa", "Gamma"})
        run(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, MIEJSCOWOSC, WIDOCZNY, "
                           "USUNIETY) VALUES (?, ?, ?, 1, 0)"),
            {QLatin1String(ident), QStringLiteral("Firma ") + QLatin1String(ident),
             QStringLiteral("Miasto ") + QLatin1String(ident)});
    run(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY, USUNIETY) "
                       "VALUES ('Alfa2017-01-31 14:05:09', 0, 0)"));
    MasterRegister sellers(MasterRegister::Kind::Sellers, database(), 1);
    // Version rows never show; the order is the lower-case identifier.
    EXPECT_EQ(sellers.search(QString()), 3);
    EXPECT_EQ(sellers.identAt(0), QStringLiteral("Alfa"));
    EXPECT_EQ(sellers.identAt(1), QStringLiteral("beta"));
    EXPECT_EQ(sellers.search(QStringLiteral("miasto g")), 1);

    sellers.search(QString());
    EXPECT_TRUE(sellers.locate(QStringLiteral("GA"), true));
    EXPECT_EQ(sellers.currentIdent(), QStringLiteral("Gamma"));
    EXPECT_FALSE(sellers.locate(QStringLiteral("x"), true));
    EXPECT_EQ(sellers.currentIdent(), QStringLiteral("Gamma"));

    // A title click on "Firma" (column 2) sorts by the lower-case company.
    sellers.sortBy(2, QString());
    EXPECT_EQ(sellers.model()->sortedColumn(), 2);
    EXPECT_EQ(sellers.identAt(2), QStringLiteral("Gamma"));
    sellers.locate(QStringLiteral("beta"), false);
    sellers.refresh(QString());
    EXPECT_EQ(sellers.currentIdent(), QStringLiteral("beta"));
}

// Two desks' registers of the same record: a cell ("Notatka", "Pokaż / ukryj")
// is written only where the row still holds what this desk's list read. The
// same field changed at the other desk is told by its caption and kept, and
// the desk's next write (over what it has now seen) is taken; another field is
// kept beside it; a row removed or flagged removed meanwhile is told in the
// record's words and nothing is written.
TEST_F(MasterRegisterTest, ACellWriteKeepsWhatAnotherDeskStoredMeanwhile)
{
    const struct
    {
        MasterRegister::Kind kind;
        const char *table;
        const char *whose;
        QString missing;
    } kinds[] = {
            {MasterRegister::Kind::Sellers, "SPRZEDAWCY", "sprzedawcy", messageOf(74).text},
            {MasterRegister::Kind::Purchasers, "KONTRAHENCI", "nabywcy", messageOf(78).text},
            {MasterRegister::Kind::Goods, "TOWARY", "towaru", noticeOf(68).text},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.table);
        const QString table = QLatin1String(kind.table);
        const auto stored = [&](const char *field) {
            return column(QStringLiteral("SELECT COALESCE(%1, '') FROM %2 WHERE IDENT = 'R'")
                                  .arg(QLatin1String(field), table));
        };
        if (kind.kind == MasterRegister::Kind::Goods)
            addGoods(QStringLiteral("R"), 0, -1, 0);
        else
            run(QStringLiteral("INSERT INTO %1 (IDENT, WIDOCZNY, USUNIETY) VALUES ('R', 1, 0)")
                        .arg(table));
        run(QStringLiteral("UPDATE %1 SET NOTATKA = 'stara'").arg(table));
        MasterRegister deskA(kind.kind, database(), 1);
        MasterRegister deskB(kind.kind, database(), 1);
        const auto read = [](MasterRegister &desk) {
            desk.search(QString());
            EXPECT_TRUE(desk.locate(QStringLiteral("R"), false));
            return desk.model()->currentRow();
        };
        const auto note = [](MasterRegister &desk, int row, const QString &text) {
            return desk.model()->setValue(row, QStringLiteral("NOTATKA"), text);
        };

        // The same field: told by its caption, the other desk's note kept and
        // shown; the next write goes over what this desk has now seen.
        int rowA = read(deskA);
        int rowB = read(deskB);
        forgetBoxes();
        ASSERT_TRUE(note(deskB, rowB, QStringLiteral("stara\nB")));
        EXPECT_FALSE(note(deskA, rowA, QStringLiteral("stara\nA")));
        ASSERT_EQ(shownTexts().size(), 1);
        EXPECT_TRUE(shownTexts().first().contains(QStringLiteral("Dane %1 R").arg(kind.whose)))
                << shownTexts().first().toStdString();
        EXPECT_TRUE(shownTexts().first().contains(QStringLiteral("(pole „Notatka”)")));
        EXPECT_TRUE(deskA.model()->writeTold());
        EXPECT_EQ(deskA.model()->storedMeanwhile().toString(), QStringLiteral("stara\nB"));
        EXPECT_EQ(stored("NOTATKA"), QStringList{QStringLiteral("stara\nB")});
        rowA = read(deskA);
        EXPECT_EQ(deskA.model()->value(rowA, QStringLiteral("NOTATKA")).toString(),
                  QStringLiteral("stara\nB"));
        EXPECT_TRUE(note(deskA, rowA, QStringLiteral("stara\nB\nA")));
        EXPECT_EQ(stored("NOTATKA"), QStringList{QStringLiteral("stara\nB\nA")});

        // Another field: the flag beside the other desk's note.
        rowA = read(deskA);
        rowB = read(deskB);
        forgetBoxes();
        ASSERT_TRUE(note(deskB, rowB, QStringLiteral("B")));
        EXPECT_TRUE(deskA.model()->setValues({rowA}, QStringLiteral("USUNIETY"),
                                             [](const QVariant &old) {
                                                 return QVariant(old.toInt() == 0 ? 1 : 0);
                                             }));
        EXPECT_EQ(shownTexts(), QStringList());
        EXPECT_EQ(stored("NOTATKA"), QStringList{QStringLiteral("B")});
        EXPECT_EQ(stored("USUNIETY"), QStringList{QStringLiteral("1")});

        // Flagged removed meanwhile (a note written on a row already shown
        // hidden is no such case): told as removed, nothing written.
        ASSERT_TRUE(deskB.model()->setValue(read(deskB), QStringLiteral("USUNIETY"), 0));
        rowA = read(deskA);
        rowB = read(deskB);
        ASSERT_TRUE(deskB.model()->setValue(rowB, QStringLiteral("USUNIETY"), 1));
        forgetBoxes();
        EXPECT_FALSE(note(deskA, rowA, QStringLiteral("A")));
        EXPECT_EQ(shownTexts(), QStringList{kind.missing});
        EXPECT_EQ(stored("NOTATKA"), QStringList{QStringLiteral("B")});
        rowA = read(deskA);
        forgetBoxes();
        EXPECT_TRUE(note(deskA, rowA, QStringLiteral("A")));
        EXPECT_EQ(shownTexts(), QStringList());

        // Removed meanwhile: told, and no row comes back.
        rowA = read(deskA);
        ASSERT_TRUE(deskB.remove({deskB.model()->chosenRow(read(deskB))}));
        forgetBoxes();
        EXPECT_FALSE(note(deskA, rowA, QStringLiteral("A2")));
        EXPECT_EQ(shownTexts(), QStringList{kind.missing});
        EXPECT_EQ(stored("NOTATKA"), QStringList());
    }
}
