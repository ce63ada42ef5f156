/*
 * Prints documents of nearly ten million through the domestic, EU, advance and correction layouts
 * and checks on the previewed pages that the amounts stay readable. The fixture's previewer stores
 * the pages of the latest preview; a test clears them, prepares a printout and examines what
 * arrived. The current document is the one in the world's items, so correction tests put the list
 * after the correction there and pass the list before it alongside. The last tests cover the line
 * breaks of German amounts in words, first on the wrapping function alone and then on the printed
 * page.
 */
#include "amountcells.h"
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/faktura.h>
#include <printing/fakturakoryg.h>
#include <printing/fakturau.h>
#include <printing/fakturaunijnakoryg.h>
#include <printing/fakturazalprintout.h>
#include <printing/preparedpage.h>
#include <printing/documentprintout.h>
#include <printing/reportoutput.h>

#include <documents/advancedocumentitems.h>
#include <documents/currency.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <documents/printlanguagetexts.h>
#include <printing/textfit.h>

#include <QFile>
#include <QRegularExpression>


#include <functional>

#include <gtest/gtest.h>

namespace {

// A document of 8 130 081,29 net at 23%, 9 999 999,99 gross: six lines of
// 1 234 567,89 and one of 722 673,95.
void fillLargeDocument(IdocumentItems &list)
{
    // Six times 1 234 567,89 is 7 407 407,34, and 722 673,95 more makes 8 130 081,29. The VAT of 1
    // 869 918,70 brings it to 9 999 999,99.
    for (int i = 0; i < 7; ++i) {
        Iitem *line = list.newLine();
        line->setNazwa(QStringLiteral("Linia technologiczna nr %1").arg(i + 1));
        line->setIlosc(1);
        line->setJm(QStringLiteral("szt."));
        line->setNettoJedn(i < 6 ? 1234567.89 : 722673.95);
        line->setVat(QStringLiteral("23"));
        list.addLine(line);
    }
    // Done once after the last line, so that the rates cover all seven.
    list.renumber(true);
    list.buildVatRates(false);
}

struct LargeAmounts : ::testing::Test
{
    void SetUp() override
    {
        // The pages are copied into the fixture because the checks run after prepare has returned.
        world.host.setPreviewer([this](const PreparedPages &pages, const QString &,
                                       const QString &) { previewed = pages; });
        world.items->types().kind = 0;
        fillLargeDocument(*world.items);
    }
    PrintoutData data() { return world.data(QStringLiteral("12/03/2017"), QStringLiteral("ABC")); }
    // Takes the preview as a callable so that it can clear the old pages first; a printout that
    // shows nothing then fails instead of passing on the pages before it. A failed assertion
    // leaves only this helper, and the test goes on.
    void expectReadable(const std::function<void()> &preview)
    {
        previewed.clear();
        preview();
        ASSERT_FALSE(previewed.empty());
        EXPECT_EQ(unreadableAmounts(previewed), QStringList());
        // The gross must appear in full, either on one line or broken at the blank between two
        // groups of digits.
        EXPECT_TRUE(reportTextDump(previewed).contains(QStringLiteral("9 999 999,99"))
                    || reportTextDump(previewed).contains(QStringLiteral("9 999\n999,99")))
                << reportTextDump(previewed).toStdString();
    }
    CorrectionPrintoutData correctionOf(IdocumentItems &before)
    {
        // Only the list before the correction goes in here; the list after it must already be in
        // world.items when data() is called.
        return PrintoutWorld::correctionOf(before);
    }

    PrintoutWorld world;
    PreparedPages previewed;
};

} // namespace

TEST_F(LargeAmounts, invoiceAndProFormaPrintEveryAmountReadable)
{
    expectReadable([this] { faktura(data()).prepare(ReportPreview); });
    world.items->types().proForma = true;
    expectReadable([this] { faktura(data()).prepare(ReportPreview); });
}

