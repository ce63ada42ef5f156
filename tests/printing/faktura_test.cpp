/*
 * Checks a printed invoice in two ways: by the text of the PDF that faktura writes, and by the
 * named items on the prepared pages, where position, font and picture can be read as well. The
 * fixture sets up a world with one invoice line; a test changes its items, currency or print
 * settings first, then builds the printout data with invoice() and runs it. Column choice by VAT
 * procedure and the cleaning of file names are checked directly, without a document.
 */
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/faktura.h>
#include <printing/report.h>
#include <printing/reportoutput.h>

#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <documents/printsettings.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

// faktura with access to the report it fills, for checking the prepared pages.
class PreparedFaktura : public faktura
{
public:
    using faktura::faktura;

    // Runs the filling steps by hand and stops at prepared pages, so no PDF is needed. The caller
    // owns the report and may read it after the faktura is gone, as the tests with a temporary
    // PreparedFaktura do.
    std::unique_ptr<Report> prepared()
    {
        auto report = getFormReports()->getReport(0);
        // The columns follow the VAT procedure and the print settings as they stand at this
        // moment, so a test has to set both before it calls prepared().
        setColumns(report.get(), columnFlags(data().items->types().vatProcedure,
                                             *getPrintSettings()));
        setVariables(*report);
        fillDatasets(*getFormReports());
        getFormReports()->outputReport(ReportPrepareOnly, report.get(), QStringLiteral("x"));
        report->prepare();
        return report;
    }
};

struct Invoice : ::testing::Test
{
    // 3 x 10.00 at 23 %, unpaid.
    void SetUp() override
    {
        world.addLine(QStringLiteral("Długopis żelowy"), 3, 10.00, QStringLiteral("23"));
        world.finishLines();
        // 30.00 net and 6.90 VAT make 36.90, so the whole gross amount is still to be paid.
        world.items->setRemaining(36.90);
    }

    PrintoutData invoice() { return world.data(QStringLiteral("1/03/2017"), buyer); }

    // The tests search this dump with bars round the expected text, so that "|147,60|" is not
    // satisfied by "|147,60 zł|".
    static QString dump(const Report &report) { return reportTextDump(report.pages()); }
    // Keeps a rendering for a look by eye when KORTUM_KEEP_SAMPLE names a folder.
    static void keep(const Report &report, const char *name)
    {
        if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
            writeReportPdf(report.pages(), qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + "/"
                                                   + QLatin1String(name) + ".pdf");
    }
    // Looks at the first page only: an item that moved to a later page counts as not printed.
    static bool printed(const Report &report, const char *name)
    {
        return report.pages().at(0).find(QLatin1String(name)) != nullptr;
    }

    PrintoutWorld world;
    // The dots, spaces and slash are there to exercise the cleaning of the PDF's file name.
    QString buyer = QStringLiteral("A.B/C Sp. z o.o.");
};

