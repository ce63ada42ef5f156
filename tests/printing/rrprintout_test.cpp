/*
 * Prints purchase invoices from a farmer and their corrections to PDF, then searches the extracted
 * text for parties, totals, levy and statements. A fixture fills a PrintoutWorld with one line of
 * goods, and a test hands its data to a printout class, renders it and matches patterns against
 * the text. The document kind decides much of the outcome: 33 and 9 deduct a levy while 32 and 5
 * do not, and 9 and 5 go through the older class. The kind and lines have to be in place before
 * the printout is made.
 */
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/fakturakr.h>
#include <printing/fakturarr.h>

#include <documents/currency.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <support/texts.h>

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The firm ("Biuro Rachunkowe") buys grain from a farmer, the document's buyer.
struct RrPrintout : ::testing::Test
{
    // The farmer is passed as the buyer, as in the stored document. Whether he is then printed as
    // the seller is up to the printout class, which is what the tests look at.
    PrintoutData farmerData(const QString &number)
    {
        PrintoutData data = world.data(number, QStringLiteral("Gospodarstwo Rolne Wiejski"));
        data.buyer.documentText = QStringLiteral("Wólka 7\n21-100 Lubartów");
        // The farmer's own account, the one the firm pays to.
        data.account = QStringLiteral("Bank Spółdzielczy\n11 2222 3333 4444 5555 6666 7777");
        // One value with two captions: the current kinds print it after "Numer dokumentu:", the
        // old ones after "Zlecenie:".
        data.header.order = QStringLiteral("K/17/01");
        return data;
    }
    // Enters a single line with a quantity of 1, so the net price is also the net total of the
    // document. The rate is 7%: 12 345.67 gives a tax of 864.20 and a gross of 13 209.87.
    void lines(int kind, double net)
    {
        world.items->types().kind = qint16(kind);
        world.addLine(QStringLiteral("Pszenica konsumpcyjna"), 1, net, QStringLiteral("7"));
        world.finishLines();
    }
    // Writes the PDF, keeps its path in pdfPath for tests that check the file name, and returns
    // the text. A failed write is reported but does not stop the test. The sample name is used
    // only for the kept copy, so it has to differ between tests or one copy replaces another.
    QString render(DocumentPrintout &printout, const char *sample)
    {
        const auto [written, path] = printout.prepare(ReportPdf);
        EXPECT_TRUE(written);
        pdfPath = path;
        if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE")) {
            const QString sampleFile = qEnvironmentVariable("KORTUM_KEEP_SAMPLE")
                    + QLatin1Char('/') + QLatin1String(sample) + QStringLiteral(".pdf");
            // QFile::copy does not overwrite an existing file, so a sample left by an earlier run
            // has to go first.
            QFile::remove(sampleFile);
            QFile::copy(path, sampleFile);
        }
        return pdfText(path);
    }

    PrintoutWorld world;
    QString pdfPath;
};

// One row of the levy table. The legacy flag picks the printout class, and levy is the expected
// result in whole zloty.
struct LevyCase
{
    int kind;
    bool legacy;
    double net;
    double levy;
};

class RrLevy : public RrPrintout, public ::testing::WithParamInterface<LevyCase>
{
};

} // namespace

// The levy is one tenth of a percent in whole zloty, rounded once half away from
// zero; the current kinds round the net total first, the old ones do not (1 499,95
// of an old kind is 1,49995, so 1 and not 2 by way of 1,5000).
TEST_P(RrLevy, IsOneTenthOfAPercentInWholeZloty)
{
    const LevyCase c = GetParam();
    lines(c.kind, c.net);
    PrintoutData data = farmerData(QStringLiteral("1/01/2017/RR"));
    // The legacy class is held through a fakturaRR pointer, so the same checks run against both
    // ways of rounding.
    std::unique_ptr<fakturaRR> printout = c.legacy ? std::make_unique<fakturaRLegacy>(data)
                                                   : std::make_unique<fakturaRR>(data);
    // The argument chooses the currency: false for the document's own, true for the converted
    // amounts.
    EXPECT_DOUBLE_EQ(printout->getFundusz(false), c.levy);
    // The levy is worked out for the other kinds too, but only 33 and 9 take it off. For 12 345.67
    // the levy is 12 either way; kind 33 is left with 12 333.67 net, kind 32 with the full 12
    // 345.67.
    const bool fund = c.kind == 33 || c.kind == 9;
    EXPECT_DOUBLE_EQ(printout->netAfterFund(false), c.net - (fund ? c.levy : 0));
    EXPECT_DOUBLE_EQ(printout->grossAfterFund(false),
                     world.items->grossTotal(false) - (fund ? c.levy : 0));
}

