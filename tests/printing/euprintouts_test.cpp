/*
 * Checks the EU invoice, its correction and the export invoice in several print languages and VAT
 * procedures. The fixtures fill world.items, and a test sets language, procedure or print settings
 * before it builds a printout, since the same items serve one printout after another. What is said
 * on paper is checked in text read back from a PDF; positions, widths and font sizes are checked
 * on the pages a preview receives. Helper functions further down scan whole pages for captions
 * that shrink, overlap or repeat themselves.
 */
#include "amountcells.h"
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/fakturaeprintout.h>
#include <printing/fakturau.h>
#include <printing/fakturaunijnakoryg.h>
#include <printing/preparedpage.h>
#include <printing/reportoutput.h>
#include <printing/reporttemplate.h>

#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <documents/printsettings.h>
#include <support/texts.h>

#include <QFile>
#include <QHash>
#include <QRectF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

// These are values of printLanguage. 0 prints Polish alone, and 2, written as a plain number
// below, gives the German captions. The test of readable sizes loops from 0 up to slovak, so
// slovak has to remain the highest.
constexpr int english = 1;
constexpr int czech = 3;
constexpr int french = 4;
constexpr int slovak = 5;

// Two lines of an EU invoice: 2 x 150,00 at 23% and 1 x 99,50 at 8%,
// 399,50 net, 476,46 gross.
struct EuPrintouts : ::testing::Test
{
    // Net 300,00 + 99,50 and VAT 69,00 + 7,96 give the 476,46 that the tests look for.
    void SetUp() override
    {
        world.items->types().kind = 8;
        world.addLine(QStringLiteral("Usługa księgowa"), 2, 150, QStringLiteral("23"));
        world.addLine(QStringLiteral("Doradztwo podatkowe"), 1, 99.5, QStringLiteral("8"));
        world.finishLines();
    }
    QString renderInvoice(int language, int procedure = 0)
    {
        // Both settings are written on each call, so a render does not inherit the language or
        // procedure of an earlier one in the same test.
        world.items->types().printLanguage = language;
        world.items->types().vatProcedure = qint16(procedure);
        const auto [written, path] =
                fakturaU(world.data(QStringLiteral("5/03/2017"), QStringLiteral("Durand SARL")))
                        .prepare(ReportPdf);
        EXPECT_TRUE(written);
        // Language and procedure are part of the sample's name, as in fakturau4-0.pdf, so that
        // several renders in one test are kept side by side.
        keep(path, QStringLiteral("fakturau%1-%2.pdf").arg(language).arg(procedure));
        return pdfText(path);
    }
    static void keep(const QString &path, const QString &name)
    {
        // Does nothing unless the variable names a directory for the samples.
        if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
            QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + QLatin1Char('/') + name);
    }
    // The correction of one line of 3 x 150,00 at 23% to the fixture's lines: 77,04 to refund.
    DocumentPrintout::Result prepareCorrection(int mode, int language, int procedure = 0)
    {
        // The list is made anew on each call. Tests call this several times, and lines added to an
        // old list would pile up and change the totals.
        before = newDocumentItems();
        before->getCurrency().setCode(QStringLiteral("PLN"));
        // Language and procedure go to both lists, so the halves before and after the correction
        // are set alike.
        for (IdocumentItems *list : {world.items.get(), before.get()}) {
            list->types().kind = 8;
            list->types().correctionTarget = 1;
            list->types().printLanguage = language;
            list->types().vatProcedure = qint16(procedure);
        }
        Iitem *line = before->newLine();
        line->setNazwa(QStringLiteral("Usługa księgowa"));
        line->setIlosc(3);
        line->setJm(QStringLiteral("szt."));
        line->setNettoJedn(150);
        line->setVat(QStringLiteral("23"));
        before->addLine(line);
        before->renumber(true);
        before->buildVatRates(false);

        CorrectionPrintoutData correction;
        correction.itemsBefore = before.get();
        correction.correctedNumber = QStringLiteral("2/03/2017");
        correction.correctedIssueDate = QDate(2017, 3, 1);
        correction.reason = QStringLiteral("Zwrot");
        // 3 x 150,00 with 23% is 553,50; less the 476,46 of the fixture's lines this leaves 77,04.
        // The amount is given and not computed, so it has to be changed along with the lines.
        correction.settlementAmount = 77.04;
        correction.settlementLabel = QStringLiteral("Do zwrotu:");
        return fakturaUnijnaKoryg(world.data(QStringLiteral("1/03/2017/K"),
                                             QStringLiteral("Smith Ltd")),
                                  correction)
                .prepare(mode);
    }
    // The pages a preview of the printout shows.
    PreparedPages previewOf(const std::function<void()> &prepare)
    {
        PreparedPages pages;
        // The previewer must be in place before prepare() runs. It refers to this call's local
        // `pages`, so each call installs its own, and a preview made outside previewOf() needs a
        // previewer of its own as well.
        world.host.setPreviewer(
                [&pages](const PreparedPages &prepared, const QString &, const QString &) {
                    pages = prepared;
                });
        prepare();
        EXPECT_FALSE(pages.empty());
        return pages;
    }
    static QRectF rectOf(const PreparedPages &pages, const char *name)
    {
        // Looks at the first page alone. An item that is not there gives a null rectangle at 0,0,
        // which can satisfy a comparison such as "ends above"; check isNull() where that matters.
        const PreparedItem *item = pages.empty() ? nullptr : pages.front().find(QLatin1String(name));
        return item ? item->rect : QRectF();
    }
    static void expectAll(const QString &text, std::initializer_list<const char *> parts)
    {
        // A missing part does not stop the loop, so one run reports all that are missing, each
        // with the full text.
        for (const char *part : parts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n"
                                                               << text.toStdString();
    }

    PrintoutWorld world;
    std::unique_ptr<IdocumentItems> before;
};

} // namespace

