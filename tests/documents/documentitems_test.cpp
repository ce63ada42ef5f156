/*
 * Runs the document line lists through pricing, VAT summaries, stock limits, discounts, exemption
 * and printing. The ItemLists tests hold the in-memory list and the row store list to the same
 * results through their common interface. Lines are usually made by the list, filled and added;
 * then renumber() applies stock and discounts, and buildVatRates() builds the summary that the
 * totals read. Walking with first() and next() moves the list's current line, which matters to
 * callers that have a line selected. The later tests cover what differs between the two lists,
 * ending with random edits that compare the kept summary with a fresh one.
 */
#include "documentsworld.h"

#include <documents/documentitems.h>
#include <documents/documentitemsdb.h>
#include <documents/iitem.h>
#include <documents/item.h>
#include <documents/memoryrowstore.h>
#include <documents/printsettings.h>

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <functional>

// Every test here runs once on the in-memory list and once on the list over a
// POZYCJE row store, which the issuing tab uses.
class ItemLists : public ::testing::TestWithParam<bool>
{
protected:
    // The parameter picks the implementation: false gives the in-memory list, true the list over
    // m_store, which also receives a pointer to m_modified.
    void SetUp() override
    {
        if (GetParam())
            m_list = std::make_unique<documentItemsDB>(&m_store, &m_modified);
        else
            m_list = std::make_unique<documentItems>();
    }

    AdocumentItems &list() { return *m_list; }

    // Makes a line through the list, fills it and hands it back to the list. The returned pointer
    // stays usable for further changes, but those made after addLine() may need a renumber() to
    // reach the amounts. The name doubles as the ident so that stock tests can match the line to a
    // goods record.
    Iitem *addLine(const QString &name, double quantity, double netUnit, const QString &vat)
    {
        Iitem *line = list().newLine();
        line->setNazwa(name);
        line->setIdent(name);
        line->setIlosc(quantity);
        line->setNettoJedn(netUnit);
        line->setVat(vat);
        list().addLine(line);
        return line;
    }

    // Reads the line numbers in list order. The walk uses the list's own cursor, so it must not
    // run inside another first()/next() loop.
    QList<int> numbers()
    {
        QList<int> result;
        for (Iitem *line = list().first(); line; line = list().next())
            result.append(line->getLp());
        return result;
    }

    // Members are destroyed in reverse order, so the list goes first, while the store and the flag
    // it points to still exist. Keep m_list last and m_world first.
    DocumentsWorld m_world;
    MemoryRowStore m_store{MemoryRowStore::pozycjeColumns()};
    bool m_modified = true;
    std::unique_ptr<AdocumentItems> m_list;
};

INSTANTIATE_TEST_SUITE_P(Lists, ItemLists, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "RowStoreList" : "MemoryList";
                         });

TEST_P(ItemLists, TwoSmallLinesGiveTheSummaryVatOfTheirTotal)
{
    list().setDefaultVat(QStringLiteral("23"));
    addLine(QStringLiteral("a"), 1, 0.07, QString());
    addLine(QStringLiteral("b"), 1, 0.07, QString());
    list().buildVatRates(false);
    // VAT is taken from the total of the rate: 0.14 at 23% is 0.0322, rounded to 0.03. Rounding
    // each line first would give 0.02 twice, or 0.04. Both lines were added without a rate, so the
    // default 23 puts them in one summary entry.
    EXPECT_DOUBLE_EQ(list().netTotal(false), 0.14);
    EXPECT_DOUBLE_EQ(list().vatTotal(false), 0.03);
    EXPECT_DOUBLE_EQ(list().grossTotal(false), 0.17);
    EXPECT_EQ(list().vatRates().count(), 1);
}

TEST_P(ItemLists, ConvertedTotalsUseTheRateOfOneUnit)
{
    addLine(QStringLiteral("a"), 1, 10.01, QStringLiteral("23"));
    list().buildVatRates(false);
    currency euro(QStringLiteral("EUR"), 1, 4.2, QStringLiteral("2017-01-31"));
    list().setCurrency(euro);
    // Each amount is rounded in euro first and then converted. Net 10.01 × 4.2 = 42.042 gives
    // 42.04; VAT 2.30 × 4.2 gives 9.66, where 23% of the converted net would give 9.67; gross
    // 12.31 × 4.2 = 51.702 gives 51.70.
    EXPECT_DOUBLE_EQ(list().netTotal(true), 42.04);
    EXPECT_DOUBLE_EQ(list().vatTotal(true), 9.66);
    EXPECT_DOUBLE_EQ(list().grossTotal(true), 51.70);
    EXPECT_DOUBLE_EQ(list().netTotal(false), 10.01);

    // A rate quoted for 100 units converts by the rate of one unit.
    list().setCurrency(currency(QStringLiteral("HUF"), 100, 420, QString()));
    EXPECT_DOUBLE_EQ(list().netTotal(true), 42.04);
    EXPECT_DOUBLE_EQ(list().grossTotal(true), 51.70);
}

