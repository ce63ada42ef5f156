/*
 * Checks cash receipts from the change calculation to the printed page. The receipt tests build
 * kasa objects with the fixture's seller and buyer, then compare what save, load and prepare did
 * with the stored bills, the KP rows and the numbering counter. Questions and messages go through
 * the recording presenter, so an answer must be queued before the save that asks for it. The
 * summary test needs no stored receipts: it prints rows made by hand.
 */
#include "auxdocsfixture.h"

#include "../printing/pdftext.h"

#include <auxdocs/cashchange.h>
#include <auxdocs/kasa.h>
#include <auxdocs/zestawieniekasa.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

#include <QFileInfo>

namespace {

// The first two amounts are the input, the last two the expected result. In each case below at
// least one of change and remaining is 0. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct ChangeCase
{
    const char *name;
    double due;
    double paid;
    double change;
    double remaining;
};

class CashChangeTest : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P(CashChangeTest, ChangeOrRemaining)
{
    const ChangeCase &c = GetParam();
    const CashChange result = cashChange(c.due, c.paid);
    EXPECT_DOUBLE_EQ(result.change, c.change);
    EXPECT_DOUBLE_EQ(result.remaining, c.remaining);
}

// Covers both sides of the boundary and the boundary itself: 150 paid on 100 gives 50 change, 40
// paid leaves 60, and an exact payment leaves both at 0.
INSTANTIATE_TEST_SUITE_P(Amounts, CashChangeTest,
                         ::testing::Values(ChangeCase{"more", 100, 150, 50, 0},
                                           ChangeCase{"less", 100, 40, 0, 60},
                                           ChangeCase{"equal", 100, 100, 0, 0},
                                           ChangeCase{"nothing", 100, 0, 0, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

class KasaTest : public AuxDocsPartiesTest
{
protected:
    // Each call builds a new receipt, so a repeated number can only be recognised from what is
    // already stored. The kind 4 and the document date 2017-01-03 match the bills that storeBill
    // writes; 2017-01-31 is the receipt's own date.
    bool save(const QString &number, const QString &invoice, double amount)
    {
        kasa receipt(number, invoice, seller, buyer, QDate(2017, 1, 31), QDate(2017, 1, 3),
                     QStringLiteral("Kraków"), QStringLiteral("PLN"), amount, 4);
        return receipt.save();
    }
    // Reads the total kept on the bill itself, not the sum of the KP rows, so it shows whether
    // save() brought the bill up to date.
    double paidByReceipts(const QString &invoice)
    {
        return value(QStringLiteral("SELECT WPLACONO_KP FROM FAKTURY WHERE NR_FAKTURY = ?"),
                     {invoice})
            .toDouble();
    }
};

TEST_F(KasaTest, SavingAdvancesTheCounterOnceAndTheDocumentTotalFollowsCappedAtItsRemainder)
{
    storeBill(QStringLiteral("1/01/2017"), 100);
    EXPECT_EQ(kpCounter(), 1);
    ASSERT_TRUE(save(QStringLiteral("1/01/2017/KP"), QStringLiteral("1/01/2017"), 60));
    EXPECT_EQ(kpCounter(), 2);
    EXPECT_DOUBLE_EQ(paidByReceipts(QStringLiteral("1/01/2017")), 60);
    ASSERT_TRUE(save(QStringLiteral("2/01/2017/KP"), QStringLiteral("1/01/2017"), 70));
    EXPECT_EQ(kpCounter(), 3);
    // 130 paid on 100 remaining.
    EXPECT_DOUBLE_EQ(paidByReceipts(QStringLiteral("1/01/2017")), 100);

    // The same number again: question 3; No writes nothing, Yes overwrites.
    env.presenter().clear();
    // Queued before the call, since save() asks its question while it runs.
    env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(save(QStringLiteral("2/01/2017/KP"), QStringLiteral("1/01/2017"), 5));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Przelew KP o podanym numerze już istnieje, czy chcesz zastąpić?"));
    // The stored amount is still 70, so the refused save left the earlier receipt as it was.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT KWOTA FROM KP WHERE ID = '2/01/2017/KP'"))
                         .toDouble(),
                     70);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(save(QStringLiteral("2/01/2017/KP"), QStringLiteral("1/01/2017"), 5));
    // 60 from the first receipt plus the new 5. The total is worked out again from the receipts;
    // adding to or subtracting from the capped 100 would not give 65.
    EXPECT_DOUBLE_EQ(paidByReceipts(QStringLiteral("1/01/2017")), 65);
    // Overwriting uses no new number, so the counter stays where the second receipt left it.
    EXPECT_EQ(kpCounter(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KP")).toInt(), 2);
}

// The bill removed (at another desk) before its receipt is saved: the receipt
// would name a bill that is gone. Told in the bill's words, nothing written.
TEST_F(KasaTest, AReceiptForABillRemovedMeanwhileWritesNothing)
{
    storeBill(QStringLiteral("1/01/2017"), 100);
    // Built while the bill still exists and saved after its removal, so the check has to happen in
    // save() and not only at construction.
    kasa receipt(QStringLiteral("1/01/2017/KP"), QStringLiteral("1/01/2017"), seller, buyer,
                 QDate(2017, 1, 31), QDate(2017, 1, 3), QString(), QStringLiteral("PLN"), 10, 4);
    // The other desk's removal, as its register's delete leaves it.
    ASSERT_TRUE(useDynamic(QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY = ?"),
                           {QStringLiteral("1/01/2017")}, false, true));
    env.presenter().clear();
    EXPECT_FALSE(receipt.save());
    EXPECT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono dokumentu"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KP")).toInt(), 0);
    // A refused save must not use up a number either.
    EXPECT_EQ(kpCounter(), 1);
}

TEST_F(KasaTest, UnknownBuyerWritesNothing)
{
    storeBill(QStringLiteral("1/01/2017"), 100);
    // A buyer never loaded or inserted, so it has no stored row behind it.
    Purchaser *nobody = new Purchaser;
    kasa receipt(QStringLiteral("1/01/2017/KP"), QStringLiteral("1/01/2017"), seller, nobody,
                 QDate(2017, 1, 31), QDate(2017, 1, 3), QString(), QStringLiteral("PLN"), 10, 4);
    // The test gives up its reference before save(), so the receipt must not rely on the caller
    // keeping the buyer alive.
    nobody->release();
    EXPECT_FALSE(receipt.save());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KP")).toInt(), 0);
    EXPECT_EQ(kpCounter(), 1);
}

TEST_F(KasaTest, LoadTakesPartiesAndKindFromItsDocumentAndLocateIsExact)
{
    // The bill names BETA while save() passes the fixture's buyer ACME. Finding BETA after the
    // load therefore proves that the party comes from the bill and not from what the receipt was
    // saved with.
    storeBill(QStringLiteral("1/01/2017"), 100, QStringLiteral("BETA"));
    ASSERT_TRUE(save(QStringLiteral("1/01/2017/KP"), QStringLiteral("1/01/2017"), 12.5));
    EXPECT_TRUE(kasa::locate(QStringLiteral("1/01/2017/KP"), false));
    // Differs from the stored number only in letter case, and must not be found.
    EXPECT_FALSE(kasa::locate(QStringLiteral("1/01/2017/kp"), false));

    kasa loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("1/01/2017/KP"), true));
    EXPECT_EQ(loaded.getPurchaser()->getIdent(), QStringLiteral("BETA"));
    EXPECT_EQ(loaded.getVendor()->getIdent(), QStringLiteral("FIRMA"));
    EXPECT_EQ(loaded.kind(), 4);
    EXPECT_DOUBLE_EQ(loaded.amount(), 12.5);
    // The kind 4 read from the bill gives the word "Rachunek"; the printing test below gets
    // "Faktura" from kind 0.
    EXPECT_EQ(loaded.titleText(), QStringLiteral("Rachunek 1/01/2017 z 2017-01-03"));

