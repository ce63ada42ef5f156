#include "registersfixture.h"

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