TEST_P(ItemLists, RenumberNumbersInListOrder)
{
    // The numbers are overwritten after adding, with a duplicate and a gap, to show that
    // renumber() goes by position and ignores the old values.
    for (int lp : {3, 3, 7, 1, 2}) {
        Iitem *line = addLine(QString::number(lp), 1, 1, QStringLiteral("23"));
        line->setLp(lp);
    }
    list().renumber(false);
    EXPECT_EQ(numbers(), QList<int>({1, 2, 3, 4, 5}));
}

TEST_P(ItemLists, RenumberLimitsASalesLineToTheStock)
{
    m_world.goods.warehouse = true;
    m_world.goods.add(QStringLiteral("X"), QStringLiteral("X"), 2);
    addLine(QStringLiteral("X"), 5, 10, QStringLiteral("23"));
    // Only 2 of the 5 pieces are in stock, so the quantity drops to 2 and the net amount is
    // computed again as 2 × 10 = 20. The user gets exactly one warning.
    list().renumber(false);
    Iitem *line = list().first();
    EXPECT_DOUBLE_EQ(line->getIlosc(), 2);
    EXPECT_DOUBLE_EQ(line->getNetto(), 20);
    RecordingPresenter &boxes = m_world.env.presenter();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Warning);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Brak wystarczającej ilości towaru ( X ) w magazynie !\n"
                             "Stan magazynu: 2"));
}

TEST_P(ItemLists, RenumberWarnsOfAnEmptyStock)
{
    m_world.goods.warehouse = true;
    m_world.goods.add(QStringLiteral("X"), QStringLiteral("X"), 0);
    addLine(QStringLiteral("X"), 5, 10, QStringLiteral("23"));
    list().renumber(false);
    // The line is kept with quantity 0 and not removed, and the warning has its own wording for an
    // empty stock.
    EXPECT_DOUBLE_EQ(list().first()->getIlosc(), 0);
    ASSERT_EQ(m_world.env.presenter().count(), 1);
    EXPECT_EQ(m_world.env.presenter().last().text,
              QStringLiteral("Brak towaru ( X ) w magazynie"));
}

TEST_P(ItemLists, RenumberLeavesQuantitiesWhereNoStockIsTaken)
{
    m_world.goods.warehouse = true;
    m_world.goods.add(QStringLiteral("X"), QStringLiteral("X"), 2);
    addLine(QStringLiteral("X"), 5, 10, QStringLiteral("23"));
    // Each entry sets up one reason for leaving the stock alone: a pro forma, kind 11, kind 13, a
    // correction target, or a list loaded from documents.
    const std::function<void(AdocumentItems &)> cases[] = {
        [](AdocumentItems &l) { l.types().proForma = true; },
        [](AdocumentItems &l) { l.types().kind = 11; },
        [](AdocumentItems &l) { l.types().kind = 13; },
        [](AdocumentItems &l) { l.types().correctionTarget = 1; },
        [](AdocumentItems &l) { l.setLoadedFromDocuments(true); },
    };
    for (const auto &setUp : cases) {
        // Types and the loaded flag go back to their defaults so that only one reason applies at a
        // time. The quantity is not restored, so a case that cuts it to 2 makes the following ones
        // fail as well.
        list().types() = documentTypes(0);
        list().setLoadedFromDocuments(false);
        setUp(list());
        list().renumber(false);
        EXPECT_DOUBLE_EQ(list().first()->getIlosc(), 5);
    }
    list().types() = documentTypes(0);
    list().setLoadedFromDocuments(false);
    // Here the types are the ones that normally limit the quantity, so it is the argument true
    // that switches the limit off.
    list().renumber(true);
    EXPECT_DOUBLE_EQ(list().first()->getIlosc(), 5);
    EXPECT_EQ(m_world.env.presenter().count(), 0);
}

