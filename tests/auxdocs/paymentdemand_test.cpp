/*
 * Tests payment demands from the interest formula up to the printed letter. The formula is checked
 * alone with a table of cases; then PaymentDemand is loaded from DemandSource records, which it
 * refuses with one message if they do not belong together or are already paid. After a successful
 * load, calculate fills in the interest and the total, and repWezwanie prints the resulting
 * invoices. The calculation must therefore come before the report is built.
 */
#include "auxdocsfixture.h"

#include "../printing/pdftext.h"

#include <auxdocs/paymentdemand.h>
#include <auxdocs/paymentinterest.h>
#include <auxdocs/repwezwanie.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

// One row of the interest table. The rate is in percent a year, and the expected interest is
// already rounded to two decimals.
struct InterestCase
{
    const char *name;
    double rate;
    QDate from;
    QDate until;
    double remaining;
    double interest;
};

class InterestTest : public ::testing::TestWithParam<InterestCase>
{
};

// By hand: rate * days / 100 * remaining / 365, grosze rounded half up.
TEST_P(InterestTest, DaysAndRoundingToTheGrosz)
{
    const InterestCase &c = GetParam();
    // The day count feeds straight into the amount, so a row checks both functions at once. The
    // tolerance absorbs only binary fraction error and is far smaller than a grosz.
    EXPECT_NEAR(interestAmount(c.rate, interestDays(c.from, c.until), c.remaining), c.interest,
                1e-9);
}

// The divisor stays 365 in a leap year too. An end on or before the first day gives 0, not
// negative interest. For halfUp, 10 * 365 / 100 * 1.25 / 365 = 0.125, which becomes 0.13; with
// 1.24 it is 0.124 and becomes 0.12. The lambda turns the case names into test names, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterestTest,
    ::testing::Values(
        // 30 days: 6.5753...
        InterestCase{"thirtyDays", 8, QDate(2017, 1, 11), QDate(2017, 2, 10), 1000, 6.58},
        // Due 2016-01-15: from the 16th to 2016-03-15 are 59 days of a leap
        // year: 8 * 59 * 10 / 365 = 12.9315...
        InterestCase{"leapYear", 8, QDate(2016, 1, 16), QDate(2016, 3, 15), 1000, 12.93},
        InterestCase{"untilTheFirstDay", 8, QDate(2017, 1, 11), QDate(2017, 1, 11), 1000, 0},
        InterestCase{"untilBefore", 8, QDate(2017, 1, 11), QDate(2017, 1, 1), 1000, 0},
        // 0.125 exactly: a half grosz goes up; just below it goes down.
        InterestCase{"halfUp", 10, QDate(2017, 1, 1), QDate(2018, 1, 1), 1.25, 0.13},
        InterestCase{"belowHalf", 10, QDate(2017, 1, 1), QDate(2018, 1, 1), 1.24, 0.12},
        InterestCase{"zeroRate", 0, QDate(2017, 1, 1), QDate(2018, 1, 1), 1000, 0}),
    [](const auto &info) { return std::string(info.param.name); });

class PaymentDemandTest : public AuxDocsTest
{
protected:
    // Gives a document that load accepts, so that a test can change one field and know which one
    // caused a refusal. Payment was due on 15 January 2016, so interest runs from the 16th.
    static DemandSource document(const QString &number, const QString &buyer = "ACME",
                                 const QString &seller = "FIRMA",
                                 const QString &currency = "PLN")
    {
        DemandSource source;
        source.number = number;
        source.sellerIdent = seller;
        source.buyerIdent = buyer;
        source.currency = currency;
        // The remaining amount is held twice: the number decides whether the invoice counts as
        // paid, the text supplies the amount demanded. Tests change them separately.
        source.storedRemaining = 1000;
        source.remainingText = QStringLiteral("1000,00");
        source.issueDate = QDate(2016, 1, 1);
        source.paymentDate = QDate(2016, 1, 15);
        source.net = 1000;
        source.gross = 1000;
        return source;
    }
    // Caption and text are joined with a bar, so an expected string that begins with "|" pins the
    // start of the text, while "Uwaga|" pins the end of the caption as well.
    QStringList texts()
    {
        QStringList all;
        for (const MessageRequest &request : env.presenter().requests())
            all.append(request.caption + QLatin1Char('|') + request.text);
        return all;
    }
};