TEST_F(EuPrintouts, frenchCaptionsPrintBesideThePolishOnesWithWordsInBothLanguages)
{
    const QString text = renderInvoice(french);
    // Slashes in the number and the space in the name both become underscores in the file name.
    EXPECT_EQ(QFile::exists(world.env.path(QStringLiteral("Faktura_5_03_2017_Durand_SARL.pdf"))),
              true);
    expectAll(text, {"Facture", "N° 5/03/2017", "Data i miejsce wystawienia:", "Date et lieu d'émission:",
                     "Sprzedawca (Vendeur)", "Nabywca (Acheteur)", "Montant HT",
                     "Montant TTC", "Do zapłaty:", "Total à payer:", "476,46 zł", "Razem (Total)",
                     "Słownie:", "Montant en",
                     "czterysta siedemdziesiąt sześć zł 46/100"});
    // The amount in French words as well.
    EXPECT_TRUE(text.contains(QStringLiteral("quatre cent")) || text.contains(QStringLiteral("quatre cents")))
        << text.toStdString();
    // Without flag 21 no reverse-charge statement.
    EXPECT_FALSE(text.contains(QStringLiteral("rozliczony przez nabywcę")));
}

TEST_F(EuPrintouts, flag21PrintsTheReverseChargeStatementAndItsTranslation)
{
    // This setting calls up the statement. The French test above leaves it alone and expects no
    // statement.
    getPrintSettings()->podatekOdWartoscDodanej = true;
    const QString text = renderInvoice(english, 7);
    expectAll(text, {"Podatek od wartości dodanej (VAT) będzie rozliczony przez nabywcę.",
                     "Value added tax (VAT) will be accounted for by the purchaser.", "Odwrotne obciążenie",
                     "Reverse charge"});
    // Reverse charge: the net total is what is paid and what is written in words.
    EXPECT_TRUE(matches(text, QStringLiteral("Total Due:\\s+399,50 zł")) ||
                matches(text, QStringLiteral("Do zapłaty:\\s+399,50 zł")))
        << text.toStdString();
    // The words follow the net 399,50 too, in Polish and in English.
    expectAll(text, {"trzysta dziewięćdziesiąt dziewięć zł",
                     "three hundred ninety-nine"});
    EXPECT_FALSE(text.contains(QStringLiteral("Kwota VAT")));
    // The gross total must not appear anywhere, be it in a column, a summary or the amount to pay.
    EXPECT_FALSE(text.contains(QStringLiteral("476,46")));
}

