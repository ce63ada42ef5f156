/*
 * Checks corrections of invoices and of advance invoices: what a save writes, when it is refused,
 * and how much is to be refunded or paid. The fixture keeps two line lists, the state before and
 * the state after, and a correction is the difference between them. Tests fill the second list,
 * build a correction over both and then read the tables, stock and counter back. The original
 * invoice is inserted by plain statements, so its quantities are not taken off the stock unless a
 * test does so itself.
 */
#include "documentstore.h"

#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/iitem.h>
#include <documents/isalesamendingdocument.h>
#include <documents/signature.h>
#include <frame/messages.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

namespace {

// A correction that is only stored, never printed.
class StoredCorrection : public ISalesAmendingDocument
{
public:
    using ISalesAmendingDocument::ISalesAmendingDocument;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// Appends a line and rebuilds the VAT summary, so the totals are ready after each call. Every
// ident other than T1 gets the name of T2, matching the names in the stored invoice lines.
void addLine(documentItems &items, const QString &ident, double quantity, double netUnit,
             const QString &vat = QStringLiteral("23"))
{
    Iitem *line = items.newLine();
    line->setIdent(ident);
    line->setNazwa(ident == QLatin1String("T1") ? QStringLiteral("Kabel")
                                                : QStringLiteral("Wtyk"));
    line->setJm(QStringLiteral("szt."));
    line->setIlosc(quantity);
    line->setNettoJedn(netUnit);
    line->setVat(vat);
    items.addLine(line);
    items.buildVatRates(false);
}

// The lines of invoice 1/01/2017 before (3 cables at 10,00 and 2 plugs at
// 5,00 net) and a correction of it; the invoice row and its lines are stored
// (raw statements: this test is about the correction alone).
class Corrections : public DocumentStore
{
protected:
    // The base SetUp comes first because it inserts S1 and K1, which are loaded further down.
    void SetUp() override
    {
        DocumentStore::SetUp();
        exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "DATA_WYST, RODZAJ) VALUES ('1/01/2017', 'S1', 'K1', "
                            "'2017-01-10', 0)"));
        // The amounts follow from quantity, price and 23% VAT: 3 x 10 = 30 net, 6.90 VAT, 36.90
        // gross, or 12.30 a piece. The second line gives 10 net, 2.30 VAT and 12.30 gross, so the
        // invoice totals 40 net and 49.20 gross.
        exec(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, JM, "
                            "NETTO_JEDN, NETTO, VAT, KWOTAVAT, BRUTTO, BRUTTO_JEDN) VALUES "
                            "('1/01/2017', 1, 'Kabel', 3, 'szt.', 10, 30, '23', 6.9, 36.9, "
                            "12.3)"));
        exec(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, JM, "
                            "NETTO_JEDN, NETTO, VAT, KWOTAVAT, BRUTTO, BRUTTO_JEDN) VALUES "
                            "('1/01/2017', 2, 'Wtyk', 2, 'szt.', 5, 10, '23', 2.3, 12.3, "
                            "6.15)"));
        // Both lists must describe the same kind of document. Target 1 stands for the corrected
        // invoice here; the advance test changes it to 2.
        for (documentItems *items : {&before, &after}) {
            items->getCurrency().setCode(QStringLiteral("PLN"));
            items->types().correctionTarget = 1;
        }
        addLine(before, QStringLiteral("T1"), 3, 10);
        addLine(before, QStringLiteral("T2"), 2, 5);
        seller->load(QStringLiteral("S1"), false);
        buyer->load(QStringLiteral("K1"), false);
        const QDateTime at(QDate(2017, 1, 31), QTime(12, 0));
        header = new documentHeader(QStringLiteral("Kraków"), QStringLiteral("przelewem"),
                                    QStringLiteral("7 Dni"), at, at.addDays(7), at,
                                    QStringLiteral("ZAM/1"), QString(), QString(), QString(),
                                    QString());
    }
    // Corrections are locals of the test bodies and are gone by now, so the objects they were
    // given can be released. The base goes last, the reverse of SetUp.
    void TearDown() override
    {
        seller->release();
        buyer->release();
        receiver->release();
        sign->release();
        header->release();
        DocumentStore::TearDown();
    }
    // Hands over the addresses of the fixture's lists, the state after before the state before. A
    // correction that already exists therefore sees later changes to them, which the settlement
    // test relies on.
    std::unique_ptr<StoredCorrection> correction(const QString &number,
                                                 const QString &corrected = QStringLiteral(
                                                     "1/01/2017"))
    {
        return std::make_unique<StoredCorrection>(number, corrected, &after, &before, header,
                                                  seller, buyer, receiver, sign,
                                                  QStringLiteral("Zwrot"));
    }
    int correctionCounter()
    {
        return scalar(QStringLiteral("SELECT NRFAKTURYKOR FROM NUMERACJE")).toInt();
    }
    double stock(const char *ident)
    {
        return scalar(QStringLiteral("SELECT MAGAZYN FROM TOWARY WHERE IDENT = ?"),
                      {QString::fromLatin1(ident)})
            .toDouble();
    }

    documentItems before;
    documentItems after;
    Vendor *seller = new Vendor();
    Purchaser *buyer = new Purchaser();
    Purchaser *receiver = new Purchaser();
    signature *sign = new signature();
    documentHeader *header = nullptr;
};

} // namespace

