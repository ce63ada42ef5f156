/*
 * Checks the text that numbers, dates and variant values print as under a given format string.
 * Numbers run through a table of cases; dates and mixed types have tests of their own. Formats
 * come in two notations, the percent form such as %2.2n and the picture form such as #,##0.00, and
 * both print a decimal comma.
 */
#include <printing/reportformat.h>

#include <gtest/gtest.h>

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. The expected text is read as UTF-8, the format as Latin-1.
struct NumberCase
{
    const char *name;
    double value;
    const char *format;
    const char *expected;
};

class ReportNumberFormat : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(ReportNumberFormat, formats)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(formatReportNumber(c.value, QString::fromLatin1(c.format)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
        Cases, ReportNumberFormat,
        ::testing::Values(NumberCase{"grouped", 1234.5, "%2.2n", "1 234,50"},
                          NumberCase{"groupedMillion", -1234567.891, "%2.2n", "-1 234 567,89"},
                          NumberCase{"groupedSmall", 12.3, "%2.2n", "12,30"},
                          NumberCase{"fixed", 1234.5, "%2.2f", "1234,50"},
                          NumberCase{"fixedHalfUp", 1.005, "%2.2f", "1,01"},
                          NumberCase{"fixedHalfAwayNegative", -2.675, "%2.2f", "-2,68"},
                          NumberCase{"negativeZero", -0.001, "%2.2f", "0,00"},
                          NumberCase{"integer", 12.6, "%d", "13"},
                          NumberCase{"pictureGrouped", 1234.5, "#,##0.00", "1 234,50"},
                          NumberCase{"pictureZero", 0, "#0.00", "0,00"},
                          NumberCase{"pictureNoGroup", 98765.4321, "#0.00", "98765,43"},
                          NumberCase{"pictureCarry", 999.999, "#,##0.00", "1 000,00"},
                          NumberCase{"optionalDecimals", 2.5, "0.##", "2,5"},
                          NumberCase{"plain", 2.5, "", "2,5"},
                          NumberCase{"plainWhole", 3, "", "3"}),
        [](const ::testing::TestParamInfo<NumberCase> &info) { return info.param.name; });

TEST(ReportFormat, datesUseClassicPatterns)
{
    const QDateTime moment(QDate(2017, 5, 3), QTime(8, 7, 6));
    // In these patterns mm is the month and nn the minutes, unlike Qt's own, where MM is the month
    // and mm the minutes. Passing a pattern to Qt unchanged would print 07 for May here.
    EXPECT_EQ(formatReportDate(moment, QStringLiteral("dd.mm.yyyy")), QStringLiteral("03.05.2017"));
    EXPECT_EQ(formatReportDate(moment, QStringLiteral("d/m/yy")), QStringLiteral("3/5/17"));
    EXPECT_EQ(formatReportDate(moment, QStringLiteral("yyyy-mm-dd hh:nn:ss")),
              QStringLiteral("2017-05-03 08:07:06"));
    EXPECT_EQ(formatReportValue(QDate(2017, 1, 31), QString()), QStringLiteral("2017-01-31"));
}

TEST(ReportFormat, valuesByType)
{
    EXPECT_EQ(formatReportValue(1234.5, QStringLiteral("%2.2n")), QStringLiteral("1 234,50"));
    // A report string value prints without its quotes; a line break keeps the text as it is.
    EXPECT_EQ(formatReportValue(QStringLiteral("\"ABC\""), QString()), QStringLiteral("ABC"));
    EXPECT_EQ(formatReportValue(QStringLiteral("\"a\nb\""), QString()), QStringLiteral("\"a\nb\""));
    EXPECT_EQ(formatReportValue(QStringLiteral("\"\""), QString()), QString());
    // A number held as text still takes a number format; other text ignores it.
    EXPECT_EQ(formatReportValue(QStringLiteral("1234.5"), QStringLiteral("%2.2n")),
              QStringLiteral("1 234,50"));
    EXPECT_EQ(formatReportValue(QStringLiteral("szt."), QStringLiteral("%2.2n")),
              QStringLiteral("szt."));
    // A null value prints as nothing, not as 0,00, even under a number format.
    EXPECT_EQ(formatReportValue(QVariant(), QStringLiteral("%2.2n")), QString());
}
