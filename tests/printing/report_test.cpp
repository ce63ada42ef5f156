/*
 * Lays out a small list report from a JSON template and checks its pages as items, as a text dump
 * and as text read back from a PDF. A test that prints builds the report with reportFromJson,
 * registers a ReportDataset under the name the template uses, and calls prepare before it looks at
 * the pages. The report works on the registered dataset itself, so rows added later show up in the
 * next prepare, and the dataset must live as long as it is used.
 */
#include <printing/report.h>
#include <printing/reportformat.h>
#include <printing/reportoutput.h>

#include <support/testenvironment.h>

#include "jsonreport.h"
#include "pdftext.h"

#include <gtest/gtest.h>

// The [Sum#] cells differ only in their scope: total for the list's footer, page for the rows of
// one page, running for the rows from the start up to the end of the page. At 18 units a row, 60
// rows need 1080 units, besides the title, the header and the footers.
static const char s_listTemplate[] = R"({
  "name": "Lista",
  "page": {"margin": 37.8},
  "bands": [
    {"type": "reportTitle", "name": "Title", "height": 60, "objects": [
      {"name": "mTitle", "left": 0, "top": 0, "width": 718, "height": 30,
       "text": "[sTytul]", "font": {"size": 16, "style": "b"}},
      {"name": "mNotVariable", "left": 0, "top": 30, "width": 718, "height": 20,
       "text": "[1 + 2] [<sEcho>]"}]},
    {"type": "dataHeader", "name": "Header", "height": 24, "reprintOnNewPage": true,
     "objects": [
      {"name": "hName", "left": 0, "top": 0, "width": 400, "height": 24, "text": "Nazwa",
       "fill": "#d3d3d3"},
      {"name": "hValue", "left": 400, "top": 0, "width": 318, "height": 24, "text": "Wartość",
       "halign": "right"}]},
    {"type": "masterData", "name": "Rows", "dataset": "pozycje", "height": 18, "objects": [
      {"name": "cName", "left": 0, "top": 0, "width": 400, "height": 18,
       "text": "[pozycje.\"LP\"]. [pozycje.\"NAZWA\"]"},
      {"name": "cValue", "left": 400, "top": 0, "width": 318, "height": 18,
       "text": "[pozycje.\"BRUTTO\"]", "format": "%2.2n", "halign": "right"}]},
    {"type": "dataFooter", "name": "Footer", "height": 30, "objects": [
      {"name": "fTotal", "left": 400, "top": 0, "width": 318, "height": 20,
       "text": "Razem [Sum#]", "format": "%2.2n", "halign": "right",
       "sum": {"dataset": "pozycje", "field": "BRUTTO", "scope": "total"}}]},
    {"type": "pageFooter", "name": "PageFooter", "height": 40, "objects": [
      {"type": "line", "name": "rule", "left": 0, "top": 0, "width": 718, "height": 0},
      {"name": "mPageSum", "left": 0, "top": 2, "width": 300, "height": 16,
       "text": "Suma strony: [Sum#]", "format": "%2.2n",
       "sum": {"dataset": "pozycje", "field": "BRUTTO", "scope": "page"}},
      {"name": "mCarry", "left": 0, "top": 18, "width": 300, "height": 16,
       "text": "Do przeniesienia: [Sum#]", "format": "%2.2n",
       "sum": {"dataset": "pozycje", "field": "BRUTTO", "scope": "running"}},
      {"name": "mPage", "left": 518, "top": 2, "width": 200, "height": 16,
       "text": "Strona [Page#]/[TotalPages#]", "halign": "right"}]}
  ]
})";

// Row i gets the amount 1000 + i / 2, so 60 rows add up to 60000 + 1830 / 2 = 60915. Halves have
// an exact binary form, so the tests can add them up and compare the printed text without a
// rounding difference.
static void fillRows(ReportDataset *rows, int count)
{
    for (int i = 1; i <= count; ++i) {
        rows->addRow({{QStringLiteral("LP"), i},
                      {QStringLiteral("NAZWA"), QStringLiteral("Towar %1").arg(i)},
                      {QStringLiteral("BRUTTO"), 1000.0 + i / 2.0}});
    }
}