TEST_F(LargeAmounts, euInvoiceInEveryLanguagePrintsEveryAmountReadable)
{
    world.items->types().kind = 8;
    for (int language = 0; language <= 5; ++language) {
        // Names the language in a failure message, which would otherwise look the same for each
        // round of the loop.
        SCOPED_TRACE(language);
        world.items->types().printLanguage = language;
        expectReadable([this] { fakturaU(data()).prepare(ReportPreview); });
    }
}

TEST_F(LargeAmounts, advanceAndFinalInvoicesPrintEveryAmountReadable)
{
    world.items->types().kind = 6;
    // The whole gross is paid at once, with nothing remaining and nothing earlier, so the
    // settlement shows amounts as long as the order's own.
    world.items->setPaid(9999999.99);
    world.items->setRemaining(0);
    advanceDocumentItems advance(world.items.get(), 0);
    expectReadable([&] {
        fakturaZalPrintout(data(), &advance, {}).prepare(ReportPreview);
    });
    world.items->types().advanceStage = 2;
    // The paid amount set above still stands, so earlier and paid together come to 17 654 321,08,
    // one digit longer than the gross.
    advanceDocumentItems final(world.items.get(), 7654321.09);
    expectReadable([&] {
        fakturaZalPrintout(data(), &final,
                           {{QStringLiteral("2/2017"), QDate(2017, 2, 1), 7654321.09}})
                .prepare(ReportPreview);
    });
}

TEST_F(LargeAmounts, correctionsPrintEveryAmountReadable)
{
    // The whole invoice of 9 999 999,99 taken back: every difference is that large.
    auto before = newDocumentItems();
    before->getCurrency().setCode(QStringLiteral("PLN"));
    fillLargeDocument(*before);
    auto after = newDocumentItems();
    after->getCurrency().setCode(QStringLiteral("PLN"));
    // Both lists get the same type fields, here and again below: they are two states of one
    // invoice and are printed on the same page.
    for (IdocumentItems *list : {before.get(), after.get()}) {
        list->types().kind = 0;
        list->types().correctionTarget = 1;
    }
    Iitem *line = after->newLine();
    line->setNazwa(QStringLiteral("Linia technologiczna nr 1"));
    // At quantity 0 this single line leaves totals of zero, so the difference is the full 9 999
    // 999,99 with a minus sign.
    line->setIlosc(0);
    line->setJm(QStringLiteral("szt."));
    line->setNettoJedn(1234567.89);
    line->setVat(QStringLiteral("23"));
    after->addLine(line);
    after->renumber(true);
    after->buildVatRates(false);
    // From here on the pointer named after is empty; the loops below reach the list through
    // world.items.
    world.items = std::move(after);

    expectReadable([&] {
        fakturaKoryg(data(), correctionOf(*before)).prepare(ReportPreview);
    });
    for (IdocumentItems *list : {before.get(), world.items.get()})
        list->types().kind = 8;
    for (int language : {1, 2}) {
        for (IdocumentItems *list : {before.get(), world.items.get()})
            list->types().printLanguage = language;
        expectReadable([&] {
            fakturaUnijnaKoryg(data(), correctionOf(*before)).prepare(ReportPreview);
        });
    }
}

