/*
 * Pins down the arithmetic of a single document line: net and gross calculation, rounding, default
 * VAT, discounts and filling from a goods record. Tests set the inputs, call calculate() or
 * applyDiscount() with 0 for the net basis or 1 for the gross one, and read the derived values
 * back. Intermediate state stays on the line between calls, so the order of setters and calls
 * within a test matters. The last two tests cover what belongs to the row-backed form alone, such
 * as moving to another row and columns that the store lacks.
 */
#include "documentsworld.h"

#include <documents/item.h>
#include <documents/itemdb.h>
#include <documents/memoryrowstore.h>
#include <documents/precision.h>

#include <gtest/gtest.h>

#include <functional>

// The line arithmetic runs the same on both line forms: every test here runs
// once on an in-memory line and once on a line over a row of POZYCJE.
class LineForms : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The row has to exist before the line is bound to index 0; the memory form needs no
        // store, which then stays empty.
        if (GetParam()) {
            m_store.appendRow();
            m_line = newItemDB(&m_store, 0);
        } else {
            m_line = newItem();
        }
    }

    Iitem &line() { return *m_line; }

    // Members are destroyed in reverse order, so the line goes before the store it points into,
    // and both go before the world. Keep this order when adding fields.
    DocumentsWorld m_world;
    MemoryRowStore m_store{MemoryRowStore::pozycjeColumns()};
    std::unique_ptr<Iitem> m_line;
};

INSTANTIATE_TEST_SUITE_P(Forms, LineForms, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // Turns the parameter into a readable suffix, so a failure shows
                             // which form broke.
                             return info.param ? "RowLine" : "MemoryLine";
                         });

TEST_P(LineForms, NetBasisAndBackFromGross)
{
    line().setIlosc(3);
    line().setNettoJedn(10.00);
    line().setVat(QStringLiteral("23"));
    // The default rate is left empty because the line already has one. 3 × 10,00 gives 30,00 net,
    // 23 % of it is 6,90, and 36,90 / 3 gives the gross unit price 12,30.
    line().calculate(0, QString());
    EXPECT_DOUBLE_EQ(line().getNetto(), 30.00);
    EXPECT_DOUBLE_EQ(line().getKwotaVat(), 6.90);
    EXPECT_DOUBLE_EQ(line().getBrutto(), 36.90);
    EXPECT_DOUBLE_EQ(line().getBruttoJedn(), 12.30);

    // Zeroing the net unit price proves that the gross basis rebuilds it: the VAT within 36,90 is
    // 36,90 × 23 / 123 = 6,90, which leaves 30,00 net and 10,00 per unit.
    line().setNettoJedn(0);
    line().calculate(1, QString());
    EXPECT_DOUBLE_EQ(line().getBrutto(), 36.90);
    EXPECT_DOUBLE_EQ(line().getKwotaVat(), 6.90);
    EXPECT_DOUBLE_EQ(line().getNetto(), 30.00);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 10.00);
}

TEST_P(LineForms, ALineValueItsUnitPriceWasDerivedFromIsKept)
{
    // 1000,00 for 300 units: the unit price 3,3333 (as stored) times 300 would be 999,99.
    line().setIlosc(300);
    line().setVat(QStringLiteral("23"));
    line().setNetto(1000);
    line().setNettoJedn(3.3333);
    line().calculate(0, QString());
    EXPECT_DOUBLE_EQ(line().getNetto(), 1000.00);
    EXPECT_DOUBLE_EQ(line().getKwotaVat(), 230.00);
    EXPECT_DOUBLE_EQ(line().getBrutto(), 1230.00);
    // A second run must not drift: the kept value still matches its unit price, so it survives
    // repeated calculation.
    line().calculate(0, QString());
    EXPECT_DOUBLE_EQ(line().getNetto(), 1000.00);

    // A new quantity or unit price computes the line value again.
    line().setIlosc(3);
    // The old value 1000 over 3 units would be 333,33 each, which no longer fits 3,3333, so the
    // value becomes 3 × 3,3333 = 9,9999, rounded to 10,00.
    line().calculate(0, QString());
    EXPECT_DOUBLE_EQ(line().getNetto(), 10.00);
    line().setNettoJedn(4);
    line().calculate(0, QString());
    EXPECT_DOUBLE_EQ(line().getNetto(), 12.00);

    // The gross basis keeps a gross line value the same way.
    line().setIlosc(300);
    line().setBrutto(1000);
    line().setBruttoJedn(1000.0 / 300);
    // VAT is taken out of the kept gross: 1000 × 23 / 123 = 186,99, and the net is the remainder,
    // so the three amounts still add up.
    line().calculate(1, QString());
    EXPECT_DOUBLE_EQ(line().getBrutto(), 1000.00);
    EXPECT_DOUBLE_EQ(line().getKwotaVat(), 186.99);
    EXPECT_DOUBLE_EQ(line().getNetto(), 813.01);
}