// Pairs around the rounding limits. For kind 33, 999.49 becomes 999, then 0.999, so 1, while
// 499.49 becomes 499, then 0.499, so 0. The same 1 499.60 gives 2 for kind 33, by way of 1 500 and
// 1.5, but 1 for kind 9, from 1.4996.
INSTANTIATE_TEST_SUITE_P(
    Table, RrLevy,
    ::testing::Values(LevyCase{33, false, 12345.67, 12}, LevyCase{33, false, 999.49, 1},
                      LevyCase{33, false, 499.49, 0}, LevyCase{33, false, 1499.60, 2},
                      LevyCase{9, true, 1499.60, 1}, LevyCase{9, true, 1499.95, 1},
                      LevyCase{33, false, 1499.95, 2}, LevyCase{32, false, 12345.67, 12},
                      LevyCase{5, true, 12345.67, 12}));

TEST_F(RrPrintout, FundKindPrintsTheFarmerAsSellerAndTheLevyRowAndStatement)
{
    lines(33, 12345.67);
    fakturaRR printout(farmerData(QStringLiteral("1/01/2017/RR")));
    const QString text = render(printout, "fakturarr33");
    // The file name joins the document number and the buyer's name, with slashes and spaces turned
    // into underscores.
    EXPECT_EQ(pdfPath, world.env.path(
                           QStringLiteral("Faktura_1_01_2017_RR_Gospodarstwo_Rolne_Wiejski.pdf")));
    // The farmer under the seller's caption on the left, the firm on the right.
    EXPECT_TRUE(matches(text, QStringLiteral("Sprzedawca - Rolnik ryczałtowy\\s+Nabywca")))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Gospodarstwo Rolne Wiejski\\s+Biuro Rachunkowe")));
    EXPECT_TRUE(matches(text, QStringLiteral("Faktura VAT RR\\s+nr 1/01/2017/RR")));
    // 12 345,67 net at 7%: 864,20 refund; the levy of 12 comes off net and gross.
    EXPECT_TRUE(matches(text, QStringLiteral("W tym na fundusz\\s+promocji")));
    // The tax column stays at 864,20: the levy lowers net and gross by the same 12, so 12 333,67
    // and 864,20 still add up to 13 197,87.
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+12 333,67\\s+864,20\\s+13 197,87")))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Do zapłaty:\\s+13 197,87 zł")));
    EXPECT_TRUE(matches(text, QStringLiteral("opłatę na Fundusz promocji\\s+produktów")));
    EXPECT_TRUE(matches(text, QStringLiteral("w\\s+wysokości\\s+12\\s+zł")));
    EXPECT_TRUE(text.contains(QStringLiteral("Oświadczam, że jestem rolnikiem ryczałtowym")));
    EXPECT_TRUE(text.contains(QStringLiteral("11 2222 3333 4444 5555 6666 7777")));
    EXPECT_TRUE(matches(text, QStringLiteral("Numer dokumentu:\\s+K/17/01")));
    // The issuing person stands on the firm's side, the receiving one on the farmer's.
    EXPECT_TRUE(matches(text, QStringLiteral("Jan Kowalski\\s+Anna Nowak")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("Imię i nazwisko oraz podpis rolnika ryczałtowego")));
    EXPECT_FALSE(text.contains(QStringLiteral("Odbiorca")));
}

TEST_F(RrPrintout, LevyBelowOneZlotyStillPrintsItsRowAndStatementWithNought)
{
    lines(33, 120);
    fakturaRR printout(farmerData(QStringLiteral("2/01/2017/RR")));
    const QString text = render(printout, "fakturarr33zero");
    // A net of 120 gives a levy of 0.12, which rounds to nought. The pattern wants two amounts of
    // minus nought, one for net and one for gross, so a levy of 0 must not be treated as a kind
    // without a levy.
    EXPECT_TRUE(matches(text, QStringLiteral("-\\s*0\\s+.*-\\s*0"))) << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("w\\s+wysokości\\s+0\\s+zł")));
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+120,00\\s+8,40\\s+128,40")));
}