    // Its document gone: false, with the receipt's own fields read.
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM FAKTURY")));
    // A new object, so the fields checked below cannot be left over from the earlier successful
    // load.
    kasa orphan;
    env.presenter().clear();
    EXPECT_FALSE(orphan.load(QStringLiteral("1/01/2017/KP"), true));
    EXPECT_EQ(orphan.invoiceNumber(), QStringLiteral("1/01/2017"));
    EXPECT_DOUBLE_EQ(orphan.amount(), 12.5);
    EXPECT_EQ(orphan.place(), QStringLiteral("Kraków"));
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono dokumentu"));
}

TEST_F(KasaTest, PrintsBothCopiesWithTitleAmountAndWordsIntoAFileNamedByNumberAndBuyer)
{
    // Neither this receipt nor its document is stored: printing works from the object's own fields
    // alone.
    kasa invoice(QStringLiteral("3/01/2017/KP"), QStringLiteral("7/01/2017"), seller, buyer,
                 QDate(2017, 1, 31), QDate(2017, 1, 3), QStringLiteral("Kraków"),
                 QStringLiteral("zł"), 1234.5, 0);
    EXPECT_EQ(invoice.titleText(), QStringLiteral("Faktura 7/01/2017 z 2017-01-03"));
    // Slashes in the number become underscores. In the buyer's name "ACME/Sp. z o.o." the slash
    // disappears, inner dots and spaces become underscores, and the final dot leaves nothing
    // behind.
    EXPECT_EQ(invoice.fileName(), QStringLiteral("Kasa_3_01_2017_KP_ACMESp__z_o_o"));
    const auto [ok, path] = invoice.prepare(2);
    ASSERT_TRUE(ok);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Kasa_3_01_2017_KP_ACMESp__z_o_o.pdf"));
    const QString text = pdfText(path);
    // Two occurrences in the text mean that both copies carry the heading; the number and the
    // amount in words are counted in the same way.
    EXPECT_EQ(text.count(QStringLiteral("Dowód wpłaty KP")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("3/01/2017/KP")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("1 234,50 zł")));
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura 7/01/2017 z 2017-01-03")));
    // The words name the currency before the grosze.
    EXPECT_EQ(text.count(QStringLiteral("jeden tysiąc dwieście trzydzieści cztery zł 50/100")), 2)
        << text.toStdString();
    // The captions hold Polish letters, so they are read as UTF-8; reading them as Latin-1 would
    // garble them and the search would fail.
    for (const char *caption : {"WINIEN", "Kasa", "MA", "Konto", "Symbole pl. kas. nr",
                                "Podpis wpłacającego", "Podpis przyjmującego",
                                "Kwotę powyższą otrzymałem", "2017-01-31 Kraków", "RAZEM:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;

    // An unlinked payment prints its free title and no number.
    kasa unlinked(seller, buyer, QDate(2017, 1, 31), QStringLiteral("Kraków"), 20,
                  QStringLiteral("Zaliczka na remont"));
    EXPECT_EQ(unlinked.titleText(), QStringLiteral("Zaliczka na remont"));
    // This constructor takes no currency, so the receipt falls back to "zł".
    EXPECT_EQ(unlinked.currency(), QStringLiteral("zł"));
    const auto [printed, unlinkedPath] = unlinked.prepare(2);
    ASSERT_TRUE(printed);
    EXPECT_TRUE(pdfText(unlinkedPath).contains(QStringLiteral("Zaliczka na remont")));
    // Preparing both printouts stored no receipt.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KP")).toInt(), 0);
}

} // namespace

namespace {

TEST_F(KasaTest, SummaryListsTheReceiptsWithTheirSumUnderThePickerDates)
{
    // The maps use the column names as keys, in the form the summary expects its rows.
    const QList<QVariantMap> receipts = {
        {{"ID", "1/01/2017/KP"}, {"FAKTURA", "1/01/2017"}, {"MIEJSCE", "Kraków"},
         {"KWOTA", 60.0}, {"DATA", QDate(2017, 1, 30)}},
        {{"ID", "2/01/2017/KP"}, {"FAKTURA", "1/01/2017"}, {"MIEJSCE", "Kraków"},
         {"KWOTA", 1270.5}, {"DATA", QDate(2017, 1, 31)}}};
    // The period is passed as text and appears in the title unchanged, while the dates of the rows
    // are printed year first, as in 2017-01-30.
    zestawienieKasa summary(QStringLiteral("01.01.2017"), QStringLiteral("31.01.2017"), receipts);
    EXPECT_EQ(summary.title(), QStringLiteral("za okres od 01.01.2017 do 31.01.2017"));
    const auto [ok, path] = summary.prepare(2);
    ASSERT_TRUE(ok);
    const QString text = pdfText(path);
    // The sum is worked out from the rows: 60 + 1270.5 = 1330.5, printed as "1 330,50 zł" with a
    // space between the thousands and a decimal comma.
    for (const char *part : {"Zestawienie wpłat", "za okres od 01.01.2017 do 31.01.2017",
                             "Numer wpłaty KP", "2/01/2017/KP", "1 270,50 zł", "2017-01-30",
                             "Suma wpłat:", "1 330,50 zł"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << text.toStdString();
}

} // namespace
