/*
 * Stores invoices and purchase documents with their lines, runs the VAT registers over them and
 * checks the printed rows, sums and layout. The expected totals are worked out a second time from
 * the stored rows, in whole grosze, and compared as text with the last page. In rejestr the first
 * argument picks sales (0) or purchases (1), followed by the period, the company and the other
 * party, where an empty party means all; prepare(0) then delivers pages to the previewer and
 * prepare(2) writes a PDF. Refusals and failures arrive as messages at the presenter, which is
 * emptied before each test.
 */
#include "auxdocsfixture.h"

#include "../printing/amountcells.h"
#include "../printing/itemtexts.h"
#include "../printing/pdftext.h"

#include <auxdocs/rejestr.h>
#include <printing/reportformat.h>
#include <printing/reportoutput.h>

#include <QFile>
#include <QMap>

#include <cstdlib>
#include <map>
#include <stdexcept>

namespace {

// Amounts in grosze, so that sums are exact.
using Grosze = long long;

// Rounds instead of cutting off, because a stored decimal is seldom exact in binary: 1.15 * 100
// comes out slightly below 115 and would lose a grosz if truncated.
Grosze grosze(const QVariant &value)
{
    return std::llround(value.toDouble() * 100);
}

// A rounded share of an amount: amount * numerator / denominator, halves up.
Grosze share(Grosze amount, int numerator, int denominator)
{
    // Computed as long long: even 9 999 999 999,99 is about 10^12 grosze, and twice that times 23
    // stays far within 64 bits.
    const Grosze doubled = 2 * amount * numerator;
    const Grosze magnitude = (std::llabs(doubled) + denominator) / (2 * denominator);
    return doubled < 0 ? -magnitude : magnitude;
}

// Net and VAT of one rate.
struct RateSums
{
    Grosze net = 0;
    Grosze vat = 0;
};

// What a register must add up to, worked out from the stored lines.
struct ExpectedRegister
{
    // Keyed by the rate in percent. A rate without documents has no entry, so readers have to ask
    // count() before at().
    std::map<int, RateSums> rates;
    Grosze gross = 0;
    // The VAT of the document headers, which sums rounded lines. It is kept apart from the VAT in
    // rates, which is rounded once per document and rate, so the two need not agree to the grosz.
    Grosze vat = 0;
};

// The VAT registers over invoices and purchase documents stored with their lines.
class VatRegisterTest : public AuxDocsTest
{
protected:
    void SetUp() override
    {
        AuxDocsTest::SetUp();
        // Copies the pages, so they stay readable after prepare has returned, with the newest at
        // the back.
        host.setPreviewer([this](const PreparedPages &pages, const QString &, const QString &) {
            previewed.push_back(pages);
        });
        // After the base set-up, so that a message shown while it ran is not counted by the tests
        // that expect exactly one message or none.
        env.presenter().clear();
    }
    // Hides the base class's exec for this fixture. Values are bound by position, so their order
    // must follow the question marks. A failed assertion ends only this function; the calling test
    // continues.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
        for (const QVariant &v : values)
            query.addBindValue(v);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }
    struct Line
    {
        int rate;
        double amount; // net, or gross for a gross-based document
    };
    // A PLN document with its lines; the header holds the lines' totals.
    void document(const char *table, const char *linesTable, const QString &number,
                  const QDate &date, const QString &seller, const QString &party,
                  const QString &basis, const std::vector<Line> &lines,
                  const QString &order = QString())
    {
        double net = 0;
        double vat = 0;
        double gross = 0;
        int lp = 0;
        for (const Line &line : lines) {
            const Grosze amount = std::llround(line.amount * 100);
            // From a gross amount the VAT contained in it is taken out: 99.99 at 5 % gives 99.99 *
            // 5 / 105 = 4.76 and leaves 95.23 net. From a net amount it is added on top, at rate /
            // 100.
            const Grosze lineVat = basis == QLatin1String("brutto")
                    ? share(amount, line.rate, 100 + line.rate)
                    : share(amount, line.rate, 100);
            // Net is the remainder after the rounded VAT, not rounded by itself, so net and VAT
            // always give back the gross amount that was passed in.
            const Grosze lineNet = basis == QLatin1String("brutto") ? amount - lineVat : amount;
            net += lineNet / 100.0;
            vat += lineVat / 100.0;
            gross += (lineNet + lineVat) / 100.0;
            // The rate is stored as text. The position counts up from 1 within the document; the
            // elements of a braced list are evaluated in order, so the increment inside it is well
            // defined.
            exec(QStringLiteral("INSERT INTO %1 (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, NETTO, "
                                "KWOTAVAT, BRUTTO) VALUES (?, ?, 'Usługa', 1, ?, ?, ?, ?)")
                         .arg(QLatin1String(linesTable)),
                 {number, ++lp, QString::number(line.rate), lineNet / 100.0, lineVat / 100.0,
                  (lineNet + lineVat) / 100.0});
        }
        // A purchase has one more column, the supplier's own number. Its name, its placeholder and
        // its value have to be added together, and all three at the end, or the values would slip
        // to the wrong columns.
        const bool purchase = QLatin1String(table) == QLatin1String("ZAKUPOWE");
        exec(QStringLiteral("INSERT INTO %1 (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, "
                            "NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, DATA_PL, POZOSTALO, "
                            "ZAPLACONA, WALUTA, KURS, LICZOD%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, 0, 1, 'PLN', 1, ?%3)")
                     .arg(QLatin1String(table),
                          purchase ? QStringLiteral(", ZAMOWIENIE") : QString(),
                          purchase ? QStringLiteral(", ?") : QString()),
             QVariantList{number, seller, party, purchase ? 11 : 1, net, vat, gross, date, date,
                          date.addDays(14), basis}
                     + (purchase ? QVariantList{order} : QVariantList{}));
    }
    // A sales document with the usual defaults: net-based, from FIRMA to ACME.
    void invoice(const QString &number, const QDate &date, const std::vector<Line> &lines,
                 const QString &basis = QStringLiteral("netto"),
                 const QString &party = QStringLiteral("ACME"),
                 const QString &seller = QStringLiteral("FIRMA"))
    {
        document("FAKTURY", "WYST_POZYCJE", number, date, seller, party, basis, lines);
    }