TEST_F(RrPrintout, KindWithoutFundPrintsPlainTotalsAndNoStatement)
{
    lines(32, 12345.67);
    fakturaRR printout(farmerData(QStringLiteral("3/01/2017/RR")));
    const QString text = render(printout, "fakturarr32");
    // Case is ignored so that one check covers both the levy row, with a small "fundusz", and the
    // statement, with a capital one. The farmer's own declaration does not depend on the levy and
    // still has to be there.
    EXPECT_FALSE(text.contains(QStringLiteral("fundusz"), Qt::CaseInsensitive))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+12 345,67\\s+864,20\\s+13 209,87")));
    EXPECT_TRUE(text.contains(QStringLiteral("Oświadczam, że jestem rolnikiem ryczałtowym")));
}

TEST_F(RrPrintout, ConvertedTotalsTakeTheLevyOfTheConvertedNet)
{
    // A reference into the world's items, so the code and rate set here are the ones the printout
    // later sees.
    currency &money = world.items->getCurrency();
    money.setCode(QStringLiteral("EUR"));
    money.setRate(4.25);
    money.setPrintRate(true);
    lines(33, 1000);
    fakturaRR printout(farmerData(QStringLiteral("4/01/2017/RR")));
    // 1 000 EUR: a levy of 1; 4 250 zł: a levy of 4.
    EXPECT_DOUBLE_EQ(printout.getFundusz(false), 1);
    EXPECT_DOUBLE_EQ(printout.getFundusz(true), 4);
    // The levy is taken from the converted net and not converted itself: 4 250 less 4 is 4 246,
    // whereas 999 EUR at 4.25 would give 4 245.75.
    EXPECT_DOUBLE_EQ(printout.netAfterFund(true), 4246);
    const QString text = render(printout, "fakturarr33eur");
    EXPECT_TRUE(matches(text, QStringLiteral("Kwoty po przeliczeniu \\(PLN\\)\\s+4 246,00 zł")))
        << text.toStdString();
}

TEST_F(RrPrintout, OldKindPrintsTheBlocksAsStoredWithTheLevyOfTheUnroundedNet)
{
    lines(9, 1499.60);
    fakturaRLegacy printout(farmerData(QStringLiteral("5/01/2016/RR")));
    const QString text = render(printout, "fakturar9");
    // The seller record stands under the farmer's caption.
    EXPECT_TRUE(matches(text, QStringLiteral("Biuro Rachunkowe.*\\s+Gospodarstwo Rolne Wiejski")))
        << text.toStdString();
    // 1 499.60 is chosen because the two roundings part there: the old kind states 1 zł where kind
    // 33 would state 2.
    EXPECT_TRUE(matches(text, QStringLiteral("w\\s+wysokości\\s+1\\s+zł")));
    EXPECT_TRUE(matches(text, QStringLiteral("Zlecenie:\\s+K/17/01")));

    // Kind 5 gets a world of its own, since the fixture's items already hold the line entered for
    // kind 9. Its levy would also come to 1, yet nothing about the fund may be printed.
    PrintoutWorld plain;
    plain.items->types().kind = 5;
    plain.addLine(QStringLiteral("Pszenica"), 1, 1499.60, QStringLiteral("7"));
    plain.finishLines();
    fakturaRLegacy without(plain.data(QStringLiteral("6/01/2016/RR"), QStringLiteral("Rolnik")));
    const auto [written, path] = without.prepare(ReportPdf);
    ASSERT_TRUE(written);
    EXPECT_FALSE(pdfText(path).contains(QStringLiteral("fundusz"), Qt::CaseInsensitive));
}