TEST_F(Invoice, standardPlnInvoiceToPdf)
{
    faktura document(invoice());
    const auto [written, path] = document.prepare(ReportPdf);
    ASSERT_TRUE(written);
    // The slashes of the number become underscores. In the buyer's name dots and spaces become
    // underscores, the slash disappears and the closing dot leaves nothing behind: "A.B/C Sp. z
    // o.o." ends up as "A_BC_Sp__z_o_o".
    EXPECT_EQ(path, world.env.path(QStringLiteral("Faktura_1_03_2017_A_BC_Sp__z_o_o.pdf")));
    const QString text = pdfText(path);
    for (const char *expected :
         {"Faktura", "nr 1/03/2017", "Data i miejsce wystawienia:", "01.03.2017, Łódź",
          "Sprzedawca", "Nabywca", "A.B/C Sp. z o.o.", "Długopis żelowy", "Cena netto",
          "Kwota VAT", "W tym", "23%", "30,00", "6,90", "36,90", "Razem", "Do zapłaty:",
          "36,90 zł", "Słownie:", "trzydzieści sześć zł 90/100", "Konto:",
          "Osoba upoważniona do wystawienia", "Strona 1/1", "Kortum Zenwick 2017.00"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
    }
    // Each of these texts belongs to an option the plain invoice does not use: paid stamp,
    // exchange rate, separate receiver, discount, pro forma, transfer form and balance.
    for (const char *absent : {"ZAPŁACONA", "Kurs:", "Odbiorca", "Rabat", "proforma",
                               "Odcinek dla przyjmującego wpłatę", "Saldo na dzień"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + "/faktura.pdf");
}

// The eleven column flags of each VAT procedure, under print flags 1 and 2.
TEST(InvoiceColumns, flagsFollowTheProcedure)
{
    printSettings plain;
    printSettings extra;
    extra.extraKolumny = true;
    extra.nettoPrzedRabatem = true;
    struct Row
    {
        int procedure;
        const printSettings *flags;
        const char *expected; // flags 1..11 as digits
    };
    // Read a string by position. "11110100000" for procedure 0 means VAT rate, VAT amount, net
    // price, net value and gross value, without a gross price. With both extra flags it turns into
    // "11111101100": gross price, its narrow form and the net price before discount are added.
    // Procedure 7 shows just the net columns and the subtitle even with the extras on. Of the
    // procedures listed, only 0 has no subtitle.
    const Row rows[] = {{0, &plain, "11110100000"}, {0, &extra, "11111101100"},
                        {1, &plain, "11110100001"}, {2, &extra, "11111101101"},
                        {3, &plain, "00001100001"}, {6, &plain, "00001100001"},
                        {7, &extra, "00110000001"}, {8, &plain, "10001110011"},
                        {9, &extra, "10111110011"}, {12, &plain, "11110100001"}};
    for (const Row &row : rows) {
        const faktura::ColumnFlags f = faktura::columnFlags(row.procedure, *row.flags);
        QString digits;
        // The order of this list gives the flags their numbers; moving an entry shifts the digits
        // of every expected string.
        for (bool flag : {f.vat, f.vatAmount, f.netPrice, f.netValue, f.grossPrice,
                          f.grossValue, f.vatPlacement, f.narrowGrossPrice,
                          f.netBeforeDiscount, f.summaryCaptions, f.subtitle})
            digits += flag ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(digits.toStdString(), row.expected) << "procedure " << row.procedure;
    }
}

TEST_F(Invoice, reverseChargeShowsNoVatAndPaysTheNet)
{
    // Procedure 7 drops the VAT and gross columns along with their totals, which leaves the net
    // total as the last one.
    world.items->types().vatProcedure = 7;
    PreparedFaktura document(invoice());
    auto report = document.prepared();
    keep(*report, "reverse");
    for (const char *absent : {"lblVAT", "lblKwotaVAT", "lblWartoscBrutto", "cStawkaNetto",
                               "lblWTym", "cVAT", "cKwotaVAT", "mRazemVAT", "mRazemBrutto"})
        EXPECT_FALSE(printed(*report, absent)) << absent;
    EXPECT_TRUE(printed(*report, "lblCenaNetto"));
    EXPECT_TRUE(printed(*report, "mRazemNetto"));
    const QString text = dump(*report);
    EXPECT_FALSE(text.contains(QStringLiteral("Kwota VAT")));
    // The amount to pay is the net 30,00, although the fixture left 36.90 as remaining; the amount
    // in words has to follow the same figure.
    EXPECT_TRUE(text.contains(QStringLiteral("|30,00 zł|"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("trzydzieści zł 00/100")));
    // The net total stands under the net value column, the caption left of it.
    const PreparedPage &page = report->pages().at(0);
    EXPECT_DOUBLE_EQ(page.find("mRazemNetto")->rect.left(),
                     page.find("lblWartoscNetto")->rect.left());
    EXPECT_DOUBLE_EQ(page.find("lblRazem")->rect.right(), page.find("mRazemNetto")->rect.left());
}

TEST_F(Invoice, marginSchemeShowsOnlyGrossPriceAndValue)
{
    // Procedure 4 is the mirror image of the reverse charge case: the gross columns stay and the
    // net and VAT columns go, in headings, cells and totals alike.
    world.items->types().vatProcedure = 4;
    PreparedFaktura document(invoice());
    auto report = document.prepared();
    keep(*report, "margin");
    for (const char *absent : {"lblCenaNetto", "lblWartoscNetto", "lblVAT", "lblKwotaVAT",
                               "cStawkaNetto", "mRazemNetto", "mRazemVAT"})
        EXPECT_FALSE(printed(*report, absent)) << absent;
    for (const char *shown : {"lblCenaBrutto", "lblWartoscBrutto", "cCenaBrutto", "mRazemBrutto"})
        EXPECT_TRUE(printed(*report, shown)) << shown;
    const PreparedPage &page = report->pages().at(0);
    // The hidden columns went to the name column; the row keeps its width.
    EXPECT_DOUBLE_EQ(page.find("lblWartoscBrutto")->rect.right(),
                     page.find("lblLp")->rect.left() + 718);
}

TEST_F(Invoice, cashMethodKeepsTheSummaryBlockWithCaptions)
{
    world.items->types().vatProcedure = 8;
    // Without this flag procedure 8 has no net columns ("10001110011" in the table of flags), and
    // the net value heading measured below would not be there.
    getPrintSettings()->extraKolumny = true;
    PreparedFaktura document(invoice());
    auto report = document.prepared();
    keep(*report, "cash");
    const PreparedPage &page = report->pages().at(0);
    // These two stop the test when the captions are missing, because the VAT caption is
    // dereferenced further down.
    ASSERT_TRUE(page.find("lblPodsBrutto"));
    ASSERT_TRUE(page.find("lblPodsKwotaVAT"));
    // Flag 7 set with flags 1, 3 to 6 and no VAT amount: VAT between gross price and net value.
    EXPECT_DOUBLE_EQ(page.find("lblVAT")->rect.left(), page.find("lblCenaBrutto")->rect.right());
    EXPECT_DOUBLE_EQ(page.find("lblWartoscNetto")->rect.left(), page.find("lblVAT")->rect.right());
    // There is no VAT amount column to stand under here, so the VAT total lines up with the
    // caption of the summary block instead.
    EXPECT_DOUBLE_EQ(page.find("mRazemVAT")->rect.left(), page.find("lblPodsKwotaVAT")->rect.left());
    EXPECT_TRUE(dump(*report).contains(QStringLiteral("|Metoda Kasowa|")))
            << dump(*report).toStdString();
}

TEST_F(Invoice, convertedAmountsOnlyForAForeignCurrencyWithTheRateFlag)
{
    // The rate flag alone is not enough: for an invoice in PLN there is nothing to convert, and no
    // rate is printed.
    world.items->getCurrency().setPrintRate(true);
    PreparedFaktura pln(invoice());
    EXPECT_FALSE(printed(*pln.prepared(), "lblKurs"));

    currency euro(QStringLiteral("EUR"), 1, 4.0, QStringLiteral("2017-02-28"));
    world.items->setCurrency(euro);
    // The flags sit on the currency object, so they are set once the new currency is in place.
    world.items->getCurrency().setPrintRate(true);
    world.items->getCurrency().setConvert(true);
    world.finishLines();
    PreparedFaktura foreign(invoice());
    auto report = foreign.prepared();
    const QString text = dump(*report);
    EXPECT_TRUE(printed(*report, "lblKurs"));
    EXPECT_TRUE(text.contains(QStringLiteral("|Kwoty po przeliczeniu (PLN)|")));
    // 36.90 EUR at a rate of 4.0 gives 147.60 PLN.
    EXPECT_TRUE(text.contains(QStringLiteral("|147,60|"))) << text.toStdString();
    // Converted for payment: the amount and the total's caption in PLN terms.
    EXPECT_TRUE(text.contains(QStringLiteral("|147,60 zł|")));
    EXPECT_TRUE(text.contains(QStringLiteral("|Razem (EUR)|")));

    // Conversion stays switched on here, so it is the rate flag by itself that removes the rate
    // line.
    world.items->getCurrency().setPrintRate(false);
    PreparedFaktura unflagged(invoice());
    EXPECT_FALSE(printed(*unflagged.prepared(), "lblKurs"));
}

TEST_F(Invoice, kindTenPrintsBothTransferForms)
{
    // The fixture's own kind prints no transfer form, as the standard invoice test checks; kind 10
    // adds two of them.
    world.items->types().kind = 10;
    const auto [written, path] = faktura(invoice()).prepare(ReportPdf);
    ASSERT_TRUE(written);
    const QString text = pdfText(path);
    for (const char *expected :
         {"Odcinek dla przyjmującego wpłatę", "Polecenie przelewu / wpłata gotówkowa",
          "nr rachunku odbiorcy:", "kwota słownie:", "Opłata, podpis przyjm.", "00-001 Warszawa",
          "ul. Długa 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
    }
    EXPECT_EQ(text.count(QStringLiteral("PL 12 1020 1026 0000 1234 5678 9012")), 3)
            << "the account line and both forms";
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + "/faktura10.pdf");
}

// Every block switched on, in the order the invoice prints them.
TEST_F(Invoice, everyBlockInItsPlace)
{
    world.items->types().kind = 10;
    world.items->types().proForma = true;
    world.items->first()->setRabatPr(5);
    world.items->first()->setOpis(QStringLiteral("niebieski, 0,5 mm"));
    currency euro(QStringLiteral("EUR"), 1, 4.2843, QStringLiteral("2017-02-28"));
    world.items->setCurrency(euro);
    world.items->getCurrency().setPrintRate(true);
    world.addLine(QStringLiteral("Zeszyt A5"), 10, 2.5, QStringLiteral("8"));
    world.finishLines();
    // Paid and remaining are set by hand and do not add up to the value of the lines; the test
    // only looks for them side by side as "10,00 EUR / 30,90 EUR".
    world.items->setPaid(10);
    world.items->setRemaining(30.90);
    printSettings &flags = *getPrintSettings();
    flags.drukujOryginal = flags.wplacono = flags.drukujOpisTowaru = true;
    PrintoutData data = invoice();
    data.receiver.ident = QStringLiteral("K2");
    data.receiver.displayName = QStringLiteral("Magazyn Centralny");
    data.receiver.documentText = QStringLiteral("ul. Składowa 3\n90-001 Łódź");
    data.account2 = QStringLiteral("mBank\nPL 61 1140 2004 0000 3002 0135 5387");
    data.header.order = QStringLiteral("ZAM/17/2017");
    data.header.additional = QStringLiteral("Towar wydano z magazynu w Łodzi");
    data.signature.remarksType = 1;
    data.signature.remarks = QStringLiteral("Prosimy o terminową zapłatę.");
    data.showBalance = true;
    data.balance = 120.5;
    const auto [written, path] = faktura(data).prepare(ReportPdf);
    ASSERT_TRUE(written);
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + "/fakturaall.pdf");
    // The same data is run a second time because the order of the blocks is checked by item name,
    // which the prepared pages can look up.
    auto report = PreparedFaktura(data).prepared();
    // Page and height of the first item of that name.
    auto position = [&report](const char *name) -> qreal {
        // Every page counts for 10000, far more than an item's height on a page: an item 50 from
        // the top of the second page gives 10050 and sorts after everything on the first.
        for (size_t p = 0; p < report->pages().size(); ++p) {
            if (const PreparedItem *item = report->pages().at(p).find(QLatin1String(name)))
                return p * 10000.0 + item->rect.top();
        }
        // A missing item gives -1, which can never be greater than the previous position, so a
        // block that is not printed fails the order check too.
        return -1;
    };
    qreal previous = -1;
    // Each block must start strictly lower than the one before it, so items that share a height
    // cannot both be in this list.
    for (const char *block :
         {"lblTytul", "mNaglowek", "lblDataWyst", "lblSprzedawca", "lblOdbiorca", "lblNazwa",
          "cNazwa", "edtOpis", "lblWTym", "mRazemBrutto", "mKurs", "mBruttoP", "lblDoZaplaty",
          "mKonto2", "mBalanceAmount", "lblOsobaWyst", "mDodatkowy", "mProforma",
          "plTytul"}) {
        const qreal at = position(block);
        EXPECT_GT(at, previous) << block;
        // After a missing block this is -1 again, so the next block is not reported as well.
        previous = at;
    }
    // These are left out of the order above and only have to be printed somewhere; 0 or more means
    // the item was found.
    for (const char *right : {"mWplacono", "mZlecenie", "mUwagi"})
        EXPECT_GE(position(right), 0) << right;
    const QString text = dump(*report);
    // The balance is printed in zł even though the invoice itself is in EUR.
    EXPECT_TRUE(text.contains(QStringLiteral("|Saldo na dzień 01.03.2017 wynosi 120,50 zł|")))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("|10,00 EUR / 30,90 EUR|")));
    EXPECT_TRUE(text.contains(QStringLiteral("|proforma nr 1/03/2017|")));
}

