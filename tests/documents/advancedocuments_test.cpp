/*
 * Exercises the saving of advance invoices into the test database and the walking of their chains.
 * An AdvanceDraft builds an item list and the parties, then save() passes them through
 * advanceDocumentItems into a fakturaZal, which writes the FAKTURY_ZAL row and its lines. Each
 * invoice names its predecessor in NR_POD, and the static sums, chainNumbers() and
 * earlierAdvances() follow those names backwards. Chains are therefore saved oldest first, while
 * rows that save() would refuse or alter are inserted directly. The amounts derive from one fixed
 * order of 1500 gross.
 */
#include "documentstore.h"

#include <database/tformdatabase.h>
#include <documents/advancedocumentitems.h>
#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/fakturazal.h>
#include <documents/iitem.h>
#include <documents/numeration.h>
#include <documents/signature.h>
#include <frame/amounts.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

namespace {

// An order of two lines at 23% and 8% (gross 1230 and 270), stage and
// amounts as the issuing tab hands them over.
struct AdvanceDraft
{
    documentItems items;
    // These four objects are given back through release() in the destructor, so a test can hand
    // the same set to several fakturaZal objects while the draft lives.
    Vendor *seller = new Vendor();
    Purchaser *buyer = new Purchaser();
    signature *sign = new signature();
    documentHeader *header = nullptr;

    explicit AdvanceDraft(int stage, const QDate &issued = QDate(2017, 1, 31))
    {
        seller->load(QStringLiteral("S1"), false);
        buyer->load(QStringLiteral("K1"), false);
        const QDateTime at(issued, QTime(12, 0));
        header = new documentHeader(QStringLiteral("Kraków"), QStringLiteral("przelewem"),
                                    QStringLiteral("7 dni"), at, at.addDays(7), at,
                                    QStringLiteral("ZAM/9"), QString(), QString(),
                                    QStringLiteral("07"), QString());
        // This 6 is what the chain test reads back from the RODZAJ column.
        items.types().kind = 6;
        // Stages 0 and 1 count the paid sum alone as the advance. Stage 2 adds the remaining sum
        // and is stored with KONCOWA = 1.
        items.types().advanceStage = qint16(stage);
        items.getCurrency().setCode(QStringLiteral("PLN"));
        // 2 x 500 net at 23% is 1230 gross; the next line, 1 x 250 at 8%, is 270. Expected shares
        // and totals in the tests rest on these figures.
        line(QStringLiteral("T1"), 2, 500, QStringLiteral("23"));
        line(QStringLiteral("T2"), 1, 250, QStringLiteral("8"));
    }
    ~AdvanceDraft()
    {
        seller->release();
        buyer->release();
        sign->release();
        header->release();
    }
    void line(const QString &ident, double quantity, double net, const QString &vat)
    {
        // The item is filled before addLine(), and the VAT rates are rebuilt after each line so
        // that they cover the list as it stands.
        Iitem *item = items.newLine();
        item->setIdent(ident);
        item->setNazwa(ident == QLatin1String("T1") ? QStringLiteral("Kabel")
                                                    : QStringLiteral("Wtyk"));
        item->setIlosc(quantity);
        item->setNettoJedn(net);
        item->setVat(vat);
        items.addLine(item);
        items.buildVatRates(false);
    }
    bool save(const QString &number, double paid, double remaining, const QString &previous,
              bool ask = true)
    {
        // The sums must be set before the holder is made, because a holder does not follow later
        // changes of the list. A new holder and document per call let one draft be saved again
        // with other sums.
        items.setPaid(paid);
        items.setRemaining(remaining);
        advanceDocumentItems advance(&items, 0);
        fakturaZal document(number, &advance, seller, buyer, sign, header, nullptr, previous);
        return document.save(ask);
    }
};

class AdvanceDocuments : public DocumentStore
{
protected:
    int scratchRows()
    {
        // A failed query gives -1, so a table that cannot be read is not mistaken for an empty
        // one, which gives 0.
        QSqlQuery query(formDatabase()->tempDatabase());
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM STAWKI_VAT_ZALICZKA"))
                       && query.next()
                   ? query.value(0).toInt()
                   : -1;
    }
    // A stored advance invoice written directly: number, previous, paid, date, final.
    void stored(const char *number, const char *previous, double paid,
                const QDate &issued = QDate(2017, 1, 10), int final = 0)
    {
        // Going past save() allows rows that name themselves or form a loop: save() stores a
        // self-reference as empty and needs the previous invoice to exist.
        exec(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, ID_SPRZEDAWCY, "
                            "ID_KONTRAHENTA, DATA_WYST, WPLACONO, POZOSTALO, BRUTTO, KONCOWA) "
                            "VALUES (?, ?, 'S1', 'K1', ?, ?, 0, 1000, ?)"),
             {QString::fromLatin1(number), QString::fromLatin1(previous), issued, paid, final});
    }
};

} // namespace

