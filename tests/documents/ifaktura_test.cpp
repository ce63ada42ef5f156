/*
 * Saves, reloads and totals sales invoices against a test database, then checks the rows, number
 * counters, stock and messages that result. A draft builds the item list and shared records, and
 * its save wraps them in a short-lived StoredInvoice; the checks mostly read the tables by plain
 * SQL, so they do not lean on the load code. The expected figures assume a counter at 1 and a
 * stock of 10 for T1 and 5 for T2 at the start of a test. Order matters within a draft: adding a
 * line resets the remaining amount, so a test that wants another amount sets it afterwards.
 */
#include "documentstore.h"

#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/iitem.h>
#include <documents/numeration.h>
#include <documents/printsettings.h>
#include <documents/signature.h>
#include <frame/messages.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <support/texts.h>

#include <QSqlRecord>

#include <memory>

namespace {

// The parts the issuing tab hands to a document: an item list in PLN and
// the shared records, released when the draft goes.
struct InvoiceDraft
{
    documentItems items;
    Vendor *seller = new Vendor();
    Purchaser *buyer = new Purchaser();
    signature *sign = new signature();
    // Stays null until the constructor body has worked out the dates. The destructor releases it
    // without a null check, so the constructor must set it.
    documentHeader *header = nullptr;

    explicit InvoiceDraft(const QString &buyerIdent = QStringLiteral("K1"),
                          const QDate &issue = QDate(2017, 1, 31))
    {
        seller->load(QStringLiteral("S1"), false);
        // An empty ident skips the load and leaves a blank buyer, which is how the receipt test
        // gets an invoice without one.
        if (!buyerIdent.isEmpty())
            buyer->load(buyerIdent, false);
        // Due date and term text are given separately and have to agree: seven days added here, "7
        // Dni" in the header. The first test expects the term back as "7 dni", so the capital
        // letter matters.
        const QDateTime at(issue, QTime(12, 0));
        header = new documentHeader(u("Kraków"), u("przelewem"), u("7 Dni"), at, at.addDays(7),
                                    at, u("ZAM/1"), u("tekst"), QString(), QString(), QString());
        // A test for another currency replaces this code after construction, before it saves or
        // asks for a balance.
        items.getCurrency().setCode(QStringLiteral("PLN"));
    }
    ~InvoiceDraft()
    {
        seller->release();
        buyer->release();
        sign->release();
        header->release();
    }

    // Adds a line at 23% VAT and brings the totals up to date. For 3 units at 10.00 the net is
    // 30.00 and the gross 36.90, which also becomes the remaining amount.
    void addLine(const QString &ident, const QString &name, double quantity, double netUnit,
                 const QString &unit = QStringLiteral("szt."))
    {
        Iitem *line = items.newLine();
        line->setIdent(ident);
        line->setNazwa(name);
        line->setJm(unit);
        line->setIlosc(quantity);
        line->setNettoJedn(netUnit);
        line->setVat(QStringLiteral("23"));
        items.addLine(line);
        // The rates are rebuilt once the line is in the list and before the gross total is read,
        // so that the total covers the new line. The remaining amount is then overwritten,
        // whatever it was before.
        items.buildVatRates(false);
        items.setRemaining(items.grossTotal(false));
    }

    // With ask true, a number that is already stored brings up the overwrite question; with false
    // the stored invoice is replaced without one.
    bool save(const QString &number, bool ask)
    {
        // The final false switches the buyer balance off, so buyerBalance would give 0 here; the
        // balance tests build their own StoredInvoice with true.
        StoredInvoice invoice(number, &items, seller, buyer, sign, header, nullptr, false);
        return invoice.save(ask);
    }
};

class InvoiceStorage : public DocumentStore
{
protected:
    // Holds the next number to give out, not the last one used: 1 before the first invoice, 2
    // after it.
    int counter() { return scalar(QStringLiteral("SELECT AKTUALNY_NUMER FROM NUMERACJE")).toInt(); }
    double stock(const char *ident)
    {
        return scalar(QStringLiteral("SELECT MAGAZYN FROM TOWARY WHERE IDENT = ?"),
                      {QString::fromLatin1(ident)})
            .toDouble();
    }
    int lineCount(const QString &number)
    {
        // The number is bound as a parameter, and rows counts the result rows, so which column is
        // selected does not matter.
        return rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"), {number});
    }
};

} // namespace