TEST_F(Invoice, remarksPictureReplacesTheRemarksText)
{
    QImage picture(120, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    PrintoutData data = invoice();
    // Text and picture are both supplied, so it is the type alone that decides: 2 prints the
    // picture, 1 the text.
    data.signature.remarksType = 2;
    data.signature.remarks = QStringLiteral("Uwagi w tekście");
    data.signature.remarksPicture = bytes;
    PreparedFaktura document(data);
    auto report = document.prepared();
    const PreparedItem *shown = report->pages().at(0).find(QStringLiteral("picUwagi"));
    ASSERT_TRUE(shown);
    // The prepared item keeps the picture at its own pixel size, whatever size it is printed at.
    EXPECT_EQ(shown->image.size(), QSize(120, 30));
    EXPECT_FALSE(printed(*report, "mUwagi"));

    // Only the type changes; the picture is still in the data and must not appear.
    data.signature.remarksType = 1;
    PreparedFaktura text(data);
    auto withText = text.prepared();
    EXPECT_TRUE(dump(*withText).contains(QStringLiteral("|Uwagi w tekście|")));
    EXPECT_FALSE(printed(*withText, "picUwagi"));
}

TEST_F(Invoice, paidStampNeedsExactlyNothingLeft)
{
    world.items->setRemaining(0);
    EXPECT_TRUE(printed(*PreparedFaktura(invoice()).prepared(), "mZaplacona"));
    // 0.004 would print as 0,00 but is not zero: the stamp goes by the exact value, not by the
    // rounded one.
    world.items->setRemaining(0.004);
    EXPECT_FALSE(printed(*PreparedFaktura(invoice()).prepared(), "mZaplacona"));
    world.items->setRemaining(0);
    // With nothing left to pay, the print setting can still suppress the stamp.
    getPrintSettings()->zaplacona = false;
    EXPECT_FALSE(printed(*PreparedFaktura(invoice()).prepared(), "mZaplacona"));
}

TEST_F(Invoice, headingLineMovesTheDatesDown)
{
    // Prepared before the settings change, to serve as the measure for the second report.
    auto plain = PreparedFaktura(invoice()).prepared();
    getPrintSettings()->drukujOryginal = true;
    world.items->types().proForma = true;
    auto original = PreparedFaktura(invoice()).prepared();
    const PreparedPage &before = plain->pages().at(0);
    const PreparedPage &after = original->pages().at(0);
    // The heading line takes 16 units; the dates and the seller block below must both move by
    // exactly that much, or the blocks would drift apart.
    EXPECT_DOUBLE_EQ(after.find("lblDataWyst")->rect.top(),
                     before.find("lblDataWyst")->rect.top() + 16);
    EXPECT_EQ(after.find("mNaglowek")->text(), QStringLiteral("ORYGINAŁ/KOPIA"));
    EXPECT_EQ(after.find("mNumer")->text(), QStringLiteral("proforma nr 1/03/2017"));
    EXPECT_TRUE(after.find("mProforma"));
    EXPECT_DOUBLE_EQ(after.find("lblSprzedawca")->rect.top(),
                     before.find("lblSprzedawca")->rect.top() + 16);
}

TEST_F(Invoice, missingPartiesStopBeforeOutput)
{
    PrintoutData noSeller = invoice();
    noSeller.sellerExists = [](bool) { return false; };
    EXPECT_EQ(faktura(noSeller).prepare(ReportPdf), TFormReports::Result(false, QString()));
    PrintoutData noBuyer = invoice();
    bool asked = false;
    // Keeps the argument rather than the mere fact of the call, so the check below also requires
    // that prepare() asks with true.
    noBuyer.buyerExists = [&asked](bool report) {
        asked = report;
        return false;
    };
    EXPECT_EQ(faktura(noBuyer).prepare(ReportPdf), TFormReports::Result(false, QString()));
    EXPECT_TRUE(asked);
    // A refused invoice must leave no PDF behind, not even an incomplete one.
    EXPECT_TRUE(QDir(world.env.root()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

TEST(PrintoutFileNames, cleanedCutAndKeptInTheFolder)
{
    EXPECT_EQ(DocumentPrintout::fileName(QStringLiteral("Faktura_"), QStringLiteral("12/2017/A"),
                                         QStringLiteral("ABC")),
              QStringLiteral("Faktura_12_2017_A_ABC"));
    // With no buyer the separator after the number remains.
    EXPECT_EQ(DocumentPrintout::fileName(QStringLiteral("Faktura_"), QStringLiteral("7/2017"),
                                         QString()),
              QStringLiteral("Faktura_7_2017_"));
    // 9 characters of prefix, 1 of number, 1 separator and 200 of buyer make 211, which are cut to
    // 100.
    EXPECT_EQ(DocumentPrintout::fileName(QStringLiteral("Rachunek_"), QStringLiteral("1"),
                                         QString(200, QLatin1Char('x')))
                      .size(),
              100);
    // No separator survives that could lead out of the folder. In the number slashes turn into
    // underscores and dots stay; in the buyer's name the four dots turn into underscores and the
    // backslashes are dropped, which with the separator gives five underscores before the y.
    EXPECT_EQ(DocumentPrintout::fileName(QStringLiteral("Faktura_"), QStringLiteral("../../x"),
                                         QStringLiteral("..\\..\\y")),
              QStringLiteral("Faktura_.._.._x_____y"));
}

// A line worth over a million prints its amounts whole and at a readable size:
// the amount columns take the room from the name column.
TEST_F(Invoice, amountsOfMillionsPrintAtAReadableSize)
{
    // 1 234 567,89 net at 23 % is 1 518 518,50 gross; these are the two amounts looked for below.
    // The totals also include the pens, so they read differently and are not counted.
    world.addLine(QStringLiteral("Koparka gąsienicowa"), 1, 1234567.89, QStringLiteral("23"));
    world.finishLines();
    PreparedFaktura document(invoice());
    const auto report = document.prepared();
    keep(*report, "millions");
    int amounts = 0;
    for (const PreparedItem &item : report->pages().at(0).items) {
        if (!item.text().contains(QStringLiteral("1 234 567,89"))
            && !item.text().contains(QStringLiteral("1 518 518,50")))
            continue;
        ++amounts;
        EXPECT_GE(item.font.pointSizeF(), 7) << item.name.toStdString();
    }
    // Guards the loop above, which would pass without checking anything if the amounts were broken
    // up or missing.
    EXPECT_GE(amounts, 2);
    // This pass goes by cell name, so it also covers the row of the pens, whose small amounts the
    // first pass skips.
    for (const char *cell : {"cCenaNetto", "cWartoscNetto", "cWartoscBrutto"}) {
        for (const PreparedItem &item : report->pages().at(0).items) {
            if (item.name == QLatin1String(cell)) {
                EXPECT_GE(item.font.pointSizeF(), 7) << cell;
            }
        }
    }
}
