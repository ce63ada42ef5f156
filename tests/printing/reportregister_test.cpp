/*
 * Runs layouts given as JSON through the report engine and checks what the prepared pages hold.
 * The first two tests share one register layout, load it with generated rows and compare the
 * footer sums, title page and page breaks with figures worked out here in parallel. The third
 * feeds a bar chart from a dataset and follows it further, into the text dump and a written PDF.
 * In each test the layout is parsed, its dataset and any variable are set, and only then is the
 * report prepared and its pages read.
 */
#include <printing/report.h>
#include <printing/reportformat.h>
#include <printing/reportoutput.h>

#include <support/testenvironment.h>

#include "pdftext.h"

#include <gtest/gtest.h>

namespace {

// A register: a title page that only shows when asked, a column header on
// every page, page sums of all rows and of the unpaid ones, carried and
// running sums in the page footer.
const char s_register[] = R"({
  "name": "Rejestr",
  "page": {"margin": 37.8},
  "bands": [
    {"type": "reportTitle", "name": "Title", "height": 200, "titlePage": true,
     "visibleIf": "bVisible", "objects": [
      {"name": "mTitle", "left": 0, "top": 0, "width": 718, "height": 30, "text": "Księga"}]},
    {"type": "pageHeader", "name": "Header", "height": 24, "objects": [
      {"name": "hValue", "left": 0, "top": 0, "width": 718, "height": 24, "text": "Wartość"}]},
    {"type": "masterData", "name": "Rows", "dataset": "ReportData", "height": 18, "objects": [
      {"name": "cValue", "left": 0, "top": 0, "width": 718, "height": 18,
       "text": "[ReportData.\"KWOTA\"]", "format": "%2.2n"}]},
    {"type": "pageFooter", "name": "Footer", "height": 80, "objects": [
      {"name": "sPage", "left": 0, "top": 0, "width": 300, "height": 18, "text": "[Sum#]",
       "format": "%2.2n", "sum": {"dataset": "ReportData", "field": "KWOTA", "scope": "page"}},
      {"name": "sCarried", "left": 0, "top": 18, "width": 300, "height": 18, "text": "[Sum#]",
       "format": "%2.2n", "sum": {"dataset": "ReportData", "field": "KWOTA", "scope": "carried"}},
      {"name": "sRunning", "left": 0, "top": 36, "width": 300, "height": 18, "text": "[Sum#]",
       "format": "%2.2n", "sum": {"dataset": "ReportData", "field": "KWOTA", "scope": "running"}},
      {"name": "sUnpaid", "left": 300, "top": 36, "width": 300, "height": 18, "text": "[Sum#]",
       "format": "%2.2n",
       "sum": {"dataset": "ReportData", "field": "KWOTA", "scope": "running", "if": "ZAPLACONA"}},
      {"name": "mPage", "left": 600, "top": 60, "width": 118, "height": 18,
       "text": "[Page#]"}]}]})";

// Builds an unprepared report, so each test can call prepare() itself and check the result. The
// dataset goes in by address; the tests declare their rows before the report, so the rows are
// destroyed after it. The titlePage flag becomes bVisible, the variable that the title band's
// visibleIf names.
std::unique_ptr<Report> registerReport(const ReportDataset &rows, bool titlePage)
{
    QString error;
    auto layout = ReportTemplate::fromJson(QByteArray(s_register), &error);
    // An EXPECT rather than an ASSERT, because the fatal GoogleTest macros return without a value
    // and cannot stand in a function that returns something.
    EXPECT_TRUE(layout.has_value()) << error.toStdString();
    auto report = std::make_unique<Report>(std::move(*layout));
    report->setDataset(QStringLiteral("ReportData"), &rows);
    report->setVariable(QStringLiteral("bVisible"), titlePage);
    return report;
}

// The value of row i, from 100.00 for row 0 to 261.25 for row 129. No two rows are equal, so a row
// counted on the wrong page shows up in the sums. Steps of 1.25 are exact in binary, so adding in
// a different order gives the same total.
double amount(int i)
{
    return 100.0 + i * 1.25;
}

// Formats expected values with the same pattern as the layout's fields, so the sums are compared
// as printed text and separators need not be spelled out here.
QString number(double value)
{
    return formatReportNumber(value, QStringLiteral("%2.2n"));
}

} // namespace