TEST_F(InvoiceStorage, NewInvoiceWritesHeaderLinesCounterAndStockTogether)
{
    InvoiceDraft draft;
    draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 3, 10.00);
    // Checks the input first, so that a wrong BRUTTO further down points to the saving and not to
    // the adding up.
    ASSERT_DOUBLE_EQ(draft.items.grossTotal(false), 36.90);
    ASSERT_TRUE(draft.save(QStringLiteral("1/01/2017"), true));

    QSqlQuery row(db());
    ASSERT_TRUE(row.exec(QStringLiteral(
        "SELECT WALUTA, LICZOD, ZAPLACONA, BRUTTO, NETTO, TERMIN_PL, RODZAJ, ID_KONTRAHENTA, "
        "ID_SPRZEDAWCY2, WPLACONO_KP, FORMA_PL FROM FAKTURY")));
    ASSERT_TRUE(row.next());
    // The draft's code PLN is stored as the Polish sign, while EUR comes back unchanged in the
    // load test.
    EXPECT_EQ(row.value(0).toString(), u("zł"));
    EXPECT_EQ(row.value(1).toString(), u("netto"));
    // 1 marks an invoice with money still owed and 0 a settled one: the balance test counts rows
    // with 1 and skips the row with 0.
    EXPECT_EQ(row.value(2).toInt(), 1);
    EXPECT_DOUBLE_EQ(row.value(3).toDouble(), 36.90);
    EXPECT_DOUBLE_EQ(row.value(4).toDouble(), 30.00);
    EXPECT_EQ(row.value(5).toString(), u("7 dni"));
    EXPECT_EQ(row.value(6).toInt(), 0);
    EXPECT_EQ(row.value(7).toString(), u("K1"));
    EXPECT_TRUE(row.value(8).isNull());
    EXPECT_DOUBLE_EQ(row.value(9).toDouble(), 0.0);
    EXPECT_EQ(row.value(10).toString(), u("przelewem"));
    // The query has no WHERE clause, so this also proves that the save wrote a single header.
    EXPECT_FALSE(row.next());

    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/01/2017' "
                                  "AND VAT = '23'")),
              1);
    EXPECT_EQ(counter(), 2);
    // 10 in stock less the 3 sold.
    EXPECT_DOUBLE_EQ(stock("T1"), 7);
}

TEST_F(InvoiceStorage, OverwriteAskedNoChangesNothingAndYesKeepsCounterAndStock)
{
    const QString number = QStringLiteral("1/01/2017");
    {
        // The inner block ends the first draft before the second is built, so the overwrite has
        // just the database to go by.
        InvoiceDraft draft;
        draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 3, 10.00);
        ASSERT_TRUE(draft.save(number, true));
    }
    InvoiceDraft changed;
    changed.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 50.00);
    // The new version is 1 x 50.00 plus 2 x 5.00, so 60.00 net and 73.80 gross, against 36.90
    // stored before.
    changed.addLine(QStringLiteral("T2"), QStringLiteral("Wtyk"), 2, 5.00);

    // The answer has to be queued before the save, because the question is put while save is still
    // running.
    m_world.env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(changed.save(number, true));
    EXPECT_EQ(m_world.env.presenter().last().caption, u("Uwaga!"));
    // After No, both the old total and the old single line must still be there; a save that
    // deleted the lines before asking would fail here.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BRUTTO FROM FAKTURY")).toDouble(), 36.90);
    EXPECT_EQ(lineCount(number), 1);

    m_world.env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(changed.save(number, true));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BRUTTO FROM FAKTURY")).toDouble(), 73.80);
    EXPECT_EQ(lineCount(number), 2);
    EXPECT_EQ(counter(), 2);
    // Stock keeps the effect of the first save. T1 stays at 7 although the new version sells 1,
    // and T2 stays at 5 although the new version sells 2.
    EXPECT_DOUBLE_EQ(stock("T1"), 7);
    EXPECT_DOUBLE_EQ(stock("T2"), 5);
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY")), 1);
}

