/*
 * Prints the tax book of stored documents and checks what lands on the pages. Each test stores
 * documents through the fixture, builds a ksiega from a seller, a first and a last day and a title
 * page flag, and calls prepare(). With 0 the pages reach the previewer, which keeps them in
 * previewed; with 2 the result is a success flag and the path of a PDF. The early tests compare
 * texts item by item, the later ones measure the layout under large amounts.
 */
#include "taxbookfixture.h"

#include "../printing/amountcells.h"
#include "../printing/pdftext.h"

#include <printing/preparedpage.h>
#include <printing/reportoutput.h>
#include <printing/textfit.h>
#include <taxbook/ksiega.h>

#include <QFile>
#include <QFileInfo>

namespace {

// Catches every previewed book, one element of previewed for each output, so its size tells how
// often a book came out. It is not emptied between outputs of one test: a test that prints several
// times clears it or counts on.
class KsiegaTest : public TaxBookTest
{
protected:
    void SetUp() override
    {
        TaxBookTest::SetUp();
        host.setPreviewer([this](const PreparedPages &pages, const QString &, const QString &) {
            previewed.push_back(pages);
        });
    }
    // Gathers the texts of the items with the given name, page by page in the order the items are
    // stored. A page of -1 takes all pages, any other value only that zero-based page. A name that
    // is not found gives an empty list, so first() and last() may be called on the result only
    // where the item is sure to be printed.
    QStringList column(const PreparedPages &pages, const char *item, int page = -1) const
    {
        QStringList texts;
        for (int p = 0; p < int(pages.size()); ++p) {
            if (page >= 0 && p != page)
                continue;
            for (const PreparedItem &entry : pages.at(p).items) {
                if (entry.name == QLatin1String(item))
                    texts << entry.text();
            }
        }
        return texts;
    }
    // A month of the seller FIRMA: two sales invoices of one day, a purchase and a
    // manual entry for wages.
    void storeMonth()
    {
        // The tenth invoice is stored before the second, so the order expected in the book cannot
        // come from the order of insertion.
        const QDate day(2017, 1, 10);
        document("FAKTURY", QStringLiteral("10/01/2017"), day, 100);
        document("FAKTURY", QStringLiteral("2/01/2017"), day, 50.5);
        document("ZAKUPOWE", QStringLiteral("Z/1"), day.addDays(1), 300, QStringLiteral("10"));
        // Written straight into the table, without taxBook::save(), so no number is proposed and
        // no counter is involved.
        exec(QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "NR_DOKUMENTU, KWOTA, DATA_WYST, ZDARZENIE, KOL) VALUES ('1/01/2017', "
                            "'FIRMA', 'ACME', 'LP/1', 1000, '2017-01-31', 'Lista płac', '13')"));
        // One day past January: a book of January that let it in would show a fifth row and 999
        // more in its totals.
        document("FAKTURY", QStringLiteral("1/02/2017"), QDate(2017, 2, 1), 999);
    }

    std::vector<PreparedPages> previewed;
};

