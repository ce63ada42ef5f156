/*
 * Fills a database with bills, buyers and goods, runs the printed summaries over it and compares
 * the prepared pages with the stored amounts. A test inserts rows, adjusts a register's filter,
 * calls prepare and reads the newest entry of previewed: prepare(0) hands its pages to the
 * previewer, while prepare(2) writes a PDF and answers with its path. The filters are shared state
 * reached by reference through sortGetConfig, so they are reset around each test. Expected amounts
 * are formatted by the report's own number function and compared as text, cell by cell.
 */
#include "auxdocsfixture.h"

#include "../printing/pdftext.h"
#include "../printing/itemtexts.h"

#include <auxdocs/fakturywykresy.h>
#include <auxdocs/zestawieniedluznicy.h>
#include <auxdocs/zestawieniefaktury.h>
#include <auxdocs/zestawieniefakturyzakupowe.h>
#include <auxdocs/zestawieniekontrahent.h>
#include <auxdocs/zestawieniemagazyn.h>
#include <auxdocs/zestawieniesprzedawca.h>
#include <auxdocs/zestawienietowar.h>
#include <documents/printsettings.h>
#include <frame/configuration.h>
#include <printing/reportformat.h>
#include <printing/reportoutput.h>
#include <registers/registerstore.h>

#include <QRegularExpression>

namespace {

// The summaries over a database of bills; the previews are kept.
class SummariesTest : public AuxDocsTest
{
protected:
    void SetUp() override
    {
        // The filters live outside the fixture, so they go back to their defaults before the base
        // set-up runs; a test then only sets the fields it depends on.
        sortReset();
        AuxDocsTest::SetUp();
        // The pages are copied, so they can be read after prepare has returned. Each preview is
        // appended, which makes previewed.back() the latest one and previewed.size() the number of
        // previews since the start or the last clear().
        host.setPreviewer([this](const PreparedPages &pages, const QString &, const QString &) {
            previewed.push_back(pages);
        });
    }
    void TearDown() override
    {
        AuxDocsTest::TearDown();
        // Done last, so that a filter changed by this test cannot reach the next one in the same
        // process.
        sortReset();
    }
    // A bill of the given date, net amount (gross the same) and paid state.
    void bill(const QString &number, const QDate &date, double amount, bool paid,
              const QString &buyer = QStringLiteral("ACME"),
              const QString &seller = QStringLiteral("FIRMA"))
    {
        // ZAPLACONA works the other way round from what paid suggests: 0 is stored for a paid bill
        // and 1 for an unpaid one. POZOSTALO holds the whole amount while the bill is unpaid and 0
        // afterwards; WPLACONO stays 0 in both cases. Issue and sale date are the same day and
        // payment is due 14 days later, so a bill of 2017-03-01 falls due on 2017-03-15.
        exec(QStringLiteral(
                 "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, "
                 "WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, DATA_PL, WPLACONO, POZOSTALO, ZAPLACONA, "
                 "WALUTA, KURS, WPLACONO_KP, MIEJSCE_WYST) VALUES (?, ?, ?, 4, ?, 0, ?, ?, ?, ?, "
                 "0, ?, ?, 'PLN', 1, 0, 'Kraków')"),
             {number, seller, buyer, amount, amount, date, date, date.addDays(14),
              paid ? 0.0 : amount, paid ? 0 : 1});
    }
    // Inserts a buyer through the Purchaser class and then sets the two list flags directly in its
    // row. Post code and town are the same for every buyer made here; only the street varies, and
    // an empty one is allowed.
    void addBuyer(const QString &ident, const QString &street, int visible = 1, int deleted = 0)
    {
        Purchaser *purchaser = new Purchaser(
            ident, QString(),
            Address(street, QString(), QString(), QStringLiteral("30-001"),
                    QStringLiteral("Kraków"), QStringLiteral("Polska"), QStringLiteral("PL")),
            IdentityCard(), QStringLiteral("Anna Nowak"), ident + QStringLiteral(" S.A."),
            QString(), QString(), QString(), QString(), QString(), QString(), 0, QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString());
        // A fatal assertion leaves only this helper, not the calling test, so after a failed
        // insert the test goes on without the buyer.
        ASSERT_TRUE(purchaser->insert());
        purchaser->release();
        // The row must exist by now: the flags are set by IDENT, and an UPDATE that matches no row
        // would succeed without changing anything.
        exec(QStringLiteral("UPDATE KONTRAHENCI SET WIDOCZNY = ?, USUNIETY = ? WHERE IDENT = ?"),
             {visible, deleted, ident});
    }
    // The texts of all items of one name over all pages, in the form the tests compare: one entry
    // per printed row for a detail cell, an empty list when no row was printed.
    QStringList column(const PreparedPages &pages, const char *item) const
    {
        return itemTexts(pages, QLatin1String(item));
    }
    static double amountOf(QString text)
    {
        text.remove(QStringLiteral(" zł"));
        text.remove(QLatin1Char(' '));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        return text.toDouble();
    }
    // The counterpart of amountOf: a number as a summary prints it, with two decimals and the
    // currency, so that amount(0) is the text expected of an empty total.
    static QString amount(double value)
    {
        return formatReportNumber(value, QStringLiteral("%2.2n")) + QStringLiteral(" zł");
    }
    double sum(const QString &sql)
    {
        return value(sql).toDouble();
    }

