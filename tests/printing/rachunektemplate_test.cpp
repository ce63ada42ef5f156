/*
 * Tests the bill template itself by feeding report 16 by hand, without an item list or a printout
 * class. PrintedBill describes a bill, fillBill() turns it into report variables and rows of the
 * host's pozycje dataset, and the fixture's output() sends the result to a PDF in the test folder.
 * The tests then read the PDF's text or look at the prepared pages. Variables and rows belong
 * together: both must be filled before the report is output or prepared.
 */
#include "pdftext.h"

#include <printing/reportoutput.h>
#include <printing/tformreports.h>

#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/numbertemplates.h>
#include <frame/textconversions.h>

#include <support/testenvironment.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

// What a bill printout hands to template 16: a plain stand-in for the
// document until the printout class feeds it from the item list.
struct BillLine
{
    QString name;
    double quantity;
    QString unit;
    double grossUnit;
    QString description;
};

// The defaults make a paid bill of 1 256,40: 1 x 1200 + 2,5 x 13,80 + 1 x 21,90. A test changes
// only the fields it is about.
struct PrintedBill
{
    QString number = QStringLiteral("12/05/2017");
    bool billTitle = true;
    bool paidStampFlag = true;
    // Amount still to pay; fillBill() derives the paid amount from it, so the two add up to the
    // total.
    double remaining = 0;
    bool original = false;
    QString buyerCompany = QStringLiteral("ABC");
    QString additional;
    std::vector<BillLine> lines = {
        {QStringLiteral("Usługa księgowa za maj"), 1, QStringLiteral("usł."), 1200, QString()},
        {QStringLiteral("Konsultacja – żółć gęślą jaźń"), 2.5, QStringLiteral("godz."), 13.8,
         QString()},
        {QStringLiteral("Przejazd"), 1, QStringLiteral("km"), 21.9, QString()}};
};

} // namespace

// Adds the rows first, since the total they build up feeds the net, gross and paid amounts.
// Several texts, among them the dates, the seller and the amount in words, are fixed and do not
// follow the bill passed in.
static void fillBill(Report &report, ReportDataset &lines, const PrintedBill &bill)
{
    // The dataset belongs to the host, not to the report, so rows left by an earlier bill in the
    // same test have to go first.
    lines.clear();
    double total = 0;
    int lp = 0;
    for (const BillLine &line : bill.lines) {
        const double gross = line.quantity * line.grossUnit;
        total += gross;
        lines.addRow({{"LP", ++lp}, {"NAZWA", line.name}, {"ILOSC", line.quantity},
                      {"JM", line.unit}, {"BRUTTO_JEDN", line.grossUnit}, {"BRUTTO", gross},
                      {"OPIS", line.description}, {"PKWIU", QString()}, {"RABATPR", 0}});
    }
    // Texts are quoted on their way into a variable, while numbers and flags are handed over as
    // they are.
    auto text = [&](const char *name, const QString &value) {
        report.setVariable(QString::fromLatin1(name), quoteReportText(value));
    };
    report.setVariable("bNapisFaktura", bill.billTitle);
    report.setVariable("bLogo", false);
    report.setVariable("bProforma", false);
    text("sNumer", QStringLiteral("nr ") + bill.number);
    text("dDataWystawienia", QStringLiteral("12.05.2017"));
    text("sDataWykonaniaUsl", QStringLiteral("12.05.2017"));
    text("sDataPlatnosci", QStringLiteral("26.05.2017"));
    text("sMiejsce", QStringLiteral("Łódź"));
    text("sForma", QStringLiteral("przelew"));
    text("sKonto", QStringLiteral("PL 12 1020 1026 0000 1234 5678 9012"));
    text("sKonto2", QString());
    report.setVariable("sNetto", total);
    report.setVariable("sVAT", 0.0);
    report.setVariable("sBrutto", total);
    text("sWaluta", QStringLiteral("zł"));
    report.setVariable("bPrzelicz", false);
    // Written for the default total of 1 256,40; a bill with other lines keeps these words, so its
    // test cannot rely on them.
    text("sSlownie", QStringLiteral("tysiąc dwieście pięćdziesiąt sześć zł 40/100"));
    text("sBoldNaglSprzedawca", QStringLiteral("Biuro Rachunkowe \"Pióro\" Sp. z o.o."));
    text("sNaglSprzedawca", QStringLiteral("ul. Świętojańska 5\n81-372 Gdynia\nNIP: 586-000-00-00"));
    text("sBoldNaglKontrahent", bill.buyerCompany);
    text("sNaglKontrahent", QStringLiteral("ul. Długa 1\n00-001 Warszawa"));
    text("sBoldNaglOdbiorca", QString());
    text("sNaglOdbiorca", QString());
    report.setVariable("bOdbiorca", false);
    report.setVariable("bPozostalo", true);
    report.setVariable("sWplacono", total - bill.remaining);
    report.setVariable("sPozostalo", bill.remaining);
    text("sZamowienie", QString());
    report.setVariable("iUwagi", 1);
    text("sUwagi", QStringLiteral("Dziękujemy za terminową wpłatę."));
    text("sDodatkowy", bill.additional);
    text("sSprzedawca", QStringLiteral("Jan Kowalski"));
    text("sKontrahent", QStringLiteral("Anna Nowak"));
    report.setVariable("bKontrahent", true);
    report.setVariable("bPodpis", false);
    text("sPkwiu", QStringLiteral("PKWiU"));
    text("sMiara", QStringLiteral("J.m."));
    report.setVariable("bOryginal", bill.original);
    report.setVariable("sNaglowek", quoteReportText(QString()));
    report.setVariable("sTlo", QString());
    // Print flag 6 and a remaining amount of exactly 0.
    report.setVariable("bZaplacona", bill.paidStampFlag && bill.remaining == 0);
}

