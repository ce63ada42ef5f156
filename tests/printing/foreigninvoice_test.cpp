/*
 * Prints invoices in the British, Irish and German layouts from one shared document and checks
 * either the text of the PDF or the positions of items on the previewed pages. A test sets type
 * fields and currency first, then adds the lines and has the rates built, and only then takes the
 * printout data and hands it to a layout. The text tests go through one template helper that also
 * checks the file name. The geometry tests install a previewer on the host, which hands them the
 * prepared pages, and look items up there by name.
 */
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/invoicegb.h>
#include <printing/reportpainter.h>
#include <printing/invoiceie.h>
#include <printing/rechnung.h>

#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Two lines in GBP: 2 x 150,00 at 23% and 99,50 exempt; net 399,50, VAT 69,00.
struct ForeignInvoice : ::testing::Test
{
    // Only what the tests have in common is set here. The lines are left to each test, because
    // some change the currency or the calculation basis before adding them.
    void SetUp() override
    {
        world.items->types().kind = 31;
        world.items->getCurrency().setCode(QStringLiteral("GBP"));
    }

    void addLines()
    {
        // Only this line bears VAT: 23% of 300,00 is 69,00, and with the net of 399,50 that makes
        // the gross of 468,50 the tests look for.
        world.addLine(QStringLiteral("Consulting"), 2, 150, QStringLiteral("23"));
        world.addLine(QStringLiteral("Training"), 1, 99.5, QStringLiteral("zw."));
        world.finishLines();
    }

    // The company also ends the file name, with blanks turned into underscores, so a test that
    // passes another company must expect another file: "Dublin Ltd" gives "..._Dublin_Ltd.pdf".
    PrintoutData data(const QString &company = QStringLiteral("Bristol Ltd"))
    {
        PrintoutData result = world.data(QStringLiteral("7/03/2017/ZAG"), company);
        result.seller.displayName = QStringLiteral("Biuro Rachunkowe Pioro");
        result.buyer.displayName = company;
        return result;
    }

    ForeignPrintoutTexts texts() { return PrintoutWorld::foreignTexts(); }

    // Prints one document with the layout given as the template argument and returns the text of
    // the PDF. Data and texts are taken by value and moved into the printout, so a caller's own
    // copies stay usable for a second print.
    template <typename Printout>
    QString printed(PrintoutData printoutData, ForeignPrintoutTexts printoutTexts,
                    const QString &expectedFile)
    {
        const auto [written, path] =
            Printout(std::move(printoutData), std::move(printoutTexts)).prepare(ReportPdf);
        // The ASSERT macros need a function returning void, so these checks record a failure and
        // the function goes on.
        EXPECT_TRUE(written);
        EXPECT_EQ(path, world.env.path(expectedFile));
        // Setting this variable to a folder keeps the PDFs for viewing; the checks do not depend
        // on it. QFile::copy does not replace a file that is already there.
        const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QFile::copy(path, folder + QLatin1Char('/') + expectedFile);
        return pdfText(path);
    }

    PrintoutWorld world;
};

// Each part is looked for on its own, so one run reports every missing part, but their order on
// the page is not checked. The literals are read as UTF-8 because some hold Polish or German
// letters.
void expectAll(const QString &text, std::initializer_list<const char *> expected)
{
    for (const char *part : expected)
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

// A part counts wherever it occurs, even inside a longer word or number: "0%" would also be found
// in "10%". Choose parts that no wanted text contains.
void expectNone(const QString &text, std::initializer_list<const char *> absent)
{
    for (const char *part : absent)
        EXPECT_FALSE(text.contains(QString::fromUtf8(part))) << part << "\n"
                                                            << text.toStdString();
}

} // namespace

TEST_F(ForeignInvoice, BritishVatInvoicePrintsVatColumnsTotalsAndTheExemptNote)
{
    world.items->types().vatVariant = 1;
    addLines();
    PrintoutData invoice = data();
    invoice.signature.remarks = QStringLiteral("Thank you for your business");
    const QString text = printed<invoiceGb>(invoice, texts(),
                                            QStringLiteral("Invoice_7_03_2017_ZAG_Bristol_Ltd.pdf"));
    // The due date follows from the terms: 2017/03/01 plus 14 days is 2017/03/15.
    expectAll(text, {"Invoice 7/03/2017/ZAG", "Tax Date:", "2017/03/01", "Payment by:",
                     "bank transfer", "Terms:", "14 days", "Payment due by:", "2017/03/15",
                     "From", "To", "Bristol Ltd", "1 High Street", "No.", "Description", "Rate",
                     "Qty", "Net", "VAT%", "Gross", "Training - exempt from VAT",
                     "Total Net:", "399,50 GBP", "Total VAT:", "69,00 GBP", "Total Gross:",
                     "468,50 GBP", "Other Comments or Special Instructions",
                     "Thank you for your business", "Payment information", "Bank name:",
                     "PKO BP", "Bank account:", "PL 12 1020 1026 0000 1234 5678 9012",
                     "Bank address:", "Page 1/1"});
    // Without a partial discount there is neither a discount column nor line.
    expectNone(text, {"Discount", "Consulting - "});
    // The exempt line names its rate, which never reads as a 0 % rate.
    const QRegularExpression namedRate(QStringLiteral("exempt from VAT\\s.*\\sexempt\\s"));
    // The name itself contains "exempt", so the pattern asks for the word a second time, standing
    // alone. The dot does not cross a line break, which keeps that second word close to the name.
    EXPECT_TRUE(text.contains(namedRate)) << text.toStdString();
}