TEST_F(EuPrintouts, columnsAndWidthsFollowTheProcedureAndLanguage)
{
    // `extra` asks for a gross price beside the net one; the four flags after it are the expected
    // answer of columnFlags().
    struct Case
    {
        int procedure;
        bool extra;
        bool grossPrice, netPrice, vatAmount, rateRows;
    };
    const Case cases[] = {
        {0, false, false, true, true, true},  // standard: net columns and the rate rows
        {0, true, true, true, true, false},   // an extra gross price hides the rate rows
        {4, false, true, false, false, false}, // margin scheme: gross only
        {7, false, false, true, false, false}, // reverse charge: net only
        {8, false, true, false, false, true},  // cash method
    };
    // columnFlags() decides from its two arguments alone, so the table can be checked without
    // printing.
    for (const Case &c : cases) {
        const fakturaU::ColumnFlags flags = fakturaU::columnFlags(c.procedure, c.extra);
        EXPECT_EQ(flags.grossPrice, c.grossPrice) << c.procedure << c.extra;
        EXPECT_EQ(flags.netPrice, c.netPrice) << c.procedure << c.extra;
        EXPECT_EQ(flags.vatAmount, c.vatAmount) << c.procedure << c.extra;
        EXPECT_EQ(flags.rateSummary, c.rateRows) << c.procedure << c.extra;
    }

    // Czech: wider gross value, VAT and "W tym", narrower name, and the Czech captions.
    PreparedPages pages;
    world.host.setPreviewer([&pages](const PreparedPages &prepared, const QString &, const QString &) {
        pages = prepared;
    });
    world.items->types().printLanguage = czech;
    fakturaU(world.data(QStringLiteral("5/03/2017"), QStringLiteral("Novák s.r.o.")))
            .prepare(ReportPreview);
    ASSERT_FALSE(pages.empty());
    const PreparedPage &page = pages.front();
    // Stops the test here if the item is missing, because the next line reads its rectangle.
    ASSERT_NE(page.find(QStringLiteral("lblWTym")), nullptr);
    // An exact width, unlike the gross value column below, which may grow with the amounts.
    EXPECT_DOUBLE_EQ(page.find(QStringLiteral("lblWTym"))->rect.width(), 119);
    EXPECT_DOUBLE_EQ(page.find(QStringLiteral("lblVAT"))->rect.width(), 50);
    // At least the Czech width; more where 9 999 999,99 needs it.
    EXPECT_GE(page.find(QStringLiteral("lblWartBrutto"))->rect.width(), 70);
    const QString dump = reportTextDump(pages);
    EXPECT_TRUE(dump.contains(QStringLiteral("|Wartość brutto|Částka s DPH|"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("W tym (Z toho)")));
    // No discount and no PKWiU on the lines: both columns close up.
    EXPECT_EQ(page.find(QStringLiteral("lblRabat")), nullptr);
    EXPECT_EQ(page.find(QStringLiteral("lblPKWiU")), nullptr);
}

TEST_F(EuPrintouts, theCorrectionTitleIsTranslatedAndTheSettlementWrittenInTwoLanguages)
{
    const auto [written, path] = prepareCorrection(ReportPdf, english);
    ASSERT_TRUE(written);
    EXPECT_EQ(path, world.env.path(QStringLiteral("FakturaK_1_03_2017_K_Smith_Ltd.pdf")));
    keep(path, QStringLiteral("fakturaku.pdf"));
    const QString text = pdfText(path);
    expectAll(text, {"Faktura korygująca", "(Corrective Invoice)", "Corrected document",
                     "Przed korektą / Before correction", "Po korekcie / After correction",
                     "Reason for", "Do zwrotu:", "77,04 zł",
                     "siedemdziesiąt siedem zł 04/100", "seventy-seven", "In words",
                     "Invoice value before correction"});
    // This row comes from the list before the correction: 3 x 150,00 = 450,00, VAT 103,50, gross
    // 553,50.
    EXPECT_TRUE(matches(text, QStringLiteral("450,00\\s+23%\\s+103,50\\s+553,50")));
    // The 8% line exists after the correction alone, so this row proves that the second list is
    // printed: 99,50 and 7,96 make 107,46.
    EXPECT_TRUE(matches(text, QStringLiteral("99,50\\s+8%\\s+7,96\\s+107,46")));
}

TEST_F(EuPrintouts, aPaidTransferTakesTwoLinesOfItsOwnAndTheTitleGrowsByFour)
{
    // Procedure 1 makes the invoice print a procedure note, whose place under the payment is
    // measured below.
    world.items->types().vatProcedure = 1;
    // Renders a preview with the given form of payment. The form is set on the printout's data and
    // not on the items, so nothing of it carries over to the next call.
    const auto invoiceWith = [this](int language, const QString &form) {
        world.items->types().printLanguage = language;
        PrintoutData data = world.data(QStringLiteral("5/03/2017"), QStringLiteral("Smith Ltd"));
        data.header.paymentForm = form;
        return previewOf([&data] { fakturaU(data).prepare(ReportPreview); });
    };
    for (int language : {english, 0}) {
        const PreparedPages plain = invoiceWith(language, QStringLiteral("gotówką - cash"));
        // One line of payment text takes 16 units and two lines take 30, as checked further down.
        EXPECT_DOUBLE_EQ(rectOf(plain, "mForma").height(), 16);
        for (const char *form : {"zapłacono przelewem - paid by bank transfer"}) {
            const PreparedPages paid = invoiceWith(language, QString::fromUtf8(form));
            const PreparedItem *payment = paid.front().find(QStringLiteral("mForma"));
            ASSERT_NE(payment, nullptr);
            EXPECT_EQ(payment->lines.size(), 2) << form;
            EXPECT_DOUBLE_EQ(payment->rect.height(), 30) << form;
            // The procedure notes keep their places under the payment; the parties follow.
            const QRectF note = rectOf(paid, "lblPodtypFaktury");
            // The note is placed so that two lines fit above it, so it has the same top for a
            // short and a long payment text.
            EXPECT_DOUBLE_EQ(note.top(), rectOf(plain, "lblPodtypFaktury").top()) << form;
            EXPECT_GE(note.top(), payment->rect.bottom()) << form;
            // Checked as "not above" rather than as an exact place, because a translated caption
            // may wrap and push the parties further down.
            EXPECT_GE(rectOf(paid, "lblSprzedawca").top(),
                      rectOf(paid, "lblPodtypTranslate").bottom()) << form;
        }
    }
    // Where no caption grows, the title band is exactly 4 units taller.
    EXPECT_DOUBLE_EQ(
            rectOf(invoiceWith(0, QStringLiteral("zapłacono przelewem - paid by bank transfer")),
                   "lblSprzedawca").top(),
            rectOf(invoiceWith(0, QStringLiteral("gotówką - cash")), "lblSprzedawca").top() + 4);
}

TEST_F(EuPrintouts, correctionTitleAndAmountInWordsFollowTheProcedureAndLanguage)
{
    // Lays out the correction for one language and procedure. prepareCorrection() sets both anew,
    // so the layouts can be taken in any order.
    const auto layout = [this](int language, int procedure) {
        return previewOf([&] { prepareCorrection(ReportPreview, language, procedure); });
    };
    // The procedure note ends above the parties whatever the language.
    for (int language : {0, english, czech})
        for (int procedure : {1, 8}) {
            const PreparedPages pages = layout(language, procedure);
            EXPECT_LE(rectOf(pages, "lblPodtypFaktury").bottom(),
                      rectOf(pages, "lblSprzedawca").top())
                    << language << " " << procedure;
        }
    // The simplified invoice's correction has 4 units more under its note.
    const PreparedPages simplified = layout(0, 1);
    const PreparedPages cash = layout(0, 8);
    // The notes start at the same height for procedures 1 and 8, so the 4 units checked next lie
    // below the note.
    EXPECT_DOUBLE_EQ(rectOf(simplified, "lblPodtypFaktury").top(),
                     rectOf(cash, "lblPodtypFaktury").top());
    EXPECT_DOUBLE_EQ(rectOf(simplified, "lblSprzedawca").top(),
                     rectOf(cash, "lblSprzedawca").top() + 4);

    // The amount in words of the print language: in place for English, 25 units further
    // right for French, 10 units wider for Slovak; the Polish words stay in place.
    const PreparedPages englishPages = layout(english, 8);
    const QRectF words = rectOf(englishPages, "mSlownie");
    // A missing item would have a width and left edge of 0, and the comparisons below would then
    // measure against nothing.
    ASSERT_FALSE(words.isNull());
    // French and Slovak are laid out with procedure 0 and English with 8, so these checks also
    // hold the words to one place for both procedures.
    const QRectF frenchWords = rectOf(layout(french, 0), "mSlownie");
    EXPECT_DOUBLE_EQ(frenchWords.left(), words.left() + 25);
    EXPECT_DOUBLE_EQ(frenchWords.width(), words.width());
    const PreparedPages slovakPages = layout(slovak, 0);
    const QRectF slovakWords = rectOf(slovakPages, "mSlownie");
    EXPECT_DOUBLE_EQ(slovakWords.left(), words.left());
    EXPECT_DOUBLE_EQ(slovakWords.width(), words.width() + 10);
    EXPECT_DOUBLE_EQ(rectOf(slovakPages, "mSlowniePl").left(),
                     rectOf(englishPages, "mSlowniePl").left());
    // A second printout of the same template starts from the template's own layout.
    EXPECT_EQ(rectOf(layout(english, 8), "mSlownie"), words);
}

namespace {

// An export invoice of one line with a tariff code and a country of origin.
struct ExportPrintout : EuPrintouts
{
    // Does not call the base SetUp(), so the two lines of the EU invoice are absent and the pump
    // is the one line: 4 x 250,00 = 1 000,00 at 0%.
    void SetUp() override
    {
        world.items->types().kind = 12;
        world.items->types().printLanguage = english;
        Iitem *line = world.addLine(QStringLiteral("Pompa wodna"), 4, 250, QStringLiteral("0"));
        // addLine() has already put the line into the list, so the further fields are set between
        // edit() and post(), and the lines are finished after that.
        line->edit();
        line->setKodTaryfy(QStringLiteral("8413 70"));
        line->setKraj(QStringLiteral("PL"));
        line->post();
        world.finishLines();
    }
    PreparedPages preview(const QString &weight, const QString &terms)
    {
        PreparedPages pages;
        world.host.setPreviewer([&pages](const PreparedPages &prepared, const QString &, const QString &) {
            pages = prepared;
        });
        fakturaEPrintout(world.data(QStringLiteral("3/03/2017/E"), QStringLiteral("Acme Inc")),
                         {weight, terms})
                .prepare(ReportPreview);
        return pages;
    }
    static qreal top(const PreparedPages &pages, const char *name)
    {
        // Returns -1 for an item that is not printed, so a test can tell it from one that stands
        // at the very top. The preview must have at least one page.
        const PreparedItem *item = pages.front().find(QLatin1String(name));
        return item ? item->rect.top() : -1;
    }
};

} // namespace

TEST_F(ExportPrintout, printsTheLinesTariffCodesAndCaptionsInEnglishFirst)
{
    const auto [written, path] =
            fakturaEPrintout(world.data(QStringLiteral("3/03/2017/E"), QStringLiteral("Acme Inc")),
                             {QStringLiteral("12 kg"), QStringLiteral("FCA Gdynia")})
                    .prepare(ReportPdf);
    ASSERT_TRUE(written);
    keep(path, QStringLiteral("fakturae.pdf"));
    const QString text = pdfText(path);
    // English comes first here with Polish in brackets, the reverse of the EU invoice. The column
    // headings are checked in pieces, so it does not matter where they wrap.
    expectAll(text, {"Invoice", "No. 3/03/2017/E", "Seller (Sprzedawca)", "Purchaser (Nabywca)",
                     "Customs", "tariff code", "(kod taryfy", "8413 70",
                     "Country of", "Pompa wodna", "Total weight of the package:",
                     "(Waga przesyłki)", "12 kg", "FCA Gdynia",
                     "Delivery terms/additional information:", "1 000,00 zł",
                     "I declare that the above information is true"});
    EXPECT_FALSE(text.contains(QStringLiteral("In words")));
}

TEST_F(ExportPrintout, emptyWeightAndTermsMoveTheAccountRowsUp)
{
    const PreparedPages full = preview(QStringLiteral("12 kg"), QStringLiteral("FCA Gdynia"));
    ASSERT_FALSE(full.empty());
    // The weight, the terms and the account act as three slots from top to bottom. The tops
    // measured with everything filled are what the rows that move up are compared with later.
    const qreal weightTop = top(full, "lblWaga");
    const qreal termsTop = top(full, "lblWarunki");
    // Also rules out the -1 of a missing row, which would make the later comparisons pointless.
    ASSERT_GT(weightTop, 0);
    ASSERT_GT(termsTop, weightTop);
    ASSERT_GT(top(full, "lblKonto"), termsTop);

    // No weight: the terms take its place and the account the terms' place.
    const PreparedPages noWeight = preview(QString(), QStringLiteral("FCA Gdynia"));
    EXPECT_EQ(top(noWeight, "lblWaga"), -1);
    EXPECT_DOUBLE_EQ(top(noWeight, "lblWarunki"), weightTop);
    EXPECT_DOUBLE_EQ(top(noWeight, "lblKonto"), termsTop);

    // Neither: the account takes the weight's place.
    const PreparedPages neither = preview(QString(), QString());
    EXPECT_EQ(top(neither, "lblWarunki"), -1);
    EXPECT_DOUBLE_EQ(top(neither, "lblKonto"), weightTop);

    // Terms alone empty: the account moves up into their place.
    const PreparedPages noTerms = preview(QStringLiteral("12 kg"), QString());
    // The weight stands above the gap, so it must not move.
    EXPECT_DOUBLE_EQ(top(noTerms, "lblWaga"), weightTop);
    EXPECT_DOUBLE_EQ(top(noTerms, "lblKonto"), termsTop);
}

// Reverse charge: the correction's lines and summary print net amounts only, the
// values before and after are net, and the per-rate differences stay away.
TEST_F(EuPrintouts, aReverseChargeCorrectionPrintsNetValuesOnly)
{
    // The text of the PDF proves the amounts; the preview further down is needed to ask for single
    // captions by name.
    const auto [written, path] = prepareCorrection(ReportPdf, czech, 7);
    ASSERT_TRUE(written);
    keep(path, QStringLiteral("fakturaku-cz-7.pdf"));
    const QString text = pdfText(path);
    // 450,00 net before, 399,50 after.
    EXPECT_TRUE(matches(text, QStringLiteral("Wartość faktury przed korektą:\\s+450,00 zł")))
            << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Wartość faktury po korekcie:\\s+399,50 zł")));
    // 553,50 and 476,46 are the gross totals before and after the correction.
    EXPECT_FALSE(text.contains(QStringLiteral("553,50")));
    EXPECT_FALSE(text.contains(QStringLiteral("476,46")));
    expectAll(text, {"Opravný daňový doklad", "Před opravou", "Po opravě", "Důvod opravy"});

    const PreparedPages pages =
            previewOf([this] { prepareCorrection(ReportPreview, czech, 7); });
    const PreparedPage &page = pages.front();
    for (const char *hidden : {"lblVAT", "lblKwotaVAT", "lblCenaBrutto", "lblWartBrutto"})
        EXPECT_EQ(page.find(QLatin1String(hidden)), nullptr) << hidden;
    // At least the net value column and the procedure note must remain; otherwise an empty page
    // would pass the checks for hidden captions.
    EXPECT_NE(page.find(QStringLiteral("lblWartNetto")), nullptr);
    EXPECT_NE(page.find(QStringLiteral("lblPodtypFaktury")), nullptr);
}

// The captions of the unit, "of which", paid and remaining on the EU invoice in
// each language beside the Polish ones.
TEST_F(EuPrintouts, foreignCaptionsSayWhatThePolishOnesSay)
{
    // The paid and remaining captions need this setting as well as the two amounts, 100,00 paid
    // and 376,46 left of 476,46.
    getPrintSettings()->wplacono = true;
    world.items->setPaid(100);
    world.items->setRemaining(376.46);
    const struct
    {
        int language;
        std::initializer_list<const char *> captions;
        const char *marginNote;
    } cases[] = {
        {english, {"Unit", "Of which", "Paid/Balance due:"}, "Margin scheme – Second-hand goods"},
        {2, {"Einheit", "Davon", "Bezahlt/Restbetrag:", "In Worten"},
         "Gebrauchtgegenstände/Sonderregelung"},
        {french, {"Unité", "Dont", "Payé/Reste à payer:"}, "Régime particulier – Biens d'occasion"},
        {czech, {"MJ", "Z toho", "Zaplaceno/Zbývá uhradit:"}, "zvláštní režim – použité zboží"},
        {slovak, {"MJ", "Z toho", "Zaplatené/Zostáva uhradiť:"},
         "úprava zdaňovania prirážky – použitý tovar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // A caption that wraps in its cell reads the same across the line break.
        const QString text = renderInvoice(c.language).simplified();
        expectAll(text, c.captions);
        // None of these wordings may appear in any of the five languages, so the whole list is
        // checked each time and not just the words of one language.
        for (const char *wrong : {"Left", "Gauche", "Levý", "Zeichen", "L'unité", "In it",
                                  "Dans ce", "V to ", "In worten", "vyplacena", "été payé"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(wrong))) << wrong;
        // Procedure 4: the margin scheme for second-hand goods.
        expectAll(renderInvoice(c.language, 4).simplified(), {c.marginNote});
    }
}

// Every caption of the pages (a text without digits) printed below its template's
// size and below 7 pt, or out of its cell, as "name=text@size".
static QStringList shrunkCaptions(const PreparedPages &pages, const QString &templatePath)
{
    QString error;
    const auto layout = ReportTemplate::load(templatePath, &error);
    // If the template does not load the check fails here, and the scan goes on with 7 pt as the
    // limit for each caption.
    EXPECT_TRUE(layout.has_value()) << error.toStdString();
    QHash<QString, qreal> sizes;
    if (layout) {
        // Collects the designed font size of each object by name, since a prepared item carries
        // just the size it was printed with.
        for (const ReportBand &band : layout->bands) {
            for (const ReportObject &object : band.objects)
                sizes.insert(object.name, object.fontSize);
        }
    }
    static const QRegularExpression digit(QStringLiteral("\\d"));
    QStringList found;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            const QString text = item.text();
            // Texts with digits are amounts, dates and numbers, not captions, and are held to
            // other rules.
            if (item.kind != ReportObjectKind::Text || text.trimmed().isEmpty()
                || text.contains(digit))
                continue;
            // The limit is 7 pt or the template's size, whichever is smaller: a 9 pt caption may
            // shrink to 7, while one designed at 6 pt has to stay at 6.
            const qreal least = qMin<qreal>(7, sizes.value(item.name, 7));
            // The small margin keeps rounding in the font size from counting as shrinking. A
            // caption of sufficient size is still listed if it runs out of its cell.
            if (item.font.pointSizeF() < least - 1e-6 || !fitsItsCell(item))
                found << QStringLiteral("%1=%2@%3")
                                 .arg(item.name, text)
                                 .arg(item.font.pointSizeF());
        }
    }
    return found;
}