TEST_F(PaymentDemandTest, RefusesMixedOrPaidSelections)
{
    struct Refusal
    {
        const char *name;
        QList<DemandSource> documents;
        QString message;
        // How many documents were taken in before the refusal; they stay in the demand.
        int listed;
    };
    DemandSource paid = document(QStringLiteral("2/01/2016"));
    // The flag alone is enough for a refusal: this document still has 1000 remaining.
    paid.paidFlag = 0;
    DemandSource settled = document(QStringLiteral("3/01/2016"));
    // Here the flag is untouched and remainingText still says 1000,00; the stored number 0 alone
    // makes it paid.
    settled.storedRemaining = 0;
    const Refusal refusals[] = {
        {"nothing", {}, QStringLiteral("|Faktura nie została wybrana."), 0},
        {"secondBuyer",
         {document(QStringLiteral("1/01/2016")), document(QStringLiteral("2/01/2016"), "BETA"),
          document(QStringLiteral("3/01/2016"))},
         QStringLiteral("|Wybrano dokumenty różnych nabywców!"),
         1},
        {"secondSeller",
         {document(QStringLiteral("1/01/2016")),
          document(QStringLiteral("2/01/2016"), "ACME", "INNA")},
         QStringLiteral("|Wybrano dokumenty wystawione przez różnych sprzedawców, proszę "
                        "zaznaczyć dokumenty wystawione przez jednego sprzedawcę."),
         1},
        {"secondCurrency",
         {document(QStringLiteral("1/01/2016")),
          document(QStringLiteral("2/01/2016"), "ACME", "FIRMA", "EUR")},
         QStringLiteral("|Wybrano dokumenty w różnych walutach!"),
         1},
        {"paidFirst",
         {paid},
         QStringLiteral("Uwaga|Faktura nr 2/01/2016 jest oznaczona jako zapłacona i nie można "
                        "do niej wystawić wezwania do zapłaty."),
         0},
        {"nothingRemains",
         {document(QStringLiteral("1/01/2016")), settled},
         QStringLiteral("Uwaga|Faktura nr 3/01/2016 jest oznaczona jako zapłacona i nie można "
                        "do niej wystawić wezwania do zapłaty."),
         1},
        {"unknownBuyer", {document(QStringLiteral("1/01/2016"), "NIKT")},
         QStringLiteral("|Nie znaleziono nabywcy."), 0},
    };
    // Loading stops at the first document that does not fit. In secondBuyer the third document
    // matches the first again, yet only 1 is listed and one message appears.
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // The presenter is shared by all the cases, so the requests of the previous one must go
        // before counting.
        env.presenter().clear();
        PaymentDemand demand;
        EXPECT_FALSE(demand.load(refusal.documents, QDate(2016, 3, 15)));
        ASSERT_EQ(env.presenter().count(), 1) << texts().join('\n').toStdString();
        EXPECT_TRUE(texts().first().endsWith(refusal.message)) << texts().first().toStdString();
        EXPECT_EQ(demand.invoices().size(), refusal.listed);
    }
}

TEST_F(PaymentDemandTest, TotalCountsInterestOnlyWhenShownAndEmptyRemainingCountsAsZero)
{
    DemandSource unknown = document(QStringLiteral("2/01/2016"));
    // The stored number remains 1000, so the document is not refused as paid; only its amount is
    // unknown.
    unknown.remainingText.clear();
    PaymentDemand demand;
    ASSERT_TRUE(demand.load({document(QStringLiteral("1/01/2016")), unknown},
                            QDate(2016, 3, 15)));
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_EQ(demand.currency(), QStringLiteral("zł"));
    ASSERT_EQ(demand.invoices().size(), 2);
    EXPECT_EQ(demand.invoices().first().from, QDate(2016, 1, 16));
    // An unknown amount stays without a value in the list, distinct from a real zero, though the
    // total treats it as 0.
    EXPECT_FALSE(demand.invoices().at(1).remaining.has_value());

    // Total without interest: 1000 + 0 for the unknown amount.
    demand.calculate(8, QDate(2016, 3, 15), false);
    EXPECT_DOUBLE_EQ(demand.total(), 1000);
    // Computed all the same.
    EXPECT_DOUBLE_EQ(demand.invoices().first().interest, 12.93);
    EXPECT_EQ(demand.invoices().first().until, QDate(2016, 3, 15));
    // The second run starts afresh: 1000 + 12.93 = 1012.93, with nothing carried over from the
    // first.
    demand.calculate(8, QDate(2016, 3, 15), true);
    EXPECT_NEAR(demand.total(), 1012.93, 1e-9);
}