struct BillTemplate : ::testing::Test
{
    void SetUp() override
    {
        resetPrintSettings();
        settings.setProgramLine(QStringLiteral("Kortum Zenwick 2017.00"));
        settings.setFooter(QStringLiteral("Dziękujemy!"));
        settings.setFooterEnabled(true);
        host.setup(&settings, nullptr);
    }
    // Also undoes the gradient flag that one test switches off.
    void TearDown() override { resetPrintSettings(); }

    // Outputs the bill as a PDF; answers the host's result.
    TFormReports::Result output(const PrintedBill &bill, std::unique_ptr<Report> *kept = nullptr)
    {
        auto report = host.getReport(16);
        // ASSERT macros need a function that returns void, so a missing template is noted with
        // EXPECT and answered as a failed result.
        EXPECT_TRUE(report);
        if (!report)
            return {false, QString()};
        // Hidden before the layout so that its width goes to the name column.
        report->findObject("lblPKWiU")->visible = false;
        fillBill(*report, *host.dataset("pozycje"), bill);
        settings.setAutoPdf(true);
        settings.setPdfFolder(env.root());
        // 12/05/2017 and ABC give Rachunek_12_05_2017_ABC; longer names are cut to 100 characters
        // before the extension is added.
        const QString name = (QStringLiteral("Rachunek_") + slashesToUnderscores(bill.number)
                              + QLatin1Char('_') + documentNumberToFileName(bill.buyerCompany))
                                     .left(100);
        const auto result = host.outputReport(ReportPdf, report.get(), name);
        // A caller that wants to inspect the pages takes the report over; otherwise it is
        // destroyed on return.
        if (kept)
            *kept = std::move(report);
        return result;
    }

    TestEnvironment env;
    CommonPrintSettings settings;
    // Declared after the settings it is given, so it is destroyed before them.
    TFormReports host;
};

