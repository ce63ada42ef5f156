/*
 * Runs knownVatRate over a table of typed texts and compares the answer with the spelling the rate
 * list uses. Blanks, one percent sign, a decimal point, extra zeros and loose spellings of the
 * exempt texts are accepted and normalised; anything else must give an empty text. A new case is
 * just another row in the table.
 */
#include <frame/vatratetexts.h>

#include <gtest/gtest.h>

// The name becomes part of the test's name, so gtest needs it unique and made of letters, digits
// or underscores.
struct TypedRateCase
{
    const char *name;
    const char *typed;
    const char *known; // "" when the text names no rate
};

class KnownVatRate : public ::testing::TestWithParam<TypedRateCase>
{
};

// A typed rate is taken as the rate list writes it, or not at all: a text that names no
// rate must never reach a line, where it would count as 0 %.
TEST_P(KnownVatRate, NamesTheRateOfTheListOrNone)
{
    const TypedRateCase &c = GetParam();
    // QString compares null and empty as equal, so either may stand for "no rate". The typed text
    // is printed on failure.
    EXPECT_EQ(knownVatRate(QString::fromUtf8(c.typed)), QString::fromUtf8(c.known)) << c.typed;
}

// Accepted numbers are rewritten, as "13.5" to "13,5" and "5,00" to "5". A well-formed number is
// not enough, though: "22" and "238" give nothing because the list has no such rate.
INSTANTIATE_TEST_SUITE_P(
        Cases, KnownVatRate,
        ::testing::Values(
                TypedRateCase { "eight", "8", "8" },
                TypedRateCase { "zero", "0", "0" },
                TypedRateCase { "percentSign", "23%", "23" },
                TypedRateCase { "blanksAndPercent", " 23 % ", "23" },
                TypedRateCase { "decimalPoint", "13.5", "13,5" },
                TypedRateCase { "trailingZeros", "5,00", "5" },
                TypedRateCase { "leadingZero", "08", "8" },
                TypedRateCase { "sixAndAHalf", "6,5", "6,5" },
                TypedRateCase { "exempt", "zw.", "zw." },
                TypedRateCase { "exemptUpperWithoutDot", "ZW", "zw." },
                TypedRateCase { "notSubject", "np", "np." },
                TypedRateCase { "noRate", "nd.", "nd." },
                TypedRateCase { "keyAppendedToRate", "238", "" },
                TypedRateCase { "rateTypedTwice", "2323%", "" },
                TypedRateCase { "unknownRate", "22", "" },
                TypedRateCase { "negative", "-8", "" },
                TypedRateCase { "threeDecimals", "8,001", "" },
                TypedRateCase { "letterAfter", "8x", "" },
                TypedRateCase { "percentOnly", "%", "" },
                TypedRateCase { "twoPercents", "23%%", "" },
                TypedRateCase { "word", "abc", "" },
                TypedRateCase { "empty", "", "" }),
        [](const ::testing::TestParamInfo<TypedRateCase> &info) { return info.param.name; });
