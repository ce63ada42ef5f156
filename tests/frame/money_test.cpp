/*
 * Checks a decimal amount type and the helpers built on it: reading text, rounding, products,
 * quotients, VAT and currency conversion. Amounts go in as text or as a double, and most results
 * are compared as text with a decimal comma, which shows the digits and the number of places. The
 * rule behind the cases is one rounding, from exact digits, half away from zero; several inputs
 * would end in another digit if rounded twice or from the binary value.
 */
#include <frame/money.h>


#include <cmath>

#include <gtest/gtest.h>

namespace {

// Returns a value, so it cannot use ASSERT, which needs a void function. A bad text is reported
// and the test goes on with a default Money.
Money m(const char *text)
{
    const auto value = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Money());
}

struct RoundingCase
{
    const char *name;
    const char *value;
    // Used for rounding and for printing, so expected must show exactly this many decimals:
    // "0,00", not "0".
    int places;
    const char *expected;
};

class MoneyRounding : public ::testing::TestWithParam<RoundingCase>
{
};

// Half away from zero, once: an end below half of the last place is dropped, from half up
// it carries, whatever the digits beyond the next one.
TEST_P(MoneyRounding, RoundsOnceHalfAwayFromZero)
{
    const RoundingCase &c = GetParam();
    EXPECT_EQ(m(c.value).rounded(c.places).toText(c.places), QString::fromLatin1(c.expected))
            << c.name;
    // The negated value must give the same digits with a minus, unless they are all zero:
    // -0,004999 at two places is "0,00", without a sign.
    EXPECT_EQ((-m(c.value)).rounded(c.places).toText(c.places),
              m(c.expected).isZero() ? QString::fromLatin1(c.expected)
                                     : QLatin1String("-") + QString::fromLatin1(c.expected))
            << c.name << " negated";
}

// 12,3449999 stays 12,34, though going through 12,345 would give 12,35; 0,03125 becomes 0,0313,
// where rounding half to even gives 0,0312. The names become part of the test names, so gtest
// needs them unique and without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
        Cases, MoneyRounding,
        ::testing::Values(
                RoundingCase { "vatBelowHalfGroszDropped", "112,02496", 2, "112,02" },
                RoundingCase { "conversionBelowHalfDropped", "449,544950", 2, "449,54" },
                RoundingCase { "typedHalfAtFourPlacesCarries", "2,00005", 4, "2,0001" },
                RoundingCase { "fourNinesNotCarried", "12,3449999", 2, "12,34" },
                RoundingCase { "exactHalfCarries", "0,125", 2, "0,13" },
                RoundingCase { "exactHalfOfEvenCarries", "0,03125", 4, "0,0313" },
                RoundingCase { "halfToWhole", "2,5", 0, "3" },
                RoundingCase { "justBelowHalfGrosz", "6,51495", 2, "6,51" },
                RoundingCase { "tinyDropped", "0,004999", 2, "0,00" },
                RoundingCase { "large", "9999999999,995", 2, "10000000000,00" }),
        [](const ::testing::TestParamInfo<RoundingCase> &info) { return info.param.name; });

TEST(Money, TextIsReadExactlyAndRoundedFromItsDigits)
{
    // A double 2,00005 is 2,0000499...; the text is not.
    EXPECT_EQ(Money::fromText(QStringLiteral("2,00005"), 4).toText(4), QStringLiteral("2,0001"));
    EXPECT_EQ(Money::fromText(QStringLiteral("-2.00005"), 4).toText(4), QStringLiteral("-2,0001"));
    EXPECT_EQ(Money::fromText(QStringLiteral(" 1 234,5 "), 2).toText(2), QStringLiteral("1234,50"));
    EXPECT_EQ(Money::fromText(QStringLiteral("4,301249"), 4).toText(4), QStringLiteral("4,3012"));
    // Half of the last place is 0,0005 here, and the value lies just below it.
    EXPECT_EQ(Money::fromText(QStringLiteral("0,00049999"), 3).toText(3), QStringLiteral("0,000"));
    EXPECT_EQ(Money::fromText(QStringLiteral(",5"), 0).toText(0), QStringLiteral("1"));
    // The last text is made of digits only, 20 of them; it is refused for its size.
    for (const char *bad : { "", "-", ",", "1,2,3", "8%", "1e5", "abc", "99999999999999999999" })
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad)).has_value()) << bad;
    // fromText() turns unreadable text into zero, so only parse() can tell it from a real 0.
    EXPECT_TRUE(Money::fromText(QStringLiteral("x")).isZero());
}

