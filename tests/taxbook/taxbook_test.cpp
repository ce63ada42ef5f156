/*
 * Checks how tax book entries are stored, numbered and listed, and how the names of economic
 * events are kept. An entry goes through taxBook::save() with a numbering scheme and is read back
 * with load(); the list is the statement from taxBook::filter(), run here against the test
 * database. Questions and errors land in the recording presenter, where answers must be queued
 * before the call that asks.
 */
#include "taxbookfixture.h"

#include <database/tformdatabase.h>
#include <frame/messages.h>
#include <frame/questions.h>
#include <taxbook/economicevents.h>
#include <taxbook/taxbook.h>

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The three values of a listed row that the tests compare. A row from a document table has an
// empty entry number, which tells it apart from a manual entry.
struct ListedRow
{
    QString entry;
    QString document;
    double amount;

    bool operator==(const ListedRow &other) const
    {
        // qFuzzyCompare() compares relative to the size of its arguments and is of little use near
        // zero; adding 1 to both sides moves small amounts away from it.
        return entry == other.entry && document == other.document
               && qFuzzyCompare(amount + 1, other.amount + 1);
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListedRow. A failed comparison then shows readable rows.
void PrintTo(const ListedRow &row, std::ostream *out)
{
    *out << "(" << row.entry.toStdString() << ", " << row.document.toStdString() << ", "
         << row.amount << ")";
}

class TaxBookEntryTest : public TaxBookTest
{
protected:
    // Values are bound by position, so they must come in the order of the placeholders in the
    // statement. EXPECT is used because the fatal ASSERT macros cannot stand in a function that
    // returns a value. The result columns read are 0 (entry number), 3 (document number) and 4
    // (amount).
    QList<ListedRow> listed(const QDate &from, const QDate &to, const QString &seller)
    {
        const RegisterStatement statement = taxBook::filter(from, to, seller);
        QSqlQuery query(data.module()->mainDatabase());
        EXPECT_TRUE(query.prepare(statement.sql)) << statement.sql.toStdString();
        for (const QVariant &v : statement.values)
            query.addBindValue(v);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        QList<ListedRow> rows;
        while (query.next())
            rows.append({query.value(0).toString(), query.value(3).toString(),
                         query.value(4).toDouble()});
        return rows;
    }
    // Loads the scheme afresh on each call, so the list shows the stored counters and not those of
    // a scheme a test holds. Its index is the counter family.
    QList<int> counters()
    {
        Numeration scheme;
        scheme.load(QStringLiteral("standard"));
        QList<int> all;
        for (int family = 0; family < Numeration::CounterCount; ++family)
            all << scheme.counter(CounterFamily(family));
        return all;
    }
    RecordingPresenter &boxes() { return env.presenter(); }
};

TEST_F(TaxBookEntryTest, aNewEntryAdvancesOnlyTheTaxBookCounterAndAStoredNumberAsksFirst)
{
    const QList<int> before = counters();
    const Numeration scheme = standardScheme();
    // Proposing a number does not advance the counter; the comparison with before further down
    // allows for one step in all, made by save().
    const QString number = scheme.nextNumber(documentTypes(19), QDate(2017, 3, 5),
                                             QStringLiteral("ACME"), QStringLiteral("FIRMA"),
                                             false);
    EXPECT_EQ(number, QStringLiteral("1/03/2017"));
    taxBook entry(QStringLiteral("FIRMA"), QStringLiteral("ACME"), number, QStringLiteral("FV 1"),
                  QStringLiteral("Lista płac"), QStringLiteral("13"), 1234.56789,
                  QDate(2017, 3, 5));
    ASSERT_TRUE(entry.save(scheme));
    EXPECT_EQ(boxes().count(), 0);
    QList<int> after = counters();
    EXPECT_EQ(after.at(int(CounterFamily::TaxBook)), before.at(int(CounterFamily::TaxBook)) + 1);
    // Put back to its old value so that one comparison of the lists proves the other counters
    // unchanged.
    after[int(CounterFamily::TaxBook)] = before.at(int(CounterFamily::TaxBook));
    EXPECT_EQ(after, before);

    taxBook stored;
    ASSERT_TRUE(stored.load(number));
    EXPECT_EQ(stored.getSellerId(), QStringLiteral("FIRMA"));
    EXPECT_EQ(stored.getBuyerId(), QStringLiteral("ACME"));
    EXPECT_EQ(stored.getDocumentNumber(), QStringLiteral("FV 1"));
    EXPECT_EQ(stored.getEvent(), QStringLiteral("Lista płac"));
    EXPECT_EQ(stored.getColumn(), QStringLiteral("13"));
    // The amount is kept to four decimal places: 1234.56789 comes back as 1234.5679.
    EXPECT_DOUBLE_EQ(stored.getAmount(), 1234.5679);
    EXPECT_EQ(stored.getDate(), QDate(2017, 3, 5));

    // The same number again: question 7; No keeps the entry, Yes overwrites it, and
    // neither touches the counter.
    taxBook changed(QStringLiteral("FIRMA"), QStringLiteral("BETA"), number, QString(),
                    QString(), QStringLiteral("10"), 5, QDate(2017, 3, 6));
    // Queued before save(), which asks while it runs. After No the stored purchaser must still be
    // ACME.
    boxes().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(changed.save(scheme));
    ASSERT_EQ(boxes().count(), 1);
    EXPECT_EQ(boxes().last().text,
              QStringLiteral("Wpis o podanym numerze już istnieje, czy chcesz zastąpić?"));
    ASSERT_TRUE(stored.load(number));
    EXPECT_EQ(stored.getBuyerId(), QStringLiteral("ACME"));
    boxes().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(changed.save(scheme));
    ASSERT_TRUE(stored.load(number));
    EXPECT_EQ(stored.getBuyerId(), QStringLiteral("BETA"));
    EXPECT_DOUBLE_EQ(stored.getAmount(), 5);
    EXPECT_EQ(counters().at(int(CounterFamily::TaxBook)),
              before.at(int(CounterFamily::TaxBook)) + 1);
    // The next proposal steps past the stored number.
    EXPECT_EQ(standardScheme().nextNumber(documentTypes(19), QDate(2017, 3, 5), QString(),
                                          QStringLiteral("FIRMA"), false),
              QStringLiteral("2/03/2017"));
}

// The cases are an unknown seller, an empty purchaser and an unknown purchaser. Each must give one
// message, and the counter read at the end must still be at 1.
TEST_F(TaxBookEntryTest, aMissingSellerOrPurchaserStoresNothing)
{
    const Numeration scheme = standardScheme();
    const struct
    {
        const char *seller, *buyer, *message;
    } cases[] = {{"NIKT", "ACME", "Nie znaleziono sprzedawcy."},
                 {"FIRMA", "", "Nie znaleziono nabywcy."},
                 {"FIRMA", "NIKT", "Nie znaleziono nabywcy."}};
    for (const auto &c : cases) {
        // The presenter keeps its messages, so the count of one holds only if each case starts
        // from none.
        boxes().clear();
        taxBook entry(QLatin1String(c.seller), QLatin1String(c.buyer), QStringLiteral("X/1"),
                      QString(), QString(), QStringLiteral("07"), 1, QDate(2017, 3, 5));
        EXPECT_FALSE(entry.save(scheme)) << c.seller << c.buyer;
        ASSERT_EQ(boxes().count(), 1);
        EXPECT_EQ(boxes().last().text, QLatin1String(c.message));
    }
    EXPECT_FALSE(taxBook::exists(QStringLiteral("X/1")));
    EXPECT_EQ(counter(CounterFamily::TaxBook), 1);
}

// A lookup that finds nothing, even with an empty number, is an ordinary false and shows no
// message.
TEST_F(TaxBookEntryTest, numbersAreCaseSensitiveAndAMissingOneLoadsNothingQuietly)
{
    exec(QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, KWOTA, DATA_WYST) "
                        "VALUES ('abc/1', 'FIRMA', 1, '2017-03-01')"));
    EXPECT_TRUE(taxBook::exists(QStringLiteral("abc/1")));
    EXPECT_FALSE(taxBook::exists(QStringLiteral("ABC/1")));
    taxBook entry;
    EXPECT_FALSE(entry.load(QStringLiteral("ABC/1")));
    EXPECT_FALSE(entry.load(QString()));
    EXPECT_EQ(boxes().count(), 0);
}