// Rows go by date first, then by the length of the number. On 10 January 2/01/2017 (9 characters)
// precedes 10/01/2017 (10 characters), which a plain text comparison would turn round.
TEST_F(KsiegaTest, entriesGoIntoTheirColumnsShorterNumbersFirstWithTotals)
{
    storeMonth();
    ksiega book(QStringLiteral("FIRMA"), QDate(2017, 1, 1), QDate(2017, 1, 31), false);
    book.prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    const PreparedPages &pages = previewed.front();
    EXPECT_EQ(column(pages, "mNR_FAKTURY"),
              (QStringList{"2/01/2017", "10/01/2017", "Z/1", "LP/1"}));
    EXPECT_EQ(column(pages, "mLP"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(pages, "mK07"), (QStringList{"50,50", "100,00", "", ""}));
    // Column 09 sums the revenue of its row. With nothing in column 08 it repeats column 07.
    EXPECT_EQ(column(pages, "mK09"), (QStringList{"50,50", "100,00", "", ""}));
    EXPECT_EQ(column(pages, "mK10"), (QStringList{"", "", "300,00", ""}));
    // The wages entered under column 13 appear again in the cost sum of column 15, while the
    // purchase in column 10 stays out of it.
    EXPECT_EQ(column(pages, "mK15"), (QStringList{"", "", "", "1 000,00"}));
    // The name may take two lines of its column.
    EXPECT_EQ(column(pages, "mFIRMA").first().simplified(), QStringLiteral("ACME/Sp. z o.o."));
    // The totals' row is printed on each page of entries, so last() picks the one that covers the
    // whole period: 50,50 + 100,00 = 150,50.
    EXPECT_EQ(column(pages, "sRazemK09").last(), QStringLiteral("150,50"));
    EXPECT_EQ(column(pages, "sRazemK10").last(), QStringLiteral("300,00"));
    EXPECT_EQ(column(pages, "sRazemK13").last(), QStringLiteral("1 000,00"));
    EXPECT_EQ(column(pages, "sRazemK15").last(), QStringLiteral("1 000,00"));
    // Without the title page the first page opens with the column header.
    EXPECT_TRUE(column(pages, "lblTytul").isEmpty());
    EXPECT_FALSE(column(pages, "lblLP", 0).isEmpty());
    EXPECT_TRUE(reportTextDump(pages).contains(
            QStringLiteral("za okres od 01.01.2017 do 31.01.2017")));
}

// The title page comes first and carries the title and the seller, but neither entries nor a page
// number, so the entries need at least a second page.
TEST_F(KsiegaTest, theTitlePageStandsAloneAndAnEmptyPeriodIsStillOutput)
{
    storeMonth();
    ksiega(QStringLiteral("FIRMA"), QDate(2017, 1, 1), QDate(2017, 1, 31), true).prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    const PreparedPages &pages = previewed.front();
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(column(pages, "lblTytul", 0),
              QStringList{QStringLiteral("Podatkowa księga przychodów i rozchodów")});
    EXPECT_EQ(column(pages, "mSprzedawca1", 0).size(), 1);
    EXPECT_TRUE(column(pages, "mNR_FAKTURY", 0).isEmpty());
    EXPECT_TRUE(column(pages, "mStrona", 0).isEmpty());

    // No document was stored for 2016. The book is still output, with no rows and totals of 0,00,
    // and previewed grows to two because the first output is kept.
    ksiega(QStringLiteral("FIRMA"), QDate(2016, 1, 1), QDate(2016, 1, 31), false).prepare(0);
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_TRUE(column(previewed.back(), "mNR_FAKTURY").isEmpty());
    EXPECT_EQ(column(previewed.back(), "sRazemK09").last(), QStringLiteral("0,00"));
}

// The two cases differ in what the user sees: without a seller prepare() ends silently, with an
// unknown one it shows a single message. The check of previewed at the end covers both calls.
TEST_F(KsiegaTest, anEmptySellerOutputsNothingAndAnUnknownOneIsReported)
{
    ksiega(QString(), QDate(2017, 1, 1), QDate(2017, 1, 31), false).prepare(0);
    EXPECT_EQ(env.presenter().count(), 0);
    ksiega(QStringLiteral("NIKT"), QDate(2017, 1, 1), QDate(2017, 1, 31), false).prepare(0);
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono sprzedawcy."));
    EXPECT_TRUE(previewed.empty());
}

// The apostrophe has to survive the queries that find the seller and its documents, as well as the
// making of the file.
TEST_F(KsiegaTest, aSellerWithAnApostropheGetsItsBookAsPdf)
{
    VendorBuilder builder;
    builder.ident = QStringLiteral("O'Brien");
    builder.company = QStringLiteral("O'Brien i Syn");
    Vendor *vendor = builder.build();
    ASSERT_TRUE(vendor->insert());
    vendor->release();
    // FIRMA's documents fall in the same month, so the absence of 10/01/2017 from the text below
    // shows that the book is limited to its seller.
    storeMonth();
    document("FAKTURY", QStringLiteral("7/01/2017"), QDate(2017, 1, 12), 70, QStringLiteral("08"),
             QStringLiteral("O'Brien"));
    const auto [ok, path] =
            ksiega(QStringLiteral("O'Brien"), QDate(2017, 1, 1), QDate(2017, 1, 31), true)
                    .prepare(2);
    // Both are fatal checks, since the text and the page count can only be read from a file that
    // is there.
    ASSERT_TRUE(ok);
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Podatkowa księga przychodów i rozchodów")));
    EXPECT_TRUE(text.contains(QStringLiteral("7/01/2017")));
    EXPECT_FALSE(text.contains(QStringLiteral("10/01/2017")));
    // The title page and one page of entries.
    EXPECT_EQ(pdfPageCount(path), 2);
    // The variable names the target file itself. QFile::copy() does not overwrite, so an older
    // copy has to be removed first.
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_PDF"));
}

} // namespace