// A caption keeps its template's size, or at least 7 pt, in every language: one
// too long for its cell takes another line.
TEST_F(EuPrintouts, captionsKeepAReadableSizeInEveryLanguage)
{
    // Starts at Polish and takes in language 2, so a new language above slovak needs this bound
    // raised.
    for (int language = 0; language <= slovak; ++language) {
        SCOPED_TRACE(language);
        world.items->types().printLanguage = language;
        const PreparedPages invoice = previewOf([this] {
            fakturaU(world.data(QStringLiteral("5/03/2017"), QStringLiteral("Durand SARL")))
                    .prepare(ReportPreview);
        });
        // An empty result means that no caption was found; otherwise the failure names each one
        // with its text and size.
        EXPECT_EQ(listed(shrunkCaptions(invoice, QStringLiteral(":/reports/FakturaU.json"))), "");
        // A caption that takes another line needs more height, so it must not run into its
        // neighbours either.
        EXPECT_EQ(listed(overlappingTexts(invoice)), "");
        const PreparedPages correction =
                previewOf([this, language] { prepareCorrection(ReportPreview, language); });
        EXPECT_EQ(listed(shrunkCaptions(correction, QStringLiteral(":/reports/FakturaKU.json"))),
                  "");
        EXPECT_EQ(listed(overlappingTexts(correction)), "");
    }
}