TEST_P(LineForms, GrossBasisAtPrecisionThreeRoundsTheGrossToTwoPlaces)
{
    setPrecision(3);
    line().setIlosc(3);
    line().setBruttoJedn(12.345);
    line().setVat(QStringLiteral("23"));
    // 3 × 12,345 = 37,035 becomes 37,04, while VAT and net keep three places: 37,04 × 23 / 123 =
    // 6,926, the net is 37,04 − 6,926 = 30,114, and a third of that is 10,038.
    line().calculate(1, QString());
    EXPECT_DOUBLE_EQ(line().getBrutto(), 37.04);
    EXPECT_DOUBLE_EQ(line().getKwotaVat(), 6.926);
    EXPECT_DOUBLE_EQ(line().getNetto(), 30.114);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 10.038);
}

TEST_P(LineForms, EmptyVatTakesTheDefaultAndKeepsIt)
{
    line().setIlosc(1);
    line().setNettoJedn(100);
    // The default is written into the line, not just used for this run, which is why the different
    // default in the second call has no effect.
    line().calculate(0, QStringLiteral("8"));
    EXPECT_EQ(line().getVat(), QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(line().getBrutto(), 108);
    line().calculate(0, QStringLiteral("23"));
    EXPECT_EQ(line().getVat(), QStringLiteral("8"));
}

TEST_P(LineForms, QuantityZeroClearsValuesAndKeepsTheUnitPrices)
{
    line().setVat(QStringLiteral("23"));
    // The values start out non-zero and inconsistent, so a calculation that skipped them would be
    // noticed.
    line().setNetto(5);
    line().setBrutto(6);
    line().setKwotaVat(1);
    line().setNettoJedn(10.005);
    line().setBruttoJedn(12.3);
    line().calculate(0, QString());
    EXPECT_DOUBLE_EQ(line().getNetto(), 0);
    EXPECT_DOUBLE_EQ(line().getBrutto(), 0);
    EXPECT_DOUBLE_EQ(line().getKwotaVat(), 0);
    // The unit price stays as typed, as on a line with a quantity; the gross
    // one follows from it, rounded once: 10,005 net is 12,31 gross at 23 %.
    EXPECT_DOUBLE_EQ(line().getBruttoJedn(), 12.31);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 10.005);

    // The two bases differ at quantity zero: the net basis derives the gross unit price, but the
    // gross basis sets the net one to 0 and keeps the typed gross price unrounded.
    line().setBruttoJedn(12.345);
    line().calculate(1, QString());
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 0);
    EXPECT_DOUBLE_EQ(line().getBruttoJedn(), 12.345);
}

TEST_P(LineForms, RatesThatAreNoNumberGiveNoVat)
{
    // Exemption marks and plain nonsense are treated alike: the text counts as a rate of zero, so
    // gross equals net, 2 × 5 = 10. The line is reused, with all inputs set again on each pass.
    for (const char *rate : {"zw.", "np.", "abc"}) {
        line().setVat(QString::fromUtf8(rate));
        line().setIlosc(2);
        line().setNettoJedn(5);
        line().calculate(0, QString());
        EXPECT_DOUBLE_EQ(line().getKwotaVat(), 0) << rate;
        EXPECT_DOUBLE_EQ(line().getBrutto(), 10) << rate;
    }
}

TEST_P(LineForms, DiscountChainOnTheNetUnitPrice)
{
    line().setNettoJedn(100.00);
    line().setRabatPr(10);
    // RabatOld records the discount already inside the unit price and NettoPr the price before it.
    // Later calls need that record to undo the old discount.
    line().applyDiscount(0);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 90.00);
    EXPECT_DOUBLE_EQ(line().getRabatOld(), 10);
    EXPECT_DOUBLE_EQ(line().getNettoPr(), 100.00);

    // The contained 10 % is removed first, 90 / 0,9 = 100, and 20 % is then taken from that.
    // Applying it on top of the reduced price would give 72.
    line().setRabatPr(20);
    line().applyDiscount(0);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 80.00);

    line().setRabatPr(0);
    line().applyDiscount(0);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 100.00);
    EXPECT_DOUBLE_EQ(line().getRabatOld(), 0);

    line().setRabatPr(10);
    line().applyDiscount(0);
    // A discount of 100 % is refused: the price stays at 90 and the requested rate falls back to
    // the one already contained.
    line().setRabatPr(100);
    line().applyDiscount(0);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 90.00);
    EXPECT_DOUBLE_EQ(line().getRabatPr(), 10);
    EXPECT_DOUBLE_EQ(line().getRabatOld(), 10);
}

TEST_P(LineForms, DiscountOnTheGrossBasisChangesTheGrossUnitPrice)
{
    line().setNettoJedn(50);
    line().setBruttoJedn(123.00);
    line().setRabatPr(10);
    // 123,00 × 0,9 = 110,70. The net unit price keeps its old value here, as applyDiscount()
    // touches just the price of the chosen basis.
    line().applyDiscount(1);
    EXPECT_DOUBLE_EQ(line().getBruttoJedn(), 110.70);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 50);
}

TEST_P(LineForms, NegativeDiscountIsASurcharge)
{
    line().setNettoJedn(100.00);
    line().setRabatPr(-10);
    line().applyDiscount(0);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 110.00);
}

