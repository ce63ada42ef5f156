/*
 * Pins down how per-rate VAT summaries are computed, converted, subtracted and written to tables.
 * Most tests go through one helper: lines are added up by rate text, and the sums then become
 * entries on basis 0 (amounts are net) or basis 1 (amounts are gross). VAT is worked out from an
 * entry's total, so the sums have to be complete before the entries are built. The entries are
 * then read directly, turned into currency totals, or written into an in-memory table, either as
 * they are or as an advance spread over the rates.
 */
#include <documents/memoryrowstore.h>
#include <documents/vatrates.h>

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

namespace {

using Lines = QList<QPair<QString, double>>;

// The summary of lines (rate text and net, or gross on basis 1), summed per rate
// as an item list sums them.
VatRates summaryOf(int basis, const Lines &lines)
{
    // Adding up comes before any rounding; the entries are built from finished sums, so a rate
    // used on several lines is rounded as one amount.
    VatRateSums sums;
    for (const auto &line : lines)
        sums.add(line.first, line.second);
    VatRates rates;
    rates.setFromSums(sums, basis);
    return rates;
}

} // namespace

// Two lines of 0.07 net at 23% would give 0.0161 each, rounded to 0.02, or 0.04 in all. The
// summary instead takes 23% of 0.14, which is 0.0322, and rounds that to 0.03.
TEST(VatRates, RateVatComesFromTheTotalNotFromTheLines)
{
    const VatRates rates = summaryOf(0, {{QStringLiteral("23"), 0.07}, {QStringLiteral("23"), 0.07}});
    ASSERT_EQ(rates.count(), 1);
    EXPECT_DOUBLE_EQ(rates.at(0).getNetto(), 0.14);
    EXPECT_DOUBLE_EQ(rates.at(0).getKwotaVat(), 0.03);
    EXPECT_DOUBLE_EQ(rates.at(0).getBrutto(), 0.17);
}

// On basis 1 the VAT is taken out of the gross: 36.90 * 23 / 123 = 6.90, and the net is what
// remains, 30.00.
TEST(VatRates, GrossBasisSplitsTheGross)
{
    const VatRates rates = summaryOf(1, {{QStringLiteral("23"), 36.90}});
    EXPECT_DOUBLE_EQ(rates.at(0).getKwotaVat(), 6.90);
    EXPECT_DOUBLE_EQ(rates.at(0).getNetto(), 30.00);
}

// The rate text is the key, compared exactly: "23 " with its trailing space stays apart from "23".
// The second "8" joins the first entry, which keeps its place at the front and reaches 1 + 1 = 2.
TEST(VatRates, EntriesKeepFirstUseOrderAndExactTexts)
{
    Lines lines;
    for (const char *rate : {"8", "23", "zw.", "23 ", "8"})
        lines.append({QString::fromUtf8(rate), 1});
    const VatRates rates = summaryOf(0, lines);
    ASSERT_EQ(rates.count(), 4);
    EXPECT_EQ(rates.at(0).getVat(), QStringLiteral("8"));
    EXPECT_EQ(rates.at(1).getVat(), QStringLiteral("23"));
    EXPECT_EQ(rates.at(2).getVat(), QStringLiteral("zw."));
    EXPECT_EQ(rates.at(3).getVat(), QStringLiteral("23 "));
    EXPECT_DOUBLE_EQ(rates.at(0).getNetto(), 2);
}

// Net 10.01 carries VAT 2.30. Converted at 4.2, the net 42.042 becomes 42.04 and the VAT becomes
// 9.66; their sum gives the gross of 51.70.
TEST(VatRates, ConvertedTotalsRoundEachEntry)
{
    const VatRates rates = summaryOf(0, {{QStringLiteral("23"), 10.01}});
    EXPECT_DOUBLE_EQ(rates.netTotal(0, 4.2), 42.04);
    EXPECT_DOUBLE_EQ(rates.vatTotal(4.2), 9.66);
    EXPECT_DOUBLE_EQ(rates.grossTotal(0, 4.2), 51.70);
}

// The identity has to survive conversion, where separate rounding of net, VAT and gross could
// drift a grosz apart. The tolerance of 1e-9 allows for binary noise in the sums but not for a
// whole grosz.
TEST(VatRates, NetPlusVatIsGrossInBothBases)
{
    for (int basis : {0, 1}) {
        const VatRates rates = summaryOf(basis, {{QStringLiteral("23"), 17.33},
                                                 {QStringLiteral("8"), 3.21},
                                                 {QStringLiteral("zw."), 1.11}});
        for (double factor : {1.0, 4.2843}) {
            EXPECT_NEAR(rates.netTotal(basis, factor) + rates.vatTotal(factor),
                        rates.grossTotal(basis, factor), 1e-9)
                << basis << " " << factor;
        }
    }
}

