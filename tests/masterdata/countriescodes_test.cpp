/*
 * Checks the country table in both directions: names are matched without regard to case, codes
 * exactly.
 */
#include <masterdata/countriescodes.h>

#include <gtest/gtest.h>

TEST(CountriesCodes, namesAndCodes)
{
    EXPECT_EQ(countriesCodes().count(), 249);
    // Lower-case Polish letters must match too, so folding ASCII alone would not do.
    EXPECT_EQ(countryCodeOf(QStringLiteral("białoruś")), QStringLiteral("BY"));
    EXPECT_EQ(countryCodeOf(QStringLiteral("Polska")), QStringLiteral("PL"));
    EXPECT_EQ(countryCodeOf(QStringLiteral("POLSKA")), QStringLiteral("PL"));
    EXPECT_EQ(countryCodeOf(QStringLiteral("Wielka Brytania")), QStringLiteral("GB"));
    // Blanks are not trimmed, and an unmatched name gives "--".
    EXPECT_EQ(countryCodeOf(QStringLiteral("Polska ")), QStringLiteral("--"));
    EXPECT_EQ(countryCodeOf(QString()), QStringLiteral("--"));
    EXPECT_EQ(countryCodeOf(QStringLiteral("Atlantyda")), QStringLiteral("--"));
    EXPECT_EQ(countryNameOf(QStringLiteral("PL")), QStringLiteral("POLSKA"));
    EXPECT_EQ(countryNameOf(QStringLiteral("XK")), QStringLiteral("KOSOWO"));
    // An unmatched code gives an empty text instead.
    EXPECT_EQ(countryNameOf(QStringLiteral("pl")), QString());
    EXPECT_EQ(countryNameOf(QStringLiteral("SS")), QString());
}