namespace {

// The captions of the pages that say one thing twice ("Sprzedawca
// (Sprzedawca)", "Ilość / Ilość"): the parts of a text without digits,
// between line ends, brackets and slashes, compared without case and colons.
QStringList captionsSaidTwice(const PreparedPages &pages)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    static const QRegularExpression parts(QStringLiteral("[\\n()/]"));
    QStringList found;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            const QString text = item.source;
            if (item.kind != ReportObjectKind::Text || text.contains(digit))
                continue;
            QStringList seen;
            // "Sprzedawca (Sprzedawca)" splits at the brackets into two parts that both become
            // "sprzedawca"; the second is found in `seen` and the caption is reported.
            for (QString part : text.split(parts, Qt::SkipEmptyParts)) {
                part = part.remove(QLatin1Char(':')).simplified().toLower();
                // Parts that hold nothing but blanks or a colon are skipped, or two of them would
                // pass for a repetition.
                if (part.isEmpty())
                    continue;
                if (seen.contains(part)) {
                    found << item.name + QLatin1Char('=') + text;
                    // One repetition is enough, so a caption is listed once however often it
                    // repeats itself.
                    break;
                }
                seen << part;
            }
        }
    }
    return found;
}

// How many text items of the pages print `text`, in any case.
int itemsWith(const PreparedPages &pages, const QString &text)
{
    int count = 0;
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            // The lines are joined before the search, so a phrase that wraps in its cell is still
            // found. An item counts once even if it holds the phrase twice; captionsSaidTwice()
            // covers repetition within one item.
            if (item.kind == ReportObjectKind::Text
                && item.lines.join(QLatin1Char(' ')).simplified().contains(text,
                                                                        Qt::CaseInsensitive))
                ++count;
        }
    }
    return count;
}

} // namespace

