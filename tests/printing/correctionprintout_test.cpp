/*
 * Renders corrections of invoices and bills and checks the text and layout that come out. The
 * fixture keeps two item lists: `before` holds the lines as first invoiced, world.items the lines
 * after the correction. correction() wraps the first list with the settlement data, world.data()
 * stands for the second, and a printout object built from both writes a PDF or shows a preview.
 * Most tests search the text read back from the PDF; the account number test looks at the prepared
 * items instead. Both lists must be filled before a printout is built from them.
 */
#include "amountcells.h"
#include "pdftext.h"
#include "printoutworld.h"

#include <printing/fakturakoryg.h>
#include <printing/rachunek.h>
#include <printing/rachunekkoryg.h>
#include <printing/reportoutput.h>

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

// An invoice of 2 x 100,00 at 23% and 1 x 50,00 at 8% (net) corrected to
// 1 x 100,00 and 1 x 50,00: 123,00 less at 23%, nothing at 8%.
struct InvoiceCorrection : ::testing::Test
{
    void SetUp() override
    {
        // Both lists get the same kind, correction target and currency, so the two halves of a
        // printout differ in their lines alone.
        for (IdocumentItems *list : {world.items.get(), before.get()}) {
            list->types().kind = 0;
            list->types().correctionTarget = 1;
            list->getCurrency().setCode(QStringLiteral("PLN"));
        }
        addLine(*before, QStringLiteral("Usługa projektowa"), 2, 100, QStringLiteral("23"));
        addLine(*before, QStringLiteral("Książka"), 1, 50, QStringLiteral("8"));
        world.addLine(QStringLiteral("Usługa projektowa"), 1, 100, QStringLiteral("23"));
        world.addLine(QStringLiteral("Książka"), 1, 50, QStringLiteral("8"));
        world.finishLines();
        // `before` is not part of world, so its line numbers and VAT rate table are built here by
        // hand, after its last line is in.
        before->renumber(true);
        before->buildVatRates(false);
    }
    static void addLine(IdocumentItems &list, const QString &name, double quantity, double net,
                        const QString &vat)
    {
        // The line is filled completely before addLine() hands it to the list.
        Iitem *line = list.newLine();
        line->setNazwa(name);
        line->setIlosc(quantity);
        line->setJm(QStringLiteral("szt."));
        line->setNettoJedn(net);
        line->setVat(vat);
        list.addLine(line);
    }
    CorrectionPrintoutData correction(double amount, const QString &label)
    {
        CorrectionPrintoutData data;
        // The pointer is borrowed: the fixture keeps ownership, so `before` must not be replaced
        // until the printout made from this data has finished.
        data.itemsBefore = before.get();
        data.correctedNumber = QStringLiteral("7/03/2017");
        data.correctedIssueDate = QDate(2017, 3, 1);
        data.reason = QStringLiteral("Zwrot jednej usługi");
        data.settlementAmount = amount;
        data.settlementLabel = label;
        return data;
    }
    QString render(int procedure, double amount)
    {
        // The procedure is set on the corrected lines alone, and before the printout is built. The
        // list before the correction keeps its own setting, so a test that needs both alike has to
        // set it there too.
        world.items->types().vatProcedure = qint16(procedure);
        fakturaKoryg printout(world.data(QStringLiteral("1/03/2017/KOR"), QStringLiteral("A.B/C")),
                              correction(amount, QStringLiteral("Do zwrotu:")));
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value. The path is kept in pdfPath for tests that check the file name.
        const auto [written, path] = printout.prepare(ReportPdf);
        EXPECT_TRUE(written);
        pdfPath = path;
        // The variable names a directory that receives a copy for viewing. QFile::copy does not
        // replace an existing file, so an old sample has to be deleted to get a new one.
        if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
            QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE")
                                  + QStringLiteral("/fakturak%1.pdf").arg(procedure));
        return pdfText(path);
    }

    PrintoutWorld world;
    std::unique_ptr<IdocumentItems> before = newDocumentItems();
    QString pdfPath;
};

} // namespace

