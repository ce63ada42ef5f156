#include "pdftext.h"
#include "printoutworld.h"

#include <printing/paragon.h>
#include <printing/report.h>
#include <printing/reportoutput.h>

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>

#include <QFile>

#include <gtest/gtest.h>

struct Receipt : ::testing::Test
{
    void SetUp() override
    {
        world.items->types().kind = 7;
        world.addLine(QStringLiteral("Książka"), 1, 40.00, QStringLiteral("zw."));
        world.addLine(QStringLiteral("Kubek"), 2, 10.00, QStringLiteral("23"));
        world.finishLines();
    }

    PrintoutWorld world;
};

TEST_F(Receipt, unknownBuyerPrintsWithoutAMessage)
{
    PrintoutData data = world.data(QStringLiteral("P/7/2017"), QString());
    bool askedToReport = true;
    data.buyerExists = [&askedToReport](bool report) {
        askedToReport = report;
        return false;
    };
    const auto [written, path] = paragon(data).prepare(ReportPdf);
    ASSERT_TRUE(written);
    EXPECT_FALSE(askedToReport);
    EXPECT_TRUE(world.env.presenter().requests().isEmpty());
    EXPECT_EQ(path, world.env.path(QStringLiteral("Paragon_P_7_2017_.pdf")));
    const QString text = pdfText(path);
    for (const char *expected :
         {"Paragon", "P/7/2017", "Data wystawienia:", "01.03.2017", "Data sprzedaży:",
          "Sprzedawca", "Książka", "Kubek", "zw.", "23%", "W tym", "40,00", "20,00", "4,60",
          "64,60", "Razem", "Do zapłaty:", "64,60 zł", "Słownie:", "sześćdziesiąt cztery zł 60/100",
          "Strona 1/1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("NIP Nabywcy")));
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + "/paragon.pdf");
}

TEST_F(Receipt, buyerNipRowNeedsTheFlagAndANumber)
{
    struct Case
    {
        bool flag;
        const char *nip;
        bool shown;
    };
    for (const Case &c : {Case{true, "", false}, Case{false, "5260250274", false},
                          Case{true, "5260250274", true}}) {
        world.items->types().printBuyerNip = c.flag;
        PrintoutData data = world.data(QStringLiteral("P/8/2017"), QStringLiteral("ABC"));
        data.buyer.nip = QString::fromLatin1(c.nip);
        const auto [written, path] = paragon(data).prepare(ReportPdf);
        ASSERT_TRUE(written);
        const QString text = pdfText(path);
        EXPECT_EQ(text.contains(QStringLiteral("NIP Nabywcy:")), c.shown) << c.flag << c.nip;
        EXPECT_EQ(text.contains(QStringLiteral("5260250274")), c.shown);
    }
}

TEST_F(Receipt, missingSellerStops)
{
    PrintoutData data = world.data(QStringLiteral("P/9/2017"), QString());
    data.sellerExists = [](bool) { return false; };
    EXPECT_EQ(paragon(data).prepare(ReportPdf), TFormReports::Result(false, QString()));
}