// Seven-digit amounts must keep a readable size in single rows and in totals alike. The purchase
// puts a large figure on the cost side too, so both halves of the book are measured.
TEST_F(KsiegaTest, largeAmountsAndTheirTotalsPrintReadable)
{
    for (int i = 1; i <= 8; ++i)
        document("FAKTURY", QStringLiteral("%1/01/2017").arg(i), QDate(2017, 1, i), 1234567.89);
    document("ZAKUPOWE", QStringLiteral("Z/1"), QDate(2017, 1, 20), 1234567.89,
             QStringLiteral("10"));
    ksiega(QStringLiteral("FIRMA"), QDate(2017, 1, 1), QDate(2017, 1, 31), false).prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    const PreparedPages &pages = previewed.front();
    EXPECT_EQ(column(pages, "mK07").first(), QStringLiteral("1 234 567,89"));
    EXPECT_EQ(unreadableAmounts(pages), QStringList());
    // 9 876 543,12 of sales in a total that may take two lines.
    EXPECT_EQ(column(pages, "sRazemK09").last().simplified(), QStringLiteral("9 876 543,12"));
}

// With no entries to print, the column header must still appear, and just once: a size of 0 would
// mean that it was dropped, 2 that it was repeated.
TEST_F(KsiegaTest, anEmptyPeriodPrintsItsColumnCaptions)
{
    ksiega(QStringLiteral("FIRMA"), QDate(2016, 1, 1), QDate(2016, 1, 31), false).prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    for (const char *caption : {"lblOpisLP", "lblOpisFIRMA", "lblOpisK07", "lblOpisK15"})
        EXPECT_EQ(column(previewed.front(), caption).size(), 1) << caption;
}