TEST_F(Corrections, NewCorrectionStoresDifferencesLinesStockAndCounterTogether)
{
    // Stock as the invoice left it.
    exec(QStringLiteral("UPDATE TOWARY SET MAGAZYN = MAGAZYN - 3 WHERE IDENT = 'T1'"));
    exec(QStringLiteral("UPDATE TOWARY SET MAGAZYN = MAGAZYN - 2 WHERE IDENT = 'T2'"));
    addLine(after, QStringLiteral("T1"), 1, 10);
    addLine(after, QStringLiteral("T2"), 2, 5);
    EXPECT_FALSE(ISalesAmendingDocument::isAmendingDocumentExist(QStringLiteral("1/01/2017")));
    ASSERT_TRUE(correction(QStringLiteral("1/01/2017/KOR"))->save(true));

    QSqlQuery row(db());
    ASSERT_TRUE(row.exec(QStringLiteral(
        "SELECT NR_FAKTURY, NETTO, WARTOSCVAT, BRUTTO, RODZAJ_KOR, LICZOD, WALUTA, PRZYCZ_KOR, "
        "DATA_WYST, FORMA_PL FROM FAKTURY_KORYG WHERE NR_F_KORYG = '1/01/2017/KOR'")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("1/01/2017"));
    // The row holds differences, not new totals. The lines after are worth 10 + 10 = 20 net, 4.60
    // VAT and 24.60 gross, against 40, 9.20 and 49.20 before.
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), -20.0);
    EXPECT_DOUBLE_EQ(row.value(2).toDouble(), -4.6);
    EXPECT_DOUBLE_EQ(row.value(3).toDouble(), -24.6);
    // Marks the correction of an ordinary invoice; the correction of an advance stores True.
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("False"));
    EXPECT_EQ(row.value(5).toString(), QStringLiteral("netto"));
    EXPECT_EQ(row.value(6).toString(), QStringLiteral("zł"));
    EXPECT_EQ(row.value(7).toString(), QStringLiteral("Zwrot"));
    EXPECT_EQ(row.value(8).toDate(), QDate(2017, 1, 31));
    EXPECT_EQ(row.value(9).toString(), QStringLiteral("przelewem"));
    // Two lines are stored although only T1 changed, so the unchanged line is written as well.
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = "
                                  "'1/01/2017/KOR' AND NR_FAKTURY IS NULL")),
              2);
    // Two of the three T1 come back, 7 + 2 = 9, while T2 keeps its quantity and stays at 3.
    EXPECT_DOUBLE_EQ(stock("T1"), 9);
    EXPECT_DOUBLE_EQ(stock("T2"), 3);
    EXPECT_EQ(correctionCounter(), 2);

    EXPECT_TRUE(ISalesAmendingDocument::isAmendingDocumentExist(QStringLiteral("1/01/2017")));
    // The whole corrected number must match.
    EXPECT_FALSE(ISalesAmendingDocument::isAmendingDocumentExist(QStringLiteral("1/01/20")));
}