    // The register worked out from the stored lines and headers of the
    // company's documents of the period: per document and rate, the VAT of
    // the summed net (or the VAT contained in the summed gross), as a
    // register counts it.
    ExpectedRegister expected(const char *table, const char *linesTable, const QDate &from,
                              const QDate &to)
    {
        ExpectedRegister result;
        QSqlQuery documents(data.module()->mainDatabase());
        // The company is found in ID_SPRZEDAWCY for both tables, which matches how document()
        // stores purchases. Both ends of the period are included.
        documents.prepare(QStringLiteral("SELECT NR_FAKTURY, LICZOD, WARTOSCVAT, NETTO, BRUTTO "
                                         "FROM %1 WHERE ID_SPRZEDAWCY = 'FIRMA' AND "
                                         "DATA_WYST BETWEEN ? AND ?")
                                  .arg(QLatin1String(table)));
        documents.addBindValue(from);
        documents.addBindValue(to);
        EXPECT_TRUE(documents.exec());
        while (documents.next()) {
            const bool grossBased = documents.value(1).toString() == QLatin1String("brutto");
            result.vat += grosze(documents.value(2));
            // A gross-based document counts with its stored gross, a net-based one with net plus
            // VAT.
            result.gross += grossBased ? grosze(documents.value(4))
                                       : grosze(documents.value(3)) + grosze(documents.value(2));
            // Collected anew for each document, because the VAT is rounded per document and rate.
            // Pooling the whole period first would round once and give other totals.
            std::map<int, Grosze> nets;
            std::map<int, Grosze> grosses;
            QSqlQuery lines(data.module()->mainDatabase());
            lines.prepare(QStringLiteral("SELECT VAT, NETTO, BRUTTO FROM %1 WHERE NR_FAKTURY = ?")
                                  .arg(QLatin1String(linesTable)));
            lines.addBindValue(documents.value(0));
            EXPECT_TRUE(lines.exec());
            while (lines.next()) {
                const int rate = lines.value(0).toInt();
                // operator[] starts a rate it has not met at zero, so several lines of one rate
                // simply add up. Both maps get the same keys.
                nets[rate] += grosze(lines.value(1));
                grosses[rate] += grosze(lines.value(2));
            }
            for (const auto &[rate, net] : nets) {
                RateSums &sums = result.rates[rate];
                if (grossBased) {
                    // VAT comes from the summed amount, not from the lines' own VAT. Two net lines
                    // of 0.02 at 23 % carry 0.00 each, but their sum of 0.04 gives 0.0092, rounded
                    // to 0.01.
                    const Grosze vat = share(grosses[rate], rate, 100 + rate);
                    sums.vat += vat;
                    sums.net += grosses[rate] - vat;
                } else {
                    sums.vat += share(net, rate, 100);
                    sums.net += net;
                }
            }
        }
        return result;
    }

    // The text of the item on the page, or "" when the page has none.
    static QString onPage(const PreparedPage &page, const QString &item)
    {
        const PreparedItem *found = page.find(item);
        return found ? found->text() : QString();
    }
    // Takes grosze and adds no currency, as the register prints bare figures.
    static QString amount(Grosze value)
    {
        return formatReportNumber(value / 100.0, QStringLiteral("%2.2n"));
    }
    // The way back from a printed figure: "1 000,00" becomes 100000 grosze. Spaces must go before
    // the conversion, which would otherwise fail and answer 0.
    static Grosze amountOf(QString text)
    {
        text.remove(QLatin1Char(' '));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        return std::llround(text.toDouble() * 100);
    }
    // The register's totals ("RAZEM" on its last page) against the expected ones.
    void expectTotals(const PreparedPages &pages, const ExpectedRegister &register_)
    {
        ASSERT_FALSE(pages.empty());
        // Every rate has documents, so no column passes by being empty.
        for (int rate : {23, 8, 5})
            ASSERT_NE(register_.rates.count(rate) ? register_.rates.at(rate).vat : 0, 0) << rate;
        const PreparedPage &last = pages.back();
        EXPECT_EQ(onPage(last, QStringLiteral("sRazemBrutto")), amount(register_.gross));
        EXPECT_EQ(onPage(last, QStringLiteral("sRazemVat")), amount(register_.vat));
        for (int rate : {23, 8, 5}) {
            const RateSums sums = register_.rates.count(rate) ? register_.rates.at(rate)
                                                               : RateSums();
            EXPECT_EQ(onPage(last, QStringLiteral("sRazemNetto%1").arg(rate)), amount(sums.net))
                    << rate;
            EXPECT_EQ(onPage(last, QStringLiteral("sRazemVat%1").arg(rate)), amount(sums.vat))
                    << rate;
        }
    }

