#include <frame/ui/valuelinesdelegate.h>

#include <QApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

struct Breaking
{
    const char *name;
    const char *text;
    QStringList lines;
};

class ValueLines : public ::testing::TestWithParam<Breaking>
{
};

} // namespace

// In a column too narrow for any two pieces, a value goes on as many lines as it may be
// broken into: between words and after a document number's "/", never inside a number, an
// amount or a date (broken, each reads as two values).
TEST_P(ValueLines, AValueBreaksOnlyBetweenWordsAndAfterANumbersSlash)
{
    const QFontMetricsF metrics(QApplication::font());
    EXPECT_EQ(ValueLinesDelegate::lines(QString::fromUtf8(GetParam().text), metrics, 1),
              GetParam().lines);
    // Its narrowest room is its widest unbroken piece.
    qreal widest = 0;
    for (const QString &line : GetParam().lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    EXPECT_DOUBLE_EQ(ValueLinesDelegate::narrowestWidth(QString::fromUtf8(GetParam().text),
                                                        metrics),
                     widest);
}

INSTANTIATE_TEST_SUITE_P(
        Values, ValueLines,
        ::testing::Values(
                Breaking{"IsoDate", "2026-12-16", {QStringLiteral("2026-12-16")}},
                Breaking{"DottedDate", "16.12.2026", {QStringLiteral("16.12.2026")}},
                Breaking{"SlashedDate", "16/12/2026", {QStringLiteral("16/12/2026")}},
                Breaking{"Amount", "8130081290,00", {QStringLiteral("8130081290,00")}},
                Breaking{"GroupedAmount", "9 999 999 999,99",
                         {QStringLiteral("9 999 999 999,99")}},
                Breaking{"TaxNumber", "123-456-32-18", {QStringLiteral("123-456-32-18")}},
                Breaking{"AmountAndCurrency", "1 234,56 zł",
                         {QStringLiteral("1 234,56"), QStringLiteral("zł")}},
                Breaking{"DocumentNumber", "WWWW/12/2026/SKLEP-WAWA",
                         {QStringLiteral("WWWW/"), QStringLiteral("12/"), QStringLiteral("2026/"),
                          QStringLiteral("SKLEP-WAWA")}},
                Breaking{"Words", "Linia produkcyjna 2",
                         {QStringLiteral("Linia"), QStringLiteral("produkcyjna"),
                          QStringLiteral("2")}}),
        [](const ::testing::TestParamInfo<Breaking> &info) { return info.param.name; });