// A contained discount of 100 % or more leaves no price to go back from: the
// unit prices stay, the contained discount is dropped and nothing divides by 0.
TEST_P(LineForms, ContainedDiscountOfHundredOrMoreIsDropped)
{
    // Going back from 100 % would divide by 0, and from 150 % by −0,5, turning 40 into −80. The
    // new 5 % is not applied in that call either.
    for (double contained : {100.0, 150.0}) {
        line().setNettoJedn(40.00);
        line().setRabatOld(contained);
        line().setRabatPr(5);
        line().applyDiscount(0);
        EXPECT_DOUBLE_EQ(line().getNettoJedn(), 40.00) << contained;
        EXPECT_DOUBLE_EQ(line().getRabatOld(), 0) << contained;
        EXPECT_DOUBLE_EQ(line().getNettoPr(), 40.00) << contained;
    }
}

TEST_P(LineForms, FillFromGoodsOfAPackageTakesTheContainedPrices)
{
    GoodsRecord &bottle = m_world.goods.add(QStringLiteral("BUT"), QStringLiteral("Butelka"), 50);
    bottle.netPrice = 2.5;
    bottle.grossPrice = 3.08;
    GoodsRecord &crate = m_world.goods.add(QStringLiteral("SKR"), QStringLiteral("Skrzynka"), 3);
    crate.packageCount = 12;
    crate.packageContent = QStringLiteral("BUT");
    crate.unit = QStringLiteral("szt");
    crate.vatRate = QStringLiteral("8");

    // Name, unit and rate come from the crate, quantity and prices from its content: 12 bottles at
    // the bottle's price, although the stock holds 3 crates.
    line().fillFromGoods(QStringLiteral("SKR"), false);
    EXPECT_EQ(line().getIdent(), QStringLiteral("SKR"));
    EXPECT_EQ(line().getNazwa(), QStringLiteral("Skrzynka"));
    EXPECT_EQ(line().getJm(), QStringLiteral("szt"));
    EXPECT_DOUBLE_EQ(line().getIlosc(), 12);
    EXPECT_DOUBLE_EQ(line().getNettoJedn(), 2.5);
    EXPECT_DOUBLE_EQ(line().getBruttoJedn(), 3.08);
    EXPECT_EQ(line().getVat(), QStringLiteral("0"));  // bills edition

    // The edition is looked up when the line is filled, so the same goods give their own rate
    // after the switch.
    m_world.setEdition(0);
    line().fillFromGoods(QStringLiteral("SKR"), false);
    EXPECT_EQ(line().getVat(), QStringLiteral("8"));
}

TEST_P(LineForms, FillFromGoodsLimitedToAnEmptyStockGivesQuantityZero)
{
    m_world.goods.add(QStringLiteral("X"), QStringLiteral("X"), 0);
    // The flag caps the quantity at the stock, here 0; without it, goods that are no package start
    // at 1.
    line().fillFromGoods(QStringLiteral("X"), true);
    EXPECT_DOUBLE_EQ(line().getIlosc(), 0);
    line().fillFromGoods(QStringLiteral("X"), false);
    EXPECT_DOUBLE_EQ(line().getIlosc(), 1);
}

TEST_P(LineForms, FillFromUnknownGoodsLeavesTheLine)
{
    line().setNazwa(QStringLiteral("własna"));
    line().fillFromGoods(QStringLiteral("nope"), false);
    EXPECT_EQ(line().getNazwa(), QStringLiteral("własna"));
}

TEST(RowLine, ReadsColumnsOfItsRowAndCopiesAsASnapshot)
{
    DocumentsWorld world;
    MemoryRowStore store(MemoryRowStore::pozycjeColumns());
    store.appendRow();
    store.appendRow();
    store.setValue(0, QStringLiteral("NAZWA"), QStringLiteral("pierwsza"));
    store.setValue(1, QStringLiteral("NAZWA"), QStringLiteral("druga"));
    std::unique_ptr<itemDB> line = newItemDB(&store, 0);

    // Reading and writing a missing column differ on purpose of use: the read gives 0, whereas the
    // write throws instead of losing the value.
    EXPECT_DOUBLE_EQ(line->getWydano(), 0);  // POZYCJE has no WYDANO
    EXPECT_THROW(line->setWydano(1), RowStoreError);

    std::unique_ptr<Iitem> copy = copyItem(*line);
    // Moving the line changes what its getters read, while the copy made earlier keeps the values
    // of row 0.
    line->setRow(1);
    EXPECT_EQ(line->getNazwa(), QStringLiteral("druga"));
    EXPECT_EQ(copy->getNazwa(), QStringLiteral("pierwsza"));
}

TEST(RowLine, IdentOfAStoreWithoutTheColumnIsEmpty)
{
    MemoryRowStore store({QStringLiteral("LP"), QStringLiteral("NAZWA")});
    store.appendRow();
    itemDB line(&store, 0);
    // The identifier is optional and reads as empty, but a missing quantity column is an error,
    // since no default is assumed for it.
    EXPECT_EQ(line.getIdent(), QString());
    EXPECT_THROW(line.getIlosc(), RowStoreError);
}