TEST_F(InvoiceStorage, AFailureWhileTheLinesAreWrittenLeavesNothing)
{
    InvoiceDraft draft;
    // The first line is valid, so the failure comes after part of the invoice has been accepted.
    // That makes the test cover undoing work, not just refusing bad input.
    draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 3, 10.00);
    // JM holds 10 characters: the second line cannot be written.
    draft.addLine(QStringLiteral("T2"), QStringLiteral("Wtyk"), 2, 5.00,
                  QStringLiteral("opakowanie zbiorcze"));

    EXPECT_FALSE(draft.save(QStringLiteral("1/01/2017"), true));
    // Searches all texts shown, so the test does not depend on message 62 being the last one.
    EXPECT_TRUE(shownTexts().contains(messageOf(62).text));
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT LP FROM WYST_POZYCJE")), 0);
    // Number and stock belong to the same unit of work as the rows: had they been changed
    // separately, the counter would read 2 and T1 would stand at 7.
    EXPECT_EQ(counter(), 1);
    EXPECT_DOUBLE_EQ(stock("T1"), 10);
    EXPECT_DOUBLE_EQ(stock("T2"), 5);
}

TEST_F(InvoiceStorage, PartiesMustExistExceptTheBuyerOfAReceipt)
{
    // No purchaser has this ident, so the load brings no record and save must refuse the invoice.
    InvoiceDraft unknownBuyer(QStringLiteral("nobody"));
    unknownBuyer.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 10.00);
    EXPECT_FALSE(unknownBuyer.save(QStringLiteral("1/01/2017"), true));

    // Braces are needed: with round brackets this line would declare a function instead of a
    // draft.
    InvoiceDraft receipt{QString()};
    receipt.items.types().kind = 7;
    receipt.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 10.00);
    // Drops what the refused save showed, so that the count of 0 below speaks for the receipt
    // alone.
    m_world.env.presenter().clear();
    EXPECT_TRUE(receipt.save(QStringLiteral("1/01/2017/PAR"), true));
    EXPECT_EQ(m_world.env.presenter().count(), 0);
    // Qt treats a null and an empty string as equal here, so either form of a missing buyer
    // passes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID_KONTRAHENTA FROM FAKTURY")).toString(), QString());
    // A receipt is stored as settled, even though addLine left 12.30 as the remaining amount.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZAPLACONA FROM FAKTURY")).toInt(), 0);
    // Receipts move their own counter on and leave the one for invoices at 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NRPARAGONU FROM NUMERACJE")).toInt(), 2);
    EXPECT_EQ(counter(), 1);

    // The sellers go before the draft is built, because its constructor is what tries to load S1.
    exec(QStringLiteral("DELETE FROM SPRZEDAWCY"));
    InvoiceDraft noSeller;
    noSeller.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 10.00);
    EXPECT_FALSE(noSeller.save(QStringLiteral("2/01/2017"), true));
    // The one row is the receipt from above; neither refused invoice left a header.
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY")), 1);
}

TEST_F(InvoiceStorage, LinesTakenOverFromOtherDocumentsLeaveTheStock)
{
    InvoiceDraft draft;
    draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 3, 10.00);
    // Marks the lines as coming from other documents, so saving leaves T1 at 10 instead of taking
    // it down to 7. The counter still moves on.
    draft.items.setLoadedFromDocuments(true);
    ASSERT_TRUE(draft.save(QStringLiteral("1/01/2017"), true));
    EXPECT_DOUBLE_EQ(stock("T1"), 10);
    EXPECT_EQ(counter(), 2);
}

TEST_F(InvoiceStorage, RewindProposesTheDeletedHighestNumberAgain)
{
    Numeration scheme;
    const documentTypes invoice(0);
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        // The scheme is loaded again in each round because the save before it moved the counter in
        // the database.
        ASSERT_TRUE(scheme.load(QStringLiteral("standard")));
        const QString number = scheme.nextNumber(invoice, QDate(2017, 1, 31), QStringLiteral("K1"),
                                                 QStringLiteral("S1"), false);
        InvoiceDraft draft;
        draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 10.00);
        ASSERT_TRUE(draft.save(number, false));
        numbers << number;
    }
    EXPECT_EQ(numbers, (QStringList{u("1/01/2017"), u("2/01/2017"), u("3/01/2017")}));

    // A hand-typed number is stored as typed and stays.
    InvoiceDraft typed;
    typed.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 10.00);
    ASSERT_TRUE(typed.save(QStringLiteral("RĘCZNA-7"), false));
    // Three proposed numbers and the typed one each moved the counter, so it went from 1 to 5,
    // although the typed number does not follow the scheme.
    EXPECT_EQ(counter(), 5);

    // Deleting by plain SQL leaves the counter at 5, so it is up to the rewind to bring it down.
    exec(QStringLiteral("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = '3/01/2017'"));
    exec(QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY = '3/01/2017'"));
    // Takes the document kinds to rewind, here kind 0. The highest number left that fits the
    // scheme is 2/01/2017, so 3 comes next; the 7 at the end of the typed number must not count.
    Numeration::rewindCounters(QList<int>{0});

    ASSERT_TRUE(scheme.load(QStringLiteral("standard")));
    // Asking for a number does not use it up: the second call, with true as its last argument,
    // still gets 3/01/2017.
    EXPECT_EQ(scheme.nextNumber(invoice, QDate(2017, 1, 31), QStringLiteral("K1"),
                                QStringLiteral("S1"), false),
              u("3/01/2017"));
    EXPECT_EQ(scheme.nextNumber(invoice, QDate(2017, 1, 31), QStringLiteral("K1"),
                                QStringLiteral("S1"), true),
              u("3/01/2017"));
    EXPECT_EQ(rows(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY WHERE NR_FAKTURY = ?"),
                   {u("RĘCZNA-7")}),
              1);
}