TEST_F(AdvanceDocuments, TheAdvanceIsWhatWasPaidAndOnAFinalInvoiceAlsoWhatRemains)
{
    // With 1000 paid and 500 remaining, stages 0 and 1 give 1000, and stage 2 gives 1000 + 500.
    const struct
    {
        int stage;
        double gross;
    } cases[] = {{0, 1000}, {1, 1000}, {2, 1500}};
    for (const auto &c : cases) {
        AdvanceDraft draft(c.stage);
        draft.items.setPaid(1000);
        draft.items.setRemaining(500);
        advanceDocumentItems advance(&draft.items, 0);
        EXPECT_DOUBLE_EQ(advance.gross(false), c.gross) << c.stage;
        // Spread by gross share: 1230 of 1500 at 23%, 270 at 8%.
        const RowStore &spread = advance.spread();
        ASSERT_EQ(spread.rowCount(), 2);
        const double first = spread.value(0, QStringLiteral("BRUTTO")).toDouble();
        const double second = spread.value(1, QStringLiteral("BRUTTO")).toDouble();
        // For an advance of 1000 the first share is 1000 * 1230 / 1500 = 820, which leaves 180 for
        // the 8% row. At 1500 the shares equal the order's own 1230 and 270.
        EXPECT_DOUBLE_EQ(first, roundTo(c.gross * 1230 / 1500, 2)) << c.stage;
        // The rounded shares must still add up to the advance, with no grosz lost or gained.
        EXPECT_NEAR(first + second, c.gross, 1e-9) << c.stage;
        EXPECT_NEAR(advance.net(false) + advance.vat(false), c.gross, 0.005) << c.stage;
    }
}

TEST_F(AdvanceDocuments, ConvertedPartsUseTheRateAndTheRatesTableLivesWithTheHolder)
{
    AdvanceDraft draft(0);
    draft.items.setPaid(100);
    draft.items.getCurrency().setCode(QStringLiteral("EUR"));
    draft.items.getCurrency().setRate(4.3);
    {
        advanceDocumentItems advance(&draft.items, 50);
        // Making the holder writes nothing; the table is filled when a part is first asked for.
        EXPECT_EQ(scratchRows(), 0);
        // The VAT part asked first fills the table; later parts do not refill it.
        EXPECT_GT(advance.vat(false), 0);
        EXPECT_EQ(scratchRows(), 2);
        // Emptying the table behind the holder's back makes a refill visible: had gross() filled
        // it again, the count below would not be 0.
        QSqlQuery(formDatabase()->tempDatabase())
            .exec(QStringLiteral("DELETE FROM STAWKI_VAT_ZALICZKA"));
        // The argument true asks for the converted sum: 100 EUR * 4.3 = 430.
        EXPECT_DOUBLE_EQ(advance.gross(true), 430.00);
        EXPECT_DOUBLE_EQ(advance.gross(false), 100.00);
        EXPECT_EQ(scratchRows(), 0);
        EXPECT_DOUBLE_EQ(advance.previousAdvances(), 50);
        // Later changes of the list are not picked up.
        draft.items.setPaid(200);
        EXPECT_DOUBLE_EQ(advance.gross(false), 100.00);
    }
    // A 0 here, and not -1, also shows that the table can still be queried after the holder is
    // gone.
    EXPECT_EQ(scratchRows(), 0);
}

