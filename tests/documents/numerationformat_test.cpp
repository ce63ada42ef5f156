/*
 * Checks the numbering templates from both ends: a text such as "FV/#NNN/#YY/K" is parsed into
 * parts, and the parts are built back into a text. Built templates are also expanded for a date
 * and checked for the markers they need. A last test covers the list of counters that goes with an
 * edition number. The tests share no state, so they can run in any order.
 */
#include <documents/numerationformat.h>
#include <frame/numbertemplates.h>

#include <QDate>

#include <gtest/gtest.h>

TEST(NumerationFormatTest, builderRoundTripsItsOwnFormats)
{
    for (const char *format : {"FV/#NNN/#YY/K", "#NN/#MM/#YYYY", "#N/#YYYY", "A/#NNNN/#MMMM/#YY",
                               "#N/#M/#YYYY/B"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(buildNumerationFormat(parseNumerationFormat(format)), QString(format));
    }
}

TEST(NumerationFormatTest, parsesPartsIntoChoices)
{
    // The month marker is absent here, so monthOn is false, yet month still holds "MM". A caller
    // can therefore switch the month on without choosing a width first.
    NumerationFormatParts p = parseNumerationFormat("FV/#NNN/#YY/K");
    EXPECT_TRUE(p.prefixOn);
    EXPECT_EQ(p.prefix, QStringLiteral("FV"));
    EXPECT_EQ(p.number, QStringLiteral("NNN"));
    EXPECT_FALSE(p.monthOn);
    EXPECT_EQ(p.month, QStringLiteral("MM"));
    EXPECT_EQ(p.year, QStringLiteral("YY"));
    EXPECT_TRUE(p.suffixOn);
    EXPECT_EQ(p.suffix, QStringLiteral("K"));

    p = parseNumerationFormat("#N/#YYYY");
    EXPECT_FALSE(p.monthOn);
    // Flipping the flag alone is enough: the builder puts "#MM" between counter and year.
    p.monthOn = true;
    EXPECT_EQ(buildNumerationFormat(p), QStringLiteral("#N/#MM/#YYYY"));

    // Widths outside the choices come back as a valid one: five N give "NNNN" and three Y give
    // "YYYY". A template without a counter falls back to "NN".
    p = parseNumerationFormat("#NNNNN/#YYY");
    EXPECT_EQ(p.number, QStringLiteral("NNNN"));
    EXPECT_EQ(p.year, QStringLiteral("YYYY"));
    EXPECT_EQ(parseNumerationFormat("X/#MM/#YYYY").number, QStringLiteral("NN"));
    EXPECT_FALSE(parseNumerationFormat("#NN/#MM/#YYYY").prefixOn);
    EXPECT_FALSE(parseNumerationFormat("#NN/#MM/#YYYY").suffixOn);
    EXPECT_EQ(numerationFormatPart("#NN", QLatin1Char('N')), QStringLiteral("NN"));
    // Markers are case-sensitive, so "#nn" has no N part and the result is empty.
    EXPECT_EQ(numerationFormatPart("#nn", QLatin1Char('N')), QString());
}

TEST(NumerationFormatTest, defaultPreview)
{
    const QString format = buildNumerationFormat(NumerationFormatParts());
    EXPECT_EQ(format, QStringLiteral("#NN/#MM/#YYYY"));
    EXPECT_EQ(expandNumberTemplate(1, QDate(2017, 3, 5), format), QStringLiteral("01/03/2017"));
}

TEST(NumerationFormatTest, checks)
{
    EXPECT_EQ(checkNumerationFormat("#N/#YYYY", true), NumerationFormatCheck::MonthlyWithoutMonth);
    EXPECT_EQ(checkNumerationFormat("#N/#YYYY", false), NumerationFormatCheck::Valid);
    EXPECT_EQ(checkNumerationFormat("#n/#mm/#yyyy", false),
              NumerationFormatCheck::MissingCounterOrYear);
    // The missing year is reported although the month is present and numbering is monthly.
    EXPECT_EQ(checkNumerationFormat("#N/#MM", true), NumerationFormatCheck::MissingCounterOrYear);
}

TEST(NumerationFormatTest, counterFieldsPerEdition)
{
    QStringList captions;
    for (const NumerationCounterField &field : numerationCounterFields(1))
        captions.append(field.caption);
    EXPECT_EQ(captions, QStringList({"Rachunki", "Zlecenia", "Rachunki pro-forma",
                                     "Rachunki korygujące", "Noty księgowe", "Noty korygujące",
                                     "KP"}));
    EXPECT_EQ(numerationCounterFields(0).size(), 17);
    EXPECT_EQ(numerationCounterFields(4).size(), 9);
    QList<int> counters;
    for (const NumerationCounterField &field : numerationCounterFields(2))
        counters.append(field.counter);
    std::sort(counters.begin(), counters.end());
    // value() returns 0 past the end of the list, so a missing or repeated counter shows up as a
    // mismatch.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(counters.value(i), i);
}