TEST_F(ForeignInvoice, BritishNoVatInvoicePrintsOneGrossTotalOfTheNetAmounts)
{
    world.items->types().vatVariant = 0;
    world.addLine(QStringLiteral("Consulting"), 2, 150, QStringLiteral("23"));
    Iitem *discounted = world.addLine(QStringLiteral("Training"), 1, 100, QStringLiteral("zw."));
    // 10% off 100,00 leaves 90,00, so the expected total is 300,00 + 90,00 = 390,00 with no VAT
    // added.
    discounted->setRabatPr(10);
    // The discount is set after the line was added, so the rates are built after it; otherwise the
    // totals could miss it.
    world.items->renumber(true);
    world.items->buildVatRates(false);
    const QString text = printed<invoiceGb>(data(), texts(),
                                            QStringLiteral("Invoice_7_03_2017_ZAG_Bristol_Ltd.pdf"));
    // The net after the discount, the currency directly behind it.
    expectAll(text, {"Total Gross", "390,00GBP", "Gross", "Training - exempt from VAT",
                     "Discount"});
    // The colon tells the variants apart: "Total Gross" is wanted here, "Total Gross:" belongs to
    // the VAT variant. 369,00 would be the first line with its 23% added.
    expectNone(text, {"Total Gross:", "Total VAT:", "Total Net:", "VAT%", "Discount:",
                      "369,00"});
}

TEST_F(ForeignInvoice, BritishInvoiceWithPartialDiscountShowsTheDiscountLine)
{
    world.items->types().vatVariant = 1;
    world.addLine(QStringLiteral("Consulting"), 2, 150, QStringLiteral("23"));
    Iitem *discounted = world.addLine(QStringLiteral("Training"), 1, 100, QStringLiteral("23"));
    discounted->setRabatPr(10);
    world.items->renumber(true);
    world.items->buildVatRates(false);
    const QString text = printed<invoiceGb>(data(), texts(),
                                            QStringLiteral("Invoice_7_03_2017_ZAG_Bristol_Ltd.pdf"));
    // The expected 400,00 is the sum before the discount, 300,00 + 100,00; the 10,00 taken off
    // appears as a separate negative amount.
    expectAll(text, {"Discount", "Discount:", "-10,00 GBP", "Total Net:", "400,00 GBP",
                     "Total Gross:"});
}

TEST_F(ForeignInvoice, IrishStandardAndRachunekVariants)
{
    world.items->types().foreignCountry = 2;
    world.items->types().irelandVariant = 0;
    addLines();
    PrintoutData invoice = data(QStringLiteral("Dublin Ltd"));
    invoice.header.additional = QStringLiteral("Reverse charge does not apply");
    QString text = printed<invoiceIe>(invoice, texts(),
                                      QStringLiteral("Invoice_7_03_2017_ZAG_Dublin_Ltd.pdf"));
    expectAll(text, {"Invoice Date:", "Due Date:", "Quantity", "Unit Price", "Net Amount",
                     "Amount Ex VAT:", "399,50", "Total VAT:", "69,00", "Total (GBP):",
                     "468,50", "150,00", "Reverse charge does not apply"});
    // Nothing is appended to an exempt line on the Irish invoice.
    expectNone(text, {"exempt from VAT", "Item Code", "Tax Date:"});

    // The same items are printed again, so the differences below come from the variant alone. The
    // unit price becomes 150,00 x 1,23 = 184,50, while the total stays 468,50.
    world.items->types().irelandVariant = 1;
    text = printed<invoiceIe>(data(QStringLiteral("Dublin Ltd")), texts(),
                              QStringLiteral("Invoice_7_03_2017_ZAG_Dublin_Ltd.pdf"));
    // Gross unit prices and the one total line.
    expectAll(text, {"Unit Price", "184,50", "Total (GBP):", "468,50"});
    expectNone(text, {"Amount Ex VAT:", "Total VAT:", "Net Amount", "VAT%", "150,00"});
}