namespace {

// 10 t of wheat at 700,00 corrected to 8 t.
struct RrCorrectionPrintout : RrPrintout
{
    // Prepares two item lists, the state before the correction in before and the state after it in
    // world.items. Both get the same kind, target and currency, so that only the quantity differs
    // between them.
    void SetUp() override
    {
        before = newDocumentItems();
        for (IdocumentItems *list : {world.items.get(), before.get()}) {
            list->types().kind = 33;
            list->types().correctionTarget = 3;
            list->getCurrency().setCode(QStringLiteral("PLN"));
        }
        Iitem *line = before->newLine();
        line->setNazwa(QStringLiteral("Pszenica"));
        line->setIlosc(10);
        line->setJm(QStringLiteral("t"));
        line->setNettoJedn(700);
        line->setVat(QStringLiteral("7"));
        before->addLine(line);
        // Numbering and the table of VAT rates are built from the lines, so both calls come after
        // the line has been added. This list then totals 7 000 net, 490 tax and 7 490 gross.
        before->renumber(true);
        before->buildVatRates(false);
        world.addLine(QStringLiteral("Pszenica"), 8, 700, QStringLiteral("7"));
        world.finishLines();
    }
    // Describes the corrected document. It carries only a plain pointer to the earlier items; the
    // fixture owns them and keeps them until the test is over.
    CorrectionPrintoutData correction()
    {
        CorrectionPrintoutData data;
        data.itemsBefore = before.get();
        data.correctedNumber = QStringLiteral("1/01/2017/RR");
        data.correctedIssueDate = QDate(2017, 1, 2);
        data.reason = QStringLiteral("Mniejsza dostawa");
        // Typed in, not calculated: 7 490 gross before less 5 992 after. It has to be changed
        // together with the quantities or price in SetUp.
        data.settlementAmount = 1498;
        data.settlementLabel = QStringLiteral("Do zwrotu:");
        data.correctionTarget = 3;
        return data;
    }
    std::unique_ptr<IdocumentItems> before;
};

} // namespace

TEST_F(RrCorrectionPrintout, CurrentKindsPrintTheFarmerAsSellerAndTheDocumentNumber)
{
    // The last argument is true here for the current kind and false in the test of the old one.
    fakturaKR printout(farmerData(QStringLiteral("1/01/2017/RR/KOR")), correction(), true);
    const QString text = render(printout, "fakturakr");
    EXPECT_EQ(pdfPath, world.env.path(QStringLiteral(
                           "FakturaKR_1_01_2017_RR_KOR_Gospodarstwo_Rolne_Wiejski.pdf")));
    EXPECT_TRUE(matches(text, QStringLiteral("Faktura korygująca RR\\s+nr 1/01/2017/RR/KOR")))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Sprzedawca - Rolnik ryczałtowy\\s+Nabywca")));
    EXPECT_TRUE(matches(text, QStringLiteral("Gospodarstwo Rolne Wiejski\\s+Biuro Rachunkowe")));
    // The totals before the correction, followed by those after it. Although the kind is 33, both
    // are printed without a deduction; a levy of 7 would have left 6 993,00 here.
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+7 000,00\\s+490,00\\s+7 490,00")));
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+5 600,00\\s+392,00\\s+5 992,00")));
    EXPECT_TRUE(matches(text, QStringLiteral("Do zwrotu:\\s+1 498,00 zł")));
    EXPECT_TRUE(matches(text, QStringLiteral("Numer dokumentu:\\s+K/17/01")));
    EXPECT_TRUE(text.contains(QStringLiteral("11 2222 3333 4444 5555 6666 7777")));
    EXPECT_TRUE(text.contains(QStringLiteral("Oświadczam, że jestem rolnikiem ryczałtowym")));
    EXPECT_TRUE(matches(text, QStringLiteral("Jan Kowalski\\s+Anna Nowak")));
}

TEST_F(RrCorrectionPrintout, OldKindsPrintTheBlocksAsStoredAndTheOrder)
{
    // SetUp has already run, so this changes just the list after the correction; the earlier one
    // keeps kind 33.
    world.items->types().kind = 9;
    fakturaKR printout(farmerData(QStringLiteral("2/01/2016/KOR")), correction(), false);
    const QString text = render(printout, "fakturakrold");
    // The firm comes first this time, as in the stored record, where the current kinds put the
    // farmer first.
    EXPECT_TRUE(matches(text, QStringLiteral("Biuro Rachunkowe.*\\s+Gospodarstwo Rolne Wiejski")))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Zlecenie:\\s+K/17/01")));
}