TEST(ReportRegister, pageSumsCarryOverAndRunningTotalsAgreeWithTheRowsOfEachPage)
{
    ReportDataset rows(QStringLiteral("ReportData"));
    double total = 0;
    double unpaid = 0;
    for (int i = 0; i < 130; ++i) {
        // A row whose index divides by three gets 1 in ZAPLACONA, the field the sUnpaid sum has as
        // its "if". That is 44 rows of 130, adding up to 7 947.50 out of 23 481.25, so the
        // filtered and the full running sums cannot be mistaken for each other.
        rows.addRow({{QStringLiteral("KWOTA"), amount(i)},
                     {QStringLiteral("ZAPLACONA"), i % 3 == 0 ? 1 : 0}});
        total += amount(i);
        unpaid += i % 3 == 0 ? amount(i) : 0;
    }
    auto report = registerReport(rows, false);
    ASSERT_TRUE(report->prepare());
    // Three pages are needed for the carried sum to be checked on a first, a middle and a last
    // page.
    ASSERT_EQ(report->pageCount(), 3);

    int row = 0;
    double carried = 0;
    double unpaidSoFar = 0;
    // Which rows fell on a page is not assumed: the cValue items on it are counted, and row moves
    // on through the data across pages. This relies on rows being printed in dataset order.
    for (const PreparedPage &page : report->pages()) {
        double pageSum = 0;
        for (const PreparedItem &item : page.items) {
            if (item.name != QLatin1String("cValue"))
                continue;
            pageSum += amount(row);
            unpaidSoFar += row % 3 == 0 ? amount(row) : 0;
            ++row;
        }
        // A page without rows would satisfy the sums below with nought, so that case is ruled out
        // first.
        EXPECT_GT(pageSum, 0);
        EXPECT_EQ(page.find(QStringLiteral("sPage"))->text(), number(pageSum));
        EXPECT_EQ(page.find(QStringLiteral("sCarried"))->text(), number(carried));
        EXPECT_EQ(page.find(QStringLiteral("sRunning"))->text(), number(carried + pageSum));
        EXPECT_EQ(page.find(QStringLiteral("sUnpaid"))->text(), number(unpaidSoFar));
        // Added only after the checks, because the carried sum covers the pages before this one:
        // nought on the first page, and the first page's sum on the second.
        carried += pageSum;
        EXPECT_TRUE(page.find(QStringLiteral("hValue")));
    }
    // Proves that no row was lost or printed twice at a page break.
    EXPECT_EQ(row, 130);
    EXPECT_EQ(report->pages().back().find(QStringLiteral("sRunning"))->text(), number(total));
    EXPECT_EQ(report->pages().back().find(QStringLiteral("sUnpaid"))->text(), number(unpaid));
}

TEST(ReportRegister, aTitlePageHasNoPageHeaderOrFooterAndTheListStartsOnTheNextPage)
{
    ReportDataset rows(QStringLiteral("ReportData"));
    for (int i = 0; i < 5; ++i)
        rows.addRow({{QStringLiteral("KWOTA"), amount(i)}, {QStringLiteral("ZAPLACONA"), 1}});

    auto withTitle = registerReport(rows, true);
    ASSERT_TRUE(withTitle->prepare());
    // Five rows would fit on one page, so the second page comes from the title page alone.
    ASSERT_EQ(withTitle->pageCount(), 2);
    const PreparedPage &title = withTitle->pages().at(0);
    EXPECT_TRUE(title.find(QStringLiteral("mTitle")));
    for (const char *frame : {"hValue", "sPage", "mPage", "cValue"})
        EXPECT_FALSE(title.find(QLatin1String(frame))) << frame;
    const PreparedPage &list = withTitle->pages().at(1);
    EXPECT_TRUE(list.find(QStringLiteral("hValue")));
    // The title page prints no number but is still counted, so the list begins at 2. It also adds
    // nothing to the carried sum.
    EXPECT_EQ(list.find(QStringLiteral("mPage"))->text(), QStringLiteral("2"));
    EXPECT_EQ(list.find(QStringLiteral("sCarried"))->text(), number(0));

    // Without it the first page starts with the column header.
    auto plain = registerReport(rows, false);
    ASSERT_TRUE(plain->prepare());
    ASSERT_EQ(plain->pageCount(), 1);
    EXPECT_FALSE(plain->pages().at(0).find(QStringLiteral("mTitle")));
    EXPECT_TRUE(plain->pages().at(0).find(QStringLiteral("hValue")));
    EXPECT_TRUE(plain->pages().at(0).find(QStringLiteral("sPage")));
}

TEST(ReportRegister, aBarChartTakesItsValuesAndCaptionsFromItsDataset)
{
    TestEnvironment env;
    QString error;
    auto layout = ReportTemplate::fromJson(QByteArray(R"({
      "name": "Chart", "page": {"orientation": "landscape"},
      "bands": [{"type": "reportTitle", "name": "T", "height": 500, "objects": [
        {"type": "chart", "name": "Bars", "left": 0, "top": 0, "width": 1000, "height": 480,
         "chart": {"dataset": "Wykresy", "value": "KWOTA", "valueFormat": "%2.2n",
                   "labels": ["Styczeń", "Luty", "Marzec"]}}]}]})"),
                                           &error);
    ASSERT_TRUE(layout.has_value()) << error.toStdString();
    Report report(std::move(*layout));
    ReportDataset months(QStringLiteral("Wykresy"));
    // The nought in the middle has to keep its place. If it were dropped, 320.5 would move up to
    // the second caption.
    for (double value : {1500.0, 0.0, 320.5})
        months.addRow({{QStringLiteral("KWOTA"), value}});
    report.setDataset(QStringLiteral("Wykresy"), &months);
    ASSERT_TRUE(report.prepare());
    const PreparedItem *chart = report.pages().at(0).find(QStringLiteral("Bars"));
    ASSERT_TRUE(chart);
    // Values come from the dataset in row order, while the captions stand in the layout itself;
    // the two are paired by position.
    EXPECT_EQ(chart->chartValues, (std::vector<double>{1500.0, 0.0, 320.5}));
    EXPECT_EQ(chart->chartLabels,
              (QStringList{QStringLiteral("Styczeń"), QStringLiteral("Luty"),
                           QStringLiteral("Marzec")}));
    EXPECT_TRUE(reportTextDump(report.pages()).contains(QStringLiteral("Marzec=320,50")));

    // The same pages are written out and read back, to show that captions and formatted values
    // reach the file and not just the prepared item.
    const QString pdf = env.path(QStringLiteral("chart.pdf"));
    ASSERT_TRUE(writeReportPdf(report.pages(), pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    for (const char *part : {"Styczeń", "Marzec", "1 500,00", "320,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << text.toStdString();
}