// The amounts of the most read rows print whole on one line: the VAT of the
// summary, a correction's difference and the totals converted to PLN take the
// free room beside their block before they would take a second line.
TEST_F(LargeAmounts, summaryDifferenceAndConvertedTotalsPrintOnOneLine)
{
    // Checks the pages previewed last, so a preview has to come before each call. The flag starts
    // as false and must be set for the amount, so an empty list of breaks is not enough to pass.
    const auto expectWhole = [this](const QString &amount) {
        bool whole = false;
        EXPECT_EQ(listed(brokenAmount(previewed, amount, &whole)), "") << amount.toStdString();
        EXPECT_TRUE(whole) << amount.toStdString() << "\n"
                           << reportTextDump(previewed).toStdString();
        EXPECT_EQ(listed(unreadableAmounts(previewed)), "");
        EXPECT_EQ(listed(overlappingTexts(previewed)), "");
    };
    previewed.clear();
    faktura(data()).prepare(ReportPreview);
    expectWhole(QStringLiteral("1 869 918,70"));
    // Writes a sample PDF into the folder named by the variable. When it is not set, the function
    // returns before prepare and no PDF is made.
    const auto keep = [](DocumentPrintout &&printout, const char *name) {
        if (!qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
            return;
        const auto [written, path] = printout.prepare(ReportPdf);
        EXPECT_TRUE(written);
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + QLatin1Char('/')
                                  + QLatin1String(name));
    };
    keep(faktura(data()), "faktura-vat.pdf");

    auto before = newDocumentItems();
    before->getCurrency().setCode(QStringLiteral("PLN"));
    fillLargeDocument(*before);
    auto after = newDocumentItems();
    after->getCurrency().setCode(QStringLiteral("PLN"));
    for (IdocumentItems *list : {before.get(), after.get()}) {
        list->types().kind = 0;
        list->types().correctionTarget = 1;
    }
    // The first line taken back: 1 518 518,51 less.
    fillLargeDocument(*after);
    after->first()->setIlosc(0);
    // The quantity changed after the list was totalled, so the line is calculated anew before the
    // rates are built from it.
    after->first()->calculate(0, QStringLiteral("23"));
    after->buildVatRates(false);
    // The invoice is set aside because the next assignment replaces world.items, and the euro part
    // further down needs it again.
    std::unique_ptr<IdocumentItems> invoiceItems = std::move(world.items);
    world.items = std::move(after);
    previewed.clear();
    fakturaKoryg(data(), correctionOf(*before)).prepare(ReportPreview);
    // The difference is taken between rounded totals: 9 999 999,99 less 8 481 481,48 is 1 518
    // 518,51. The line alone, 1 234 567,89 x 1,23, would round to 1 518 518,50.
    expectWhole(QStringLiteral("-1 518 518,51"));
    keep(fakturaKoryg(data(), correctionOf(*before)), "fakturak-difference.pdf");

    // An EU invoice in euro at 4,50: 8 130 081,29 EUR net is 36 585 365,81 PLN.
    world.items = std::move(invoiceItems);
    world.items->types().kind = 8;
    // The exact product is 36 585 365,805, so the expected amount also depends on the half being
    // rounded up.
    currency euro(QStringLiteral("EUR"), 1, 4.5, QStringLiteral("2017-02-28"));
    world.items->setCurrency(euro);
    world.items->getCurrency().setPrintRate(true);
    world.items->getCurrency().setConvert(true);
    world.finishLines();
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        world.items->types().printLanguage = language;
        previewed.clear();
        fakturaU(data()).prepare(ReportPreview);
        expectWhole(QStringLiteral("36 585 365,81"));
        keep(fakturaU(data()), language == 2 ? "fakturau-pln-de.pdf" : "fakturau-pln.pdf");
    }
}

// Lines of an amount in words put back together: a line ending in a hyphen
// goes on without a blank. Each such break must follow a component of the
// number ("eintausend-", "sechshundert-", "siebenund-"), never a random letter.
static QString joinedWords(const QStringList &lines, QStringList *badBreaks)
{
    static const QRegularExpression component(QStringLiteral("(tausend|hundert|und)-$"));
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // A hyphen at the end of the last line is no break, as nothing follows it; it stays in the
        // text.
        if (line.endsWith(QLatin1Char('-')) && i + 1 < lines.size()) {
            if (!component.match(line).hasMatch())
                *badBreaks << line;
            // A bad break is recorded but still joined, so the callers can check the wording and
            // the break points separately: "eintausend-" and "sechshundert" give
            // "eintausendsechshundert".
            text += line.chopped(1);
        } else {
            text += line + QLatin1Char(' ');
        }
    }
    // Removes the blank added after the last line, which would spoil the comparison with the
    // original words.
    return text.simplified();
}

