/*
 * Checks the date functions by comparing their results with literal texts and numbers, mostly for
 * 5 March 2017, whose one-digit day and month show the zero padding. Formatting starts from a
 * QDate, while the ISO conversions rearrange text that need not be a real date. The current-month
 * test is the one that needs a TestEnvironment, because it depends on the program's clock.
 */
#include <frame/dateconversions.h>
#include <support/testenvironment.h>

#include <gtest/gtest.h>

static const QDate kMarch5(2017, 3, 5);

TEST(DateConversions, TextsAreNamedByTheirOutput)
{
    EXPECT_EQ(formatDateIso(kMarch5), QStringLiteral("2017-03-05"));
    EXPECT_EQ(formatDateDmyDash(kMarch5), QStringLiteral("05-03-2017"));
    EXPECT_EQ(formatDatePl(kMarch5), QStringLiteral("05.03.2017"));
    EXPECT_EQ(formatDateSlash(kMarch5), QStringLiteral("05/03/2017"));
    EXPECT_EQ(formatDateYmdSlash(kMarch5), QStringLiteral("2017/03/05"));
    EXPECT_EQ(formatDateUnderscore(kMarch5), QStringLiteral("05_03_2017"));
    // The year is padded to four digits, so 812 becomes 0812.
    EXPECT_EQ(formatDateIso(QDate(812, 1, 2)), QStringLiteral("0812-01-02"));
    // An invalid date gives an empty text instead of a placeholder.
    EXPECT_EQ(formatDateIso(QDate()), QString());
}

TEST(DateConversions, Parts)
{
    EXPECT_EQ(dayOf(kMarch5), 5);
    EXPECT_EQ(monthOf(kMarch5), 3);
    EXPECT_EQ(yearOf(kMarch5), 2017);
    EXPECT_EQ(dayText(kMarch5), QStringLiteral("05"));
    EXPECT_EQ(monthText(QDate(2017, 11, 30)), QStringLiteral("11"));
    // Unlike formatDateIso, yearText does not pad: 812 stays three digits long.
    EXPECT_EQ(yearText(QDate(812, 1, 1)), QStringLiteral("812"));
}

TEST(DateConversions, IsoTextConversions)
{
    EXPECT_EQ(isoTextToPl(QStringLiteral("2017-03-05")), QStringLiteral("05.03.2017"));
    // Text already in the Polish form passes through unchanged.
    EXPECT_EQ(isoTextToPl(QStringLiteral("05.03.2017")), QStringLiteral("05.03.2017"));
    // A missing day leaves its place empty, but the dot before the month stays.
    EXPECT_EQ(isoTextToPl(QStringLiteral("2017-03")), QStringLiteral(".03.2017"));
    EXPECT_EQ(isoTextToDmyDash(QStringLiteral("2017-03-05")), QStringLiteral("05-03-2017"));
    // With a single dash the last piece takes the day's place and the month stays empty, which
    // differs from isoTextToPl above.
    EXPECT_EQ(isoTextToDmyDash(QStringLiteral("a-b")), QStringLiteral("b--a"));
    EXPECT_EQ(isoTextToDmyDash(QStringLiteral("ab")), QStringLiteral("ab--"));
}

TEST(DateConversions, PolishMonthNamesFromFixedTables)
{
    EXPECT_EQ(monthName(QDate(2017, 1, 1), 1), QStringLiteral("Stycznia"));
    EXPECT_EQ(monthName(QDate(2017, 1, 1), 0), QStringLiteral("Styczeń"));
    // The second argument 1 selects the genitive used inside a date; 0 and 2 give the nominative.
    EXPECT_EQ(monthName(QDate(2017, 9, 1), 1), QStringLiteral("Września"));
    EXPECT_EQ(monthName(QDate(2017, 10, 1), 2), QStringLiteral("Październik"));
    EXPECT_EQ(monthName(QDate(2017, 12, 1), 1), QStringLiteral("Grudnia"));
    EXPECT_EQ(monthName(QDate(), 1), QString());
    EXPECT_EQ(polishMonthName(13, false), QString());
    // Days count from Monday as 1, like QDate::dayOfWeek, so 3 is Wednesday.
    EXPECT_EQ(polishDayName(3, false), QStringLiteral("środa"));
}

TEST(DateConversions, IsCurrentMonthUsesTheProgramClock)
{
    TestEnvironment env; // today is 2017-01-31
    EXPECT_TRUE(isCurrentMonth(QDate(2017, 1, 1)));
    // The month number matches here, so the result is false because of the year.
    EXPECT_FALSE(isCurrentMonth(QDate(2016, 1, 31)));
    EXPECT_FALSE(isCurrentMonth(QDate(2017, 2, 1)));
}