TEST_P(ItemLists, EuInvoiceLinesGetVatZero)
{
    list().types().kind = 8;
    list().setDefaultVat(QStringLiteral("23"));
    list().addEmptyLine();
    // Kind 8 overrides the default rate of 23 set above.
    EXPECT_EQ(list().first()->getVat(), QStringLiteral("0"));
}

TEST_P(ItemLists, DiscountTotalAndTotalBeforeDiscount)
{
    Iitem *line = addLine(QStringLiteral("a"), 3, 90.00, QStringLiteral("23"));
    // Equal values in both discount fields mean that the price of 90 already includes the 10%. The
    // price before discount is 90 / 0.9 = 100, so three pieces come to 300 before and 270 after, a
    // discount of 30.
    line->setRabatPr(10);
    line->setRabatOld(10);
    EXPECT_DOUBLE_EQ(list().discountTotal(), 30.00);
    EXPECT_DOUBLE_EQ(list().totalBeforeDiscount(), 300.00);
}

TEST_P(ItemLists, DiscountForAll)
{
    addLine(QStringLiteral("a"), 1, 100, QStringLiteral("23"));
    addLine(QStringLiteral("b"), 1, 50, QStringLiteral("23"));
    // A discount of 100% is refused outright: the list's discount stays 0 and the prices do not
    // change.
    list().setDiscountForAll(100);
    EXPECT_EQ(list().discountForAll(), 0);
    EXPECT_DOUBLE_EQ(list().first()->getNettoJedn(), 100);

    list().setDiscountForAll(5);
    for (Iitem *line = list().first(); line; line = list().next()) {
        EXPECT_DOUBLE_EQ(line->getRabatPr(), 5);
        EXPECT_DOUBLE_EQ(line->getRabatOld(), 5);
    }
    list().renumber(false);
    EXPECT_DOUBLE_EQ(list().first()->getNettoJedn(), 95);
    EXPECT_DOUBLE_EQ(list().first()->getNetto(), 95);

    // A new line gets the discount at the next renumber, never twice.
    addLine(QStringLiteral("c"), 1, 20, QStringLiteral("23"));
    list().renumber(false);
    list().renumber(false);
    double prices[3] = {};
    int i = 0;
    for (Iitem *line = list().first(); line; line = list().next())
        prices[i++] = line->getNettoJedn();
    // Each price has been cut by 5% once, despite the repeated renumbering: 100 to 95, 50 to 47.5
    // and 20 to 19. A second cut would leave the first at 90.25.
    EXPECT_DOUBLE_EQ(prices[0], 95);
    EXPECT_DOUBLE_EQ(prices[1], 47.5);
    EXPECT_DOUBLE_EQ(prices[2], 19);
}

TEST_P(ItemLists, PartialDiscountIsFalseBesideASurcharge)
{
    addLine(QStringLiteral("a"), 1, 100, QStringLiteral("23"))->setRabatPr(10);
    EXPECT_TRUE(list().hasPartialDiscount());
    // A negative discount is a surcharge, and one such line turns the answer to false for the
    // whole list.
    addLine(QStringLiteral("b"), 1, 100, QStringLiteral("23"))->setRabatPr(-5);
    EXPECT_FALSE(list().hasPartialDiscount());
}

TEST_P(ItemLists, ExemptionBasisNeedsAnExemptLine)
{
    list().setExemption(2, QStringLiteral("  art. 43 ust. 1\r\n"));
    addLine(QStringLiteral("a"), 1, 100, QStringLiteral("23"));
    EXPECT_FALSE(list().hasExemptItem());
    // The basis is stored but held back until the list has an exempt line. It then comes out
    // without its surrounding spaces and line break.
    EXPECT_EQ(list().exemptionBasis(), QString());
    addLine(QStringLiteral("b"), 1, 100, QStringLiteral("zw."));
    EXPECT_TRUE(list().hasExemptItem());
    EXPECT_EQ(list().exemptionBasis(), QStringLiteral("art. 43 ust. 1"));
    EXPECT_EQ(list().exemptionType(), 2);
    // For kind 4 the exempt line no longer counts, yet the basis is still returned, so the two
    // answers must not be derived from each other.
    list().types().kind = 4;
    EXPECT_FALSE(list().hasExemptItem());
    EXPECT_EQ(list().exemptionBasis(), QStringLiteral("art. 43 ust. 1"));
}