TEST(AmountInWordsLines, germanWordsBreakAtBlanksOrBetweenTheirComponents)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    font.setBold(true);
    for (double amount : {1697.17, 9999999.99}) {
        const QString words = amountInWords(amount, 2, QStringLiteral("EUR"));
        for (qreal width : {120.0, 160.0, 200.0, 256.0, 400.0}) {
            SCOPED_TRACE(width);
            const QStringList lines = TextFit::wrapWords(words, font, width);
            QStringList badBreaks;
            // Joined again, the lines must give exactly the original words, so wrapping may
            // neither lose nor add a letter.
            EXPECT_EQ(joinedWords(lines, &badBreaks), words) << lines.join('|').toStdString();
            EXPECT_EQ(listed(badBreaks), "") << lines.join('|').toStdString();
            const PdfMetrics metrics(font);
            for (const QString &line : lines)
                EXPECT_LE(metrics.advance(line), width) << line.toStdString();
        }
    }
    // Where a line holds the thousands, the hundreds start the next one.
    const QStringList lines = TextFit::wrapWords(
            amountInWords(1697.17, 2, QStringLiteral("EUR")), font, 120);
    EXPECT_EQ(lines.first(), QStringLiteral("eintausend-")) << lines.join('|').toStdString();
}

TEST_F(LargeAmounts, germanAmountInWordsKeepsItsSizeAndTakesTheRoomBesideIt)
{
    world.items = newDocumentItems();
    world.items->getCurrency().setCode(QStringLiteral("PLN"));
    world.items->types().kind = 8;
    world.items->types().printLanguage = 2;
    for (double amount : {1697.17, 12345678.90, 9999999.99}) {
        SCOPED_TRACE(amount);
        // Each amount gets a new document; lines left from the round before would add to the
        // total.
        world.items = newDocumentItems();
        world.items->getCurrency().setCode(QStringLiteral("PLN"));
        world.items->types().kind = 8;
        world.items->types().printLanguage = 2;
        // At the rate 0 the gross equals the amount given, so the printed words can be compared
        // with that amount directly.
        world.addLine(QStringLiteral("Maschinenpark"), 1, amount, QStringLiteral("0"));
        world.finishLines();
        previewed.clear();
        fakturaU(data()).prepare(ReportPreview);
        ASSERT_FALSE(previewed.empty());
        const PreparedItem *words = previewed.front().find(QStringLiteral("mSlownie"));
        ASSERT_TRUE(words);
        // The words must wrap or widen their cell; a smaller font is not an accepted way to make
        // them fit.
        EXPECT_DOUBLE_EQ(words->font.pointSizeF(), 8);
        EXPECT_TRUE(fitsItsCell(*words)) << words->lines.join('|').toStdString();
        QStringList badBreaks;
        // The document is in PLN but the words end in "zł", so the expected text is built with
        // that sign and not with the code.
        EXPECT_EQ(joinedWords(words->lines, &badBreaks),
                  amountInWords(amount, 2, QStringLiteral("zł")));
        EXPECT_EQ(listed(badBreaks), "") << words->lines.join('|').toStdString();
        // The cell takes the free room to its right within the page's margins.
        EXPECT_LE(words->rect.right(), previewed.front().width - 37.8 + 0.5);
        // Only 1697,17 falls under this limit. At a width of 120 the same number had to break
        // after "eintausend-"; with the room beside the cell it must stay on one line.
        if (amount < 2000) {
            EXPECT_EQ(words->lines.size(), 1) << words->lines.join('|').toStdString();
        }
        EXPECT_EQ(listed(unreadableAmounts(previewed)), "");
        EXPECT_EQ(listed(overlappingTexts(previewed)), "");
    }
}