// An EU invoice, its correction and an export invoice printed in Polish say
// each caption once:
// no caption with its own translation beside it, the procedure note, the
// reverse-charge statement and the amount in words once.
TEST_F(EuPrintouts, inPolishEachCaptionPrintsOnce)
{
    getPrintSettings()->podatekOdWartoscDodanej = true;
    getPrintSettings()->wplacono = true;
    const struct
    {
        const char *name;
        // Runs inside the loop below and not when the table is built, so each printout sets its
        // own kind, language and procedure just before it is prepared.
        std::function<void()> prepare;
        // The start of the amount in words, for 476,46 on the invoice and 77,04 on the correction;
        // empty where no words are looked for.
        const char *inWords;
        // The correction has no reverse-charge statement.
        bool statement;
    } printouts[] = {
            {"invoice",
             [this] {
                 // The kind is not set here but taken from SetUp(), so this entry has to come
                 // before the export one, which changes it to 12.
                 world.items->types().printLanguage = 0;
                 world.items->types().vatProcedure = 8;
                 fakturaU(world.data(QStringLiteral("5/03/2017"), QStringLiteral("Durand SARL")))
                         .prepare(ReportPreview);
             },
             "czterysta siedemdziesiąt sześć", true},
            {"correction", [this] { prepareCorrection(ReportPreview, 0, 8); },
             "siedemdziesiąt siedem", false},
            {"export",
             [this] {
                 world.items->types().kind = 12;
                 world.items->types().printLanguage = 0;
                 world.items->types().vatProcedure = 8;
                 fakturaEPrintout(world.data(QStringLiteral("6/03/2017"),
                                             QStringLiteral("Durand SARL")),
                                  {QStringLiteral("12 kg"), QStringLiteral("FCA Gdynia")})
                         .prepare(ReportPreview);
             },
             "", true},
    };
    for (const auto &printout : printouts) {
        SCOPED_TRACE(printout.name);
        const PreparedPages pages = previewOf(printout.prepare);
        EXPECT_EQ(listed(captionsSaidTwice(pages)), "") << reportTextDump(pages).toStdString();
        // Compared as a std::string, since comparing the two char pointers would compare
        // addresses. The note of the cash method, procedure 8, is not counted on the export
        // invoice.
        if (std::string(printout.name) != "export") {
            EXPECT_EQ(itemsWith(pages, QStringLiteral("Metoda kasowa")), 1);
        }
        // The print setting is on for all three, so the 0 expected for the correction shows that
        // it leaves the statement out by itself.
        EXPECT_EQ(itemsWith(pages, QStringLiteral("Podatek od wartości dodanej")),
                  printout.statement ? 1 : 0);
        if (*printout.inWords) {
            EXPECT_EQ(itemsWith(pages, QString::fromUtf8(printout.inWords)), 1);
        }
        // Counts items, so a separate translation that repeats the Polish word would make it 2.
        EXPECT_EQ(itemsWith(pages, QStringLiteral("Sprzedawca")), 1);
        EXPECT_EQ(listed(overlappingTexts(pages)), "");
    }
}