TEST_P(ItemLists, PaidFlag)
{
    // The flag follows the remaining amount: true for 10, false for 0, and false for kind 7
    // whatever remains.
    list().setRemaining(10);
    EXPECT_TRUE(list().zaplaconaFlag());
    list().setRemaining(0);
    EXPECT_FALSE(list().zaplaconaFlag());
    list().setRemaining(10);
    list().types().kind = 7;
    EXPECT_FALSE(list().zaplaconaFlag());
    list().types().kind = 0;
    // While a stored document is edited, the value given to setZaplacona() decides. The remaining
    // amount is still 10 here, yet the flag can be false.
    getPrintSettings()->editingStored = true;
    list().setZaplacona(false);
    EXPECT_FALSE(list().zaplaconaFlag());
    list().setZaplacona(true);
    EXPECT_TRUE(list().zaplaconaFlag());
}

TEST_P(ItemLists, DescriptionsCountOnlyWhenPrinted)
{
    addLine(QStringLiteral("a"), 1, 1, QStringLiteral("23"))->setOpis(QStringLiteral("opis"));
    EXPECT_FALSE(list().hasDescription());
    getPrintSettings()->drukujOpisTowaru = true;
    EXPECT_TRUE(list().hasDescription());
    EXPECT_FALSE(list().hasPkwiu());
    EXPECT_FALSE(list().hasClass());
}

TEST_P(ItemLists, AssignCopiesAndComputesTheLines)
{
    list().types().kind = 4;
    list().setPaid(5);
    list().setRemaining(7);
    list().setCalculationBasis(0);
    list().setDefaultVat(QStringLiteral("8"));
    list().setExemption(1, QStringLiteral("x"));
    Iitem *line = list().newLine();
    line->setIlosc(2);
    line->setNettoJedn(10);
    line->setVat(QStringLiteral("23"));
    list().add(line);  // not computed

    documentItems copy;
    copy.assign(list());
    EXPECT_EQ(copy.types().kind, 4);
    EXPECT_EQ(copy.paid(), 5);
    EXPECT_EQ(copy.remaining(), 7);
    EXPECT_EQ(copy.count(), 1);
    // The copy computes the line that the source left uncomputed: 2 × 10 = 20 net plus 4.60 VAT.
    // The gross total is ready without a call to buildVatRates().
    EXPECT_DOUBLE_EQ(copy.first()->getBrutto(), 24.60);
    EXPECT_DOUBLE_EQ(copy.grossTotal(false), 24.60);
    // The default rate and the exemption stay behind, although the types and the payment amounts
    // are copied.
    EXPECT_EQ(copy.defaultVatFor(), QString());
    EXPECT_EQ(copy.exemptionType(), 0);
}

TEST_P(ItemLists, PrintItemsCarryTheDiscountAndTheRateText)
{
    Iitem *a = addLine(QStringLiteral("a"), 1, 100, QStringLiteral("23"));
    a->setRabatPr(10);
    addLine(QStringLiteral("b"), 1, 10, QStringLiteral("zw."));
    // This step works the 10% into the first line's price, 100 to 90. The report then shows 100 as
    // NETTOPR and 90 as NETTO_JEDN.
    list().renumber(false);
    MemoryRowStore table(MemoryRowStore::itemsReportColumns());
    list().writePrintItems(table);
    ASSERT_EQ(table.rowCount(), 2);
    // A numeric rate is printed with a percent sign, while "zw." goes out as it is.
    EXPECT_EQ(table.value(0, QStringLiteral("VAT")).toString(), QStringLiteral("23%"));
    EXPECT_DOUBLE_EQ(table.value(0, QStringLiteral("DISCOUNT")).toDouble(), 10.00);
    EXPECT_DOUBLE_EQ(table.value(0, QStringLiteral("NETTOPR")).toDouble(), 100.00);
    EXPECT_DOUBLE_EQ(table.value(0, QStringLiteral("NETTO_JEDN")).toDouble(), 90.00);
    EXPECT_EQ(table.value(1, QStringLiteral("VAT")).toString(), QStringLiteral("zw."));
    EXPECT_EQ(table.value(1, QStringLiteral("LP")).toInt(), 2);
    EXPECT_TRUE(table.value(0, QStringLiteral("IDENT")).isNull());
}