TEST_F(InvoiceStorage, LoadReadsAmountsCurrencyKindAndLines)
{
    {
        InvoiceDraft draft;
        draft.items.getCurrency().setCode(QStringLiteral("EUR"));
        draft.items.getCurrency().setRate(4.3);
        draft.items.getCurrency().setTable(QStringLiteral("020/A/NBP/2017"));
        draft.items.setCalculationBasis(1);
        draft.items.types().vatProcedure = 7;
        draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 2, 10.00);
        draft.addLine(QStringLiteral("T2"), QStringLiteral("Wtyk"), 1, 4.00);
        // Both amounts are set after the lines, since addLine would replace the remaining one.
        // They are not worked out from the lines, so the load can get them just from the stored
        // row.
        draft.items.setPaid(5);
        draft.items.setRemaining(25);
        ASSERT_TRUE(draft.save(QStringLiteral("1/01/2017"), true));
    }
    // Built without items or records, so whatever is checked below must have come from load.
    StoredInvoice loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("1/01/2017"), true));
    IdocumentItems &items = *loaded.items();
    EXPECT_EQ(loaded.number(), u("1/01/2017"));
    EXPECT_EQ(items.count(), 2);
    EXPECT_EQ(items.getCurrency().getCode(), u("EUR"));
    EXPECT_DOUBLE_EQ(items.getCurrency().getRate(), 4.3);
    EXPECT_EQ(items.getCurrency().getTable(), u("020/A/NBP/2017"));
    EXPECT_EQ(items.calculationBasis(), 1);
    EXPECT_EQ(items.types().vatProcedure, 7);
    EXPECT_DOUBLE_EQ(items.paid(), 5);
    EXPECT_DOUBLE_EQ(items.remaining(), 25);
    EXPECT_TRUE(items.zaplaconaFlag());
    // Edited again, it keeps its stored flag; a row written without one is unpaid.
    getPrintSettings()->editingStored = true;
    // Uses EXPECT because the ASSERT macros of GoogleTest return without a value and would not
    // compile in a lambda that returns a bool.
    const auto loadedFlag = [&](const char *stored) {
        // The value is put into the statement as text, not bound, so that "NULL" becomes the SQL
        // keyword and not a string.
        exec(QStringLiteral("UPDATE FAKTURY SET ZAPLACONA = %1").arg(QLatin1String(stored)));
        EXPECT_TRUE(loaded.load(QStringLiteral("1/01/2017"), true));
        return loaded.items()->zaplaconaFlag();
    };
    EXPECT_FALSE(loadedFlag("0"));
    EXPECT_TRUE(loadedFlag("1"));
    EXPECT_TRUE(loadedFlag("NULL"));
    // The settings are reached through a global function, so the mode is put back by hand before
    // the next load.
    getPrintSettings()->editingStored = false;

    m_world.env.presenter().clear();
    EXPECT_FALSE(loaded.load(QStringLiteral("9/01/2017"), true));
    EXPECT_EQ(m_world.env.presenter().last().text, messageOf(61).text);
}