TEST(VatRates, EmptySummaryHasNoTotalsAndWritesAnEmptyTable)
{
    VatRates rates;
    EXPECT_EQ(rates.netTotal(0, 1), 0);
    EXPECT_EQ(rates.grossTotal(1, 4), 0);
    MemoryRowStore table(MemoryRowStore::stawkiVatColumns());
    // The row put in beforehand shows that writing replaces the table's content: an empty summary
    // leaves no rows behind.
    table.appendRow();
    rates.writeTo(table);
    EXPECT_EQ(table.rowCount(), 0);
    // Values other than zero show that spreading over no rates leaves both output arguments as
    // they were, instead of clearing them.
    double vat = 1;
    double net = 2;
    rates.spreadAmount(table, vat, net, 100);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(vat, 1);
    EXPECT_EQ(net, 2);
}

// A rate on both sides is subtracted: 100 - 40 = 60 net and 23.00 - 9.20 = 13.80 VAT. A rate found
// just in this summary stays as it is, and one found just in the other is appended at the end with
// its sign turned, here "zw." at -10.
TEST(VatRates, DifferenceKeepsOwnEntriesAndNegatesForeignOnes)
{
    VatRates after = summaryOf(0, {{QStringLiteral("23"), 100}, {QStringLiteral("8"), 50}});
    const VatRates before = summaryOf(0, {{QStringLiteral("23"), 40}, {QStringLiteral("zw."), 10}});
    after.subtract(before);
    ASSERT_EQ(after.count(), 3);
    EXPECT_DOUBLE_EQ(after.at(0).getNetto(), 60);
    EXPECT_DOUBLE_EQ(after.at(0).getKwotaVat(), 13.80);
    EXPECT_DOUBLE_EQ(after.at(1).getNetto(), 50);
    EXPECT_DOUBLE_EQ(after.at(1).getKwotaVat(), 4);
    EXPECT_EQ(after.at(2).getVat(), QStringLiteral("zw."));
    EXPECT_DOUBLE_EQ(after.at(2).getNetto(), -10);
    EXPECT_DOUBLE_EQ(after.at(2).getBrutto(), -10);
}

// A numeric rate gets a percent sign in the table while "zw." is written unchanged, so the column
// holds display text and not the key used for summing. ZAPLACONO stays null, which is different
// from a zero.
TEST(VatRates, WritesOneRowPerRateWithTheDisplayText)
{
    const VatRates rates = summaryOf(0, {{QStringLiteral("23"), 10}, {QStringLiteral("zw."), 5}});
    MemoryRowStore table(MemoryRowStore::stawkiVatColumns());
    rates.writeTo(table);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.value(0, QStringLiteral("VAT")).toString(), QStringLiteral("23%"));
    EXPECT_DOUBLE_EQ(table.value(0, QStringLiteral("KWOTAVAT")).toDouble(), 2.3);
    EXPECT_DOUBLE_EQ(table.value(0, QStringLiteral("BRUTTO")).toDouble(), 12.3);
    EXPECT_EQ(table.value(1, QStringLiteral("VAT")).toString(), QStringLiteral("zw."));
    EXPECT_TRUE(table.value(0, QStringLiteral("ZAPLACONO")).isNull());
}

// Each rate gets its share of the gross, rounded to the grosz: 100 * 50 / 150 = 33.33. The last
// one takes what is left, 100 - 66.66 = 33.34, so the rows add up to the advance. VAT is then
// taken from each share, for example 33.33 * 23 / 123 = 6.23, and the two output arguments receive
// the sums over the rows.
TEST(VatRates, SpreadGivesTheRemainderToTheLastRate)
{
    const VatRates rates = summaryOf(
            1, {{QStringLiteral("23"), 50}, {QStringLiteral("8"), 50}, {QStringLiteral("zw."), 50}});
    MemoryRowStore table(MemoryRowStore::stawkiVatZaliczkaColumns());
    double vat = 0;
    double net = 0;
    rates.spreadAmount(table, vat, net, 100.00);
    ASSERT_EQ(table.rowCount(), 3);
    const double gross[] = {33.33, 33.33, 33.34};
    const double vats[] = {6.23, 2.47, 0};
    const double nets[] = {27.10, 30.86, 33.34};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(table.value(i, QStringLiteral("BRUTTO")).toDouble(), gross[i], 1e-9);
        EXPECT_NEAR(table.value(i, QStringLiteral("KWOTAVAT")).toDouble(), vats[i], 1e-9);
        EXPECT_NEAR(table.value(i, QStringLiteral("NETTO")).toDouble(), nets[i], 1e-9);
    }
    EXPECT_NEAR(vat, 8.70, 1e-9);
    EXPECT_NEAR(net, 91.30, 1e-9);
}