// A correction made from the invoice's lines after another correction of it
// was stored (a desk that opened it before): its save is refused with a
// warning that the invoice was corrected meanwhile, and nothing of it is
// stored, stock and counter included. Made from the state booked now, the
// first correction's lines, it is stored.
TEST_F(Corrections, ANewCorrectionFromAStateNoLongerBookedStoresNothing)
{
    // Returns two T1. The invoice was not booked in this test, so the stock goes from 10 to 12,
    // and that is the figure kept for comparison.
    addLine(after, QStringLiteral("T1"), 1, 10);
    addLine(after, QStringLiteral("T2"), 2, 5);
    ASSERT_TRUE(correction(QStringLiteral("K/1"))->save(true));
    const double cables = stock("T1");

    // The list before still holds the invoice's three T1, while K/1 has already brought the booked
    // quantity down to one.
    after.clear();
    addLine(after, QStringLiteral("T1"), 2, 10);
    addLine(after, QStringLiteral("T2"), 2, 5);
    m_world.env.presenter().clear();
    EXPECT_FALSE(correction(QStringLiteral("K/2"))->save(true));
    // Comparing the whole list also shows that the refusal raises no second message.
    EXPECT_EQ(shownTexts(),
              QStringList{IAmendingDocument::movedMeanwhileText(QStringLiteral("1/01/2017"))});
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG WHERE NR_F_KORYG = 'K/2'")),
              0);
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = 'K/2'")),
              0);
    EXPECT_DOUBLE_EQ(stock("T1"), cables);
    EXPECT_EQ(correctionCounter(), 2);

    // The same number can be used again because the refused save stored nothing under it.
    before.clear();
    addLine(before, QStringLiteral("T1"), 1, 10);
    addLine(before, QStringLiteral("T2"), 2, 5);
    m_world.env.presenter().clear();
    EXPECT_TRUE(correction(QStringLiteral("K/2"))->save(true));
    EXPECT_EQ(m_world.env.presenter().count(), 0);
    // Measured from K/1 and not from the invoice: T1 rises from 1 to 2, which is 10 net and 12.30
    // gross.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BRUTTO FROM FAKTURY_KORYG WHERE NR_F_KORYG = "
                                           "'K/2'"))
                             .toDouble(),
                     12.3);
}