TEST_F(InvoiceStorage, KpPaymentsAreCappedByTheRemainingAmount)
{
    {
        InvoiceDraft draft;
        draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 200.00);
        // Replaces the 246.00 gross that addLine had set, which makes 200 the cap for the payments
        // below.
        draft.items.setRemaining(200);
        ASSERT_TRUE(draft.save(QStringLiteral("1/01/2017"), true));
    }
    exec(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('1/KP', '1/01/2017', 120)"));
    // 120 is below the 200 remaining, so it is taken over in full.
    IFaktura::updatePaymentKP(QStringLiteral("1/01/2017"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT WPLACONO_KP FROM FAKTURY")).toDouble(), 120);
    exec(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('2/KP', '1/01/2017', 180)"));
    // The payments now add up to 120 + 180 = 300, and the cap cuts that to 200.
    IFaktura::updatePaymentKP(QStringLiteral("1/01/2017"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT WPLACONO_KP FROM FAKTURY")).toDouble(), 200);

    // Saved again with less remaining, the KP payment follows it down.
    InvoiceDraft smaller;
    smaller.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 100.00);
    smaller.items.setRemaining(150);
    // No call to updatePaymentKP follows, so save itself must work the payment out again: 300 paid
    // against 150 remaining gives 150.
    ASSERT_TRUE(smaller.save(QStringLiteral("1/01/2017"), false));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT WPLACONO_KP FROM FAKTURY")).toDouble(), 150);
}

TEST_F(InvoiceStorage, BuyerBalanceConvertsEachInvoiceByItsRate)
{
    // Each row adds its remaining amount less the KP payment, times its rate: E1 gives 100 x 4.0 =
    // 400, P1 gives (50 - 20) x 1 = 30, and P2 nothing, as its flag is 0.
    exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, ZAPLACONA, POZOSTALO, "
                        "WPLACONO_KP, KURS) VALUES ('E1', 'K1', 1, 100, 0, 4.0)"));
    exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, ZAPLACONA, POZOSTALO, "
                        "WPLACONO_KP, KURS) VALUES ('P1', 'K1', 1, 50, 20, 1)"));
    exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, ZAPLACONA, POZOSTALO, "
                        "KURS) VALUES ('P2', 'K1', 0, 999, 1)"));
    // A bill without a paid flag counts as unpaid.
    exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, POZOSTALO, KURS) "
                        "VALUES ('U1', 'K1', 5, 1)"));
    InvoiceDraft draft;
    draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 10.00);
    // The draft itself adds 10 x 4.5 = 45, not the 12.30 that addLine had set.
    draft.items.setRemaining(10);
    draft.items.getCurrency().setCode(QStringLiteral("EUR"));
    draft.items.getCurrency().setRate(4.5);

    // N1 is not in the table, so the stored 435 and the draft's 45 are added up to 480.
    StoredInvoice shown(QStringLiteral("N1"), &draft.items, draft.seller, draft.buyer, draft.sign,
                        draft.header, nullptr, true);
    EXPECT_DOUBLE_EQ(shown.buyerBalance(), 400 + 30 + 5 + 45);
    StoredInvoice hidden(QStringLiteral("N1"), &draft.items, draft.seller, draft.buyer,
                         draft.sign, draft.header, nullptr, false);
    EXPECT_DOUBLE_EQ(hidden.buyerBalance(), 0);
    StoredInvoice stored(QStringLiteral("E1"), &draft.items, draft.seller, draft.buyer,
                         draft.sign, draft.header, nullptr, true);
    // queryBuyerBalance sums the stored rows alone: 400 + 30 + 5, with E1's own row included and
    // the draft's 45 left out.
    EXPECT_DOUBLE_EQ(stored.queryBuyerBalance(), 435);
}

TEST_F(InvoiceStorage, SimplifiedInvoiceAboveTheLimitIsStoredAsAnInvoice)
{
    InvoiceDraft draft;
    draft.items.types().kind = 14;
    draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 100.00);
    draft.items.getCurrency().setCode(QStringLiteral("EUR"));
    draft.items.getCurrency().setRate(3.66);
    StoredInvoice invoice(QStringLiteral("U1"), &draft.items, draft.seller, draft.buyer,
                          draft.sign, draft.header, nullptr, false);
    // The kind is worked out on each call from the gross total and the current rate, and the 14
    // set on the items is kept. That is why the same object answers 14 once the rate is 3.65: 123
    // x 3.65 = 448.95 zł stays within the limit.
    EXPECT_EQ(invoice.documentKind(), 0); // 123 EUR = 450.18 zł
    draft.items.getCurrency().setRate(3.65);
    EXPECT_EQ(invoice.documentKind(), 14);
}