TEST_F(ForeignInvoice, GermanInvoicePrintsRatesTotalAndTheAmountInGermanWords)
{
    world.items->types().foreignCountry = 1;
    world.items->getCurrency().setCode(QStringLiteral("EUR"));
    // 1 000,00 with 230,00 VAT and 4,00 exempt give 1 004,00 net and 1 234,00 gross, the amount
    // then expected in words.
    world.addLine(QStringLiteral("Beratung"), 1, 1000, QStringLiteral("23"));
    world.addLine(QStringLiteral("Gebühr"), 1, 4, QStringLiteral("zw."));
    world.finishLines();
    PrintoutData invoice = data(QStringLiteral("Berlin GmbH"));
    // The blanks around the remark must not reach the page: the text is checked below both for the
    // remark and for the absence of its leading blanks.
    invoice.signature.remarks = QStringLiteral("   Vielen Dank   ");
    ForeignPrintoutTexts german = texts();
    german.paymentForm = QStringLiteral("Überweisung");
    german.paymentTerm = QStringLiteral("14 Tage");
    const QString text = printed<rechnung>(invoice, german,
                                           QStringLiteral("Rechnung_7_03_2017_ZAG_Berlin_GmbH.pdf"));
    expectAll(text, {"Rechnung 7/03/2017/ZAG", "Ausstellungsdatum:", "2017/03/01",
                     "Ausstellungsort:", "Łódź", "Liefer-/Leistungsdatum:", "Zahlungsweise:",
                     "Überweisung", "Zahlungsziel:", "14 Tage", "Verkäufer", "Käufer", "Pos.",
                     "Menge", "Einheit", "Nettopreis", "MwSt.", "Nettobetrag", "MwSt.-Betrag",
                     "Bruttobetrag", "23%", "steuerfrei", "MwSt.-Satz", "Insgesamt", "1 004,00",
                     "230,00", "1 234,00", "Noch zu zahlen:", "1 234,00 EUR", "Betrag in Worten",
                     "eintausendzweihundertvierunddreißig EUR 00/100",
                     "Weitere Kommentare und spezielle Anweisungen", "Zahlungsinformationen",
                     "Kontonummer:", "Bankadresse:"});
    // The exempt line and its summary row name the exemption alike.
    expectNone(text, {"Rabatt", "   Vielen Dank", "zw.", "0%"});
    // One occurrence is the item's rate and the other its row in the summary; a count of one or
    // three would mean that a name is missing or repeated.
    EXPECT_EQ(text.count(QStringLiteral("steuerfrei")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Vielen Dank")));
}

TEST_F(ForeignInvoice, PlnPrintsZlotyAndABuyerWithoutCompanyEndsTheFileName)
{
    world.items->types().foreignCountry = 1;
    world.items->getCurrency().setCode(QStringLiteral("PLN"));
    addLines();
    PrintoutData invoice = data(QString());
    // The buyer still has an ident, yet the expected name ends right after the underscore: the
    // ident does not step in for the company.
    invoice.buyer.ident = QStringLiteral("K1");
    ForeignPrintoutTexts noBank = texts();
    noBank.bankName.clear();
    const QString text =
        printed<rechnung>(invoice, noBank, QStringLiteral("Rechnung_7_03_2017_ZAG_.pdf"));
    expectAll(text, {"468,50 zł"});
    // Without a bank name no bank line prints.
    expectNone(text, {"Zahlungsinformationen", "Kontonummer:", "Bankadresse:"});
}

TEST_F(ForeignInvoice, AMirroredHeaderMovesTheTitleBlockOfEveryLayoutRight)
{
    addLines();
    PreparedPages shown;
    // The previewer keeps a reference to the local variable above, so it may only be called while
    // this test body runs.
    world.host.setPreviewer([&shown](const PreparedPages &pages, const QString &, const QString &) {
        shown = pages;
    });
    // Takes any of the layouts as a temporary and returns the left edge of its title, or -1 when
    // no page or no title came. If both calls for a layout fail, the difference is 0 and the check
    // still fails.
    const auto titleLeft = [&](DocumentPrintout &&printout) {
        // Without this, a preview that never came would be measured on the pages of the printout
        // before it.
        shown.clear();
        printout.prepare(ReportPreview);
        const PreparedItem *title = shown.empty() ? nullptr
                                                  : shown.front().find(QStringLiteral("lblTytul"));
        return title ? title->rect.left() : -1.0;
    };
    world.settings.setMirroredHeader(false);
    const qreal british = titleLeft(invoiceGb(data(), texts()));
    const qreal german = titleLeft(rechnung(data(), texts()));
    const qreal irish = titleLeft(invoiceIe(data(), texts()));
    world.settings.setMirroredHeader(true);
    // Each layout is compared with its own earlier position, so the check holds wherever its title
    // normally stands.
    EXPECT_NEAR(titleLeft(invoiceGb(data(), texts())) - british, 377.95, 0.01);
    EXPECT_NEAR(titleLeft(rechnung(data(), texts())) - german, 377.95, 0.01);
    EXPECT_NEAR(titleLeft(invoiceIe(data(), texts())) - irish, 377.95, 0.01);
}

// A name that wraps makes its whole row taller: every cell of the row is ruled
// down to the name's last line, on the page as painted.
TEST_F(ForeignInvoice, AWrappedNameStretchesEveryCellOfItsRow)
{
    world.items->types().vatVariant = 1;
    world.addLine(QStringLiteral("Consulting on the migration of the accounting system, data "
                                 "transfer from the old ledgers, staff training in two "
                                 "offices and two months of support on site"),
                  2, 150, QStringLiteral("23"));
    world.finishLines();
    PreparedPages shown;
    world.host.setPreviewer([&shown](const PreparedPages &pages, const QString &, const QString &) {
        shown = pages;
    });
    invoiceGb(data(), texts()).prepare(ReportPreview);
    ASSERT_FALSE(shown.empty());
    const PreparedPage &page = shown.front();
    const PreparedItem *name = page.find(QStringLiteral("cNazwa"));
    ASSERT_TRUE(name);
    // With fewer lines the row might not outgrow its design height, and the comparisons below
    // would prove little.
    ASSERT_GE(name->lines.size(), 3);
    for (const char *cell : {"cLp", "cCena", "cIlosc", "cNetto", "cStawka", "cVAT", "cBrutto"}) {
        const PreparedItem *item = page.find(QLatin1String(cell));
        ASSERT_TRUE(item) << cell;
        EXPECT_NEAR(item->rect.top(), name->rect.top(), 0.5) << cell;
        EXPECT_NEAR(item->rect.bottom(), name->rect.bottom(), 0.5) << cell;
    }

    // Page units are used as pixels, one to one. Rounding the size up keeps a rule on the last
    // fraction of a unit inside the image.
    QImage image(qCeil(page.width), qCeil(page.height), QImage::Format_RGB32);
    // A new QImage has undefined contents; on a white ground, dark pixels can only come from the
    // painter.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved and its pixels are read.
        QPainter painter(&image);
        ReportPainter(96).paint(painter, page);
    }
    const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(folder + QStringLiteral("/invoice_gb_wrapped_name.png"));
    // Just inside the left rule of the price cell, clear of its right-aligned value.
    const PreparedItem *price = page.find(QStringLiteral("cCena"));
    const int x = qRound(price->rect.left() + 3);
    // Looks for a dark pixel in column x around the height y, with a spare row on each side
    // because a rule may be rounded to a neighbouring pixel: y = 100,4 searches rows 99 to 102.
    // Rows outside the image are skipped.
    const auto ruledNear = [&](qreal y) {
        for (int row = qFloor(y) - 1; row <= qCeil(y) + 1; ++row) {
            if (row >= 0 && row < image.height() && qGray(image.pixel(x, row)) < 160)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(ruledNear(name->rect.top()));
    EXPECT_TRUE(ruledNear(name->rect.bottom()));
    // The design height of a row (20) is no longer where the price cell ends.
    EXPECT_FALSE(ruledNear(name->rect.top() + 20));
}

// On the gross basis the British invoice's rate is the gross unit price typed, with its
// discount already in it: the discount column gives the discount in per cent, and the
// totals stay those of the net amounts.
TEST_F(ForeignInvoice, BritishInvoiceOnTheGrossBasisStatesTheGrossRateAndTheDiscountInPerCent)
{
    world.items->types().vatVariant = 1;
    // The basis is set before the lines are added, since the prices typed below are meant as
    // gross: 184,50 is 150,00 net and 123,00 is 100,00 net at 23%.
    world.items->setCalculationBasis(1);
    world.addLine(QStringLiteral("Consulting"), 2, 184.5, QStringLiteral("23"));
    Iitem *discounted = world.addLine(QStringLiteral("Training"), 1, 123, QStringLiteral("23"));
    discounted->setRabatPr(10);
    world.items->renumber(true);
    world.items->buildVatRates(false);
    const QString text = printed<invoiceGb>(data(), texts(),
                                            QStringLiteral("Invoice_7_03_2017_ZAG_Bristol_Ltd.pdf"));
    // The second rate is stated with the discount taken off: 123,00 less 10% is 110,70.
    expectAll(text, {"Gross Rate", "184,50", "110,70", "10%", "Discount:", "Total Gross:"});
    // The net rates before the discount, 150,00 and 100,00, are not stated.
    expectNone(text, {"150,00", " 100,00 "});
}