TEST_F(InvoiceCorrection, printsBothListsTheDifferencePerRateAndTheRefund)
{
    const QString text = render(0, 123);
    // In the number each slash becomes an underscore. In the name "A.B/C" the dot becomes an
    // underscore and the slash drops out, which gives "A_BC".
    EXPECT_EQ(pdfPath, world.env.path(QStringLiteral("FakturaK_1_03_2017_KOR_A_BC.pdf")));
    for (const char *expected :
         {"Faktura korygująca", "nr 1/03/2017/KOR", "Faktura korygowana nr", "7/03/2017",
          "01.03.2017", "Przed korektą", "Po korekcie",
          "Różnica między dokumentem korygowanym a korektą:", "Przyczyna korekty:",
          "Zwrot jednej usługi", "Wartość faktury przed korektą:", "Kwota VAT"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
    }
    // The difference rows: -100,00 net, -23,00 VAT, -123,00 gross at 23%; zero at 8%.
    EXPECT_TRUE(matches(text, QStringLiteral("-100,00\\s+23%\\s+-23,00\\s+-123,00")))
        << text.toStdString();
    // The item rows at 8% cannot satisfy this pattern, because their VAT is 4,00. It takes a row
    // of the difference table, where 50,00 less 50,00 leaves zeros.
    EXPECT_TRUE(matches(text, QStringLiteral("0,00\\s+8%\\s+0,00\\s+0,00")));
    // The colon tells the total of the differences from the totals of the two item tables, which
    // print "Razem" without one.
    EXPECT_TRUE(matches(text, QStringLiteral("Razem:\\s+-100,00\\s+-23,00\\s+-123,00")));
    EXPECT_TRUE(matches(text, QStringLiteral("Do zwrotu:\\s+123,00 zł")));
    // The lines before and after print their rates as the other invoices do.
    for (const char *line : {"200,00\\s+23%\\s+46,00\\s+246,00", "50,00\\s+8%\\s+4,00\\s+54,00",
                             "100,00\\s+23%\\s+23,00\\s+123,00"})
        EXPECT_TRUE(matches(text, QString::fromLatin1(line))) << line;
    // Before: 200,00 + 50,00 net and 46,00 + 4,00 VAT make 300,00. After: 100,00 + 50,00 net and
    // 23,00 + 4,00 VAT make 177,00. The gap of 123,00 is the refund.
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+250,00\\s+50,00\\s+300,00")));
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+150,00\\s+27,00\\s+177,00")));
}

TEST_F(InvoiceCorrection, reverseChargePrintsNetColumnsOnly)
{
    // Under procedure 7 the refund is the net difference, 250,00 - 150,00 = 100,00, and not the
    // gross 123,00 of the standard case.
    const QString text = render(7, 100);
    EXPECT_TRUE(text.contains(QStringLiteral("Cena")));
    EXPECT_TRUE(text.contains(QStringLiteral("netto")));
    // The rate and the table of differences per rate must go along with the VAT and gross columns.
    for (const char *absent : {"Kwota VAT", "brutto", "23%", "Różnica między"}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent << "\n"
                                                              << text.toStdString();
    }
    // The values before and after are net.
    EXPECT_TRUE(matches(text, QStringLiteral("przed korektą:\\s+250,00 zł"))) << text.toStdString();
    EXPECT_TRUE(matches(text, QStringLiteral("po korekcie:\\s+150,00 zł")));
}

TEST_F(InvoiceCorrection, marginSchemePrintsGrossColumnsOnly)
{
    // Procedure 4 settles gross amounts, so the refund is 300,00 - 177,00 = 123,00.
    const QString text = render(4, 123);
    EXPECT_TRUE(text.contains(QStringLiteral("brutto")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kwota VAT")));
    EXPECT_FALSE(matches(text, QStringLiteral("Cena\\s+netto")));
}

TEST_F(InvoiceCorrection, billCorrectionPrintsNoNetOrVatEvenForLinesWithARate)
{
    // The lines keep the rates from SetUp, so a rate or net amount that leaks into the bill would
    // show. render() is of no use here, since it builds the invoice's correction.
    world.items->types().kind = 4;
    rachunekKoryg printout(world.data(QStringLiteral("2/03/2017/KOR"), QStringLiteral("ABC")),
                           correction(123, QStringLiteral("Do zwrotu:")));
    const auto [written, path] = printout.prepare(ReportPdf);
    ASSERT_TRUE(written);
    EXPECT_EQ(path, world.env.path(QStringLiteral("RachunekK_2_03_2017_KOR_ABC.pdf")));
    if (qEnvironmentVariableIsSet("KORTUM_KEEP_SAMPLE"))
        QFile::copy(path, qEnvironmentVariable("KORTUM_KEEP_SAMPLE") + "/rachunekk.pdf");
    const QString text = pdfText(path);
    EXPECT_TRUE(matches(text, QStringLiteral("Do zwrotu:\\s+123,00 zł"))) << text.toStdString();
    // The gross total has to follow "Razem" directly, which proves that no net or VAT column
    // stands between them.
    EXPECT_TRUE(matches(text, QStringLiteral("Razem\\s+300,00")));
    // The search minds case, hence both spellings of "netto". 250,00 is the net total before the
    // correction.
    for (const char *absent : {"VAT", "netto", "Netto", "23%", "250,00"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
}

// The lines before and after the correction print their amounts alike, grouped
// by thousands; no amount of four digits or more prints ungrouped.
TEST_F(InvoiceCorrection, amountsBeforeAndAfterPrintGroupedByThousands)
{
    // The lists from SetUp are replaced whole, so kind, correction target and currency have to be
    // set again on both, and the numbering and rates rebuilt.
    before.reset(newDocumentItems().release());
    before->types().kind = 0;
    before->types().correctionTarget = 1;
    before->getCurrency().setCode(QStringLiteral("PLN"));
    addLine(*before, QStringLiteral("Koparka"), 1, 1234567.89, QStringLiteral("23"));
    before->renumber(true);
    before->buildVatRates(false);
    world.items = newDocumentItems();
    world.items->types().kind = 0;
    world.items->types().correctionTarget = 1;
    world.items->getCurrency().setCode(QStringLiteral("PLN"));
    world.addLine(QStringLiteral("Koparka"), 1, 1034567.89, QStringLiteral("23"));
    world.finishLines();
    const QString text = render(0, 246000);
    // 23% of 1 234 567,89 is 283 950,61, which makes 1 518 518,50 gross; after the correction 1
    // 034 567,89 and 237 950,61 make 1 272 518,50. The difference is the refund of 246 000,00.
    for (const char *grouped : {"1 234 567,89", "283 950,61", "1 518 518,50", "1 034 567,89",
                                "237 950,61", "1 272 518,50", "246 000,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(grouped))) << grouped << "\n"
                                                               << text.toStdString();
    // A grouped amount has at most three digits in a row before its comma, so four of them mean
    // that the grouping is missing.
    EXPECT_FALSE(matches(text, QStringLiteral("\\d{4},\\d\\d"))) << text.toStdString();
}

// A bill's correction carries the bill's own title when bills print "Rachunek".
TEST_F(InvoiceCorrection, billCorrectionFollowsTheBillHeader)
{
    world.items->types().kind = 4;
    for (const bool billHeader : {true, false}) {
        world.items->types().printBillHeader = billHeader;
        rachunekKoryg printout(world.data(QStringLiteral("2/03/2017/KOR"), QStringLiteral("ABC")),
                               correction(123, QStringLiteral("Do zwrotu:")));
        const auto [written, path] = printout.prepare(ReportPdf);
        ASSERT_TRUE(written);
        const QString text = pdfText(path);
        // Comparing with the flag checks both directions: each title must appear in one round and
        // be absent in the other.
        EXPECT_EQ(text.contains(QStringLiteral("Rachunek korygujący")), billHeader);
        EXPECT_EQ(text.contains(QStringLiteral("Rachunek korygowany nr")), billHeader);
        EXPECT_EQ(text.contains(QStringLiteral("Faktura korygująca")), !billHeader);
        EXPECT_EQ(text.contains(QStringLiteral("Faktura korygowana nr")), !billHeader);
    }
}

// A bank account number prints whole on one line, on a bill and on its correction
// alike, even after a long bank name.
TEST_F(InvoiceCorrection, billAndItsCorrectionPrintTheAccountNumberWhole)
{
    world.items->types().kind = 4;
    const QString number = QStringLiteral("PL 61 1090 1014 0000 0712 1981 2874");
    PreparedPages pages;
    world.host.setPreviewer([&pages](const PreparedPages &prepared, const QString &,
                                     const QString &) { pages = prepared; });
    // The first round prints the bill, the second its correction, both with the same account text.
    for (const bool corrected : {false, true}) {
        SCOPED_TRACE(corrected);
        PrintoutData data = world.data(QStringLiteral("2/03/2017/KOR"), QStringLiteral("ABC"));
        data.account = QStringLiteral("Bank Spółdzielczy w Gorzowie Wielkopolskim ") + number;
        // Without this a second round that shows nothing would be judged by the pages of the
        // first.
        pages.clear();
        if (corrected)
            rachunekKoryg(data, correction(123, QStringLiteral("Do zwrotu:")))
                    .prepare(ReportPreview);
        else
            rachunek(data).prepare(ReportPreview);
        ASSERT_FALSE(pages.empty());
        const PreparedItem *account = pages.front().find(QStringLiteral("mKonto"));
        ASSERT_TRUE(account);
        // The lines are searched one by one, because the number has spaces where a wrap could
        // split it, and searching the joined text could hide such a split.
        bool whole = false;
        for (const QString &line : account->lines)
            whole = whole || line.contains(number);
        EXPECT_TRUE(whole) << account->lines.join('|').toStdString();
        // The number must not be made to fit by shrinking it below 7 pt.
        EXPECT_GE(account->font.pointSizeF(), 7);
        EXPECT_TRUE(fitsItsCell(*account)) << account->lines.join('|').toStdString();
    }
}