TEST_F(InvoiceStorage, AStoredInvoiceSavedAgainUnchangedWritesTheSameValues)
{
    // 1000,00 net typed as the line value of 300 units: the unit price 3,3333... is
    // stored to four places, and 300 x 3,3333 would be 999,99.
    struct EditionCase
    {
        // Given to setEdition before the draft is built, so that the whole round runs under one
        // edition.
        int edition;
        const char *vat;
        double net, vatAmount, gross;
    };
    for (const EditionCase &c : {EditionCase{1, "0", 1000, 0, 1000},
                                 EditionCase{0, "23", 1000, 230, 1230}}) {
        // Both rounds use the same number, so each has to start with empty tables.
        exec(QStringLiteral("DELETE FROM WYST_POZYCJE"));
        exec(QStringLiteral("DELETE FROM FAKTURY"));
        m_world.setEdition(c.edition);
        const QString number = QStringLiteral("1/01/2017");
        // Runs the same steps before both saves, so a difference between the dumps must come from
        // storing and loading.
        auto confirm = [](IdocumentItems &items) {
            items.renumber(true);
            items.buildVatRates(false);
            items.setRemaining(items.grossTotal(false));
        };
        InvoiceDraft draft;
        // Built by hand because the draft's addLine sets just a unit price, and this case needs a
        // line value of its own.
        Iitem *line = draft.items.newLine();
        line->setNazwa(QStringLiteral("Usługa"));
        line->setIlosc(300);
        line->setVat(QLatin1String(c.vat));
        line->setNetto(1000);
        line->setNettoJedn(1000.0 / 300);
        draft.items.addLine(line);
        confirm(draft.items);
        ASSERT_TRUE(draft.save(number, false));
        // Lists every column with its name, so a change in a column that no check mentions shows
        // up too. There is no ORDER BY, which is fine while each table holds one row.
        auto dump = [this](const QString &table) {
            QStringList values;
            QSqlQuery query(db());
            query.exec(QStringLiteral("SELECT * FROM ") + table);
            const QSqlRecord record = query.record();
            while (query.next()) {
                for (int i = 0; i < record.count(); ++i)
                    values << record.fieldName(i) + QLatin1Char('=')
                                  + query.value(i).toString();
            }
            return values;
        };
        const QStringList header = dump(QStringLiteral("FAKTURY"));
        const QStringList lines = dump(QStringLiteral("WYST_POZYCJE"));
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT NETTO FROM WYST_POZYCJE")).toDouble(),
                         c.net);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT NETTO FROM FAKTURY")).toDouble(), c.net);

        // Loaded, confirmed as the issuing tab does before saving, and saved again.
        documentItems reloaded;
        // The invoice works on the list passed in here: load fills reloaded, confirm recalculates
        // it, and save writes it back.
        StoredInvoice again(number, &reloaded, draft.seller, draft.buyer, draft.sign,
                            draft.header, nullptr, false);
        ASSERT_TRUE(again.load(number, true));
        confirm(reloaded);
        ASSERT_TRUE(again.save(false));
        EXPECT_EQ(dump(QStringLiteral("FAKTURY")), header) << c.edition;
        EXPECT_EQ(dump(QStringLiteral("WYST_POZYCJE")), lines) << c.edition;
        // Two equal dumps could both be wrong, so the totals are also compared with the expected
        // amounts, such as 1000 + 230 = 1230 at 23%.
        QSqlQuery totals(db());
        ASSERT_TRUE(totals.exec(QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY")));
        ASSERT_TRUE(totals.next());
        EXPECT_DOUBLE_EQ(totals.value(0).toDouble(), c.net);
        EXPECT_DOUBLE_EQ(totals.value(1).toDouble(), c.vatAmount);
        EXPECT_DOUBLE_EQ(totals.value(2).toDouble(), c.gross);
    }
}

TEST_F(InvoiceStorage, ACurrencyQuotedPer100UnitsEntersTheBalancePerUnit)
{
    InvoiceDraft draft;
    draft.addLine(QStringLiteral("T1"), QStringLiteral("Kabel"), 1, 10.00);
    draft.items.setRemaining(1000);
    // The rate of 1.25 is for 100 units, so the 1000 remaining count as 1000 x 1.25 / 100 = 12.5;
    // leaving out the division would give 1250.
    draft.items.getCurrency().assign(currency(QStringLiteral("HUF"), 100, 1.25, QString()));
    StoredInvoice shown(QStringLiteral("H1"), &draft.items, draft.seller, draft.buyer,
                        draft.sign, draft.header, nullptr, true);
    EXPECT_DOUBLE_EQ(shown.buyerBalance(), 12.5);
}