TEST(Money, StoredValuesComeInWithoutABinaryDetour)
{
    EXPECT_EQ(Money::fromDouble(2.00005, 4).toText(4), QStringLiteral("2,0001"));
    EXPECT_EQ(Money::fromDouble(112.0250, 4).toText(4), QStringLiteral("112,0250"));
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2, 4).toText(4), QStringLiteral("0,3000"));
    EXPECT_EQ(m("449,54").toDouble(), 449.54);
    EXPECT_EQ(m("-0,0001").toDouble(), -0.0001);
}

TEST(Money, ProductsAndQuotientsRoundOnceAtTheEnd)
{
    // The exact product is 449,54495, so 449,54; rounding to 449,545 first would give 449,55.
    EXPECT_EQ(Money::product(m("100,01"), m("4,4950"), 2).toText(2), QStringLiteral("449,54"));
    EXPECT_EQ(Money::product(m("0,001"), m("33,3333"), 2).toText(2), QStringLiteral("0,03"));
    EXPECT_EQ(Money::product(m("-2,5"), m("12,34567"), 2).toText(2), QStringLiteral("-30,86"));
    EXPECT_EQ(Money::mulDiv(m("1"), m("2"), m("3"), 4).toText(4), QStringLiteral("0,6667"));
    EXPECT_EQ(Money::quotient(m("-1"), m("8"), 2).toText(2), QStringLiteral("-0,13"));
    EXPECT_EQ(Money::quotient(m("10,69"), m("1,5"), 2).toText(2), QStringLiteral("7,13"));
    EXPECT_FALSE(Money::quotient(m("1"), Money(), 2).isValid());
    EXPECT_FALSE(Money::mulDiv(m("1"), m("1"), Money(), 2).isValid());
    // Near the top of the range the product is still exact.
    EXPECT_EQ(Money::product(m("9999999999,99"), m("9"), 2).toText(2),
              QStringLiteral("89999999999,91"));
    // 99999999990 is already out of range, while 89999999999,91 above still fits. The sum below
    // shows that an invalid amount stays invalid when something is added.
    EXPECT_FALSE(Money::product(m("9999999999"), m("10"), 2).isValid());
    EXPECT_FALSE((Money::product(m("9999999999"), m("10"), 2) + m("1")).isValid());
}

TEST(Money, VatAndConversionFollowTheLaw)
{
    struct Case
    {
        const char *name;
        Money result;
        const char *expected;
    };
    // Tax inside a gross amount is 599,09 * 23 / 123 = 112,02496, so 112,02. A rate of -100 makes
    // that divisor zero and gives 0,00. Conversion divides by the units: 1000 * 1,2345 / 100 =
    // 12,345, so 12,35.
    const Case cases[] = {
        { "grossBasis23", vatInGross(m("599,09"), m("23")), "112,02" },
        { "netBasis6and5", vatOfNet(m("100,23"), m("6,5")), "6,51" },
        { "netBasis13and5", vatOfNet(m("201,37"), m("13,5")), "27,18" },
        { "negativeGross", vatInGross(m("-599,09"), m("23")), "-112,02" },
        { "rateMinus100", vatInGross(m("50"), m("-100")), "0,00" },
        { "perHundredUnits", converted(m("1000"), m("1,2345"), 100), "12,35" },
        { "perUnit", converted(m("100,01"), m("4,4950"), 1), "449,54" },
        { "unitsZeroAsOne", converted(m("2"), m("4,5"), 0), "9,00" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result.toText(2), QString::fromLatin1(c.expected)) << c.name;
    EXPECT_EQ(vatRateMoney(QStringLiteral("5,5")).toText(1), QStringLiteral("5,5"));
    for (const char *none : { "", "zw.", "np.", "nd.", "8%" })
        EXPECT_TRUE(vatRateMoney(QString::fromLatin1(none)).isZero()) << none;
}

TEST(Money, RoundMoneyRoundsTheDoubleItsDecimalTextNames)
{
    EXPECT_EQ(roundMoney(112.02496, 2), 112.02);
    // The double nearest to 2.675 lies slightly below it, yet the result follows the decimal text
    // and goes up.
    EXPECT_EQ(roundMoney(2.675, 2), 2.68);
    EXPECT_EQ(roundMoney(-1.005, 2), -1.01);
    EXPECT_EQ(roundMoney(2.00005, 4), 2.0001);
    // EXPECT_EQ cannot see a negative zero, since -0.0 equals 0.0; the sign bit can.
    EXPECT_FALSE(std::signbit(roundMoney(-0.004, 2)));
}

} // namespace