TEST_F(Corrections, OverwriteAsksAndThenLeavesStockAndCounter)
{
    // T2 is left out, which counts as returning all of it: T1 gets back 1 for 11, and T2 gets back
    // 2 for 7.
    addLine(after, QStringLiteral("T1"), 2, 10);
    ASSERT_TRUE(correction(QStringLiteral("K/1"))->save(true));
    ASSERT_DOUBLE_EQ(stock("T1"), 11);
    ASSERT_DOUBLE_EQ(stock("T2"), 7);
    ASSERT_EQ(correctionCounter(), 2);

    // The list before is left alone: a rewritten correction is still measured from the invoice,
    // unlike a second one with a new number.
    after.clear();
    addLine(after, QStringLiteral("T1"), 1, 10);
    addLine(after, QStringLiteral("T2"), 1, 5);
    m_world.env.presenter().clear();
    m_world.env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(correction(QStringLiteral("K/1"))->save(true));
    EXPECT_EQ(m_world.env.presenter().count(), 1);
    // The single line of the first save is still there after the No.
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_KORYG")), 1);

    m_world.env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(correction(QStringLiteral("K/1"))->save(true));
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = 'K/1'")),
              2);
    // After the change 12.30 + 6.15 = 18.45 gross remains, and 18.45 - 49.20 = -30.75.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BRUTTO FROM FAKTURY_KORYG")).toDouble(),
                     -30.75);
    // Without the question the same number is rewritten silently.
    m_world.env.presenter().clear();
    EXPECT_TRUE(correction(QStringLiteral("K/1"))->save(false));
    EXPECT_EQ(m_world.env.presenter().count(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG")), 1);
    // Stock stays as the first save booked it; the rewritten lines alone would have given 12 and
    // 6.
    EXPECT_DOUBLE_EQ(stock("T1"), 11);
    EXPECT_DOUBLE_EQ(stock("T2"), 7);
    EXPECT_EQ(correctionCounter(), 2);
}

TEST_F(Corrections, AFailedSaveLeavesNothingAndAMissingCorrectionIsReported)
{
    addLine(after, QStringLiteral("T1"), 1, 10);
    // JM holds 10 characters: the line cannot be written.
    after.first()->setJm(QStringLiteral("opakowanie zbiorcze"));
    EXPECT_FALSE(correction(QStringLiteral("K/1"))->save(true));
    EXPECT_TRUE(shownTexts().contains(messageOf(62).text));
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_F_KORYG FROM FAKTURY_KORYG")), 0);
    EXPECT_DOUBLE_EQ(stock("T1"), 10);
    EXPECT_EQ(correctionCounter(), 1);

    m_world.env.presenter().clear();
    // Reading a number that is not stored returns false and shows a message of its own.
    EXPECT_FALSE(correction(QStringLiteral("K/2"))->read(QStringLiteral("K/9"), true));
    EXPECT_TRUE(shownTexts().contains(messageOf(61).text));
    // A corrected document that is not stored is reported once the correction is made.
    m_world.env.presenter().clear();
    // Making the correction is enough to look up the corrected document, since neither read nor
    // save is called here.
    auto orphan = correction(QStringLiteral("K/3"), QStringLiteral("9/01/2017"));
    EXPECT_TRUE(shownTexts().contains(messageOf(61).text));
    // With no document found the date stays invalid, while for a stored one it comes from
    // DATA_WYST.
    EXPECT_FALSE(orphan->originalIssueDate().isValid());
    EXPECT_EQ(correction(QStringLiteral("K/4"))->originalIssueDate(), QDate(2017, 1, 10));
}

TEST_F(Corrections, SettlementFollowsTheDifferenceNetForReverseChargeAndTheAdvanceChain)
{
    // Lower prices: the gross difference is refunded.
    addLine(after, QStringLiteral("T1"), 3, 8);
    addLine(after, QStringLiteral("T2"), 2, 5);
    auto lower = correction(QStringLiteral("K/1"));
    lower->computeSettlement();
    EXPECT_EQ(lower->settlementLabel(), QStringLiteral("Do zwrotu:"));
    EXPECT_NEAR(lower->settlementAmount(), 7.38, 1e-9);
    // Reverse charge settles the net difference.
    after.types().vatProcedure = 7;
    lower->computeSettlement();
    EXPECT_NEAR(lower->settlementAmount(), 6.0, 1e-9);
    // The list is used again for the advance below, which must settle with the ordinary procedure.
    after.types().vatProcedure = 0;

    // An advance chain that paid 600 + 400: 800 after the correction is 200 to refund,
    // 1200 is 200 more to pay.
    exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                        "DATA_WYST, WPLACONO, NR_POD) VALUES ('Z/1', 'S1', 'K1', '2017-01-05', "
                        "600, '')"));
    exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                        "DATA_WYST, WPLACONO, NR_POD) VALUES ('Z/2', 'S1', 'K1', '2017-01-20', "
                        "400, 'Z/1')"));
    // The stored line of Z/2 matches the list before, 1 x 1000 at rate 0, so the save at the end
    // starts from the booked state.
    exec(QStringLiteral("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, JM, "
                        "NETTO_JEDN, NETTO, VAT, KWOTAVAT, BRUTTO, BRUTTO_JEDN) VALUES "
                        "('Z/2', 1, 'Kabel', 1, 'szt.', 1000, 1000, '0', 0, 1000, 1000)"));
    for (documentItems *items : {&before, &after}) {
        items->clear();
        // Set before the correction is made, so that Z/2 is looked up among the advances; its
        // issue date from FAKTURY_ZAL confirms that.
        items->types().correctionTarget = 2;
    }
    addLine(before, QStringLiteral("T1"), 1, 1000, QStringLiteral("0"));
    addLine(after, QStringLiteral("T1"), 1, 800, QStringLiteral("0"));
    auto advance = correction(QStringLiteral("K/2"), QStringLiteral("Z/2"));
    EXPECT_EQ(advance->originalIssueDate(), QDate(2017, 1, 20));
    advance->computeSettlement();
    // 600 from Z/1 and 400 from Z/2. The settlement compares this sum with the new gross: 1000 -
    // 800 = 200 to refund.
    EXPECT_DOUBLE_EQ(advance->paidBefore(), 1000);
    EXPECT_EQ(advance->settlementLabel(), QStringLiteral("Do zwrotu:"));
    EXPECT_DOUBLE_EQ(advance->settlementAmount(), 200);
    // The price is changed in place, without addLine, so the list is recalculated and its VAT
    // summary rebuilt before the settlement is computed again.
    after.first()->setNettoJedn(1200);
    after.renumber(true);
    after.buildVatRates(false);
    advance->computeSettlement();
    EXPECT_EQ(advance->settlementLabel(), QStringLiteral("Do doplaty:"));
    EXPECT_DOUBLE_EQ(advance->settlementAmount(), 200);
    // A chain that points back at itself is counted once.
    exec(QStringLiteral("UPDATE FAKTURY_ZAL SET NR_POD = 'Z/2' WHERE NR_F_ZAL = 'Z/1'"));
    advance->computeSettlement();
    EXPECT_DOUBLE_EQ(advance->paidBefore(), 1000);

    // A stored advance correction says so in RODZAJ_KOR.
    ASSERT_TRUE(advance->save(true));
    EXPECT_EQ(scalar(QStringLiteral("SELECT RODZAJ_KOR FROM FAKTURY_KORYG")).toString(),
              QStringLiteral("True"));
}