TEST_P(ItemLists, AddFromGoodsLimitsToStockOnlyWhereStockIsTaken)
{
    m_world.goods.warehouse = true;
    GoodsRecord &pen = m_world.goods.add(QStringLiteral("P"), QStringLiteral("Pióro"), 0);
    pen.netPrice = 4;
    list().addFromGoods(QStringLiteral("P"));
    // With nothing in stock the line is still added, but with quantity 0. Under kind 11, which
    // takes no stock, the same goods come in with quantity 1 at the net price of 4.
    EXPECT_DOUBLE_EQ(list().first()->getIlosc(), 0);
    list().clear();
    list().types().kind = 11;
    list().addFromGoods(QStringLiteral("P"));
    EXPECT_DOUBLE_EQ(list().first()->getIlosc(), 1);
    EXPECT_DOUBLE_EQ(list().first()->getNetto(), 4);
}

TEST(MemoryItemList, CurrentIsNoneAfterAddUntilFirst)
{
    DocumentsWorld world;
    documentItems list;
    list.addEmptyLine();
    // Adding a line does not select it, so code that needs a current line must call first()
    // beforehand.
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_NE(list.first(), nullptr);
    EXPECT_EQ(list.current(), list.first());
    list.add(newItem());
    EXPECT_EQ(list.count(), 2);
}

TEST(MemoryItemList, IssuedOnlySummarySkipsUnissuedLines)
{
    DocumentsWorld world;
    documentItems list;
    for (double issued : {1.0, 0.0}) {
        Iitem *line = list.newLine();
        line->setIlosc(1);
        line->setNettoJedn(10);
        line->setVat(QStringLiteral("23"));
        line->setWydano(issued);
        list.addLine(line);
    }
    list.buildVatRates(true);
    EXPECT_DOUBLE_EQ(list.netTotal(false), 10);
    // The second build starts afresh: it gives 20 for both lines, not 30 with the earlier 10 still
    // included.
    list.buildVatRates(false);
    EXPECT_DOUBLE_EQ(list.netTotal(false), 20);
}

TEST(RowStoreItemList, ListOverPozycjeHasNoIssuedLines)
{
    DocumentsWorld world;
    MemoryRowStore store(MemoryRowStore::pozycjeColumns());
    documentItemsDB list(&store, nullptr);
    list.setDefaultVat(QStringLiteral("23"));
    list.addEmptyLine();
    list.buildVatRates(true);
    // The line exists, but over these columns it never counts as issued, so the issued-only
    // summary is empty.
    EXPECT_TRUE(list.vatRates().isEmpty());
}

TEST(RowStoreItemList, NewLineClearsTheModifiedFlagAndAppendsARow)
{
    DocumentsWorld world;
    MemoryRowStore store(MemoryRowStore::pozycjeColumns());
    bool modified = true;
    documentItemsDB list(&store, &modified);
    list.addEmptyLine();
    EXPECT_FALSE(modified);
    EXPECT_EQ(store.rowCount(), 1);
    EXPECT_EQ(list.dataSet(), &store);
    modified = true;
    // Even a method that only reads a total clears the caller's flag, so a caller that needs its
    // value must look at it before using the list.
    list.discountTotal();
    EXPECT_FALSE(modified);
}

// A line added after a finished pass takes the number 1; the next renumber
// puts it in its place.
TEST(RowStoreItemList, EmptyLineAfterAPassIsNumberedAtTheNextRenumber)
{
    DocumentsWorld world;
    MemoryRowStore store(MemoryRowStore::pozycjeColumns());
    documentItemsDB list(&store, nullptr);
    list.addEmptyLine();
    list.addEmptyLine();
    list.renumber(false);
    list.addEmptyLine();
    EXPECT_EQ(store.value(2, QStringLiteral("LP")).toInt(), 1);
    list.renumber(false);
    EXPECT_EQ(store.value(2, QStringLiteral("LP")).toInt(), 3);
}

TEST(RowStoreItemList, LinesMadeElsewhereBecomeRows)
{
    DocumentsWorld world;
    MemoryRowStore store(MemoryRowStore::pozycjeColumns());
    documentItemsDB list(&store, nullptr);
    std::unique_ptr<Iitem> line = newItem();
    line->setNazwa(QStringLiteral("Kabel"));
    line->setIlosc(2);
    line->setNettoJedn(3);
    line->setVat(QStringLiteral("23"));
    line->setWydano(1);
    // The item is moved into the list and must not be used afterwards. Its values are written to a
    // new row, where the net amount is computed as 2 × 3 = 6 and the number 1 is given.
    list.addLine(std::move(line));
    ASSERT_EQ(store.rowCount(), 1);
    EXPECT_EQ(store.value(0, QStringLiteral("NAZWA")).toString(), QStringLiteral("Kabel"));
    EXPECT_DOUBLE_EQ(store.value(0, QStringLiteral("NETTO")).toDouble(), 6);
    EXPECT_EQ(store.value(0, QStringLiteral("LP")).toInt(), 1);

    documentItems copy;
    copy.assign(list);
    EXPECT_EQ(copy.count(), 1);
    EXPECT_DOUBLE_EQ(copy.grossTotal(false), 7.38);
}