// The expected order is by date; within a day documents come before entries, and shorter numbers
// before longer ones. So 9/01/2017 precedes 10/01/2017, and entry 2/01/2017 follows both.
TEST_F(TaxBookEntryTest, theListJoinsEntriesWithFinalAdvancesCorrectionsAndInvoicesDocumentsFirst)
{
    const QDate day(2017, 1, 10);
    document("FAKTURY", QStringLiteral("10/01/2017"), day, 100);
    document("FAKTURY", QStringLiteral("9/01/2017"), day, 90);
    document("ZAKUPOWE", QStringLiteral("Z/7"), day.addDays(1), 70, QStringLiteral("10"));
    // The last argument marks the final advance invoice: ZAL/1 with 1 is listed, ZAL/2 with 0 is
    // not.
    document("FAKTURY_ZAL", QStringLiteral("ZAL/1"), day.addDays(2), 40, QStringLiteral("07"),
             QStringLiteral("FIRMA"), 1);
    document("FAKTURY_ZAL", QStringLiteral("ZAL/2"), day.addDays(2), 20, QStringLiteral("07"),
             QStringLiteral("FIRMA"), 0);
    correction("FAKTURY_KORYG", QStringLiteral("KOR/1"), QStringLiteral("ZAL/2"), day.addDays(3),
               -5, 20, true);
    correction("FAKTURY_KORYG", QStringLiteral("KOR/2"), QStringLiteral("9/01/2017"),
               day.addDays(3), -9, 90);
    correction("FAKTURY_KORYG_RR", QStringLiteral("KRR/1"), QStringLiteral("Z/7"), day.addDays(3),
               -7, 70);
    // Another seller's invoice and one outside the days are not listed.
    document("FAKTURY", QStringLiteral("1/01/2017"), day, 11, QStringLiteral("07"),
             QStringLiteral("INNA"));
    document("FAKTURY", QStringLiteral("1/02/2017"), QDate(2017, 2, 1), 12);
    // Stored with the longer number first, so the list has to sort them itself.
    for (const char *number : {"10/01/2017", "2/01/2017"})
        exec(QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "NR_DOKUMENTU, KWOTA, DATA_WYST, KOL) VALUES (?, 'FIRMA', 'ACME', "
                            "'', 3, ?, '13')"),
             {QLatin1String(number), day});

    // As in the book: KOR/1 corrects an advance invoice that is not the final one, which
    // changes the order and books nothing, and is not listed.
    const QList<ListedRow> expected = {
            {QString(), QStringLiteral("9/01/2017"), 90},
            {QString(), QStringLiteral("10/01/2017"), 100},
            {QStringLiteral("2/01/2017"), QString(), 3},
            {QStringLiteral("10/01/2017"), QString(), 3},
            {QString(), QStringLiteral("Z/7"), 70},
            {QString(), QStringLiteral("ZAL/1"), 40},
            {QString(), QStringLiteral("KOR/2"), -9},
            {QString(), QStringLiteral("KRR/1"), -7},
    };
    EXPECT_EQ(listed(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("FIRMA")), expected);
    // A period that ends before it starts and an empty seller both give an empty list, not an
    // error.
    EXPECT_TRUE(listed(QDate(2017, 1, 31), QDate(2017, 1, 1), QStringLiteral("FIRMA")).isEmpty());
    EXPECT_TRUE(listed(QDate(2017, 1, 1), QDate(2017, 1, 31), QString()).isEmpty());
}