TEST_F(BillTemplate, rendersTheBillToPdf)
{
    std::unique_ptr<Report> report;
    const auto result = output(PrintedBill(), &report);
    ASSERT_TRUE(result.first);
    EXPECT_EQ(result.second, env.path("Rachunek_12_05_2017_ABC.pdf"));
    const QString text = pdfText(result.second);
    // The 34,50 is 2,5 x 13,80, and the straight quotes in the seller's name come out as Polish
    // ones.
    for (const char *expected :
         {"Rachunek", "nr 12/05/2017", "Data i miejsce wystawienia:", "12.05.2017, Łódź",
          "przelew, 26.05.2017", "Sprzedawca", "Nabywca", "Biuro Rachunkowe „Pióro” Sp. z o.o.",
          "ABC", "Nazwa towaru / usługi", "Usługa księgowa za maj", "żółć gęślą jaźń",
          "1 200,00", "34,50", "1 256,40", "Do zapłaty:", "1 256,40 zł", "Słownie:",
          "tysiąc dwieście pięćdziesiąt sześć zł 40/100", "ZAPŁACONA",
          "Wpłacono/Pozostało:", "1 256,40 zł/0,00 zł", "PL 12 1020 1026 0000 1234 5678 9012",
          "Osoba upoważniona do wystawienia", "Osoba upoważniona do odbioru", "Jan Kowalski",
          "Strona 1/1", "Kortum Zenwick 2017.00", "Dziękujemy!"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
    }
    // The default bill has the bill title and no discount, original caption, receiver, conversion
    // or order, so none of these words may appear.
    EXPECT_FALSE(text.contains(QStringLiteral("Faktura")));
    EXPECT_FALSE(text.contains(QStringLiteral("Rabat")));
    EXPECT_FALSE(text.contains(QStringLiteral("ORYGINAŁ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Odbiorca")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kurs:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Zlecenie:")));
    // The PKWiU column went to the name column; cells follow their captions.
    const PreparedPage &page = report->pages().at(0);
    EXPECT_FALSE(page.find("lblPKWiU"));
    // (less what the amount columns need for 9 999 999,99)
    EXPECT_GT(page.find("lblNazwa")->rect.width(), 300 + 70);
    EXPECT_DOUBLE_EQ(page.find("cNazwa")->rect.width(), page.find("lblNazwa")->rect.width());
    EXPECT_DOUBLE_EQ(page.find("cIlosc")->rect.left(), page.find("lblIlosc")->rect.left());
    EXPECT_EQ(page.find("cNazwa")->font.pointSizeF(), 9);

    if (qEnvironmentVariableIsSet("KORTUM_DUMP"))
        qDebug().noquote() << reportTextDump(report->pages());
    // The variable is used as the complete target path, and QFile::copy leaves an existing file
    // there untouched.
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        QFile::copy(result.second, qEnvironmentVariable("KORTUM_KEEP_SAMPLE"));
}

TEST_F(BillTemplate, titleAndStampFollowTheFlags)
{
    PrintedBill bill;
    bill.billTitle = false;
    // Less than half a grosz, so it would print as 0,00, yet the stamp needs exactly 0.
    bill.remaining = 0.004;
    bill.original = true;
    bill.additional = QStringLiteral("Zwolnienie z VAT na podstawie art. 113");
    const auto result = output(bill);
    ASSERT_TRUE(result.first);
    const QString text = pdfText(result.second);
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Rachunek")));
    EXPECT_FALSE(text.contains(QStringLiteral("ZAPŁACONA")));
    EXPECT_TRUE(text.contains(QStringLiteral("ORYGINAŁ/KOPIA")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zwolnienie z VAT na podstawie art. 113")));

    // The reverse case: nothing is left to pay, but the flag is off.
    bill.paidStampFlag = false;
    bill.remaining = 0;
    EXPECT_FALSE(pdfText(output(bill).second).contains(QStringLiteral("ZAPŁACONA")));
}

TEST_F(BillTemplate, manyLinesBreakOntoPagesWithTheHeadingsRepeated)
{
    PrintedBill bill;
    bill.lines.clear();
    // Every tenth line, 10 to 70, has a description of 156 characters, so seven rows carry much
    // more text than the rest.
    for (int i = 1; i <= 70; ++i)
        bill.lines.push_back({QStringLiteral("Pozycja %1").arg(i), 1, QStringLiteral("szt."), 10,
                              i % 10 == 0 ? QStringLiteral("opis pozycji ").repeated(12)
                                          : QString()});
    auto host16 = host.getReport(16);
    ASSERT_TRUE(host16);
    // This test does not go through output(), so it switches the description item on itself and
    // leaves the PKWiU column as the template has it.
    host16->findObject("edtOpis")->visible = true;
    fillBill(*host16, *host.dataset("pozycje"), bill);
    // Prepare-only output answers false, as no file is written; the pages come from the prepare()
    // call after it.
    ASSERT_EQ(host.outputReport(ReportPrepareOnly, host16.get(), "x").first, false);
    ASSERT_TRUE(host16->prepare());
    ASSERT_GE(host16->pageCount(), 2);
    const QString dump = reportTextDump(host16->pages());
    EXPECT_TRUE(dump.contains(QStringLiteral("|Strona 1/%1|").arg(host16->pageCount())));
    EXPECT_TRUE(host16->pages().at(1).find("lblNazwa"));
    EXPECT_TRUE(dump.contains(QStringLiteral("|Pozycja 70|")));
    // The grey bars give way to rules with print flag 0 off.
    getPrintSettings()->gradient = false;
    auto plain = host.getReport(16);
    fillBill(*plain, *host.dataset("pozycje"), PrintedBill());
    host.outputReport(ReportPrepareOnly, plain.get(), "x");
    ASSERT_TRUE(plain->prepare());
    EXPECT_FALSE(plain->pages().at(0).find("grbNabywca"));
    EXPECT_TRUE(plain->pages().at(0).find("LiniaNabywca"));
    EXPECT_FALSE(plain->pages().at(0).find("mRazem")->fill.isValid());
}
