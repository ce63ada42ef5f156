/*
 * Fixes the exact results of the money arithmetic: rounding, net and gross conversion, formatting,
 * reading of typed text and the range of storable amounts. Two rounding paths exist side by side
 * and must not be mixed up: a double is first brought to four decimals and then to the wanted
 * places, while a decimal text is rounded once from its own digits. The readers differ in
 * strictness too, as some answer 0 for a text that is no number and others refuse it or throw.
 * Results are mostly compared with EXPECT_EQ, so a result off by the last bit of a double fails.
 */
#include <frame/amounts.h>

#include <gtest/gtest.h>

#include <cmath>

// One row of the rounding table. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct RoundCase
{
    const char *name;
    double value;
    int digits;
    double expected;
};

class RoundTo : public ::testing::TestWithParam<RoundCase>
{
};

// The value goes to four decimals first, an exact half there going to the even digit, and then to
// the wanted places with halves away from zero. So 12.3449999 becomes 12.3450 and then 12.35,
// while 0.03125 becomes 0.0312 and then 0.031. The place counts 9 and -1 both give two places.
TEST_P(RoundTo, RoundsOnTheFourDecimalValue)
{
    const RoundCase &c = GetParam();
    EXPECT_EQ(roundTo(c.value, c.digits), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
        Cases, RoundTo,
        ::testing::Values(
                RoundCase { "storedBelowHalf", 2.675, 2, 2.68 },
                RoundCase { "onePointOOFive", 1.005, 2, 1.01 },
                RoundCase { "negativeOnePointOOFive", -1.005, 2, -1.01 },
                RoundCase { "eighth", 0.125, 2, 0.13 },
                RoundCase { "negativeEighth", -0.125, 2, -0.13 },
                RoundCase { "halfToWhole", 2.5, 0, 3 },
                RoundCase { "negativeHalfToWhole", -2.5, 0, -3 },
                RoundCase { "carriedByFourDecimalStep", 12.3449999, 2, 12.35 },
                RoundCase { "smallCarried", 0.00495, 2, 0.01 },
                RoundCase { "exactHalfToEvenDown", 0.03125, 4, 0.0312 },
                RoundCase { "exactHalfToEvenUp", 0.09375, 4, 0.0938 },
                RoundCase { "threePlaces", 0.03125, 3, 0.031 },
                RoundCase { "tinyToTwo", 0.00005, 2, 0 },
                RoundCase { "tinyToFour", 0.00005, 4, 0.0001 },
                RoundCase { "placesAboveFourMeanTwo", 1.23456, 9, 1.23 },
                RoundCase { "negativePlacesMeanTwo", 1.23456, -1, 1.23 },
                RoundCase { "onePlace", 0.25, 1, 0.3 },
                RoundCase { "large", 123456789.125, 2, 123456789.13 }),
        [](const ::testing::TestParamInfo<RoundCase> &info) { return info.param.name; });

TEST(Amounts, RoundToNeverAnswersNegativeZero)
{
    // 0.0 and -0.0 compare equal, so the value check alone would let a negative zero pass; the
    // sign bit has to be looked at separately.
    const double rounded = roundTo(-0.004, 2);
    EXPECT_EQ(rounded, 0.0);
    EXPECT_FALSE(std::signbit(rounded));
}

TEST(Amounts, GrossFromNetRoundsTheFourDecimalValue)
{
    // 1.23 * 16.5 is 20.294999... as a double; a naive rounding gives 20.29.
    EXPECT_EQ(grossFromNet(16.50, 23, 2), 20.30);
    EXPECT_EQ(grossFromNet(100, 8, 2), 108);
    EXPECT_EQ(netFromGross(123, 23, 2), 100);
    // A rate of -100 makes the divisor 1 + rate / 100 zero; the answer is then 0 and not an
    // infinity.
    EXPECT_EQ(netFromGross(50, -100, 2), 0);
}

// Output has no thousands separator, and a negative amount that rounds to zero loses its minus.
// With six places the double is still rounded as for two and then padded, so 1.23456 gives
// "1,230000".
TEST(Amounts, FormatAmount)
{
    EXPECT_EQ(formatAmount(1234.5678, 2), QStringLiteral("1234,57"));
    EXPECT_EQ(formatAmountDot(1234.5678, 2), QStringLiteral("1234.57"));
    EXPECT_EQ(formatAmount(1.23456, 6), QStringLiteral("1,230000"));
    EXPECT_EQ(formatAmount(-2.675, 2), QStringLiteral("-2,68"));
    EXPECT_EQ(formatAmount(-0.004, 2), QStringLiteral("0,00"));
    EXPECT_EQ(formatAmount(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(formatAmount(1000000, 4), QStringLiteral("1000000,0000"));
}

// Rounding works on the digits of the text, so 0,124951 gives 0,12, where the four-decimal step
// used for doubles would give 0,13. A dot or a comma is accepted as the separator and spaces
// inside the number are dropped. An unreadable text, a second comma or a number out of range gives
// zero with the wanted places.
TEST(Amounts, FormatMoneyTextParsesDecimals)
{
    struct Case { const char *text; int digits; const char *expected; };
    const Case cases[] = {
        { "1,005", 2, "1,01" },        // once from the text, half away from zero
        { "1,015", 2, "1,02" },
        { "-1,005", 2, "-1,01" },
        { "987,645", 2, "987,65" },
        { "0,125", 2, "0,13" },
        { "-0,125", 2, "-0,13" },
        { "0,12499", 2, "0,12" },
        { "0,124951", 2, "0,12" },     // not 0,1250 first and then 0,13
        { "2,675", 2, "2,68" },
        { "1 234.5", 2, "1234,50" },
        { "abc", 2, "0,00" },
        { "", 2, "0,00" },
        { "1,5", 4, "1,5000" },
        { "12,5", 2, "12,50" },
        { "1,23456", 6, "1,234600" },   // four places at most, then zeros
        { "1,00005", 4, "1,0001" },
        { "1,000051", 4, "1,0001" },
        { "+7", 0, "7" },
        { ",5", 2, "0,50" },
        { "1,2,3", 2, "0,00" },
        { "-0,001", 2, "0,00" },
        { "922337203685477,5807", 4, "922337203685477,5807" },
        { "922337203685478", 2, "0,00" }, // beyond the fixed-point range
    };
    // The input text is added to the message because all rows share this one check and would
    // otherwise look alike in a failure.
    for (const Case &c : cases)
        EXPECT_EQ(formatMoneyText(QString::fromUtf8(c.text), c.digits),
                  QString::fromUtf8(c.expected)) << c.text;
}

// The value of a typed amount is the one its text is rewritten as; a text that is no
// number reads as nothing strictly and as 0 otherwise.
TEST(Amounts, TypedAmountIsTheValueOfItsRewrittenText)
{
    EXPECT_EQ(typedAmount(QStringLiteral("987,645"), 2), 987.65);
    EXPECT_EQ(typedAmount(QStringLiteral("0.125"), 2), 0.13);
    EXPECT_EQ(typedAmount(QStringLiteral("-1 234,5678"), 3), -1234.568);
    EXPECT_EQ(typedAmount(QStringLiteral("abc"), 2), 0.0);
    // The starting 7 shows that a refused text leaves the target untouched. Trailing letters
    // refuse the whole text: the leading 12 of "12abc" is not used.
    double value = 7;
    EXPECT_FALSE(readTypedAmount(QStringLiteral("12abc"), 2, &value));
    EXPECT_FALSE(readTypedAmount(QString(), 2, &value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(readTypedAmount(QStringLiteral("2,00005"), 4, &value));
    EXPECT_EQ(value, 2.0001);
}

// Cleans text instead of judging it. With the flag set, a dot becomes a comma, later separators
// are dropped and a minus counts just in front, so " -12.5x,3 " becomes "-12,53" and "1-2" becomes
// "12". With the flag off, sign and separator go as well, which turns "-12.5" into "125". If no
// digit is left, the result is "0".
TEST(Amounts, SanitizeNumber)
{
    EXPECT_EQ(sanitizeNumber(QStringLiteral(" -12.5x,3 "), true), QStringLiteral("-12,53"));
    EXPECT_EQ(sanitizeNumber(QStringLiteral("-12.5"), false), QStringLiteral("125"));
    EXPECT_EQ(sanitizeNumber(QStringLiteral("abc"), true), QStringLiteral("0"));
    EXPECT_EQ(sanitizeNumber(QStringLiteral("abc"), false), QStringLiteral("0"));
    EXPECT_EQ(sanitizeNumber(QStringLiteral("+"), true), QStringLiteral("0"));
    EXPECT_EQ(sanitizeNumber(QStringLiteral("1-2"), true), QStringLiteral("12"));
}

// This checks the shape of the text and not whether it has a value: a lone "-" or "," passes. A
// dot, a plus sign, a second comma and an empty text fail, so a true answer does not promise that
// a conversion will succeed.
TEST(Amounts, IsNumber)
{
    EXPECT_TRUE(isNumber(QStringLiteral("12,5")));
    EXPECT_TRUE(isNumber(QStringLiteral("-12")));
    EXPECT_FALSE(isNumber(QStringLiteral("1,2,3")));
    EXPECT_FALSE(isNumber(QStringLiteral("+1")));
    EXPECT_TRUE(isNumber(QStringLiteral("-")));
    EXPECT_TRUE(isNumber(QStringLiteral(",")));
    EXPECT_FALSE(isNumber(QString()));
    EXPECT_FALSE(isNumber(QStringLiteral("12.5")));
}

// A text that is no plain number counts as a rate of 0. That covers the exempt markers in either
// case, but also "8%", so the display text of a rate must not be passed here in place of the rate
// itself.
TEST(Amounts, VatRateValue)
{
    EXPECT_EQ(vatRateValue(QStringLiteral("23")), 23);
    EXPECT_EQ(vatRateValue(QStringLiteral("zw.")), 0);
    EXPECT_EQ(vatRateValue(QStringLiteral("np.")), 0);
    EXPECT_EQ(vatRateValue(QStringLiteral("nd.")), 0);
    EXPECT_EQ(vatRateValue(QString()), 0);
    EXPECT_EQ(vatRateValue(QStringLiteral("ZW.")), 0);
    EXPECT_EQ(vatRateValue(QStringLiteral("5,5")), 5.5);
    EXPECT_EQ(vatRateValue(QStringLiteral("7.5")), 7.5);
    EXPECT_EQ(vatRateValue(QStringLiteral("8%")), 0);
}

// The amount is read strictly: an empty text or one with a dot throws ConversionError instead of
// counting as 0. The rate stays lenient, so "zw." leaves the amount unchanged.
TEST(Amounts, TextVatHelpers)
{
    EXPECT_EQ(grossFromNetText(QStringLiteral("100,00"), QStringLiteral("23"), 2),
              QStringLiteral("123,00"));
    EXPECT_EQ(netFromGrossText(QStringLiteral("123,00"), QStringLiteral("zw."), 2),
              QStringLiteral("123,00"));
    EXPECT_EQ(netFromGrossText(QStringLiteral("123,00"), QStringLiteral("23"), 2),
              QStringLiteral("100,00"));
    EXPECT_THROW(netFromGrossText(QStringLiteral("12.50"), QStringLiteral("23"), 2),
                 ConversionError);
    EXPECT_THROW(grossFromNetText(QString(), QStringLiteral("23"), 2), ConversionError);
}

// The first argument says which amount is given: with 1 the gross is read and the net filled in,
// with 0 the reverse, and the VAT is filled in both times. The -1 values mark the outputs, so one
// left unwritten would show.
TEST(Amounts, SplitVat)
{
    double vat = -1, net = -1, gross = 123.00;
    splitVat(1, QStringLiteral("23"), vat, net, gross, 2);
    EXPECT_EQ(vat, 23.00);
    EXPECT_EQ(net, 100.00);

    vat = -1, net = 100.00, gross = -1;
    splitVat(0, QStringLiteral("23"), vat, net, gross, 2);
    EXPECT_EQ(vat, 23.00);
    EXPECT_EQ(gross, 123.00);

    vat = -1, net = 50.00, gross = -1;
    splitVat(0, QStringLiteral("zw."), vat, net, gross, 2);
    EXPECT_EQ(vat, 0);
    EXPECT_EQ(gross, 50.00);

    vat = -1, net = -1, gross = 50.00;
    splitVat(1, QStringLiteral("zw."), vat, net, gross, 2);
    EXPECT_EQ(vat, 0);
    EXPECT_EQ(net, 50.00);
}

// The first text is the divisor: "2" and "5" give 5 / 2 = 2,5. A divisor that is zero or
// unreadable gives "0", whereas safeDivide returns the dividend itself when dividing by zero. The
// result for 10 / 3 carries 15 significant digits.
TEST(Amounts, QuotientTextAndSafeDivide)
{
    EXPECT_EQ(quotientText(QStringLiteral("2"), QStringLiteral("5")), QStringLiteral("2,5"));
    EXPECT_EQ(quotientText(QStringLiteral("0"), QStringLiteral("5")), QStringLiteral("0"));
    EXPECT_EQ(quotientText(QStringLiteral("3"), QStringLiteral("10")),
              QStringLiteral("3,33333333333333"));
    EXPECT_EQ(quotientText(QStringLiteral("x"), QStringLiteral("10")), QStringLiteral("0"));
    EXPECT_EQ(safeDivide(7, 0), 7);
    EXPECT_EQ(safeDivide(7, 2), 3.5);
}

// Every amount with four decimals below the limit survives the way into the database;
// the limit itself, what lies beyond it and what is no number at all do not.
TEST(Amounts, StorableAmountsEndJustBelowTheLimit)
{
    // The check applies to the amount as rounded to four decimals: 9999999999.99996 is below 1e10
    // but rounds up to it and is refused. The product in the table is 1e15, built from two factors
    // that are each below the limit.
    const struct
    {
        const char *name;
        double value;
        bool storable;
    } cases[] = {
        {"largest", 9999999999.9999, true},
        {"largestNegative", -9999999999.9999, true},
        {"largestInGrosze", 9999999999.99, true},
        {"zero", 0.0, true},
        {"roundsUpToTheLimit", 9999999999.99996, false},
        {"limit", 1e10, false},
        {"negativeLimit", -1e10, false},
        {"quantityTimesPrice", 100000000.0 * 10000000.0, false},
        {"threeHundredNines", 1e300, false},
        {"infinity", HUGE_VAL, false},
        {"notANumber", std::nan(""), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isStorableAmount(c.value), c.storable) << c.name;
}