TEST(RowStoreItemList, CurrentFollowsTheSelectedRowAndPassesPutItBack)
{
    DocumentsWorld world;
    MemoryRowStore store(MemoryRowStore::pozycjeColumns());
    documentItemsDB list(&store, nullptr);
    EXPECT_EQ(list.current(), nullptr);
    list.setDefaultVat(QStringLiteral("23"));
    list.addEmptyLine();
    list.addEmptyLine();
    list.addEmptyLine();
    // Rows count from 0, so this selects the middle line; the edits go through current() and
    // calculateCurrent() writes 2 × 5 × 1.23 = 12.30 into that row.
    list.setCurrentRow(1);
    list.current()->setIlosc(2);
    list.current()->setNettoJedn(5);
    list.calculateCurrent();
    EXPECT_DOUBLE_EQ(store.value(1, QStringLiteral("BRUTTO")).toDouble(), 12.30);
    // The check has to look at the lines, but it puts the selection back on row 1.
    list.hasExemptItem();
    EXPECT_EQ(list.currentRow(), 1);
    list.clear();
    EXPECT_EQ(store.rowCount(), 0);
    EXPECT_EQ(list.count(), 0);
}

// The issuing tab's summary is kept row by row and brought up to date from the
// first changed row. Whatever the edits, it must equal, to the last bit, the
// summary of a pass over every line adding them one by one.
TEST(RowStoreItemList, SummaryKeptRowByRowEqualsAFreshPassAfterEveryEdit)
{
    DocumentsWorld world;
    MemoryRowStore store(MemoryRowStore::pozycjeColumns());
    documentItemsDB list(&store, nullptr);
    const QStringList rates = {QStringLiteral("23"), QStringLiteral("8"), QStringLiteral("5"),
                               QStringLiteral("0"),  QStringLiteral("zw."), QStringLiteral("np.")};
    // The fixed seed repeats the same edits on every run, so the step number in a failure message
    // is enough to reproduce it.
    QRandomGenerator random(20261214);
    auto amount = [&random] {
        // Whole cents and ten-thousandths, negative ones (corrections) among them.
        const double value = random.bounded(-20000, 200000) / (random.bounded(2) ? 100.0 : 10000.0);
        // About one amount in ten is a product such as 0.1 * 3, which in binary is not exactly
        // 0.3. Such values make a different order of adding visible in the last bit.
        return random.bounded(10) == 0 ? 0.1 * random.bounded(1, 9) : value;
    };
    // Writes straight to the store, so the list has to notice the change from there. Net and gross
    // are drawn independently, so a summary built on the wrong one does not match by accident.
    auto fillRow = [&](int row) {
        store.setValue(row, QStringLiteral("VAT"), rates.at(random.bounded(int(rates.size()))));
        store.setValue(row, QStringLiteral("NETTO"), amount());
        store.setValue(row, QStringLiteral("BRUTTO"), amount());
    };
    for (int step = 0; step < 3000; ++step) {
        const int rows = store.rowCount();
        const int kind = random.bounded(100);
        // An empty store is forced into this branch because the others pick an existing row. With
        // rows present, about 30 steps in 100 append and 40 edit a single cell.
        if (rows == 0 || kind < 30) {
            fillRow(store.appendRow());
        } else if (kind < 70) {
            // Typing: mostly into the last line.
            const int row = random.bounded(4) ? rows - 1 : random.bounded(rows);
            if (random.bounded(3) == 0)
                store.setValue(row, QStringLiteral("VAT"), rates.at(random.bounded(int(rates.size()))));
            else
                store.setValue(row, random.bounded(2) ? QStringLiteral("NETTO") : QStringLiteral("BRUTTO"),
                               amount());
        } else if (kind < 76) {
            // The upper bound of bounded() is exclusive, so rows + 1 also allows an insert behind
            // the last row.
            const int row = random.bounded(rows + 1);
            store.insertRow(row);
            fillRow(row);
        } else if (kind < 82) {
            store.removeRow(random.bounded(rows));
        } else if (kind < 88) {
            store.moveRow(random.bounded(rows), random.bounded(rows));
        } else if (kind < 92) {
            // More changes at once than the store remembers one by one.
            for (int i = 0; i < 70; ++i)
                store.setValue(random.bounded(rows), QStringLiteral("NETTO"), amount());
        } else if (kind < 94) {
            // Numbered again and computed again to the same amounts.
            for (int row = 0; row < rows; ++row)
                store.setValue(row, QStringLiteral("LP"), -(row + 1));
            // Every row reports changes here, but no amount differs in the end, so the summary has
            // to come out as before.
            for (int row = 0; row < rows; ++row) {
                store.setValue(row, QStringLiteral("LP"), row + 1);
                store.setValue(row, QStringLiteral("NETTO"), store.value(row, QStringLiteral("NETTO")));
            }
        } else if (kind < 96) {
            // A new basis makes each kept sum invalid at once, even though no row has changed.
            list.setCalculationBasis(random.bounded(2));
        } else if (kind < 97) {
            store.clear();
        } else {
            // The name plays no part in the summary, so this edit must leave it as it was.
            store.setValue(random.bounded(rows), QStringLiteral("NAZWA"), QStringLiteral("Śruba"));
        }

        // Now and then only the exempt check runs before the next summary.
        const int selected = store.rowCount() > 0 ? random.bounded(store.rowCount()) : 0;
        list.setCurrentRow(selected);
        bool exempt = false;
        for (int row = 0; row < store.rowCount(); ++row)
            exempt = exempt || store.value(row, QStringLiteral("VAT")).toString() == QLatin1String("zw.");
        ASSERT_EQ(list.hasExemptItem(), exempt) << "step " << step;
        // The exempt check restores the selected row, even when it has to catch up with pending
        // changes. For an empty store the expected row is 0.
        ASSERT_EQ(list.currentRow(), selected) << "step " << step;
        // About a third of the steps skip the summary, so the next build has to absorb several
        // different edits together.
        if (random.bounded(3) == 0)
            continue;

        list.buildVatRates(false);
        // The lines added one by one, each rate split again after every line.
        QList<VatRate> expected;
        const int basis = list.calculationBasis();
        // Rates enter the expected list in the order in which they first appear in the rows. The
        // comparison below goes by index, so the kept summary must have that order too.
        for (int row = 0; row < store.rowCount(); ++row) {
            const QString rate = store.value(row, QStringLiteral("VAT")).toString();
            auto entry = std::find_if(expected.begin(), expected.end(),
                                      [&](const VatRate &e) { return e.getVat() == rate; });
            if (entry == expected.end())
                entry = expected.insert(expected.end(), VatRate(rate));
            // Basis 0 sums the net column and basis 1 the gross column; the VatRate entry derives
            // its other amounts from that sum.
            if (basis == 0)
                entry->addNetto(store.value(row, QStringLiteral("NETTO")).toDouble());
            else
                entry->addBrutto(store.value(row, QStringLiteral("BRUTTO")).toDouble());
        }
        const VatRates &kept = list.vatRates();
        ASSERT_EQ(kept.count(), expected.count()) << "step " << step;
        for (int i = 0; i < expected.count(); ++i) {
            ASSERT_EQ(kept.at(i).getVat(), expected.at(i).getVat()) << "step " << step;
            // ASSERT_EQ compares the doubles exactly. EXPECT_DOUBLE_EQ would tolerate a few units
            // in the last place and hide a sum that was added in another order.
            ASSERT_EQ(kept.at(i).getNetto(), expected.at(i).getNetto()) << "step " << step;
            ASSERT_EQ(kept.at(i).getBrutto(), expected.at(i).getBrutto()) << "step " << step;
            ASSERT_EQ(kept.at(i).getKwotaVat(), expected.at(i).getKwotaVat()) << "step " << step;
        }
        // As after a pass over every row: the line stands on the last row.
        if (store.rowCount() > 0) {
            // Unlike hasExemptItem(), buildVatRates() does not restore the selection, even when
            // few rows needed work. A caller that needs its row must select it again.
            ASSERT_EQ(list.currentRow(), store.rowCount() - 1) << "step " << step;
        }
    }
}
