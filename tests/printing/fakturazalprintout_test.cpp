/*
 * Renders an advance or final invoice to PDF and checks the settlement figures in the text read
 * back from the file. Each test sets type fields and currency on the shared world and then calls
 * print, which stores the paid and remaining amounts, wraps the world's items as an advance
 * document and prepares the printout. Whatever should show in the text has to be set before that
 * call. Amounts are matched as label, white space and figure, so a right figure behind a wrong
 * label still fails.
 */
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/fakturazalprintout.h>
#include <printing/reportoutput.h>

#include <documents/advancedocumentitems.h>
#include <documents/currency.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// An order of 100,00 net at 23% (123,00 gross) for the buyer ABC, number 1/2017.
struct AdvancePrintout : ::testing::Test
{
    void SetUp() override
    {
        world.addLine(QStringLiteral("Projekt"), 1, 100.00, QStringLiteral("23"));
        world.finishLines();
        world.items->types().kind = 6;
    }
    // Writes the PDF; its text, and the file's name in *name.
    QString print(double paid, double remaining, double earlierPaid,
                  const QList<EarlierAdvance> &earlier, QString *name = nullptr)
    {
        world.items->setPaid(paid);
        world.items->setRemaining(remaining);
        // The world keeps ownership of the items. The advance document is declared before the
        // printout that points to it, so it is destroyed after it.
        advanceDocumentItems advance(world.items.get(), earlierPaid);
        fakturaZalPrintout printout(world.data(QStringLiteral("1/2017"), QStringLiteral("ABC")),
                                    &advance, earlier);
        const auto [written, path] = printout.prepare(ReportPdf);
        if (!written)
            return QString();
        if (name)
            *name = QFileInfo(path).fileName();
        return pdfText(path);
    }
    static bool matches(const QString &text, const QString &pattern)
    {
        return QRegularExpression(pattern).match(text).hasMatch();
    }

    PrintoutWorld world;
};

} // namespace

TEST_F(AdvancePrintout, AFirstAdvanceInvoiceListsNoEarlierOnesAndIsNamedAfterNumberAndBuyer)
{
    QString name;
    const QString text = print(61.50, 61.50, 0, {}, &name);
    // An empty text would satisfy the absence checks below, so a failed write has to stop the test
    // here.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(name, QStringLiteral("Faktura_1_2017_ABC.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("zaliczkowa nr 1/2017"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Data otrzymania zaliczki:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rozliczenie otrzymanej zaliczki")));
    EXPECT_FALSE(text.contains(QStringLiteral("Poprzednie faktury zaliczkowe")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kwoty po przeliczeniu")));
    // The row splits the advance, not the order: 61,50 / 1,23 = 50,00 net, leaving 11,50 VAT.
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+50,00\\s+11,50\\s+61,50")))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Do zapłaty:\\s+123,00 zł")));
    EXPECT_TRUE(matches(text, QStringLiteral("Suma zaliczek:\\s+61,50 zł")));
}

TEST_F(AdvancePrintout, AFinalInvoiceSettlesPaidAndRemainingAfterTheEarlierOnes)
{
    world.items->types().advanceStage = 2;
    // The amounts add up to the order: 60 + 40 earlier and 20 paid now make 120, and the 3
    // remaining bring it to 123.
    const QString text =
        print(20, 3, 100,
              {{QStringLiteral("2/2017"), QDate(2017, 2, 1), 60},
               {QStringLiteral("1/2017/A"), QDate(2017, 1, 5), 40}});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QStringLiteral("zaliczkowa"), Qt::CaseSensitive))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Rozliczenie końcowe")));
    EXPECT_TRUE(text.contains(QStringLiteral("Data dostawy/wykonania usługi:")));
    // Paid and remaining are settled together: 20 + 3 = 23,00 gross, which is 18,70 net and 4,30
    // VAT.
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+18,70\\s+4,30\\s+23,00")));
    // The rows are numbered from 1 in the order given (the chain's, oldest first).
    EXPECT_TRUE(matches(text, QStringLiteral("1\\s+2/2017\\s+01\\.02\\.2017\\s+60,00")));
    // This row has the earlier date, so sorting by date would swap the two rows and fail.
    EXPECT_TRUE(matches(text, QStringLiteral("2\\s+1/2017/A\\s+05\\.01\\.2017\\s+40,00")));
    EXPECT_TRUE(matches(text, QStringLiteral("Suma zaliczek:\\s+120,00 zł")));
    EXPECT_TRUE(matches(text, QStringLiteral("Pozostało do zapłaty:\\s+3,00 zł")));
}

TEST_F(AdvancePrintout, ReverseChargePaysTheNetAndAForeignCurrencyShowsThePlnAmounts)
{
    world.items->types().vatProcedure = 7;
    // SetUp finished the lines under the other procedure, so they are finished again before
    // printing.
    world.finishLines();
    QString text = print(50, 50, 0, {});
    EXPECT_TRUE(text.contains(QStringLiteral("Odwrotne obciążenie"))) << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Do zapłaty:\\s+100,00 zł")));
    EXPECT_TRUE(text.contains(QStringLiteral("sto zł 00/100")));

    world.items->types().vatProcedure = 0;
    world.finishLines();
    currency &money = world.items->getCurrency();
    money.setCode(QStringLiteral("EUR"));
    money.setRate(4.3);
    text = print(100, 23, 0, {});
    EXPECT_FALSE(text.contains(QStringLiteral("Kwoty po przeliczeniu")));
    money.setPrintRate(true);
    text = print(100, 23, 0, {});
    // 100,00 EUR gross is 81,30 net and 18,70 VAT; times 4,3 that gives 349,59, 80,41 and 430,00.
    EXPECT_TRUE(matches(text, QStringLiteral("Kwoty po przeliczeniu \\(PLN\\)\\s+349,59\\s+80,41"
                                             "\\s+430,00")))
        << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("Suma zaliczek:\\s+100,00 EUR")));
}