// The two documents lie in different tables but agree in number, day, amount and the defaults, so
// the list folds them into one row.
TEST_F(TaxBookEntryTest, rowsEqualInEveryColumnAreListedOnce)
{
    const QDate day(2017, 1, 10);
    document("FAKTURY", QStringLiteral("D/1"), day, 10);
    document("ZAKUPOWE", QStringLiteral("D/1"), day, 10);
    EXPECT_EQ(listed(day, day, QStringLiteral("FIRMA")).size(), 1);
}

// Apostrophes stand in the seller, the entry number, the document number and the event, so text
// pasted unescaped into a statement would break it.
TEST_F(TaxBookEntryTest, aSellerIdentifierWithAnApostropheIsStoredAndListed)
{
    VendorBuilder builder;
    builder.ident = QStringLiteral("O'Brien & Syn");
    Vendor *vendor = builder.build();
    ASSERT_TRUE(vendor->insert());
    vendor->release();
    taxBook entry(QStringLiteral("O'Brien & Syn"), QStringLiteral("ACME"), QStringLiteral("1'1"),
                  QStringLiteral("D'1"), QStringLiteral("Zakup 'x'"), QStringLiteral("14"), 2,
                  QDate(2017, 1, 10));
    ASSERT_TRUE(entry.save(standardScheme()));
    document("FAKTURY", QStringLiteral("F'1"), QDate(2017, 1, 10), 5, QStringLiteral("07"),
             QStringLiteral("O'Brien & Syn"));
    const QList<ListedRow> expected = {{QString(), QStringLiteral("F'1"), 5},
                                       {QStringLiteral("1'1"), QStringLiteral("D'1"), 2}};
    EXPECT_EQ(listed(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("O'Brien & Syn")),
              expected);
    // The same days under another seller stay empty, so the rows above were found by the
    // identifier.
    EXPECT_TRUE(listed(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("FIRMA")).isEmpty());
}

TEST_F(TaxBookEntryTest, economicEventsComeInCaseBlindOrderWithoutBlanks)
{
    for (const char *name : {"delta", "Alfa", "charlie", "Bravo"})
        ASSERT_TRUE(addEconomicEvent(QLatin1String(name)));
    // Adding a blank name reports success, and the NULL row is planted by SQL. Neither may show up
    // in the list.
    ASSERT_TRUE(addEconomicEvent(QStringLiteral("   ")));
    exec(QStringLiteral("INSERT INTO ZDARZENIA (IDENT) VALUES (NULL)"));
    QStringList ours;
    for (const QString &name : economicEventNames()) {
        EXPECT_FALSE(name.trimmed().isEmpty());
        // Only the names added here are compared, so other rows in the table do not disturb the
        // check.
        if (QStringList{"delta", "Alfa", "charlie", "Bravo"}.contains(name))
            ours << name;
    }
    EXPECT_EQ(ours, (QStringList{"Alfa", "Bravo", "charlie", "delta"}));
    ASSERT_TRUE(renameEconomicEvent(QStringLiteral("Bravo"), QStringLiteral("Echo")));
    ASSERT_TRUE(removeEconomicEvent(QStringLiteral("Alfa")));
    const QStringList names = economicEventNames();
    EXPECT_TRUE(names.contains(QStringLiteral("Echo")));
    EXPECT_FALSE(names.contains(QStringLiteral("Bravo")));
    EXPECT_FALSE(names.contains(QStringLiteral("Alfa")));
}

} // namespace
