/*
 * Exercises the bill printout from an item list to its finished pages. The fixture fills a fully
 * paid bill of three exempt lines, and the tests alter flags, currency, lines or parties before
 * printing. One test writes a PDF and reads its text; the others go through PreparedBill, which
 * lays the report out without a file so that single items, their positions and variables can be
 * examined. Print settings are global, and the world member resets them around every test.
 */
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/rachunek.h>
#include <printing/report.h>
#include <printing/reportoutput.h>

#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <documents/printsettings.h>

#include <QFile>

#include <gtest/gtest.h>

// rachunek with access to the report it fills.
class PreparedBill : public rachunek
{
public:
    using rachunek::rachunek;

    // Runs the steps of a printout by hand on report 16: columns, variables and datasets are
    // filled in before the host takes the report, and only then does prepare() lay out the pages.
    // The caller owns the returned report, and the pages and items found in it live no longer than
    // it does.
    std::unique_ptr<Report> prepared()
    {
        auto report = getFormReports()->getReport(16);
        setColumns(report.get());
        setVariables(*report);
        fillDatasets(*getFormReports());
        getFormReports()->outputReport(ReportPrepareOnly, report.get(), QStringLiteral("x"));
        report->prepare();
        return report;
    }
};

struct Bill : ::testing::Test
{
    // Gross prices: 1 200,00 + 2,5 x 13,80 + 21,90 = 1 256,40, all paid.
    void SetUp() override
    {
        world.items->types().kind = 4;
        world.items->types().printBillHeader = true;
        // Comes before the lines, whose prices would otherwise be taken as net.
        world.items->setCalculationBasis(1);
        world.addLine(QStringLiteral("Usługa księgowa za maj"), 1, 1200, QStringLiteral("zw."));
        world.addLine(QStringLiteral("Konsultacja – żółć gęślą jaźń"), 2.5, 13.8,
                      QStringLiteral("zw."));
        world.addLine(QStringLiteral("Przejazd"), 1, 21.9, QStringLiteral("zw."));
        world.finishLines();
        world.items->setPaid(1256.40);
        world.items->setRemaining(0);
        getPrintSettings()->wplacono = true;
    }

    // Gives a new value on each call but refers to the world's one item list, so changes made to
    // the lines between two calls reach the second printout.
    PrintoutData bill()
    {
        PrintoutData data = world.data(QStringLiteral("12/05/2017"), QStringLiteral("ABC"));
        data.header.issueDate = QDate(2017, 5, 12);
        return data;
    }

    PrintoutWorld world;
};

