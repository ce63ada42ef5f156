/*
 * Checks the rules behind the editors' fields as plain functions: texts and numbers go in, results
 * come out, with no window or database. The discount rule runs from a table of cases, the others
 * from direct calls.
 */
#include <masterdata/editorrules.h>

#include <gtest/gtest.h>

using namespace EditorRules;

namespace {

// The name becomes part of the test's name, so it must be unique and hold just letters, digits or
// underscores.
struct TextCase
{
    const char *name;
    const char *typed;
    const char *expected;
};

class DiscountTest : public ::testing::TestWithParam<TextCase>
{
};

} // namespace

TEST_P(DiscountTest, leavingTheFieldNormalises)
{
    EXPECT_EQ(normalizeDiscountText(QString::fromUtf8(GetParam().typed)),
              QString::fromUtf8(GetParam().expected));
}

// A discount of 100 or more becomes 0, while 99,99 stays and a negative value passes as a
// surcharge. Stray characters are dropped and the first comma is kept, so "1,2,3" becomes "1,23".
INSTANTIATE_TEST_SUITE_P(
        Discount, DiscountTest,
        ::testing::Values(TextCase{"over100", "150", "0"}, TextCase{"exactly100", "100", "0"},
                          TextCase{"justBelow", "99,99", "99,99"},
                          TextCase{"point", "12.5", "12,5"}, TextCase{"surcharge", "-30", "-30"},
                          TextCase{"letters", "abc", "0"}, TextCase{"innerDash", "1-2", "12"},
                          TextCase{"blanks", " 7 ", "7"}, TextCase{"empty", "", "0"},
                          TextCase{"twoCommas", "1,2,3", "1,23"}),
        [](const auto &info) { return std::string(info.param.name); });

// The second argument is the fallback, and ok tells it apart from a number that was really typed.
TEST(EditorRulesTest, readNumberTakesTheDecimalCommaAndFallsBack)
{
    bool ok = false;
    EXPECT_DOUBLE_EQ(readNumber("12,5", 0, &ok), 12.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(readNumber("12,", 0), 12);
    EXPECT_DOUBLE_EQ(readNumber("-30", 0), -30);
    // A price typed with its thousands apart is the price, not the fallback.
    EXPECT_DOUBLE_EQ(readNumber("1 234,50", 0, &ok), 1234.5);
    EXPECT_TRUE(ok);
    // A no-break space separates thousands just as a plain blank does.
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("12\u00a0345,5"), 0), 12345.5);
    EXPECT_DOUBLE_EQ(readNumber("abc", 7, &ok), 7);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(readNumber("", -1, &ok), -1);
    EXPECT_FALSE(ok);
}