    // A reference or pointer into an entry is good only until the next preview is added or the
    // vector is cleared, since both may move or destroy the pages.
    std::vector<PreparedPages> previewed;
};

TEST_F(SummariesTest, aThreePageSalesSummarySumsEachPageCarriesOnAndEndsAtTheRegistersTotal)
{
    // 90 bills in March 2017, every third unpaid, and two outside the filter.
    QSqlDatabase database = data.module()->mainDatabase();
    // All 92 bills go in as one transaction, which must be committed before the summary is
    // prepared.
    ASSERT_TRUE(database.transaction());
    // The amounts have whole grosze, so adding up printed cells loses nothing: the net total is 90
    // * 100 + 3.15 * 4095 = 21 899,25. The days run from 1 to 28 March, with bills 28, 56 and 84
    // on the first. Every bill whose number divides by three is unpaid, 30 in all, leaving 3000 +
    // 3.15 * 1395 = 7394,25 to pay.
    for (int i = 1; i <= 90; ++i)
        bill(QStringLiteral("%1/03/2017").arg(i), QDate(2017, 3, 1 + i % 28), 100 + i * 3.15,
             i % 3 != 0);
    // These two lie just outside either end of March. Their amounts are large enough that a filter
    // letting one through would change every total visibly.
    bill(QStringLiteral("1/02/2017"), QDate(2017, 2, 27), 5000, false);
    bill(QStringLiteral("1/04/2017"), QDate(2017, 4, 1), 7000, false);
    ASSERT_TRUE(database.commit());
    // An unpaid bill written without the paid flag.
    exec(QStringLiteral("UPDATE FAKTURY SET ZAPLACONA = NULL WHERE NR_FAKTURY = '3/03/2017'"));
    // A reference to the shared filter, not a copy: what is written here is what the summary reads
    // when it is prepared.
    sortConfig &filter = sortGetConfig(0);
    filter.filterOn = true;
    filter.dateFrom = QDate(2017, 3, 1);
    filter.dateTo = QDate(2017, 3, 31);

    // The invoicing edition's title.
    IConfiguration *invoicing = newConfiguration(0, QStringLiteral("2017.00"),
                                                 QStringLiteral("/opt/kortum/kortum"));
    // The configuration is in force for this one preview only. The host is given nullptr again
    // before release(), so that the PDF made further down does not work with a configuration
    // already given up.
    host.setup(&settings, invoicing);
    zestawienieFaktury().prepare(0);
    host.setup(&settings, nullptr);
    invoicing->release();
    ASSERT_EQ(previewed.size(), 1u);
    const PreparedPages &pages = previewed.front();
    ASSERT_EQ(pages.size(), 3u) << reportTextDump(pages).toStdString();
    const QString dump = reportTextDump(pages);
    EXPECT_TRUE(dump.contains(QStringLiteral("|Zestawienie faktur|"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("|Za okres od 01.03.2017 do 31.03.2017|")));

    // These two carry the sums of the earlier pages along. They start at zero, so the first page
    // is expected to print a carried amount of zero rather than leave the cell blank.
    double carriedNet = 0;
    double carriedLeft = 0;
    int rows = 0;
    for (const PreparedPage &page : pages) {
        double net = 0;
        double left = 0;
        // The page's own sums are worked out from the cells printed on it, not from the database,
        // so a row that is counted in a sum but not printed, or printed twice, shows up as a
        // difference.
        for (const PreparedItem &item : page.items) {
            if (item.name == QLatin1String("mNetto")) {
                net += amountOf(item.text());
                ++rows;
            } else if (item.name == QLatin1String("mPozostalo")) {
                left += amountOf(item.text());
            }
        }
        // Three figures per page: the page alone, what came before it, and both together. With
        // pages of 100, 200 and 50 the second page would show 200, 100 and 300.
        EXPECT_EQ(page.find(QStringLiteral("sFolioNetto"))->text(), amount(net));
        EXPECT_EQ(page.find(QStringLiteral("sPrzeniesienieNetto"))->text(), amount(carriedNet));
        EXPECT_EQ(page.find(QStringLiteral("sRazemNetto"))->text(), amount(carriedNet + net));
        EXPECT_EQ(page.find(QStringLiteral("sFolioPozostalo"))->text(), amount(left));
        // Added only after the checks, because the carried figure of a page excludes the page
        // itself.
        carriedNet += net;
        carriedLeft += left;
    }
    EXPECT_EQ(rows, 90);
    // Ordered by date, the shorter number first within a day.
    const QStringList numbers = column(pages, "mNumer");
    // Bills 28, 56 and 84 share 1 March, the earliest day, and their numbers are equally long, so
    // plain text order decides between them.
    EXPECT_EQ(numbers.first(), QStringLiteral("28/03/2017"));
    EXPECT_EQ(numbers.at(1), QStringLiteral("56/03/2017"));
    const PreparedPage &last = pages.back();
    const QString range = QStringLiteral(" WHERE DATA_WYST BETWEEN '2017-03-01' AND '2017-03-31'");
    // The last page's running total must be the total of the whole period. The range in the query
    // has both ends included and is written out separately from the filter, so the two can
    // disagree.
    EXPECT_EQ(last.find(QStringLiteral("sRazemBrutto"))->text(),
              amount(sum(QStringLiteral("SELECT SUM(BRUTTO) FROM FAKTURY") + range)));
    EXPECT_EQ(last.find(QStringLiteral("sRazemNetto"))->text(),
              amount(sum(QStringLiteral("SELECT SUM(NETTO) FROM FAKTURY") + range)));
    // COALESCE counts a missing flag as unpaid, which keeps bill 3/03/2017 in the sum although its
    // ZAPLACONA is NULL. Without it the comparison would be NULL and the row would drop out.
    EXPECT_EQ(last.find(QStringLiteral("sRazemPozostalo"))->text(),
              amount(sum(QStringLiteral("SELECT SUM(POZOSTALO) FROM FAKTURY") + range
                         + QStringLiteral(" AND COALESCE(ZAPLACONA, 1) <> 0"))));
    EXPECT_DOUBLE_EQ(carriedLeft, sum(QStringLiteral("SELECT SUM(POZOSTALO) FROM FAKTURY") + range
                                      + QStringLiteral(" AND COALESCE(ZAPLACONA, 1) <> 0")));

    // The same summary as a PDF file.
    const auto [ok, path] = zestawienieFaktury().prepare(2);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(path.endsWith(QStringLiteral("Zestawienie.pdf")));
    const QString text = pdfText(path);
    // "Strona 3/3" ties the PDF to the same page count as the preview.
    for (const char *part : {"Suma folio:", "Przeniesienie z folio:", "RAZEM:", "Strona 3/3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}

TEST_F(SummariesTest, salesSummaryWithTheFilterOffListsEverythingUnderTheFiltersPeriod)
{
    bill(QStringLiteral("1/01/2016"), QDate(2016, 1, 5), 10, true);
    bill(QStringLiteral("1/01/2017"), QDate(2017, 1, 5), 20, false);
    // filterOn is left at its default. The period is still printed in the heading, yet the bill of
    // January 2016 is listed as well, so the dates do not limit the rows here.
    sortConfig &filter = sortGetConfig(0);
    filter.dateFrom = QDate(2017, 1, 1);
    filter.dateTo = QDate(2017, 1, 31);
    filter.bySaleDate = true;
    zestawienieFaktury().prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    const QString dump = reportTextDump(previewed.front());
    EXPECT_TRUE(dump.contains(QStringLiteral("|Za okres od 01.01.2017 do 31.01.2017|")));
    EXPECT_EQ(column(previewed.front(), "mNumer").size(), 2);
    // The sale date column in place of the issue date.
    EXPECT_TRUE(dump.contains(QStringLiteral("sprzedaży|")));
    EXPECT_FALSE(dump.contains(QStringLiteral("wystawienia|")));
    // The item names tell the two date columns apart even though both dates of a bill are equal:
    // with bySaleDate set, mDataSp has a cell for each bill and mData has none.
    EXPECT_EQ(column(previewed.front(), "mData").size(), 0);
    EXPECT_EQ(column(previewed.front(), "mDataSp").size(), 2);
}

TEST_F(SummariesTest, buyersSummaryListsVisibleBuyersOrEveryMemberOfTheGroup)
{
    // One buyer is hidden, one is deleted and one is plain. ACME and BETA are already stored by
    // the fixture, so the full list should show three of the five.
    addBuyer(QStringLiteral("HIDDEN"), QStringLiteral("Długa 1"), 0, 0);
    addBuyer(QStringLiteral("GONE"), QString(), 1, 1);
    addBuyer(QStringLiteral("ZETA"), QString());
    exec(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES ('Hurt')"));
    // Two of the three members are a deleted and a hidden buyer, which makes the group list differ
    // from the full list in its rule and not only in its length.
    for (const char *member : {"BETA", "GONE", "HIDDEN"})
        exec(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('Hurt', ?)"),
             {QString::fromLatin1(member)});

    // Both the caption of the "everyone" choice and an empty text stand for no group, and must
    // give the same list.
    for (const QString &all : {QStringLiteral("-- wszyscy --"), QString()}) {
        previewed.clear();
        zestawienieKontrahent(all).prepare(0);
        ASSERT_EQ(previewed.size(), 1u);
        EXPECT_EQ(column(previewed.front(), "mIdent"),
                  (QStringList{QStringLiteral("ACME"), QStringLiteral("BETA"),
                               QStringLiteral("ZETA")}));
        EXPECT_TRUE(reportTextDump(previewed.front()).contains(QStringLiteral("|Zestawienie nabywców|")));
    }
    // A street-less address keeps only the post code and town.
    const QStringList addresses = column(previewed.front(), "mAdres");
    EXPECT_EQ(addresses.at(0), QStringLiteral("Polna 5/12, 00-950 Warszawa"));
    EXPECT_EQ(addresses.at(2), QStringLiteral("30-001 Kraków"));

    previewed.clear();
    // The group's name becomes part of the file name. The preview count checked below is still 1,
    // so writing the PDF adds no preview.
    const auto [ok, path] = zestawienieKontrahent(QStringLiteral("Hurt")).prepare(2);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(path.endsWith(QStringLiteral("Nabywcy_Hurt.pdf"))) << path.toStdString();
    zestawienieKontrahent(QStringLiteral("Hurt")).prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(column(previewed.front(), "mIdent"),
              (QStringList{QStringLiteral("BETA"), QStringLiteral("GONE"), QStringLiteral("HIDDEN")}));
    EXPECT_TRUE(reportTextDump(previewed.front()).contains(QStringLiteral("|Nabywcy w grupie Hurt|")));

    // A group text is a value, never part of the statement.
    previewed.clear();
    // Pasted between quotes, this text would read 'x' OR '1'='1', which holds for every row. An
    // empty list shows that it was compared as one whole name.
    zestawienieKontrahent(QStringLiteral("x' OR '1'='1")).prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_TRUE(column(previewed.front(), "mIdent").isEmpty());
}

// A summary with nothing to list still prints its column captions above the zero totals.
TEST_F(SummariesTest, anEmptySummaryPrintsItsColumnCaptions)
{
    // No goods have been stored at this point, so there is no detail row to hang the captions on.
    zestawienieMagazyn().prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_TRUE(column(previewed.back(), "mNazwa").isEmpty());
    const QString dump = reportTextDump(previewed.back());
    for (const char *caption : {"|Identyfikator|", "|Nazwa towaru|", "|Magazyn|", "|Wartość Netto|"})
        EXPECT_TRUE(dump.contains(QString::fromUtf8(caption))) << caption << dump.toStdString();
    EXPECT_EQ(column(previewed.back(), "mSumaNetto"), QStringList{amount(0)});

    zestawienieDluznicy().prepare(0);
    // previewed is not cleared in between, so the second summary is the second entry.
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_TRUE(reportTextDump(previewed.back()).contains(QStringLiteral("|Łączna suma brutto|")));
}

TEST_F(SummariesTest, debtorsSellersGoodsAndStockSummaries)
{
    // Three unpaid bills and a paid one, all from the default buyer, so the debtors summary has a
    // single row to show.
    bill(QStringLiteral("1/01/2017"), QDate(2017, 1, 3), 100, false);
    bill(QStringLiteral("2/01/2017"), QDate(2017, 1, 4), 50.5, false);
    bill(QStringLiteral("3/01/2017"), QDate(2017, 1, 5), 70, true);
    // Written without the paid flag: nobody marked it paid.
    bill(QStringLiteral("4/01/2017"), QDate(2017, 1, 6), 30, false);
    exec(QStringLiteral("UPDATE FAKTURY SET ZAPLACONA = NULL WHERE NR_FAKTURY = '4/01/2017'"));
    // A payment kept in WPLACONO_KP leaves POZOSTALO untouched, so the summary has to subtract it
    // itself: 100 + 50.50 + 30 - 20 = 160.50. The paid bill of 70 counts neither in the sum nor in
    // the number of documents.
    exec(QStringLiteral("UPDATE FAKTURY SET WPLACONO_KP = 20 WHERE NR_FAKTURY = '1/01/2017'"));
    zestawienieDluznicy().prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(column(previewed.back(), "mIdent"), QStringList{QStringLiteral("ACME")});
    EXPECT_EQ(column(previewed.back(), "mIlosc"), QStringList{QStringLiteral("3")});
    EXPECT_EQ(column(previewed.back(), "mSuma"), QStringList{amount(160.5)});

    zestawienieSprzedawca().prepare(0);
    ASSERT_EQ(previewed.size(), 2u);
    // Both sellers come from the fixture; INNA is listed although no bill here names it.
    EXPECT_EQ(column(previewed.back(), "mIdent"),
              (QStringList{QStringLiteral("FIRMA"), QStringLiteral("INNA")}));

    // Quantities and prices are chosen so that each row's value is a product that can be told from
    // the others, with one fractional quantity among them.
    exec(QStringLiteral("INSERT INTO TOWARY (IDENT, IDENT2, NAZWA, JM, NETTO, VAT, BRUTTO, MAGAZYN) "
                        "VALUES ('T1', 'T1', 'Wiertarka', 'szt', 100, '23', 123, 3)"));
    exec(QStringLiteral("INSERT INTO TOWARY (IDENT, IDENT2, NAZWA, JM, NETTO, VAT, BRUTTO, MAGAZYN) "
                        "VALUES ('T2', 'T2', 'Młotek', 'szt', 10, '23', 12.3, 2.5)"));
    exec(QStringLiteral("INSERT INTO GRUPYT (IDENT) VALUES ('Narzędzia')"));
    exec(QStringLiteral("INSERT INTO GRUPY_TOWARY (ID_GRUPY, ID_TOWARU) VALUES ('Narzędzia', 'T2')"));
    // The caption of the "all" choice is written without spaces here, unlike the buyers' one.
    zestawienieTowar(QStringLiteral("--wszystkie--")).prepare(0);
    EXPECT_EQ(column(previewed.back(), "mIdent"), (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
    EXPECT_TRUE(reportTextDump(previewed.back()).contains(QStringLiteral("|Miara|")));
    zestawienieTowar(QStringLiteral("Narzędzia")).prepare(0);
    EXPECT_EQ(column(previewed.back(), "mIdent"), QStringList{QStringLiteral("T2")});
    EXPECT_TRUE(reportTextDump(previewed.back()).contains(QStringLiteral("|Towary w grupie Narzędzia|")));

    zestawienieMagazyn().prepare(0);
    // Ordered by name, not by identifier: T2 comes before T1.
    EXPECT_EQ(column(previewed.back(), "mNazwa"),
              (QStringList{QStringLiteral("Młotek"), QStringLiteral("Wiertarka")}));
    // Quantity times price: 2.5 * 10 = 25 and 3 * 100 = 300 net. The gross total is 2.5 * 12.30 +
    // 3 * 123 = 30.75 + 369 = 399.75.
    EXPECT_EQ(column(previewed.back(), "mWartosc"), (QStringList{amount(25), amount(300)}));
    EXPECT_EQ(column(previewed.back(), "mSumaNetto"), QStringList{amount(325)});
    EXPECT_EQ(column(previewed.back(), "mSumaBrutto"), QStringList{amount(399.75)});
}

// What a buyer owes is the same in the debtors summary as in the bills summary: a
// correction of an unpaid bill changes both.
TEST_F(SummariesTest, debtorsSummaryOwesWhatTheBillsSummaryLeavesToPayAfterACorrection)
{
    bill(QStringLiteral("1/01/2017"), QDate(2017, 1, 3), 499.92, false);
    bill(QStringLiteral("2/01/2017"), QDate(2017, 1, 4), 80, true);
    // A correction of -50 to the unpaid bill and one to the paid bill, as stored rows
    // with their exempt lines (a correction of a bill, "False"): the correction road
    // needs the issuing window.
    const auto exemptLine = [this](const char *table, const char *column, const char *number,
                                   double amount) {
        exec(QStringLiteral("INSERT INTO %1 (%2, LP, VAT, NETTO, KWOTAVAT, BRUTTO) "
                            "VALUES (?, 1, 'zw.', ?, 0, ?)")
                     .arg(QLatin1String(table), QLatin1String(column)),
             {QLatin1String(number), amount, amount});
    };
    exemptLine("WYST_POZYCJE", "NR_FAKTURY", "1/01/2017", 499.92);
    exemptLine("WYST_POZYCJE", "NR_FAKTURY", "2/01/2017", 80);
    // The header of a correction holds the difference, -50, while its line holds the state after
    // it: 499.92 - 50 = 449.92 and 80 - 50 = 30.
    for (const auto &[number, corrected, after] :
         {std::tuple{"K 1/01/2017", "1/01/2017", 449.92},
          std::tuple{"K 2/01/2017", "2/01/2017", 30.0}}) {
        exec(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, RODZAJ_KOR, "
                            "NETTO, WARTOSCVAT, BRUTTO, KURS, LICZOD, DATA_WYST, FORMA_PL, "
                            "DATA_PL) VALUES (?, ?, 'False', -50, 0, -50, 1, 'netto', ?, "
                            "'gotówką', ?)"),
             {QLatin1String(number), QLatin1String(corrected), QDate(2017, 1, 10),
              QDate(2017, 1, 10)});
        exemptLine("WYST_POZYCJE_KORYG", "NR_F_KORYG", number, after);
    }
    sortGetConfig(0).filterOn = false;

    // Only the unpaid bill leaves something to pay, 449.92. The corrected paid bill must add
    // neither its 30 nor its -50.
    zestawienieFaktury().prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    const QStringList left = column(previewed.back(), "sRazemPozostalo");
    // A single total cell also means a single page, so first() is the grand total and not a page's
    // running one.
    ASSERT_EQ(left.size(), 1) << reportTextDump(previewed.back()).toStdString();
    EXPECT_DOUBLE_EQ(amountOf(left.first()), 449.92);

    zestawienieDluznicy().prepare(0);
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_EQ(column(previewed.back(), "mIdent"), QStringList{QStringLiteral("ACME")});
    // One unpaid bill; its correction is no document of its own.
    EXPECT_EQ(column(previewed.back(), "mIlosc"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(previewed.back(), "mSuma"), QStringList{amount(449.92)});
}

TEST_F(SummariesTest, purchaseSummaryFollowsThePurchaseRegistersFilter)
{
    exec(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ZAMOWIENIE, ID_SPRZEDAWCY, "
                        "ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, "
                        "DATA_PL, POZOSTALO, ZAPLACONA, WALUTA, KURS) VALUES "
                        "('Z/1', 'FV 77/2017', 'FIRMA', 'ACME', 11, 100, 23, 123, '2017-05-02', "
                        "'2017-05-02', '2017-05-16', 123, 1, 'PLN', 1)"));
    // The purchase register keeps its filter under index 3, apart from the sales filter at index 0
    // used by the other tests.
    sortConfig &filter = sortGetConfig(3);
    filter.filterOn = true;
    filter.dateFrom = QDate(2017, 5, 1);
    filter.dateTo = QDate(2017, 5, 31);
    zestawienieFakturyZakupowe().prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(column(previewed.back(), "mNumer"), QStringList{QStringLiteral("Z/1")});
    EXPECT_EQ(column(previewed.back(), "mZamowienie"), QStringList{QStringLiteral("FV 77/2017")});
    EXPECT_TRUE(reportTextDump(previewed.back()).contains(QStringLiteral("|Zestawienie faktur zakupowych|")));
    // The reference still leads to the shared filter, so new dates are enough: the same document
    // of 2 May is now outside the period and the list is empty.
    filter.dateFrom = QDate(2017, 6, 1);
    filter.dateTo = QDate(2017, 6, 30);
    zestawienieFakturyZakupowe().prepare(0);
    EXPECT_TRUE(column(previewed.back(), "mNumer").isEmpty());
}

TEST_F(SummariesTest, theChartHasAPagePerYearWithSalesEachAWholeYearOfTwelveMonths)
{
    // The period set below runs from June 2015 to March 2017. January 2015 and November 2017 lie
    // outside it but within its first and last year; May 2018 lies in a year it does not touch.
    bill(QStringLiteral("1/01/2015"), QDate(2015, 1, 10), 111, true);
    bill(QStringLiteral("1/07/2015"), QDate(2015, 7, 10), 200, true);
    bill(QStringLiteral("2/07/2015"), QDate(2015, 7, 20), 50, true, QStringLiteral("BETA"));
    bill(QStringLiteral("1/12/2016"), QDate(2016, 12, 1), 300, true);
    bill(QStringLiteral("1/11/2017"), QDate(2017, 11, 5), 400, true);
    bill(QStringLiteral("1/05/2018"), QDate(2018, 5, 5), 999, true);
    sortConfig &filter = sortGetConfig(0);
    filter.filterOn = true;
    filter.dateFrom = QDate(2015, 6, 1);
    filter.dateTo = QDate(2017, 3, 31);

    const auto result = fakturyWykresy(&filter).prepare(0);
    // A preview answers false even though its pages were delivered, as the next check shows.
    EXPECT_FALSE(result.first);
    ASSERT_EQ(previewed.size(), 1u);
    const PreparedPages &pages = previewed.front();
    ASSERT_EQ(pages.size(), 3u);
    const QStringList titles = column(pages, "mTytul");
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Sprzedaż w roku 2015 według wartości netto"),
                                   QStringLiteral("Sprzedaż w roku 2016 według wartości netto"),
                                   QStringLiteral("Sprzedaż w roku 2017 według wartości netto")}));
    // The whole year: January 2015 lies before the filter's start and still counts.
    const PreparedItem *chart = pages.at(0).find(QStringLiteral("Chart1"));
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->chartValues.size(), 12u);
    // Index 0 is January and index 6 is July, where two buyers' bills add up: 200 + 50 = 250. The
    // page total is then 111 + 250 = 361.
    EXPECT_EQ(chart->chartValues.at(0), 111);
    EXPECT_EQ(chart->chartValues.at(6), 250);
    EXPECT_EQ(chart->chartLabels.first(), QStringLiteral("Styczeń"));
    EXPECT_EQ(chart->chartLabels.last(), QStringLiteral("Grudzień"));
    // November 2017 comes after the filter's end and still counts, the mirror case of January
    // 2015.
    EXPECT_EQ(pages.at(2).find(QStringLiteral("Chart1"))->chartValues.at(10), 400);
    EXPECT_EQ(column(pages, "mSuma"), (QStringList{amount(361), amount(300), amount(400)}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM WYKRES")).toInt(), 0)
            << "WYKRES lives in the scratch database";
    EXPECT_TRUE(column(pages, "mSprzedawca").isEmpty());

    // The purchaser filter applies with its box ticked; the seller's box without
    // a seller changes nothing.
    previewed.clear();
    // From here on pages and chart are no longer valid, as clear() destroyed what they refer to.
    // BETA has one bill, in July 2015, so two of the three years lose their page.
    filter.checkPurchaser = true;
    filter.purchaser = QStringLiteral("BETA");
    filter.checkSeller = true;
    fakturyWykresy(&filter).prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    ASSERT_EQ(previewed.front().size(), 1u);
    EXPECT_EQ(previewed.front().at(0).find(QStringLiteral("Chart1"))->chartValues.at(6), 50);
    EXPECT_EQ(column(previewed.front(), "mNabywca"),
              QStringList{QStringLiteral("NABYWCA: BETA/Sp. z o.o.")});
    EXPECT_TRUE(column(previewed.front(), "mSprzedawca").isEmpty());
}

} // namespace