TEST_F(AdvanceDocuments, AChainIsStoredWithItsPreviousNumbersStockCounterAndFinalMark)
{
    AdvanceDraft first(0);
    // The order of saving matters, since B needs A in the database and C needs B.
    ASSERT_TRUE(first.save(QStringLiteral("A"), 100, 1400, QString()));
    AdvanceDraft next(1);
    ASSERT_TRUE(next.save(QStringLiteral("B"), 50, 1350, QStringLiteral("A")));
    AdvanceDraft last(2);
    ASSERT_TRUE(last.save(QStringLiteral("C"), 30, 1320, QStringLiteral("B")));
    // A previous number equal to the document's own is stored empty.
    AdvanceDraft self(0);
    ASSERT_TRUE(self.save(QStringLiteral("D"), 10, 0, QStringLiteral("D")));

    QSqlQuery row(db());
    ASSERT_TRUE(row.exec(QStringLiteral("SELECT NR_F_ZAL, NR_POD, KONCOWA, RODZAJ, WPLACONO, "
                                        "POZOSTALO, BRUTTO, LICZOD FROM FAKTURY_ZAL ORDER BY "
                                        "NR_F_ZAL")));
    QStringList stored;
    while (row.next())
        stored.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                          .arg(row.value(0).toString(), row.value(1).toString(),
                               row.value(2).toString(), row.value(3).toString(),
                               row.value(4).toString(), row.value(5).toString(),
                               row.value(6).toString(), row.value(7).toString()));
    // The fields follow the SELECT, so the double space after A is its empty NR_POD. BRUTTO stays
    // at the order's 1500 whatever was paid, and only C, saved at stage 2, has KONCOWA 1.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("A  0 6 100 1400 1500 netto"),
                                   QStringLiteral("B A 0 6 50 1350 1500 netto"),
                                   QStringLiteral("C B 1 6 30 1320 1500 netto"),
                                   QStringLiteral("D  0 6 10 0 1500 netto")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_ZAL WHERE NR_F_ZAL = 'C'")), 2);
    // Every new invoice takes its goods off stock and advances the counter.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT MAGAZYN FROM TOWARY WHERE IDENT = 'T1'"))
                         .toDouble(),
                     10 - 4 * 2);
    Numeration scheme;
    ASSERT_TRUE(scheme.load(QStringLiteral("standard")));
    EXPECT_EQ(scheme.counter(CounterFamily::Advance), 5);

    // The invoice's own payment is left out: C sums A's 100 and B's 50, not its own 30.
    EXPECT_DOUBLE_EQ(fakturaZal::sumEarlierPaid(QStringLiteral("C")), 150);
    EXPECT_DOUBLE_EQ(fakturaZal::sumEarlierPaid(QStringLiteral("A")), 0);
    // Here the named invoice counts too: B's 50 plus A's 100.
    EXPECT_DOUBLE_EQ(fakturaZal::chainPaid(QStringLiteral("B")), 150);
    // A is named by B, whereas C ends the chain and nothing names it.
    EXPECT_TRUE(fakturaZal::isReferenced(QStringLiteral("A")));
    EXPECT_FALSE(fakturaZal::isReferenced(QStringLiteral("C")));

    // The printout of C lists A and B, oldest first.
    fakturaZal loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("C"), true));
    EXPECT_EQ(loaded.number(), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(loaded.items()->paid(), 30);
    EXPECT_EQ(loaded.items()->count(), 2);
    AdvanceDraft printed(2);
    // The 150 is the sum paid on A and B, passed in by the caller.
    advanceDocumentItems advance(&printed.items, 150);
    fakturaZal forC(QStringLiteral("C"), &advance, printed.seller, printed.buyer, printed.sign,
                    printed.header, nullptr, QStringLiteral("B"));
    ASSERT_TRUE(forC.openAdvances());
    // The numbers come in walking order, nearest first, while earlierAdvances() holds the same
    // invoices turned round, so index 1 is B with its 50.
    EXPECT_EQ(forC.chainNumbers(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    ASSERT_EQ(forC.earlierAdvances().size(), 2);
    EXPECT_EQ(forC.earlierAdvances().at(0).number, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(forC.earlierAdvances().at(1).paid, 50);
}

TEST_F(AdvanceDocuments, SavingNeedsThePreviousInvoiceAndAsksBeforeOverwriting)
{
    AdvanceDraft orphan(1);
    EXPECT_FALSE(orphan.save(QStringLiteral("B"), 50, 0, QStringLiteral("GONE")));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Nie znaleziono dokumentu")});
    // The refused save leaves no row behind.
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL")), 0);

    AdvanceDraft first(0);
    ASSERT_TRUE(first.save(QStringLiteral("A"), 100, 0, QString()));
    m_world.env.presenter().clear();
    // Answering No makes save() return false and keeps the stored 100; Yes further down replaces
    // it with 200.
    m_world.env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(first.save(QStringLiteral("A"), 200, 0, QString()));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT WPLACONO FROM FAKTURY_ZAL")).toDouble(), 100);
    m_world.env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(first.save(QStringLiteral("A"), 200, 0, QString()));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT WPLACONO FROM FAKTURY_ZAL")).toDouble(), 200);
    // Two lines and not four: overwriting replaces the old lines instead of adding to them.
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE_ZAL")), 2);
}

TEST_F(AdvanceDocuments, ChainWalksEndOnSelfNamingInvoicesAndOnLoopsInStoredData)
{
    stored("SELF", "SELF", 40);
    stored("X", "Y", 10);
    stored("Y", "X", 20);
    stored("P", "Q", 1);
    stored("Q", "R", 2);
    stored("R", "P", 4);
    // The self-reference ends the walk at once, so nothing is earlier, and chainPaid() counts the
    // 40 once.
    EXPECT_DOUBLE_EQ(fakturaZal::sumEarlierPaid(QStringLiteral("SELF")), 0);
    EXPECT_DOUBLE_EQ(fakturaZal::chainPaid(QStringLiteral("SELF")), 40);
    // X leads to Y and Y back to X, where the walk stops: 20 for what is earlier than X, and 20 +
    // 10 for the whole chain of Y.
    EXPECT_DOUBLE_EQ(fakturaZal::sumEarlierPaid(QStringLiteral("X")), 20);
    EXPECT_DOUBLE_EQ(fakturaZal::chainPaid(QStringLiteral("Y")), 30);
    // Q's 2 and R's 4; P's own 1 stays out although R leads back to P.
    EXPECT_DOUBLE_EQ(fakturaZal::sumEarlierPaid(QStringLiteral("P")), 6);

    AdvanceDraft draft(1);
    advanceDocumentItems advance(&draft.items, 0);
    // NEW is not part of the loop, so meeting its own number cannot end the walk. It has to stop
    // because R names P, which was already visited.
    fakturaZal loop(QStringLiteral("NEW"), &advance, draft.seller, draft.buyer, draft.sign,
                    draft.header, nullptr, QStringLiteral("P"));
    ASSERT_TRUE(loop.openAdvances());
    EXPECT_EQ(loop.chainNumbers(),
              (QStringList{QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")}));
    // A chain that comes back to the document itself stops there.
    fakturaZal own(QStringLiteral("Y"), &advance, draft.seller, draft.buyer, draft.sign,
                   draft.header, nullptr, QStringLiteral("X"));
    ASSERT_TRUE(own.openAdvances());
    EXPECT_EQ(own.chainNumbers(), QStringList{QStringLiteral("X")});
    // A first invoice has no earlier ones.
    fakturaZal first(QStringLiteral("Z"), &advance, draft.seller, draft.buyer, draft.sign,
                     draft.header, nullptr, QString());
    ASSERT_TRUE(first.openAdvances());
    EXPECT_TRUE(first.earlierAdvances().isEmpty());
}

TEST_F(AdvanceDocuments, TheChooserListsInvoicesToContinueNewestMonthFirstAndFiltersByDate)
{
    stored("1/01/2017", "", 1, QDate(2017, 1, 5));
    // Number 10 is dated before number 2 yet is listed ahead of it: within a month the numbers
    // decide, compared as numbers and not as text.
    stored("10/01/2017", "", 1, QDate(2017, 1, 20));
    stored("2/01/2017", "", 1, QDate(2017, 1, 31));
    stored("1/02/2017", "", 1, QDate(2017, 2, 1));
    // The last argument marks this invoice as final, so neither list offers it. The invoice it
    // names, 1/02/2017, is still offered.
    stored("3/02/2017", "1/02/2017", 1, QDate(2017, 2, 2), 1);
    stored("7/12/2016", "", 1, QDate(2016, 12, 30));
    EXPECT_EQ(fakturaZal::fillAdvanceList(false, QDate(), QDate()),
              (QStringList{QStringLiteral("1/02/2017"), QStringLiteral("10/01/2017"),
                           QStringLiteral("2/01/2017"), QStringLiteral("1/01/2017"),
                           QStringLiteral("7/12/2016")}));
    // Both ends of the range count: the invoices of 20 January and 1 February are in the list.
    EXPECT_EQ(fakturaZal::fillAdvanceList(true, QDate(2017, 1, 20), QDate(2017, 2, 1)),
              (QStringList{QStringLiteral("1/02/2017"), QStringLiteral("10/01/2017"),
                           QStringLiteral("2/01/2017")}));
}