// Months of sales and purchases of 999 999,99 and of 9 999 999 999,99 each,
// measured as the PDF sets the text: page sums of ten millions and more take the
// room for the whole figure, no figure breaks over two lines or prints beyond its
// cell, and every row of the book stays in line.
TEST_F(KsiegaTest, aMonthOfLargeSalesKeepsEveryRowInLineOnEveryPage)
{
    // Item names that belong on one line of the page, gathered for four kinds of row: an entry,
    // the page's sums, the sums carried over and the totals. The loop below adds the nine amount
    // columns to each, and misalignedRows() later checks each set.
    QStringList entry{"mLP", "mDATA_WYSTAWIENIA", "mNR_FAKTURY", "mFIRMA", "mADRES",
                      "mZDARZENIE"};
    QStringList folio{"lblFolio"};
    QStringList carried{"lblPrzeniesienie"};
    QStringList total{"lblRazem"};
    for (int column = 7; column <= 15; ++column) {
        // Padded to two digits, as in the item names: 7 gives mK07 and 15 gives mK15.
        const QString number = QStringLiteral("%1").arg(column, 2, 10, QLatin1Char('0'));
        entry << QStringLiteral("mK") + number;
        folio << QStringLiteral("sFolioK") + number;
        carried << QStringLiteral("sPrzeniesienieK") + number;
        total << QStringLiteral("sRazemK") + number;
    }
    // Each case has a month to itself, because the documents of earlier cases stay in the database
    // and must fall outside the period printed. The expected total is that of column 09, so
    // purchases leave it alone: 11 times 999 999,99 is 11 000 000 less 0,11, that is 10 999
    // 999,89.
    const struct
    {
        int month;
        int sales;
        double amount;
        bool purchases;
        const char *total;
    } months[] = {{3, 11, 999999.99, false, "10 999 999,89"},
                  {4, 50, 999999.99, false, "49 999 999,50"},
                  {5, 30, 999999.99, true, "29 999 999,70"},
                  {6, 30, 9999999999.99, false, "299 999 999 999,70"}};
    for (const auto &month : months) {
        SCOPED_TRACE(month.sales);
        for (int i = 1; i <= month.sales; ++i) {
            // Keeps the day between 1 and 28, inside the printed period: sale 27 falls on the
            // 28th, sale 28 on the 1st and sale 50 on the 23rd.
            const QDate day(2017, month.month, 1 + i % 28);
            document("FAKTURY", QStringLiteral("%1/%2/2017").arg(i).arg(month.month), day,
                     month.amount);
            if (!month.purchases)
                continue;
            // Purchases of goods and wages: the sums of columns 10, 13 and 15.
            document("ZAKUPOWE", QStringLiteral("Z/%1/%2").arg(i).arg(month.month), day,
                     month.amount, QStringLiteral("10"));
            document("ZAKUPOWE", QStringLiteral("W/%1/%2").arg(i).arg(month.month), day,
                     month.amount, QStringLiteral("13"));
        }
        // Drops the previous month's output, so that the size check and front() refer to this
        // month.
        previewed.clear();
        ksiega(QStringLiteral("FIRMA"), QDate(2017, month.month, 1),
               QDate(2017, month.month, 28), false)
                .prepare(0);
        ASSERT_EQ(previewed.size(), 1u);
        const PreparedPages &pages = previewed.front();
        // Fifty entries must not fit on one page; without a second page the sums carried over
        // would never be tried with a real page break.
        if (month.sales == 50) {
            EXPECT_GE(pages.size(), 2u);
        }
        for (const QStringList &row : {entry, folio, carried, total})
            EXPECT_EQ(listed(misalignedRows(pages, row, row)), "");
        EXPECT_EQ(listed(crossedTexts(pages)), "");
        EXPECT_EQ(listed(overlappingTexts(pages)), "");
        // Sums of hundreds of billions may go smaller than the readable size,
        // never smaller than the smallest size of amounts.
        EXPECT_EQ(listed(unreadableAmounts(pages, month.amount > 1e9 ? TextFit::smallestAmountSize
                                                                     : TextFit::readableSize)),
                  "");
        EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
        EXPECT_EQ(listed(splitAmounts(pages)), "");
        EXPECT_EQ(column(pages, "sRazemK09").last(), QString::fromLatin1(month.total));
        // Here the variable names a folder that must already exist. The book is printed again as a
        // PDF and copied there under its month, such as ksiega3.pdf.
        if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE")) {
            const auto [written, path] = ksiega(QStringLiteral("FIRMA"),
                                                QDate(2017, month.month, 1),
                                                QDate(2017, month.month, 28), false)
                                                 .prepare(2);
            EXPECT_TRUE(written);
            QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE")
                                      + QStringLiteral("/ksiega%1.pdf").arg(month.month));
        }
        // The totals' row stands below the carried sums, the carried sums below
        // the page's sums.
        for (size_t p = 0; p < pages.size(); ++p) {
            // Every page must hold all of these items, as the results of find() are used
            // unchecked. This holds because the book is printed without its title page, which has
            // no mStrona. The 0.5 allows for small differences between edges that touch.
            const PreparedPage &page = pages[p];
            EXPECT_LE(page.find("sFolioK09")->rect.bottom(),
                      page.find("sPrzeniesienieK09")->rect.top() + 0.5);
            EXPECT_LE(page.find("sPrzeniesienieK09")->rect.bottom(),
                      page.find("lblRazem")->rect.top() + 0.5);
            EXPECT_LE(page.find("sRazemK09")->rect.bottom(),
                      page.find("mStrona")->rect.top() + 0.5);
        }
    }
}