    std::vector<PreparedPages> previewed;
};

} // namespace

TEST_F(VatRegisterTest, aMonthOfInvoicesAddsUpPerRateToWhatTheStoredLinesGive)
{
    QSqlDatabase database = data.module()->mainDatabase();
    ASSERT_TRUE(database.transaction());
    // Twelve invoices of March 2017 at 5, 8 and 23 %, two of them gross-based,
    // with amounts whose VAT needs rounding.
    for (int i = 1; i <= 12; ++i) {
        // Every invoice has lines at 23 and 8 %. Those whose number does not divide by three also
        // have one at 5 %, and every fourth has a second line at 23 %, so that a rate must be
        // summed within a document before its VAT is taken.
        std::vector<Line> lines = {{23, 100.05 + i * 17.33}, {8, 40.07 + i * 3.19}};
        if (i % 3 != 0)
            lines.push_back({5, 12.21 * i + 0.09});
        if (i % 4 == 0)
            lines.push_back({23, 0.37 * i});
        // The days are spread with a step of five, which gives twelve different dates from 3 to 28
        // March in an order other than that of the numbers. Numbers 5 and 10 are the gross-based
        // ones.
        invoice(QStringLiteral("%1/03/2017").arg(i), QDate(2017, 3, 1 + (i * 5) % 28), lines,
                i % 5 == 0 ? QStringLiteral("brutto") : QStringLiteral("netto"),
                i % 2 ? QStringLiteral("ACME") : QStringLiteral("BETA"));
    }
    // Neither of these is in the register of FIRMA for March.
    invoice(QStringLiteral("1/04/2017"), QDate(2017, 4, 1), {{23, 1000}});
    invoice(QStringLiteral("INNA/1/03/2017"), QDate(2017, 3, 10), {{23, 2000}},
            QStringLiteral("netto"), QStringLiteral("ACME"), QStringLiteral("INNA"));
    // Three purchase invoices; the suppliers' numbers are what the register shows.
    const std::vector<std::vector<Line>> purchases = {
        {{23, 1234.56}, {8, 99.99}}, {{5, 333.33}}, {{23, 17.17}, {5, 8.08}, {8, 0.55}}};
    // Dated 4, 13 and 22 March, so the register's order by date is also the order of the
    // suppliers' numbers 70, 71 and 72.
    for (int i = 0; i < 3; ++i)
        document("ZAKUPOWE", "POZYCJE_ZAK", QStringLiteral("Z/%1/03/2017").arg(i + 1),
                 QDate(2017, 3, 4 + i * 9), QStringLiteral("FIRMA"),
                 i == 1 ? QStringLiteral("BETA") : QStringLiteral("ACME"),
                 i == 2 ? QStringLiteral("brutto") : QStringLiteral("netto"), purchases[i],
                 QStringLiteral("FV %1/2017").arg(70 + i));
    document("ZAKUPOWE", "POZYCJE_ZAK", QStringLiteral("Z/1/04/2017"), QDate(2017, 4, 2),
             QStringLiteral("FIRMA"), QStringLiteral("ACME"), QStringLiteral("netto"),
             {{23, 500}});
    ASSERT_TRUE(database.commit());
    const QDate from(2017, 3, 1);
    const QDate to(2017, 3, 31);

    rejestr(0, from, to, QStringLiteral("FIRMA"), QString()).prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    // This reference must not be used after the next register is prepared: adding its preview may
    // move the vector's entries.
    const PreparedPages &salesPages = previewed.back();
    const QString salesDump = reportTextDump(salesPages);
    EXPECT_TRUE(salesDump.contains(QStringLiteral("|Rejestr sprzedaży VAT|")))
            << salesDump.toStdString();
    EXPECT_TRUE(salesDump.contains(QStringLiteral("|za okres od 01.03.2017 do 31.03.2017|")));
    EXPECT_EQ(itemTexts(salesPages, QStringLiteral("mNumer")).size(), 12);
    // The same period goes to the register and to expected(), which applies it to the stored rows
    // by itself.
    expectTotals(salesPages, expected("FAKTURY", "WYST_POZYCJE", from, to));
    // The buyers' names and addresses stand in the party columns.
    EXPECT_TRUE(itemTexts(salesPages, QStringLiteral("mNazwa"))
                        .contains(QStringLiteral("BETA/Sp. z o.o.")));
    EXPECT_TRUE(itemTexts(salesPages, QStringLiteral("mAdres"))
                        .contains(QStringLiteral("Polna 5/12, 00-950 Warszawa")));

    rejestr(1, from, to, QStringLiteral("FIRMA"), QString()).prepare(0);
    ASSERT_EQ(previewed.size(), 2u);
    const PreparedPages &purchasePages = previewed.back();
    const QString purchaseDump = reportTextDump(purchasePages);
    EXPECT_TRUE(purchaseDump.contains(QStringLiteral("|Rejestr zakupów VAT|")))
            << purchaseDump.toStdString();
    EXPECT_FALSE(purchaseDump.contains(QStringLiteral("|Rejestr sprzedaży VAT|")));
    // The supplier's number, stored in ZAMOWIENIE, is printed in the number column, and not the
    // internal Z/... number.
    EXPECT_EQ(itemTexts(purchasePages, QStringLiteral("mNumer")),
              (QStringList{QStringLiteral("FV 70/2017"), QStringLiteral("FV 71/2017"),
                           QStringLiteral("FV 72/2017")}));
    EXPECT_EQ(itemTexts(purchasePages, QStringLiteral("mNazwa")),
              (QStringList{QStringLiteral("ACME/Sp. z o.o."), QStringLiteral("BETA/Sp. z o.o."),
                           QStringLiteral("ACME/Sp. z o.o.")}));
    expectTotals(purchasePages, expected("ZAKUPOWE", "POZYCJE_ZAK", from, to));
}