TEST_F(Bill, rendersTheBillToPdf)
{
    const auto [written, path] = rachunek(bill()).prepare(ReportPdf);
    ASSERT_TRUE(written);
    // Slashes in the number become underscores in the file name.
    EXPECT_EQ(path, world.env.path(QStringLiteral("Rachunek_12_05_2017_ABC.pdf")));
    const QString text = pdfText(path);
    // 34,50 is the second line, 2,5 x 13,80; the paid and remaining pair shows because SetUp()
    // turned its flag on.
    for (const char *expected :
         {"Rachunek", "nr 12/05/2017", "12.05.2017, Łódź", "ABC", "Usługa księgowa za maj",
          "żółć gęślą jaźń", "1 200,00", "34,50", "1 256,40", "Do zapłaty:", "1 256,40 zł",
          "Słownie:", "jeden tysiąc dwieście pięćdziesiąt sześć zł 40/100", "ZAPŁACONA",
          "1 256,40 zł/0,00 zł", "Strona 1/1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
    }
    for (const char *absent : {"Faktura", "Kurs:", "Rabat", "Odbiorca"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    // QFile::copy does not overwrite, so an older sample in that folder stays as it is.
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + "/rachunek.pdf");
}

TEST_F(Bill, titleFollowsTheHeaderFlag)
{
    world.items->types().printBillHeader = false;
    // The temporary bill and its report last until the end of the statement, long enough for the
    // dump to be taken as a QString.
    const QString text = reportTextDump(PreparedBill(bill()).prepared()->pages());
    EXPECT_TRUE(text.contains(QStringLiteral("|Faktura|")));
    EXPECT_FALSE(text.contains(QStringLiteral("Rachunek")));
}

TEST_F(Bill, paidStampNeedsFlagSixAndExactlyNothingLeft)
{
    struct Case
    {
        bool flag;
        double remaining;
        bool stamp;
    };
    // 0.004 would round to 0,00 in print but still counts as money left, so the stamp must not
    // appear; the third case has nothing left but the flag off.
    for (const Case &c : {Case{true, 0.0, true}, Case{true, 0.004, false},
                          Case{false, 0.0, false}}) {
        getPrintSettings()->zaplacona = c.flag;
        world.items->setRemaining(c.remaining);
        auto report = PreparedBill(bill()).prepared();
        EXPECT_EQ(report->pages().at(0).find(QStringLiteral("mZaplacona")) != nullptr, c.stamp)
                << c.flag << " " << c.remaining;
    }
}

TEST_F(Bill, paidRowAndConversionFollowTheirFlags)
{
    getPrintSettings()->wplacono = false;
    world.items->getCurrency().setPrintRate(true);
    auto report = PreparedBill(bill()).prepared();
    EXPECT_FALSE(report->hasVariable(QStringLiteral("sWplacono")));
    EXPECT_FALSE(report->hasVariable(QStringLiteral("sPozostalo")));
    EXPECT_FALSE(report->pages().at(0).find(QStringLiteral("mWplacono")));
    // A PLN bill never converts, whatever its rate flag says.
    EXPECT_FALSE(report->pages().at(0).find(QStringLiteral("lblKurs")));

    // At 4.0 for 1 EUR the total of 1 256,40 converts to 5 025,60.
    currency euro(QStringLiteral("EUR"), 1, 4.0, QStringLiteral("2017-05-11"));
    world.items->setCurrency(euro);
    world.finishLines();
    const QString text = reportTextDump(PreparedBill(bill()).prepared()->pages());
    EXPECT_TRUE(text.contains(QStringLiteral("|Wartość po przeliczeniu (PLN)|")));
    EXPECT_TRUE(text.contains(QStringLiteral("|5 025,60|"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("|1 256,40 EUR|")));
}

TEST_F(Bill, columnsFollowTheLines)
{
    auto plain = PreparedBill(bill()).prepared();
    EXPECT_FALSE(plain->pages().at(0).find(QStringLiteral("lblRabat")));
    EXPECT_FALSE(plain->pages().at(0).find(QStringLiteral("lblPKWiU")));

    // A discount and a PKWiU code on one line are enough to bring in both columns, and the name
    // column narrows in return.
    world.items->first()->setRabatPr(10);
    world.items->first()->setPkwiu(QStringLiteral("69.20.2"));
    world.items->first()->setOpis(QStringLiteral("za okres 1-31 maja"));
    getPrintSettings()->drukujOpisTowaru = true;
    auto full = PreparedBill(bill()).prepared();
    const PreparedPage &page = full->pages().at(0);
    EXPECT_TRUE(page.find(QStringLiteral("lblRabat")));
    EXPECT_TRUE(page.find(QStringLiteral("lblPKWiU")));
    EXPECT_TRUE(reportTextDump(full->pages()).contains(QStringLiteral("|za okres 1-31 maja|")));
    EXPECT_LT(page.find(QStringLiteral("lblNazwa"))->rect.width(),
              plain->pages().at(0).find(QStringLiteral("lblNazwa"))->rect.width());
}

TEST_F(Bill, receiverPrintsOnlyWithAnIdentifier)
{
    // A display name without an identifier leaves the receiver out; adding K2 makes it print.
    PrintoutData data = bill();
    data.receiver.displayName = QStringLiteral("Magazyn Centralny");
    EXPECT_FALSE(reportTextDump(PreparedBill(data).prepared()->pages())
                         .contains(QStringLiteral("Odbiorca")));
    data.receiver.ident = QStringLiteral("K2");
    EXPECT_TRUE(reportTextDump(PreparedBill(data).prepared()->pages())
                        .contains(QStringLiteral("|Magazyn Centralny|")));
}

TEST_F(Bill, linesWithoutACurrencyAreInZloty)
{
    // An empty code falls back to zł both beside the amount and in the words.
    world.items->getCurrency().setCode(QString());
    auto report = PreparedBill(bill()).prepared();
    const QString dump = reportTextDump(report->pages());
    EXPECT_TRUE(dump.contains(QStringLiteral("|1 256,40 zł|"))) << dump.toStdString();
    EXPECT_TRUE(report->variableText(QStringLiteral("sSlownie")).endsWith(QStringLiteral("zł 40/100")));
}

// The heading line and the date rows never print over each other: a duplicate
// caption alone moves the dates down as "ORYGINAŁ/KOPIA" does.
TEST_F(Bill, duplicateCaptionMakesRoomAboveTheDates)
{
    getPrintSettings()->drukujOryginal = false;
    world.items->types().duplicate = true;
    auto report = PreparedBill(bill()).prepared();
    const PreparedPage &page = report->pages().at(0);
    const PreparedItem *heading = page.find(QStringLiteral("mNaglowek"));
    const PreparedItem *dates = page.find(QStringLiteral("lblDataWyst"));
    ASSERT_TRUE(heading && dates);
    EXPECT_TRUE(heading->text().startsWith(QStringLiteral("DUPLIKAT z dnia ")));
    // The two rectangles may overlap by up to 2 units.
    EXPECT_LE(heading->rect.bottom(), dates->rect.top() + 2);

    world.items->types().duplicate = false;
    // The dates pointer still refers to the first report, which therefore has to stay alive beside
    // this one. Without the caption the dates sit 14 units higher.
    auto plain = PreparedBill(bill()).prepared();
    EXPECT_DOUBLE_EQ(plain->pages().at(0).find(QStringLiteral("lblDataWyst"))->rect.top(),
                     dates->rect.top() - 14);
}