// The book over the amounts of the printouts' layout table (a sale and a cost of
// 1,00, 999 999,99 and 9 999 999 999,99): no text prints over another, no
// caption breaks inside a word, and the sums column 9 prints its sums whole.
TEST_F(KsiegaTest, everyAmountPrintsWithoutOverlapsOrBrokenCaptions)
{
    // A separate month for each amount keeps the documents of one case out of the next case's
    // book.
    const struct
    {
        int month;
        double amount;
    } cases[] = {{3, 1.00}, {4, 999999.99}, {5, 9999999999.99}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        // One sale goes to column 07 and one to column 08, so column 09 has to add them up: the
        // first case gives 1,00 + 1,00 = 2,00. The purchase fills the cost side through column 13.
        document("FAKTURY", QStringLiteral("1/%1/2017").arg(c.month), QDate(2017, c.month, 2),
                 c.amount);
        document("FAKTURY", QStringLiteral("2/%1/2017").arg(c.month), QDate(2017, c.month, 3),
                 c.amount, QStringLiteral("08"));
        document("ZAKUPOWE", QStringLiteral("Z/%1").arg(c.month), QDate(2017, c.month, 4),
                 c.amount, QStringLiteral("13"));
        previewed.clear();
        ksiega(QStringLiteral("FIRMA"), QDate(2017, c.month, 1), QDate(2017, c.month, 28), false)
                .prepare(0);
        ASSERT_EQ(previewed.size(), 1u);
        const PreparedPages &pages = previewed.front();
        EXPECT_EQ(listed(overlappingTexts(pages)), "");
        EXPECT_EQ(listed(crossedTexts(pages)), "");
        EXPECT_EQ(listed(wordsBrokenInside(pages)), "");
        EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
        EXPECT_EQ(listed(splitAmounts(pages)), "");
        // A text broken over several lines holds a line feed, so its absence means that the figure
        // was printed in one piece. The entries of column 09 get the same check below.
        for (const QString &sum : column(pages, "sRazemK09"))
            EXPECT_FALSE(sum.contains(QLatin1Char('\n'))) << sum.toStdString();
        for (const QString &entry : column(pages, "mK09"))
            EXPECT_FALSE(entry.contains(QLatin1Char('\n'))) << entry.toStdString();
    }
}

// A month of 9 999 999 999,99 in every column of the book at once (sales, other
// revenue, purchases of goods, side costs, advertising, wages and other costs),
// measured as the PDF sets the text: every sum of hundreds of billions prints
// whole at the smallest size or larger, no amount column is narrower than
// designed, and the book stays in line without a text over another.
TEST_F(KsiegaTest, tenBillionsInEveryColumnPrintNoTextUnderTheSmallestSize)
{
    // Columns 09 and 15 are left out because the book computes them; every other amount column
    // gets ten documents.
    const QStringList columns{"07", "08", "10", "11", "12", "13", "14"};
    int number = 0;
    for (const QString &kol : columns) {
        for (int i = 0; i < 10; ++i) {
            // Runs on from 1 to 70 across the columns, so no two documents share a number,
            // although several columns go into the same table.
            ++number;
            const bool revenue = kol == QLatin1String("07") || kol == QLatin1String("08");
            document(revenue ? "FAKTURY" : "ZAKUPOWE", QStringLiteral("%1/07/2017").arg(number),
                     QDate(2017, 7, 1 + number % 28), 9999999999.99, kol);
        }
    }
    ksiega(QStringLiteral("FIRMA"), QDate(2017, 7, 1), QDate(2017, 7, 31), false).prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    const PreparedPages &pages = previewed.front();
    // The template as designed serves as the measure for the column widths on the printed pages.
    const auto layout = host.getReport(TFormReports::templateIndex(QStringLiteral("Ksiega")));
    ASSERT_TRUE(layout);
    EXPECT_EQ(listed(textsUnder(pages, TextFit::smallestSize)), "");
    EXPECT_EQ(listed(columnsNarrowed(pages, designedAmountColumns(*layout))), "");
    EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
    EXPECT_EQ(listed(splitAmounts(pages)), "");
    EXPECT_EQ(listed(overlappingTexts(pages)), "");
    EXPECT_EQ(listed(crossedTexts(pages)), "");
    QStringList total{"lblRazem"};
    // Here the two computed columns are included, since their sums stand in the same row.
    for (const char *kol : {"07", "08", "09", "10", "11", "12", "13", "14", "15"})
        total << QStringLiteral("sRazemK") + QLatin1String(kol);
    EXPECT_EQ(listed(misalignedRows(pages, total, total)), "");
    // Ten documents in column 07 and ten in column 08: 20 times 9 999 999 999,99 is 200 000 000
    // 000 less 0,20.
    EXPECT_EQ(column(pages, "sRazemK09").last(), QStringLiteral("199 999 999 999,80"));
    // Thirty amounts, the worth of three cost columns: 300 000 000 000 less 0,30. Column 10 is not
    // among them, as the first test shows.
    EXPECT_EQ(column(pages, "sRazemK15").last(), QStringLiteral("299 999 999 999,70"));
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE")) {
        const auto [written, path] =
                ksiega(QStringLiteral("FIRMA"), QDate(2017, 7, 1), QDate(2017, 7, 31), false)
                        .prepare(2);
        EXPECT_TRUE(written);
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + "/ksiega-all.pdf");
    }
}