TEST_F(VatRegisterTest, pageSumsAddUpAndCarryOverToTheTotal)
{
    QSqlDatabase database = data.module()->mainDatabase();
    ASSERT_TRUE(database.transaction());
    // Enough rows for at least three pages, so there is a page in the middle with rows both before
    // and after it. Each invoice has all three rates, so every column checked below has a figure
    // in every row.
    for (int i = 1; i <= 70; ++i)
        invoice(QStringLiteral("%1/05/2017").arg(i), QDate(2017, 5, 1 + i % 30),
                {{23, 10.01 * i}, {8, 3.33 + i}, {5, 0.99 * i}});
    ASSERT_TRUE(database.commit());
    rejestr(0, QDate(2017, 5, 1), QDate(2017, 5, 31), QStringLiteral("FIRMA"), QString())
            .prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    const PreparedPages &pages = previewed.back();
    ASSERT_GE(pages.size(), 3u);
    int rows = 0;
    // The names are shared by four items: "m" before the field is the row's cell, "sFolio" the
    // page sum, "sPrzeniesienie" the amount brought forward and "sRazem" the running total.
    for (const char *field : {"Brutto", "Vat", "Netto23", "Vat23", "Netto8", "Vat8", "Netto5",
                              "Vat5"}) {
        const QString cell = QStringLiteral("m") + QLatin1String(field);
        Grosze carried = 0;
        // Counted afresh for each field, so what is left after the loops is the number of rows of
        // the last one.
        rows = 0;
        for (const PreparedPage &page : pages) {
            Grosze onThisPage = 0;
            for (const PreparedItem &item : page.items) {
                if (item.name == cell) {
                    onThisPage += amountOf(item.text());
                    ++rows;
                }
            }
            // The sum is checked against the figures printed on this page, in grosze, so no
            // rounding can hide a missing row.
            EXPECT_EQ(onPage(page, QStringLiteral("sFolio") + QLatin1String(field)),
                      amount(onThisPage)) << field;
            EXPECT_EQ(onPage(page, QStringLiteral("sPrzeniesienie") + QLatin1String(field)),
                      amount(carried)) << field;
            // Moved on between the two checks: the amount brought forward leaves this page out and
            // the running total includes it.
            carried += onThisPage;
            EXPECT_EQ(onPage(page, QStringLiteral("sRazem") + QLatin1String(field)),
                      amount(carried)) << field;
        }
    }
    EXPECT_EQ(rows, 70);
    expectTotals(pages, expected("FAKTURY", "WYST_POZYCJE", QDate(2017, 5, 1),
                                 QDate(2017, 5, 31)));
    // Line numbers run on over the pages.
    EXPECT_EQ(itemTexts(pages, QStringLiteral("mLp")).last(), QStringLiteral("70"));
}

TEST_F(VatRegisterTest, documentsOfADayFollowTheirNumbersShorterFirst)
{
    const QDate day(2017, 10, 2);
    // Stored in an order that is neither that of the dates nor that of the numbers, so the result
    // cannot come from the order of insertion.
    invoice(QStringLiteral("10/2017"), day, {{23, 10}});
    invoice(QStringLiteral("9/2017"), day, {{23, 20}});
    invoice(QStringLiteral("11/2017"), day, {{23, 30}});
    invoice(QStringLiteral("8/2017"), day.addDays(1), {{23, 40}});
    invoice(QStringLiteral("100/2017"), day.addDays(-1), {{23, 50}});
    rejestr(0, QDate(2017, 10, 1), QDate(2017, 10, 31), QStringLiteral("FIRMA"), QString())
            .prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    // The date decides first, which puts 100/2017 at the top and 8/2017 at the end. Within 2
    // October the shorter 9/2017 comes before 10/2017, whereas a plain text comparison would put
    // it last.
    EXPECT_EQ(itemTexts(previewed.back(), QStringLiteral("mNumer")),
              (QStringList{QStringLiteral("100/2017"), QStringLiteral("9/2017"),
                           QStringLiteral("10/2017"), QStringLiteral("11/2017"),
                           QStringLiteral("8/2017")}));
}