TEST(EditorRulesTest, generalNumberTextIsShortest)
{
    EXPECT_EQ(generalNumberText(2.5), QStringLiteral("2,5"));
    EXPECT_EQ(generalNumberText(100), QStringLiteral("100"));
    // The sum is slightly above 0.3 in binary, and those trailing digits must not reach the field.
    EXPECT_EQ(generalNumberText(0.1 + 0.2), QStringLiteral("0,3"));
    // Negative zero loses its sign.
    EXPECT_EQ(generalNumberText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(generalNumberText(81.3), QStringLiteral("81,3"));
}

TEST(EditorRulesTest, pricesFollowTheTypedSide)
{
    // net mode
    PriceTexts p = recalculatePrices(0, false, {"100", ""}, "23");
    EXPECT_EQ(p.net, QStringLiteral("100,00"));
    EXPECT_EQ(p.gross, QStringLiteral("123,00"));
    // 4,30 plus 5% is 4,515, which has no exact binary form; it must still round up to 4,52. The
    // old text of the other side is simply replaced.
    p = recalculatePrices(0, false, {"4,30", "x"}, "5");
    EXPECT_EQ(p.gross, QStringLiteral("4,52"));
    // A rate that is not a number adds no tax, so both sides are equal.
    p = recalculatePrices(0, false, {"12.5", ""}, "zw.");
    EXPECT_EQ(p.net, QStringLiteral("12,50"));
    EXPECT_EQ(p.gross, QStringLiteral("12,50"));
    p = recalculatePrices(0, false, {"abc", ""}, "23");
    EXPECT_EQ(p.net, QStringLiteral("0,00"));
    EXPECT_EQ(p.gross, QStringLiteral("0,00"));
    // gross mode
    p = recalculatePrices(1, true, {"", "100"}, "23");
    // Going back from gross divides: 100 / 1,23 = 81,3008, rounded to 81,30.
    EXPECT_EQ(p.gross, QStringLiteral("100,00"));
    EXPECT_EQ(p.net, QStringLiteral("81,30"));
    p = recalculatePrices(1, true, {"", "123"}, "23");
    EXPECT_EQ(p.net, QStringLiteral("100,00"));
    // gross mode while the net choice is selected: nothing moves
    p = recalculatePrices(1, false, {"5", "7"}, "23");
    // The texts are not even reformatted: "5" does not become "5,00".
    EXPECT_EQ(p.net, QStringLiteral("5"));
    EXPECT_EQ(p.gross, QStringLiteral("7"));
}

TEST(EditorRulesTest, unchangedCountryKeepsTheStoredCode)
{
    // A stored code the table does not name shows an empty combo.
    EXPECT_EQ(countryCodeOnSave(true, "", "", "XK", "--"), QStringLiteral("XK"));
    // The shown text differs from the one first shown, so the code found for it replaces the
    // stored one.
    EXPECT_EQ(countryCodeOnSave(true, "NIEMCY", "", "XK", "DE"), QStringLiteral("DE"));
    // A changed text without a known code stores "--" and does not fall back to PL.
    EXPECT_EQ(countryCodeOnSave(true, "Atlantyda", "POLSKA", "PL", "--"), QStringLiteral("--"));
    // An empty stored code stays empty while the combo is left alone.
    EXPECT_EQ(countryCodeOnSave(true, "", "", "", "--"), QString());
    EXPECT_EQ(countryCodeOnSave(true, "NIEMCY", "", "", "DE"), QStringLiteral("DE"));
    // A new record takes what is shown.
    EXPECT_EQ(countryCodeOnSave(false, "POLSKA", "", "", "PL"), QStringLiteral("PL"));
    EXPECT_EQ(countryCodeOnSave(false, "", "", "", "--"), QStringLiteral("--"));
}

TEST(EditorRulesTest, stockKeepingOffKeepsTheStoredStock)
{
    const StockValues typed{5, 2};
    const StockValues stored{12, 3};
    // With the first flag off the typed values are ignored, so saving cannot wipe the stored
    // stock.
    StockValues s = stockOnSave(false, true, typed, stored);
    EXPECT_DOUBLE_EQ(s.stock, 12);
    EXPECT_DOUBLE_EQ(s.minimum, 3);
    s = stockOnSave(true, true, typed, stored);
    EXPECT_DOUBLE_EQ(s.stock, 5);
    EXPECT_DOUBLE_EQ(s.minimum, 2);
    // With the second flag off the result is 0 and -1, whatever was typed or stored.
    s = stockOnSave(true, false, typed, stored);
    EXPECT_DOUBLE_EQ(s.stock, 0);
    EXPECT_DOUBLE_EQ(s.minimum, -1);
}

// One piece is not yet a package, so "1" is refused like zero and text.
TEST(EditorRulesTest, packageCount)
{
    EXPECT_FALSE(isPackageCount(""));
    EXPECT_FALSE(isPackageCount("1"));
    EXPECT_FALSE(isPackageCount("0"));
    EXPECT_FALSE(isPackageCount("x"));
    EXPECT_TRUE(isPackageCount("6"));
}