TEST(Report, sixtyRowsMakeTwoPagesWithNumbersAndSums)
{
    TestEnvironment env;
    auto report = reportFromJson(s_listTemplate);
    ASSERT_TRUE(report);
    ReportDataset rows(QStringLiteral("pozycje"));
    fillRows(&rows, 60);
    report->setDataset(QStringLiteral("pozycje"), &rows);
    // The quotes belong to the value and do not print. Because sEcho has a value too, a second
    // round of substitution would show up as "ZAPŁACONA Słownie".
    report->setVariable(QStringLiteral("sTytul"), QStringLiteral("\"ZAPŁACONA [sEcho]\""));
    report->setVariable(QStringLiteral("sEcho"), QStringLiteral("Słownie"));
    ASSERT_TRUE(report->prepare());
    ASSERT_EQ(report->pageCount(), 2);

    const QString dump = reportTextDump(report->pages());
    // The bars on both sides make the search match a whole entry of the dump, not a part of a
    // longer text.
    EXPECT_TRUE(dump.contains(QStringLiteral("|Strona 1/2|"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("|Strona 2/2|")));
    // A value is printed as it is, never substituted again; a bracket that names
    // nothing stays.
    EXPECT_TRUE(dump.contains(QStringLiteral("|ZAPŁACONA [sEcho]|")));
    EXPECT_TRUE(dump.contains(QStringLiteral("|[1 + 2] Słownie|")));

    // The header repeats on page 2; the footer with the total ends the list.
    const PreparedPage &second = report->pages().at(1);
    ASSERT_TRUE(second.find(QStringLiteral("hName"))) << dump.toStdString();
    EXPECT_FALSE(second.find(QStringLiteral("mTitle")));
    double total = 0;
    for (int i = 1; i <= 60; ++i)
        total += 1000.0 + i / 2.0;
    const PreparedItem *footer = second.find(QStringLiteral("fTotal"));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->text(), QStringLiteral("Razem ") + formatReportNumber(total, QStringLiteral("%2.2n")));

    // Page sums and the carried total agree with the rows on each page.
    int firstPageRows = 0;
    double firstPageSum = 0;
    // The n-th cValue on the page is taken for row n, which holds because the rows are printed in
    // dataset order from the first page on.
    for (const PreparedItem &item : report->pages().at(0).items) {
        if (item.name == QLatin1String("cValue")) {
            ++firstPageRows;
            firstPageSum += 1000.0 + firstPageRows / 2.0;
        }
    }
    // The list has to be really split, with rows on both pages; otherwise the page sum would equal
    // the total and prove nothing.
    ASSERT_GT(firstPageRows, 30);
    ASSERT_LT(firstPageRows, 60);
    EXPECT_EQ(report->pages().at(0).find(QStringLiteral("mPageSum"))->text(),
              QStringLiteral("Suma strony: ") + formatReportNumber(firstPageSum, QStringLiteral("%2.2n")));
    // The running sum on the last page covers all rows, so it must equal the total in the list's
    // footer.
    EXPECT_EQ(second.find(QStringLiteral("mCarry"))->text(),
              QStringLiteral("Do przeniesienia: ") + formatReportNumber(total, QStringLiteral("%2.2n")));
    // Every row is on a page exactly once, and nothing runs into the page footer.
    int rowItems = 0;
    for (const PreparedPage &page : report->pages()) {
        // The line named rule lies at the top of the page footer, so its position is the lower
        // limit for rows. The 0.01 only absorbs floating-point error.
        const qreal footerTop = page.find(QStringLiteral("rule"))->rect.top();
        for (const PreparedItem &item : page.items) {
            if (item.name == QLatin1String("cValue")) {
                ++rowItems;
                EXPECT_LE(item.rect.bottom(), footerTop + 0.01);
            }
        }
    }
    EXPECT_EQ(rowItems, 60);

    const QString pdf = env.path(QStringLiteral("lista.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(report->pages(), pdf, &error)) << error.toStdString();
    // Reading the text back shows that the Polish letters stay letters in the PDF, not only shapes
    // on the page.
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Strona 1/2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Strona 2/2")));
    EXPECT_TRUE(text.contains(QStringLiteral("ZAPŁACONA")));
    EXPECT_TRUE(text.contains(QStringLiteral("Słownie")));
    EXPECT_TRUE(text.contains(QStringLiteral("Wartość")));
}

// One report is prepared three times: with no rows for 1 page, appended with 60 rows for 1 + 2 = 3
// pages, and from scratch for 2 pages. The dataset is registered once, while still empty, and
// filled afterwards.
TEST(Report, emptyDatasetPrintsNoHeaderOrFooterAndAppendingKeepsEarlierPages)
{
    auto report = reportFromJson(s_listTemplate);
    ASSERT_TRUE(report);
    ReportDataset rows(QStringLiteral("pozycje"));
    report->setDataset(QStringLiteral("pozycje"), &rows);
    ASSERT_TRUE(report->prepare());
    ASSERT_EQ(report->pageCount(), 1);
    EXPECT_FALSE(report->pages().at(0).find(QStringLiteral("hName")));
    EXPECT_FALSE(report->pages().at(0).find(QStringLiteral("fTotal")));
    EXPECT_EQ(report->pages().at(0).find(QStringLiteral("mPage"))->text(),
              QStringLiteral("Strona 1/1"));

    fillRows(&rows, 60);
    // With false the earlier pages stay and the new ones go behind them; the plain call further
    // down drops them all first.
    ASSERT_TRUE(report->prepare(false));
    ASSERT_EQ(report->pageCount(), 3);
    // Each prepare numbers its own pages.
    EXPECT_EQ(report->pages().at(2).find(QStringLiteral("mPage"))->text(),
              QStringLiteral("Strona 2/2"));
    ASSERT_TRUE(report->prepare());
    EXPECT_EQ(report->pageCount(), 2);
}

TEST(Report, brokenTemplateIsRefused)
{
    QString error;
    // Valid JSON with an unknown band type is refused just like text that is no JSON, and the
    // reason is put into error.
    EXPECT_FALSE(ReportTemplate::fromJson("{\"bands\": [{\"type\": \"nope\"}]}", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ReportTemplate::fromJson("not json", &error));
    EXPECT_FALSE(Report::load(QStringLiteral("/nonexistent/x.json"), &error));
}