TEST_F(VatRegisterTest, anEmptyPartyMeansEveryPartyAndAGivenOneLimitsTheRegister)
{
    const QDate day(2017, 6, 5);
    // Two invoices for one buyer and one for the other, so that each of the three registers below
    // has its own number of rows.
    invoice(QStringLiteral("1/06/2017"), day, {{23, 10}}, QStringLiteral("netto"),
            QStringLiteral("ACME"));
    invoice(QStringLiteral("2/06/2017"), day, {{23, 20}}, QStringLiteral("netto"),
            QStringLiteral("BETA"));
    invoice(QStringLiteral("3/06/2017"), day, {{8, 30}}, QStringLiteral("netto"),
            QStringLiteral("ACME"));
    const QDate from(2017, 6, 1);
    const QDate to(2017, 6, 30);
    rejestr(0, from, to, QStringLiteral("FIRMA"), QString()).prepare(0);
    rejestr(0, from, to, QStringLiteral("FIRMA"), QStringLiteral("ACME")).prepare(0);
    rejestr(0, from, to, QStringLiteral("FIRMA"), QStringLiteral("BETA")).prepare(0);
    ASSERT_EQ(previewed.size(), 3u);
    EXPECT_EQ(itemTexts(previewed[0], QStringLiteral("mNumer")).size(), 3);
    EXPECT_EQ(itemTexts(previewed[1], QStringLiteral("mNumer")),
              (QStringList{QStringLiteral("1/06/2017"), QStringLiteral("3/06/2017")}));
    EXPECT_EQ(itemTexts(previewed[2], QStringLiteral("mNumer")),
              QStringList{QStringLiteral("2/06/2017")});
    // The sum follows the limited list: only BETA's 20 is in it, not the 10 of the other buyer at
    // the same rate. One entry also means one page.
    EXPECT_EQ(itemTexts(previewed[2], QStringLiteral("sRazemNetto23")),
              QStringList{QStringLiteral("20,00")});
    // An empty party is a valid choice and must not raise the message shown for an unknown one.
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(VatRegisterTest, identifiersWithAnApostropheAreValuesNotStatementText)
{
    // Both roles get a name with an apostrophe: a new seller, and the buyer BETA renamed before
    // any invoice refers to it.
    VendorBuilder builder;
    builder.ident = QStringLiteral("O'Brien");
    Vendor *vendor = builder.build();
    ASSERT_TRUE(vendor->insert());
    vendor->release();
    exec(QStringLiteral("UPDATE KONTRAHENCI SET IDENT = ? WHERE IDENT = 'BETA'"),
         {QStringLiteral("D'Arc")});
    const QDate day(2017, 7, 3);
    invoice(QStringLiteral("1/07/2017"), day, {{23, 100}}, QStringLiteral("netto"),
            QStringLiteral("D'Arc"), QStringLiteral("O'Brien"));
    invoice(QStringLiteral("2/07/2017"), day, {{5, 200}}, QStringLiteral("netto"),
            QStringLiteral("ACME"), QStringLiteral("O'Brien"));
    // Issued by FIRMA to the same buyer, so the register of O'Brien must leave it out by its
    // seller.
    invoice(QStringLiteral("3/07/2017"), day, {{8, 300}}, QStringLiteral("netto"),
            QStringLiteral("D'Arc"));

    const QDate from(2017, 7, 1);
    const QDate to(2017, 7, 31);
    rejestr(0, from, to, QStringLiteral("O'Brien"), QString()).prepare(0);
    rejestr(0, from, to, QStringLiteral("O'Brien"), QStringLiteral("D'Arc")).prepare(0);
    // A text that would close a quote and add a condition is just an unknown buyer.
    rejestr(0, from, to, QStringLiteral("O'Brien"), QStringLiteral("x' OR ''='")).prepare(0);
    // The third call adds no preview, only the single message checked below.
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_EQ(itemTexts(previewed[0], QStringLiteral("mNumer")),
              (QStringList{QStringLiteral("1/07/2017"), QStringLiteral("2/07/2017")}));
    EXPECT_EQ(itemTexts(previewed[1], QStringLiteral("mNumer")),
              QStringList{QStringLiteral("1/07/2017")});
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono nabywcy."));
}

TEST_F(VatRegisterTest, refusedInputShowsItsMessageAndOutputsNothing)
{
    invoice(QStringLiteral("1/08/2017"), QDate(2017, 8, 1), {{23, 100}});
    const QDate from(2017, 8, 1);
    const QDate to(2017, 8, 31);
    const struct
    {
        const char *name;
        int kind;
        QDate from;
        QDate to;
        const char *company;
        const char *party;
        const char *message;
    } cases[] = {
        {"dates in the wrong order", 0, to, from, "FIRMA", "", "Niewłaściwe daty"},
        {"purchase dates in the wrong order", 1, to.addDays(1), to, "FIRMA", "",
         "Niewłaściwe daty"},
        {"no company", 0, from, to, "", "", "Sprzedawca nie został wybrany."},
        {"unknown company", 0, from, to, "NIKT", "", "Nie znaleziono sprzedawcy."},
        {"unknown buyer", 0, from, to, "FIRMA", "NIKT", "Nie znaleziono nabywcy."},
        {"no buying company", 1, from, to, "", "", "Nabywca nie został wybrany."},
        {"unknown buying company", 1, from, to, "NIKT", "", "Nie znaleziono nabywcy."},
        {"unknown supplier", 1, from, to, "FIRMA", "NIKT", "Nie znaleziono sprzedawcy."},
    };
    for (const auto &row : cases) {
        // Emptied for every row, so that the count of one belongs to this case alone.
        env.presenter().clear();
        // Asked for as a PDF, so that a refusal coming too late would leave a file behind.
        const auto result = rejestr(row.kind, row.from, row.to, QString::fromUtf8(row.company),
                                    QString::fromUtf8(row.party))
                                    .prepare(2);
        EXPECT_FALSE(result.first) << row.name;
        ASSERT_EQ(env.presenter().count(), 1) << row.name;
        EXPECT_EQ(env.presenter().last().text, QString::fromUtf8(row.message)) << row.name;
    }
    // Checked once after all the cases: neither a preview nor a PDF in the root directory came of
    // any of them.
    EXPECT_TRUE(previewed.empty());
    EXPECT_TRUE(QDir(env.root()).entryList({QStringLiteral("*.pdf")}).isEmpty());
    // The same day as both bounds is a period.
    env.presenter().clear();
    // Both bounds belong to the period, so the invoice issued on that very day is listed, and
    // equal dates are not taken for a wrong order.
    rejestr(0, from, from, QStringLiteral("FIRMA"), QString()).prepare(0);
    EXPECT_EQ(env.presenter().count(), 0);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(itemTexts(previewed.back(), QStringLiteral("mNumer")),
              QStringList{QStringLiteral("1/08/2017")});
}

TEST_F(VatRegisterTest, aPdfOfTheRegisterShowsItsLinesAndTotals)
{
    // The texts looked for follow from these lines: 23 % of 1000 is 230,00 and 8 % of 250.50 is
    // 20,04. The gross 99.99 at 5 % splits into 95,23 net and 4,76 VAT.
    invoice(QStringLiteral("1/09/2017"), QDate(2017, 9, 4), {{23, 1000}, {8, 250.5}});
    invoice(QStringLiteral("2/09/2017"), QDate(2017, 9, 5), {{5, 99.99}}, QStringLiteral("brutto"),
            QStringLiteral("BETA"));
    const auto result =
        rejestr(0, QDate(2017, 9, 1), QDate(2017, 9, 30), QStringLiteral("FIRMA"), QString())
                .prepare(2);
    ASSERT_TRUE(result.first);
    ASSERT_TRUE(QFile::exists(result.second)) << result.second.toStdString();
    // Looks for the texts in the file itself, so it also covers what the preview cannot show: that
    // Polish letters and grouped figures survive the way into the PDF.
    const QString text = pdfText(result.second);
    for (const char *expected :
         {"Rejestr sprzedaży VAT", "za okres od 01.09.2017 do 30.09.2017", "1/09/2017",
          "2/09/2017", "ACME/Sp. z o.o.", "1 000,00", "250,50", "20,04", "230,00", "95,23",
          "4,76", "Suma folio:", "Przeniesienie z folio:", "RAZEM:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

TEST_F(VatRegisterTest, aFailingOutputShowsItsNoticeAndAnswersFailure)
{
    invoice(QStringLiteral("1/10/2017"), QDate(2017, 10, 2), {{23, 100}});
    // Replaces the fixture's previewer, so nothing reaches previewed in this test.
    host.setPreviewer([](const PreparedPages &, const QString &, const QString &) {
        throw std::runtime_error("no preview");
    });
    const auto result =
        rejestr(0, QDate(2017, 10, 1), QDate(2017, 10, 31), QStringLiteral("FIRMA"), QString())
                .prepare(0);
    // The exception must not leave prepare. The caller gets false and an empty path, and the user
    // one message.
    EXPECT_FALSE(result.first);
    EXPECT_TRUE(result.second.isEmpty());
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Błąd podczas generowania rejestru."));
}

TEST_F(VatRegisterTest, largeAmountsPrintReadableAndAnEmptyMonthKeepsItsCaptions)
{
    // 9 999 999,99 gross at 23 %, and 1 234 567,89 net in the other rate columns.
    invoice(QStringLiteral("1/10/2017"), QDate(2017, 10, 2), {{23, 8130081.29}});
    // A line at rate 0 carries no VAT, so share() answers 0 for it and the net amount stands alone
    // in its column.
    invoice(QStringLiteral("2/10/2017"), QDate(2017, 10, 3),
            {{8, 1234567.89}, {5, 1234567.89}, {0, 1234567.89}});
    rejestr(0, QDate(2017, 10, 1), QDate(2017, 10, 31), QStringLiteral("FIRMA"), QString())
            .prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(unreadableAmounts(previewed.back()), QStringList());
    EXPECT_TRUE(itemTexts(previewed.back(), QStringLiteral("mBrutto"))
                        .contains(QStringLiteral("9 999 999,99")));

    rejestr(0, QDate(2017, 11, 1), QDate(2017, 11, 30), QStringLiteral("FIRMA"), QString())
            .prepare(0);
    ASSERT_EQ(previewed.size(), 2u);
    // With no documents in November there are no rows, but each column caption still has to be
    // there exactly once.
    const PreparedPages &empty = previewed.back();
    EXPECT_TRUE(itemTexts(empty, QStringLiteral("mNumer")).isEmpty());
    for (const char *caption : {"lblLp", "lblNumer", "lblNabywcaKol", "lblNip", "lblBrutto",
                                "lblStawka23", "lblNettoVat23", "lblStawka0", "lblNp"})
        EXPECT_EQ(itemTexts(empty, QLatin1String(caption)).size(), 1) << caption;
}

// A month of invoices of 9.9 million net each: sums of a billion take room or a
// second line, and every row of the register stays in line.
TEST_F(VatRegisterTest, aMonthOfLargeInvoicesKeepsEveryRowInLineOnEveryPage)
{
    // 110 times 9 900 000 is 1 089 000 000, so the net sum at 23 % passes a billion on the way,
    // while the rows themselves stay at seven digits.
    for (int i = 1; i <= 110; ++i) {
        invoice(QStringLiteral("%1/10/2017").arg(i), QDate(2017, 10, 1 + i % 28),
                {{23, 9900000}, {8, 12345.67}});
    }
    rejestr(0, QDate(2017, 10, 1), QDate(2017, 10, 31), QStringLiteral("FIRMA"), QString())
            .prepare(0);
    ASSERT_EQ(previewed.size(), 1u);
    const PreparedPages &pages = previewed.back();
    // At least one page break is needed for the rows and sums to be checked on a continued page as
    // well.
    ASSERT_GE(pages.size(), 2u);
    const QStringList rates{"23", "8", "5", "X"};
    // (The title's own mNip and mAdres, on the first page, would be counted as a row.)
    QStringList entryTop{"mLp", "mNumer", "mNazwa", "mBrutto"};
    QStringList entryBottom{"mLp", "mData", "mVat"};
    for (const QString &rate : rates) {
        entryTop << QStringLiteral("mNetto") + rate;
        entryBottom << QStringLiteral("mVat") + rate;
    }
    // These columns have no VAT beneath them and so reach over both lines, which puts them in the
    // upper and the lower list.
    for (const char *tall : {"mNetto0", "mNettoZw", "mNettoNp"}) {
        entryTop << QLatin1String(tall);
        entryBottom << QLatin1String(tall);
    }
    EXPECT_EQ(listed(misalignedRows(pages, entryTop, entryBottom)), "");
    // Only on request: with the variable set to a directory, the register is also written as a PDF
    // and copied there for viewing. QFile::copy does not overwrite, so an older sample of the same
    // name stays in place.
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE")) {
        const auto [written, path] = rejestr(0, QDate(2017, 10, 1), QDate(2017, 10, 31),
                                             QStringLiteral("FIRMA"), QString())
                                             .prepare(2);
        EXPECT_TRUE(written);
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + "/rejestr.pdf");
    }
    // The three sum rows are built like the entries, with net above VAT, and are checked in the
    // same way. The label takes the place of the line number as the cell covering both lines.
    for (const char *sum : {"Folio", "Przeniesienie", "Razem"}) {
        const QString prefix = QStringLiteral("s") + QLatin1String(sum);
        QStringList top{QStringLiteral("lbl") + QLatin1String(sum), prefix + "Brutto"};
        QStringList bottom{QStringLiteral("lbl") + QLatin1String(sum), prefix + "Vat"};
        for (const QString &rate : rates) {
            top << prefix + "Netto" + rate;
            bottom << prefix + "Vat" + rate;
        }
        for (const char *tall : {"Netto0", "NettoZw", "NettoNp"}) {
            top << prefix + QLatin1String(tall);
            bottom << prefix + QLatin1String(tall);
        }
        EXPECT_EQ(listed(misalignedRows(pages, top, bottom)), "") << sum;
    }
    // Beyond the alignment, these look at every text of every page. The helpers list what they
    // find, so a failure prints the offending items instead of a bare false.
    EXPECT_EQ(listed(crossedTexts(pages)), "");
    EXPECT_EQ(listed(overlappingTexts(pages)), "");
    EXPECT_EQ(listed(unreadableAmounts(pages)), "");
    EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
    EXPECT_EQ(listed(splitAmounts(pages)), "");
}

// The sales and purchase registers over the amounts of the printouts' layout
// table (1,00, 999 999,99 and 9 999 999 999,99) with one and three rates, measured
// as the PDF sets the text: no text prints over another, beyond its cell or
// through a rule, no amount is broken over two lines, and no caption breaks
// inside a word.
TEST_F(VatRegisterTest, everyAmountAndRateCountPrintsWithoutOverlapsOrBrokenCaptions)
{
    // Each combination gets a month of its own, January to June, so that a register holds exactly
    // one document and the earlier ones do not mix in.
    int month = 1;
    for (double amount : {1.00, 999999.99, 9999999999.99}) {
        for (const std::vector<Line> &lines :
             {std::vector<Line>{{23, amount}},
              std::vector<Line>{{23, amount / 3}, {8, amount / 3}, {5, amount / 3}}}) {
            SCOPED_TRACE(std::to_string(amount) + " / " + std::to_string(lines.size()));
            const QDate day(2017, month, 2);
            invoice(QStringLiteral("1/%1/2017").arg(month), day, lines);
            document("ZAKUPOWE", "POZYCJE_ZAK", QStringLiteral("Z/1/%1/2017").arg(month), day,
                     QStringLiteral("FIRMA"), QStringLiteral("ACME"), QStringLiteral("netto"),
                     lines);
            for (int kind : {0, 1}) {
                previewed.clear();
                // The 28th is the last day that every month has, and the document is dated the
                // 2nd, so this range fits all six months.
                rejestr(kind, QDate(2017, month, 1), QDate(2017, month, 28),
                        QStringLiteral("FIRMA"), QString())
                        .prepare(0);
                ASSERT_EQ(previewed.size(), 1u);
                const PreparedPages &pages = previewed.back();
                EXPECT_EQ(listed(overlappingTexts(pages)), "") << kind;
                EXPECT_EQ(listed(crossedTexts(pages)), "") << kind;
                EXPECT_EQ(listed(wordsBrokenInside(pages)), "") << kind;
                EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "") << kind;
                EXPECT_EQ(listed(splitAmounts(pages)), "") << kind;
            }
            ++month;
        }
    }
}

// Both registers of a month of invoices of 9 999 999 999,99 at every rate to a
// party with a long name and a long address, measured as the PDF sets the text:
// no text prints under the smallest size (the name and address take more lines),
// no amount column is narrower than designed, every figure prints whole.
TEST_F(VatRegisterTest, tenBillionsAtEveryRateForALongNamedPartyPrintNoTextUnderTheSmallestSize)
{
    const QString name = QStringLiteral(
            "Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe „Wielkopolska” Kowalski i "
            "Wspólnicy Spółka komandytowo-akcyjna");
    // The name and the address are both long and partly without places to break, which makes the
    // party columns compete with the amounts for room.
    Purchaser *party = new Purchaser(
            QStringLiteral("DLUGI"), QStringLiteral("PL 123 456 32 18"),
            Address(QStringLiteral("Marszałka Józefa Piłsudskiego-Konstantynowskiego"),
                    QStringLiteral("123A"), QStringLiteral("45/7"), QStringLiteral("00-950"),
                    QStringLiteral("Warszawa-Śródmieście Północne"), QStringLiteral("Polska"),
                    QStringLiteral("PL")),
            IdentityCard(), QStringLiteral("Jan Kowalski"), name, QString(), QString(),
            QStringLiteral("biuro@example.pl"), QString(), QString(), QString(), 0, QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QStringLiteral("dlugi@example.pl"), QString(), QString(),
            QString());
    ASSERT_TRUE(party->insert());
    party->release();
    // Five rates at once fill more columns than any other test here.
    const std::vector<Line> lines{{23, 9999999999.99}, {8, 9999999999.99}, {5, 9999999999.99},
                                  {7, 9999999999.99}, {0, 9999999999.99}};
    // Thirty documents of each kind, dated within September, so that both registers are measured
    // over many rows at full width.
    for (int i = 1; i <= 30; ++i) {
        const QDate day(2017, 9, 1 + i % 28);
        invoice(QStringLiteral("%1/09/2017").arg(i), day, lines, QStringLiteral("netto"),
                QStringLiteral("DLUGI"));
        document("ZAKUPOWE", "POZYCJE_ZAK", QStringLiteral("Z/%1/09/2017").arg(i), day,
                 QStringLiteral("FIRMA"), QStringLiteral("DLUGI"), QStringLiteral("netto"), lines);
    }
    const auto layout = host.getReport(TFormReports::templateIndex(QStringLiteral("RejestrFaktur")));
    ASSERT_TRUE(layout);
    // The widths as the template defines them, read before anything is fitted to its content. They
    // are the measure for both kinds.
    const QHash<QString, qreal> designed = designedAmountColumns(*layout);
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        previewed.clear();
        rejestr(kind, QDate(2017, 9, 1), QDate(2017, 9, 30), QStringLiteral("FIRMA"), QString())
                .prepare(0);
        ASSERT_EQ(previewed.size(), 1u);
        const PreparedPages &pages = previewed.back();
        // Net is 5 * 9 999 999 999,99 = 49 999 999 999,95. The VAT at 23, 8, 5 and 7 % rounds to 4
        // 300 000 000,00 in all, and the two give this gross.
        EXPECT_TRUE(itemTexts(pages, QStringLiteral("mBrutto")).contains(
                QStringLiteral("54 299 999 999,95")));
        // A long text has two ways to fit, smaller type or more lines. This check and the next
        // close off shrinking below the limit and taking width from the amount columns, which
        // leaves more lines.
        EXPECT_EQ(listed(textsUnder(pages, TextFit::smallestSize)), "");
        EXPECT_EQ(listed(columnsNarrowed(pages, designed)), "");
        EXPECT_EQ(listed(textsOutsideTheirCells(pages)), "");
        EXPECT_EQ(listed(splitAmounts(pages)), "");
        EXPECT_EQ(listed(overlappingTexts(pages)), "");
        if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE")) {
            const auto [written, path] = rejestr(kind, QDate(2017, 9, 1), QDate(2017, 9, 30),
                                                 QStringLiteral("FIRMA"), QString())
                                                 .prepare(2);
            EXPECT_TRUE(written);
            // The kind is part of the file name, so the sales and the purchase sample do not get
            // in each other's way.
            QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE")
                                      + QStringLiteral("/rejestr-%1.pdf").arg(kind));
        }
    }
}