// With a total of zero there is no proportion to divide by, so the first share is 0 and the
// remainder rule hands all 54 to the last rate. Its VAT is 54 * 8 / 108 = 4.
TEST(VatRates, SpreadOverAZeroTotalGivesAllToTheLast)
{
    const VatRates rates = summaryOf(1, {{QStringLiteral("23"), 0}, {QStringLiteral("8"), 0}});
    MemoryRowStore table(MemoryRowStore::stawkiVatZaliczkaColumns());
    double vat = 0;
    double net = 0;
    rates.spreadAmount(table, vat, net, 54);
    EXPECT_DOUBLE_EQ(table.value(0, QStringLiteral("BRUTTO")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(table.value(1, QStringLiteral("BRUTTO")).toDouble(), 54);
    EXPECT_DOUBLE_EQ(table.value(1, QStringLiteral("KWOTAVAT")).toDouble(), 4);
}

// Each rate's VAT is rounded once, half away from zero, from its exact amount: 112,02496
// is 112,02 (a rounding to four places first made it 112,03).
TEST(VatRates, EachRatesVatIsRoundedOnceFromItsExactAmount)
{
    // The amounts are picked so that a first rounding to four places would change the answer.
    // 100.23 * 6.5% is 6.51495, which gives 6.51, but through 6.5150 it would give 6.52; 201.37 *
    // 13.5% is 27.18495 and behaves alike. The last case is a true half, 0.115, and goes up to
    // 0.12.
    const struct
    {
        const char *name;
        int basis;
        const char *rate;
        double amount;
        double vat;
        // The side that is derived and not given: the net on basis 1, the gross on basis 0.
        double other;
    } cases[] = {
        {"grossAt23", 1, "23", 599.09, 112.02, 487.07},
        {"negativeGrossAt23", 1, "23", -599.09, -112.02, -487.07},
        {"netAt6and5", 0, "6,5", 100.23, 6.51, 106.74},
        {"netAt13and5", 0, "13,5", 201.37, 27.18, 228.55},
        {"halfGroszUp", 0, "23", 0.50, 0.12, 0.62},
    };
    for (const auto &c : cases) {
        const VatRates rates = summaryOf(c.basis, {{QLatin1String(c.rate), c.amount}});
        ASSERT_EQ(rates.count(), 1);
        EXPECT_DOUBLE_EQ(rates.at(0).getKwotaVat(), c.vat) << c.name;
        EXPECT_DOUBLE_EQ(c.basis == 1 ? rates.at(0).getNetto() : rates.at(0).getBrutto(),
                         c.other)
                << c.name;
    }
}

// A foreign document's totals in złoty: each rate's net and VAT converted apart and
// rounded once to the grosz, its gross their sum, on both bases.
TEST(VatRates, ConvertedTotalsConvertEachRatesNetAndVatApart)
{
    const VatRates rates = summaryOf(1, {{QStringLiteral("23"), 19.99},
                                         {QStringLiteral("23"), 29.99},
                                         {QStringLiteral("8"), 10.01},
                                         {QStringLiteral("5"), 3.33},
                                         {QStringLiteral("5"), 3.34}});
    EXPECT_DOUBLE_EQ(rates.netTotal(1, 4.321), 243.06);
    EXPECT_DOUBLE_EQ(rates.vatTotal(4.321), 44.98);
    EXPECT_DOUBLE_EQ(rates.grossTotal(1, 4.321), 288.04);
    // 100,01 at 4,4950 is 449,544950: 449,54.
    const VatRates euro = summaryOf(0, {{QStringLiteral("23"), 100.01}});
    EXPECT_DOUBLE_EQ(euro.netTotal(0, 4.495), 449.54);
}

// The advance is a gross amount even though the summary is on basis 0. A single rate is also the
// last one, so it takes all of 599.09, and its VAT is 599.09 * 23 / 123 = 112.02496, rounded once
// to 112.02.
TEST(VatRates, ASpreadAdvanceKeepsTheLawsVat)
{
    const VatRates rates = summaryOf(0, {{QStringLiteral("23"), 1000}});
    MemoryRowStore table(MemoryRowStore::stawkiVatZaliczkaColumns());
    double vat = 0;
    double net = 0;
    rates.spreadAmount(table, vat, net, 599.09);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_DOUBLE_EQ(table.value(0, QStringLiteral("KWOTAVAT")).toDouble(), 112.02);
    EXPECT_DOUBLE_EQ(table.value(0, QStringLiteral("NETTO")).toDouble(), 487.07);
    EXPECT_DOUBLE_EQ(vat, 112.02);
    EXPECT_DOUBLE_EQ(net, 487.07);
}
