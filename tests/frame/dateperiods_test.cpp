/*
 * Checks how a period code and a given day become a first and last date, and how a reversed date
 * range is put right. The day is passed in as an argument, so no clock has to be set. The cases
 * lean on boundaries: Sunday and Monday, a leap February, quarter ends and the turn of the year.
 */
#include <frame/dateperiods.h>

#include <gtest/gtest.h>

TEST(DatePeriods, PeriodCodes)
{
    struct Case { int code; QDate today; QDate from; QDate to; };
    // Weeks run from Monday to Sunday, so on Sunday 8 January 2017 code 2 still starts on 2
    // January, and code 6 gives the seven days before that. Code 10 starts at a fixed date and
    // ends one year after the given day.
    const Case cases[] = {
        { 1, QDate(2017, 1, 8), QDate(2017, 1, 8), QDate(2017, 1, 8) },
        { 2, QDate(2017, 1, 8), QDate(2017, 1, 2), QDate(2017, 1, 8) },    // Sunday
        { 2, QDate(2017, 1, 9), QDate(2017, 1, 9), QDate(2017, 1, 15) },   // Monday
        { 6, QDate(2017, 1, 8), QDate(2016, 12, 26), QDate(2017, 1, 1) },
        { 3, QDate(2016, 2, 10), QDate(2016, 2, 1), QDate(2016, 2, 29) },
        { 7, QDate(2017, 1, 15), QDate(2016, 12, 1), QDate(2016, 12, 31) },
        { 4, QDate(2017, 11, 15), QDate(2017, 10, 1), QDate(2017, 12, 31) },
        { 4, QDate(2017, 3, 31), QDate(2017, 1, 1), QDate(2017, 3, 31) },
        { 8, QDate(2017, 1, 15), QDate(2016, 10, 1), QDate(2016, 12, 31) },
        { 8, QDate(2017, 6, 30), QDate(2017, 1, 1), QDate(2017, 3, 31) },
        { 5, QDate(2017, 1, 15), QDate(2017, 1, 1), QDate(2017, 12, 31) },
        { 9, QDate(2017, 1, 15), QDate(2016, 1, 1), QDate(2016, 12, 31) },
        { 10, QDate(2017, 1, 15), QDate(2000, 1, 1), QDate(2018, 1, 15) },
    };
    for (const Case &c : cases) {
        const auto period = datePeriod(c.code, c.today);
        // The assertion stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(period.has_value()) << c.code;
        EXPECT_EQ(period->from, c.from) << c.code << " " << c.today.toString().toStdString();
        EXPECT_EQ(period->to, c.to) << c.code << " " << c.today.toString().toStdString();
    }
    // Codes just outside 1 to 10 give no period at all.
    EXPECT_FALSE(datePeriod(0, QDate(2017, 1, 15)).has_value());
    EXPECT_FALSE(datePeriod(11, QDate(2017, 1, 15)).has_value());
}

TEST(DatePeriods, OrderedFromDate)
{
    const QDateTime to(QDate(2017, 3, 1), QTime(0, 0));
    // A start after the end becomes the day before the end: 10 March against 1 March gives 28
    // February. Equal dates stay as they are.
    EXPECT_EQ(orderedFromDate(QDateTime(QDate(2017, 3, 10), QTime(0, 0)), to),
              QDateTime(QDate(2017, 2, 28), QTime(0, 0)));
    EXPECT_EQ(orderedFromDate(to, to), to);
    const QDateTime earlier(QDate(2017, 2, 1), QTime(0, 0));
    EXPECT_EQ(orderedFromDate(earlier, to), earlier);
}