TEST_F(PaymentDemandTest, LetterPrintsTitleTableAndInterestLineOnlyWithInterest)
{
    PaymentDemand demand;
    ASSERT_TRUE(demand.load({document(QStringLiteral("1/01/2016"))}, QDate(2016, 3, 15)));
    demand.calculate(8, QDate(2016, 3, 15), true);
    struct Letter
    {
        // Kind 0 is a reminder and 1 a demand; it selects the title, the lead sentence and the
        // start of the file name. The final flag changes the title only between its plain and
        // "Ostateczne" form.
        int kind;
        bool final;
        bool interest;
        const char *title;
        const char *lead;
    };
    const Letter letters[] = {
        {1, true, true, "Ostateczne wezwanie do zapłaty", "Wzywamy Państwa do zapłaty zobowiązań:"},
        {0, true, false, "Ostateczne przypomnienie",
         "Przypominamy Państwu o zaległych zobowiązaniach:"},
        {0, false, true, "Przypomnienie", "Przypominamy Państwu"},
    };
    for (const Letter &letter : letters) {
        SCOPED_TRACE(letter.title);
        // The invoices carry computed interest for all three letters, so whether the interest
        // parts are printed depends on the letter's own flag alone. The total is passed as ready
        // text and is the same each time.
        repWezwanie report(demand.seller(), demand.buyer(), letter.interest, letter.final,
                           QStringLiteral("Kraków"), QStringLiteral("1012,93"),
                           demand.currency(), QStringLiteral("8"), letter.kind,
                           QStringLiteral("Dodatkowy tekst pisma"), QDate(2016, 3, 22),
                           demand.invoices());
        EXPECT_EQ(report.title(), QString::fromUtf8(letter.title));
        const auto [ok, path] = report.prepare(2);
        ASSERT_TRUE(ok);
        // The file name follows the kind, not the full title, and its date is none of those passed
        // to the report, which all lie in 2016.
        EXPECT_EQ(QFileInfo(path).fileName(),
                  QLatin1String(letter.kind == 0 ? "Przypomnienie" : "Wezwanie")
                      + QStringLiteral("_2017-01-31_ACME_Sp. z o.o..pdf"));
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(QString::fromUtf8(letter.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(letter.lead)));
        EXPECT_TRUE(text.contains(QStringLiteral("1/01/2016")));
        // The total was passed as "1012,93"; the letter groups the thousands.
        EXPECT_TRUE(text.contains(QStringLiteral("1 012,93 zł")));
        // The words end with the currency and the grosze.
        EXPECT_TRUE(text.contains(QStringLiteral("jeden tysiąc dwanaście zł 93/100")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("22.03.2016")));
        EXPECT_TRUE(text.contains(QStringLiteral("Dodatkowy tekst pisma")));
        EXPECT_TRUE(text.contains(QStringLiteral("Rachunek")));
        EXPECT_TRUE(text.contains(QStringLiteral("PKO")));
        EXPECT_TRUE(text.contains(QStringLiteral("12 3456 7890 1234 5678 9012 3456")))
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Odsetki naliczono w wysokości 8 % w skali roku.")),
                  letter.interest);
        // The printed total "1 012,93 zł" also contains "12,93 zł", so a plain search would
        // succeed even without interest. Requiring a blank or the start of the text before it
        // leaves only the separate interest amount.
        EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("(^|\\s)12,93 zł"))),
                  letter.interest);
        EXPECT_EQ(text.contains(QStringLiteral("16.01.2016 - 15.03.2016")), letter.interest);
    }
}

} // namespace
