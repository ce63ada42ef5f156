/*
 * Checks how a numbering scheme turns a document's kind and date and a per-family counter into a
 * number, and how those counters live in the NUMERACJE table. The first tests need no database:
 * they build Numeration objects in memory and compare formatted or parsed strings. The later ones
 * run on the NumerationStore fixture, whose SQL helpers write rows and read them back, so a result
 * is judged by the table as well as by the object. Several tests set the world's clock before they
 * ask for a number, because the current month or year decides whether the stored counter or the
 * stored documents lead. The two-desk tests load the same row into two objects and save them in
 * turn.
 */
#include "documentsworld.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/numeration.h>
#include <frame/startuperrorstate.h>
#include <masterdata/choicelist.h>

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The integers are the same kinds addInvoice stores in RODZAJ, such as 0 for a basic invoice and 7
// for a receipt, so a test can pair a stored row with the kind it asks about.
documentTypes kindOf(int kind)
{
    return documentTypes(kind);
}

// The expected text holds for a counter of 7, a date in 2017 and the template #NNN/#YYYY, all
// fixed in the test body; a case varies only the document and the EU switch.
struct FormatCase
{
    const char *name;
    documentTypes types;
    bool sharedEu;
    const char *expected;
};

// The argument is taken by value, so the change lands on a copy that is then returned. Captureless
// lambdas convert to the function pointer, which lets a case adjust one field inside an
// initializer list.
documentTypes with(documentTypes types, void (*change)(documentTypes &))
{
    change(types);
    return types;
}

class FormatNumber : public ::testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(FormatNumber, FamilyCounterAndSuffix)
{
    const FormatCase &c = GetParam();
    // Every family's counter gets the same 7, so the expected numbers all start with 007 and
    // differ only in the suffix. Which counter a family draws from is therefore not seen here; the
    // tests of counterFor and advance show that.
    int counters[Numeration::CounterCount];
    for (int &counter : counters)
        counter = 7;
    Numeration scheme(QStringLiteral("A"), QStringLiteral("#NNN/#YYYY"), counters,
                      false, c.sharedEu);
    EXPECT_EQ(scheme.formatNumber(c.types, QDate(2017, 3, 5), QString()),
              QString::fromUtf8(c.expected));
}

// Kind alone does not settle the suffix. Kind 6 gives ZAL, ZALK once advanceStage is 2, and KOR
// once correctionTarget is 2; a correction with target 3 carries both parts, RR/KOR. Kind 8
// appears twice, as its U goes away when EU invoices share the basic counter. The case names
// become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Families, FormatNumber,
    ::testing::Values(
        FormatCase{"Basic", kindOf(0), false, "007/2017"},
        FormatCase{"Correction", kindOf(254), false, "007/2017/KOR"},
        FormatCase{"CorrectionOfAdvance",
                   with(kindOf(6), [](documentTypes &t) { t.correctionTarget = 2; }), false,
                   "007/2017/KOR"},
        FormatCase{"RrCorrection",
                   with(kindOf(5), [](documentTypes &t) { t.correctionTarget = 3; }), false,
                   "007/2017/RR/KOR"},
        FormatCase{"ProForma", with(kindOf(0), [](documentTypes &t) { t.proForma = true; }),
                   false, "007/2017/pro"},
        FormatCase{"Receipt", kindOf(7), false, "007/2017/PAR"},
        FormatCase{"Export", kindOf(12), false, "007/2017/E"},
        FormatCase{"Internal", kindOf(3), false, "007/2017/W"},
        FormatCase{"RrFund", kindOf(33), false, "007/2017/RR"},
        FormatCase{"Advance", kindOf(6), false, "007/2017/ZAL"},
        FormatCase{"FinalAdvance",
                   with(kindOf(6), [](documentTypes &t) { t.advanceStage = 2; }), false,
                   "007/2017/ZALK"},
        FormatCase{"Purchase", kindOf(11), false, "007/2017/ZAK"},
        FormatCase{"CashReceipt", kindOf(20), false, "007/2017/KP"},
        FormatCase{"AccountingNote", kindOf(17), false, "007/2017"},
        FormatCase{"EuOwnCounter", kindOf(8), false, "007/2017/U"},
        FormatCase{"EuShared", kindOf(8), true, "007/2017"}),
    [](const ::testing::TestParamInfo<FormatCase> &info) { return info.param.name; });

TEST(NumerationFormat, TemplateTokensAndLengthLimit)
{
    // Unlike #NNN, a single #N does not pad: the counter 12 prints as 12, while the month always
    // takes two digits, 03.
    Numeration scheme(QStringLiteral("A"), QStringLiteral("#N/#MM/#YYYY"));
    scheme.setCounter(CounterFamily::Invoice, 12);
    EXPECT_EQ(scheme.formatNumber(kindOf(0), QDate(2017, 3, 5), QString()),
              QStringLiteral("12/03/2017"));
    // Corrections read their own counter, so it has to be set as well. The KOR suffix is not part
    // of the template; formatNumber appends it.
    scheme.setCounter(CounterFamily::Correction, 12);
    EXPECT_EQ(scheme.formatNumber(kindOf(254), QDate(2017, 3, 5), QString()),
              QStringLiteral("12/03/2017/KOR"));

    // Written out in full this would be FAKTURA-SPRZEDAZY-000012/2017, 29 characters. The expected
    // result stops at 25, right after the slash, so the year is lost without an error. setFormat
    // leaves the counters alone: the 12 is the one set above.
    scheme.setFormat(QStringLiteral("FAKTURA-SPRZEDAZY-#NNNNNN/#YYYY"));
    EXPECT_EQ(scheme.formatNumber(kindOf(0), QDate(2017, 3, 5), QString()),
              QStringLiteral("FAKTURA-SPRZEDAZY-000012/"));
}

// The two counters get different values, 4 and 9, so the returned number tells which one was read.
TEST(NumerationFamilies, EuInvoicesUseTheBasicCounterOnlyWhenShared)
{
    Numeration scheme;
    scheme.setCounter(CounterFamily::Invoice, 4);
    scheme.setCounter(CounterFamily::Eu, 9);
    EXPECT_EQ(scheme.counterFor(kindOf(8)), 9);
    scheme.setSharedEuNumbering(true);
    EXPECT_EQ(scheme.counterFor(kindOf(8)), 4);
    // Kind 16 belongs to a family of its own, GoodsIssue, and still reads the invoice counter
    // here. Family and counter are thus separate questions; advancing such a document does not
    // move the invoice counter, as AdvanceWritesOnlyItsOwnCounter shows.
    EXPECT_EQ(scheme.counterFor(kindOf(16)), 4);
    EXPECT_EQ(scheme.familyOf(kindOf(16)), CounterFamily::GoodsIssue);
}

TEST(NumerationCounterOf, ReadsTheCounterBackOutOfANumber)
{
    struct Case
    {
        const char *number;
        const char *format;
        // -1 says that no counter could be read. It cannot be mistaken for one, since counters
        // start at 1.
        int expected;
    };
    // The template is walked alongside the number: for FV/12/03/2017 the literal FV/ is passed
    // over and the digits up to the next slash give 12. The token may stand anywhere, as in 03/12
    // with #MM/#N. A template without #N, a number that ends before the counter, and a counter
    // part that is not a whole number, such as 12,5, all give -1. Leading zeros are dropped, so
    // 007 is 7.
    const Case cases[] = {
        {"12/03/2017", "#N/#MM/#YYYY", 12},
        {"FV/12/03/2017", "FV/#N/#MM/#YYYY", 12},
        {"03/12", "#MM/#N", 12},
        {"2017/12", "#YYYY/#N", 12},
        {"12/03/2017", "#MM/#YYYY", -1},
        {"FV/12/17", "FV/#N/#YY", -1},
        {"007", "#NNN", 7},
        {"12,5", "#N", -1},
        {"", "#N/#MM", -1},
        {"FV", "FV/#N", -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Numeration::counterOf(QString::fromUtf8(c.number), QString::fromUtf8(c.format)),
                  c.expected)
            << c.number << " " << c.format;
    }
}

TEST(NumerationChoice, CurrentThenStandardThenFirst)
{
    // A1 stands before standard in the list, so getting standard shows that the name wins over the
    // position.
    const QStringList both = {QStringLiteral("A1"), QStringLiteral("standard")};
    EXPECT_EQ(chooseNumerationEntry(both, QString()), QStringLiteral("standard"));
    EXPECT_EQ(chooseNumerationEntry(both, QStringLiteral("A1")), QStringLiteral("A1"));
    EXPECT_EQ(chooseNumerationEntry({QStringLiteral("A1"), QStringLiteral("B")}, QString()),
              QStringLiteral("A1"));
    // With nothing to choose from the result is empty, even though a current entry was given: an
    // entry is kept only if the list holds it.
    EXPECT_EQ(chooseNumerationEntry({}, QStringLiteral("x")), QString());
}

namespace {

// The document world with fresh databases and a data module.
class NumerationStore : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a data
    // module that did not open.
    void SetUp() override { ASSERT_TRUE(m_data.isValid()) << m_data.error().toStdString(); }

    // The helpers below use the module's own main database, which is where the schemes under test
    // save, so both sides see the same rows.
    QSqlDatabase db() const { return m_data.module()->mainDatabase(); }

    // Values are bound by position and must follow the order of the question marks. ASSERT needs a
    // void function and leaves only this helper: the failure is recorded, but the calling test
    // goes on.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(db());
        ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
        for (const QVariant &value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }

    // Gives the first column of the first row. A failed query and an empty result both come back
    // as an invalid QVariant, which toInt() turns into 0.
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(db());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (!query.exec() || !query.next())
            return QVariant();
        return query.value(0);
    }

    // A column name cannot be bound as a parameter, so it goes into the SQL text, while the
    // identifier is bound. A missing row reads as 0, which differs from every counter the tests
    // expect, as those are 1 or more.
    int stored(const QString &ident, const QString &column)
    {
        return value(QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = ?").arg(column),
                     {ident})
            .toInt();
    }

    // The date is what the month scan and the year check go by, and it need not agree with the
    // month inside the number; some tests store such a mismatch on purpose.
    void addInvoice(const QString &number, const QDate &date, int kind = 0,
                    const QString &seller = QStringLiteral("S1"))
    {
        exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, RODZAJ, DATA_WYST) "
                            "VALUES (?, ?, ?, ?)"),
             {number, seller, kind, date});
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The counters
    // are left at their starting value 1, and the returned object has already been saved, so a
    // later save() on it updates its row or renames it.
    Numeration storedScheme(const QString &ident, const QString &format, bool monthly)
    {
        Numeration scheme(ident, format);
        scheme.setMonthlyRestart(monthly);
        EXPECT_TRUE(scheme.save());
        return scheme;
    }

    // Members are built in this order and destroyed in reverse, so the world exists for the whole
    // life of the data module.
    DocumentsWorld m_world;
    TemporaryDataModule m_data;
};

} // namespace

TEST_F(NumerationStore, SaveLoadRenameAndDuplicates)
{
    // No format is given, so the default #N/#MM/#YYYY must show up both in this object after
    // save() and in the one loaded from the row.
    Numeration scheme(QStringLiteral("A1"), QString());
    scheme.setCounter(CounterFamily::Receipt, 5);
    scheme.setSharedEuNumbering(true);
    ASSERT_TRUE(scheme.save());
    EXPECT_EQ(scheme.getFormat(), QStringLiteral("#N/#MM/#YYYY"));

    Numeration loaded;
    ASSERT_TRUE(loaded.load(QStringLiteral("A1")));
    EXPECT_EQ(loaded.getFormat(), QStringLiteral("#N/#MM/#YYYY"));
    EXPECT_EQ(loaded.counter(CounterFamily::Receipt), 5);
    EXPECT_EQ(loaded.counter(CounterFamily::Invoice), 1);
    EXPECT_TRUE(loaded.isSharedEuNumbering());
    EXPECT_EQ(loaded.getPreviousIdent(), QStringLiteral("A1"));

    // This object was never loaded, so its save() means a new row. The identifier is taken, and
    // the save is refused with a message instead of overwriting the existing scheme.
    Numeration twin(QStringLiteral("A1"), QString());
    EXPECT_FALSE(twin.save());
    EXPECT_TRUE(m_world.env.presenter().last().text.contains(
        QString::fromUtf8("Numeracja o takim identyfikatorze już istnieje!")));

    // A loaded object remembers the identifier its row was read under. Saving under a new one
    // therefore moves that row: A1 is gone afterwards and B2 is there, with no second copy.
    loaded.setIdent(QStringLiteral("B2"));
    ASSERT_TRUE(loaded.save());
    EXPECT_FALSE(Numeration::locate(QStringLiteral("A1"), false));
    EXPECT_TRUE(Numeration::locate(QStringLiteral("B2"), false));

    Numeration missing;
    // The 9 is set so that the later 1 can only come from load(): a failed load puts the counters
    // back to their start instead of leaving old values behind.
    missing.setCounter(CounterFamily::Invoice, 9);
    EXPECT_FALSE(missing.load(QStringLiteral("nope")));
    EXPECT_EQ(missing.counter(CounterFamily::Invoice), 1);
}

TEST_F(NumerationStore, AdvanceWritesOnlyItsOwnCounter)
{
    Numeration first = storedScheme(QStringLiteral("A1"), QStringLiteral("#N/#YYYY"), false);
    Numeration second;
    // Read before anything advances, so this object holds 1 for both the receipt and the invoice
    // counter.
    ASSERT_TRUE(second.load(QStringLiteral("A1")));

    // The first object takes the receipt counter from 1 to 2, then the second takes the invoice
    // counter from 1 to 3 in two steps. If advance() wrote back every counter it holds, the second
    // object would set the receipts to 1 again.
    ASSERT_TRUE(first.advance(kindOf(7), QDate(2017, 1, 10)));
    ASSERT_TRUE(second.advance(kindOf(0), QDate(2017, 1, 10)));
    ASSERT_TRUE(second.advance(kindOf(0), QDate(2017, 1, 10)));

    // The second object never knew of the receipt, yet it does not undo it.
    EXPECT_EQ(stored(QStringLiteral("A1"), QStringLiteral("NRPARAGONU")), 2);
    EXPECT_EQ(stored(QStringLiteral("A1"), QStringLiteral("AKTUALNY_NUMER")), 3);
    EXPECT_EQ(second.counter(CounterFamily::Invoice), 3);
    // Kind 16 reads the invoice counter but does not use it up: the call succeeds and the row
    // stays at 3.
    EXPECT_TRUE(second.advance(kindOf(16), QDate(2017, 1, 10)));
    EXPECT_EQ(stored(QStringLiteral("A1"), QStringLiteral("AKTUALNY_NUMER")), 3);

    // This scheme was never saved, so there is no row to update and increment() reports failure.
    Numeration gone(QStringLiteral("gone"), QString());
    EXPECT_FALSE(gone.increment(kindOf(0)));
}

// advance() returns true even when it deliberately leaves the counter alone, so success does not
// mean that the row moved. The December document keeps it at 1, the January one takes it to 2. The
// clock is not set here; the current month is the one DocumentsWorld starts with.
TEST_F(NumerationStore, BackDatedDocumentOfAMonthlySchemeLeavesTheCounters)
{
    Numeration scheme = storedScheme(QStringLiteral("M"), QStringLiteral("#N/#MM/#YYYY"), true);
    EXPECT_TRUE(scheme.advance(kindOf(0), QDate(2016, 12, 30)));
    EXPECT_EQ(stored(QStringLiteral("M"), QStringLiteral("AKTUALNY_NUMER")), 1);
    EXPECT_TRUE(scheme.advance(kindOf(0), QDate(2017, 1, 2)));
    EXPECT_EQ(stored(QStringLiteral("M"), QStringLiteral("AKTUALNY_NUMER")), 2);
}

TEST_F(NumerationStore, MonthScanContinuesTheNumbersOfTheIssueMonth)
{
    // With the clock in March, a February date is back-dated, and its numbers come from the stored
    // February documents instead of the counter.
    m_world.env.setNow(QDateTime(QDate(2017, 3, 10), QTime(9, 0)));
    Numeration scheme = storedScheme(QStringLiteral("M"), QStringLiteral("#N/#MM/#YYYY"), true);
    // Only the object gets 40, the row keeps 1. The value is far from any stored number, so a
    // proposal taken from the counter is easy to tell from one taken by the scan.
    scheme.setCounter(CounterFamily::Invoice, 40);
    const QString seller = QStringLiteral("S1");

    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 2, 20), QString(), seller, false),
              QStringLiteral("1/02/2017"));

    // The seller's highest basic invoice in February is 7, so 8 comes next. The receipt is of
    // another family and the 9 belongs to another seller, so neither counts.
    addInvoice(QStringLiteral("5/02/2017"), QDate(2017, 2, 3));
    addInvoice(QStringLiteral("7/02/2017"), QDate(2017, 2, 14));
    addInvoice(QStringLiteral("R1/02/2017"), QDate(2017, 2, 15), 7);
    addInvoice(QStringLiteral("9/02/2017"), QDate(2017, 2, 16), 0, QStringLiteral("S2"));
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 2, 20), QString(), seller, false),
              QStringLiteral("8/02/2017"));
    // Later numbers the template does not make again (typed by hand, or another
    // month's number) are passed over back to the last one it does.
    addInvoice(QStringLiteral("12/01/2017"), QDate(2017, 2, 27));
    addInvoice(QStringLiteral("FV 30"), QDate(2017, 2, 28));
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 2, 20), QString(), seller, false),
              QStringLiteral("8/02/2017"));
    // On one day the longer number is the later one.
    addInvoice(QStringLiteral("10/02/2017"), QDate(2017, 2, 14));
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 2, 20), QString(), seller, false),
              QStringLiteral("11/02/2017"));
    // The current month follows the stored counter; refresh scans it too.
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 3, 10), QString(), seller, false),
              QStringLiteral("40/03/2017"));

    // Both lie on one day, and as plain text 9/03/2017 would sort after 10/03/2017. Taking the
    // longer number first finds 10, so the refresh proposes 11 where the counter would have given
    // 40.
    addInvoice(QStringLiteral("9/03/2017"), QDate(2017, 3, 1));
    addInvoice(QStringLiteral("10/03/2017"), QDate(2017, 3, 1));
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 3, 10), QString(), seller, true),
              QStringLiteral("11/03/2017"));
    // nextNumber() only proposes. The row moves through advance(), increment(), a save or a reset.
    EXPECT_EQ(stored(QStringLiteral("M"), QStringLiteral("AKTUALNY_NUMER")), 1);
}

// Families whose seller is on the document they belong to are read a day at a
// time as well: the last day first, a hand-typed number passed over to the day
// before, another seller's documents left out.
TEST_F(NumerationStore, MonthScanOfCorrectionsAndCashReceiptsGoesBackDayByDay)
{
    m_world.env.setNow(QDateTime(QDate(2017, 3, 10), QTime(9, 0)));
    Numeration scheme = storedScheme(QStringLiteral("M"), QStringLiteral("#N/#MM/#YYYY"), true);
    // Corrections and cash receipts are inserted without a seller. They name an invoice, and these
    // two invoices tie them to S1 and S2.
    addInvoice(QStringLiteral("1/02/2017"), QDate(2017, 2, 1));
    addInvoice(QStringLiteral("2/02/2017"), QDate(2017, 2, 1), 0, QStringLiteral("S2"));
    const QString correction = QStringLiteral(
        "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST) VALUES (?, ?, ?)");
    exec(correction, {QStringLiteral("4/02/2017/KOR"), QStringLiteral("1/02/2017"),
                      QDate(2017, 2, 10)});
    // This is the latest correction of S1 but holds no counter the template could have made, so
    // the scan goes back to 10 February, finds 4 and proposes 5.
    exec(correction, {QStringLiteral("korekta ręczna"), QStringLiteral("1/02/2017"),
                      QDate(2017, 2, 20)});
    // Later still, but it corrects an invoice of S2. It must not lift the number of S1 to 10; it
    // does so for S2 in the last check.
    exec(correction, {QStringLiteral("9/02/2017/KOR"), QStringLiteral("2/02/2017"),
                      QDate(2017, 2, 21)});
    const QString receipt = QStringLiteral("INSERT INTO KP (ID, FAKTURA, DATA) VALUES (?, ?, ?)");
    // The scan meets KP 12 of 6 February first and passes over it, then takes the higher of the
    // two receipts of 5 February: 7, so 8 is next.
    exec(receipt, {QStringLiteral("6/02/2017/KP"), QStringLiteral("1/02/2017"), QDate(2017, 2, 5)});
    exec(receipt, {QStringLiteral("7/02/2017/KP"), QStringLiteral("1/02/2017"), QDate(2017, 2, 5)});
    exec(receipt, {QStringLiteral("KP 12"), QStringLiteral("1/02/2017"), QDate(2017, 2, 6)});

    const QString seller = QStringLiteral("S1");
    EXPECT_EQ(scheme.nextNumber(kindOf(254), QDate(2017, 2, 25), QString(), seller, true),
              QStringLiteral("5/02/2017/KOR"));
    EXPECT_EQ(scheme.nextNumber(kindOf(20), QDate(2017, 2, 25), QString(), seller, true),
              QStringLiteral("8/02/2017/KP"));
    EXPECT_EQ(scheme.nextNumber(kindOf(254), QDate(2017, 2, 25), QString(),
                                QStringLiteral("S2"), true),
              QStringLiteral("10/02/2017/KOR"));
}

// The same text can be in use for one family and free for another: 1/01/2017 is taken for kind 0
// but not for kind 3. The number of December 2016 is stored and still counts as free, because its
// date lies outside the current year.
TEST_F(NumerationStore, UsedNumbersCountOnlyInTheirFamilyAndTheCurrentYear)
{
    Numeration scheme;
    addInvoice(QStringLiteral("1/01/2017"), QDate(2017, 1, 5));
    addInvoice(QStringLiteral("2/01/2017/PAR"), QDate(2017, 1, 5), 7);
    addInvoice(QStringLiteral("3/12/2016"), QDate(2016, 12, 5));
    EXPECT_TRUE(scheme.isNumberUsed(kindOf(0), QStringLiteral("1/01/2017")));
    EXPECT_FALSE(scheme.isNumberUsed(kindOf(3), QStringLiteral("1/01/2017")));
    EXPECT_TRUE(scheme.isNumberUsed(kindOf(7), QStringLiteral("2/01/2017/PAR")));
    EXPECT_FALSE(scheme.isNumberUsed(kindOf(0), QStringLiteral("2/01/2017/PAR")));
    EXPECT_FALSE(scheme.isNumberUsed(kindOf(0), QStringLiteral("3/12/2016")));
}

// The counter names the next number to give, so rewinding looks at the one before it and steps
// down while that number is no longer stored. From 5 with only 2 left, 4 and 3 are free and 2 is
// not, so it stops at 3. With nothing left it stops at 1. With 4 still stored it stays at 5: the
// gap at 3 is not filled.
TEST_F(NumerationStore, RewindStepsBackOverFreedNumbers)
{
    struct Case
    {
        const char *name;
        QStringList present;
        int expected;
    };
    const Case cases[] = {
        {"ThreeAndFourFreed", {QStringLiteral("2/01/2017")}, 3},
        {"AllFreed", {}, 1},
        {"HighestStillUsed", {QStringLiteral("2/01/2017"), QStringLiteral("4/01/2017")}, 5},
    };
    for (const Case &c : cases) {
        // All cases share one fixture, so both tables are emptied before each; otherwise the
        // scheme A of the previous case would make save() fail.
        exec(QStringLiteral("DELETE FROM FAKTURY"));
        exec(QStringLiteral("DELETE FROM NUMERACJE"));
        Numeration scheme(QStringLiteral("A"), QStringLiteral("#N/#MM/#YYYY"));
        scheme.setCounter(CounterFamily::Invoice, 5);
        // No receipt is stored, so this counter would fall to 1 if it were rewound too. It stays
        // at 3 because only kind 0 is passed.
        scheme.setCounter(CounterFamily::Receipt, 3);
        ASSERT_TRUE(scheme.save());
        for (const QString &number : c.present)
            addInvoice(number, QDate(2017, 1, 10));
        Numeration::rewindCounters(QList<int>{0});
        EXPECT_EQ(stored(QStringLiteral("A"), QStringLiteral("AKTUALNY_NUMER")), c.expected)
            << c.name;
        EXPECT_EQ(stored(QStringLiteral("A"), QStringLiteral("NRPARAGONU")), 3) << c.name;
    }
}

TEST_F(NumerationStore, RewindGoesByFamily)
{
    Numeration scheme(QStringLiteral("A"), QStringLiteral("#N/#MM/#YYYY"));
    scheme.setCounter(CounterFamily::Invoice, 3);
    scheme.setCounter(CounterFamily::ProForma, 3);
    ASSERT_TRUE(scheme.save());
    addInvoice(QStringLiteral("2/01/2017"), QDate(2017, 1, 10));
    // This overload takes families, the one above takes document kinds. The stored invoice
    // 2/01/2017 does not hold the pro forma counter, which goes from 3 down to 1.
    Numeration::rewindCounters(QList<CounterFamily>{CounterFamily::ProForma});
    EXPECT_EQ(stored(QStringLiteral("A"), QStringLiteral("NRFAKTURYPR")), 1);
    EXPECT_EQ(stored(QStringLiteral("A"), QStringLiteral("AKTUALNY_NUMER")), 3);
}

TEST_F(NumerationStore, ResetFollowsTheChangeSinceThePreviousStart)
{
    // Rebuilds three schemes that differ in what a new month needs: M has the restart flag and a
    // month token, Y has the flag but no month token, P has the token but no flag. Invoices are
    // not cleared, so those of earlier steps remain.
    auto prepare = [this]() {
        exec(QStringLiteral("DELETE FROM NUMERACJE"));
        Numeration monthly(QStringLiteral("M"), QStringLiteral("#N/#MM/#YYYY"));
        monthly.setMonthlyRestart(true);
        Numeration yearly(QStringLiteral("Y"), QStringLiteral("#N/#YYYY"));
        yearly.setMonthlyRestart(true);
        Numeration plain(QStringLiteral("P"), QStringLiteral("#N/#MM/#YYYY"));
        for (Numeration *scheme : {&monthly, &yearly, &plain}) {
            scheme->setCounter(CounterFamily::Invoice, 9);
            scheme->setCounter(CounterFamily::Export, 4);
            ASSERT_TRUE(scheme->save());
        }
    };
    // The list runs M, Y, P with the invoice counter before the export counter, so {1, 1, 9, 4, 9,
    // 4} means that only M restarted.
    auto counters = [this]() {
        QList<int> result;
        for (const char *ident : {"M", "Y", "P"}) {
            result << stored(QString::fromLatin1(ident), QStringLiteral("AKTUALNY_NUMER"))
                   << stored(QString::fromLatin1(ident), QStringLiteral("NRFAKTURYEXPO"));
        }
        return result;
    };

    // A new month: only the monthly schemes with a month token restart, even
    // though the latest invoice already lies in the new month.
    m_world.env.setNow(QDateTime(QDate(2017, 3, 1), QTime(8, 0)));
    prepare();
    addInvoice(QStringLiteral("1/03/2017"), QDate(2017, 3, 1));
    // The argument is the date of the previous start. It is compared with the clock: 27 February
    // against 1 March is a new month in the same year.
    resetNumerationCounters(QDate(2017, 2, 27));
    EXPECT_EQ(counters(), (QList<int>{1, 1, 9, 4, 9, 4}));

    // The same month: nothing.
    prepare();
    resetNumerationCounters(QDate(2017, 3, 1));
    EXPECT_EQ(counters(), (QList<int>{9, 4, 9, 4, 9, 4}));

    // A new year: every counter of every scheme, whatever the invoices say.
    m_world.env.setNow(QDateTime(QDate(2017, 1, 2), QTime(8, 0)));
    prepare();
    addInvoice(QStringLiteral("5/01/2017"), QDate(2017, 1, 2));
    // From 30 December 2016 to 2 January 2017 the year changes, and then neither the flag nor the
    // month token matters: Y and P restart as well.
    resetNumerationCounters(QDate(2016, 12, 30));
    EXPECT_EQ(counters(), (QList<int>{1, 1, 1, 1, 1, 1}));
}

TEST_F(NumerationStore, RemoveRefusesASchemeOfAnotherVisibleSeller)
{
    storedScheme(QStringLiteral("A"), QString(), false);
    // Two sellers use the scheme, one visible and one hidden. Only the visible one can block the
    // removal, so S2 still pointing at A does not matter in the second attempt.
    exec(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY, ID_NUMERACJI) VALUES (?, 1, ?)"),
         {QStringLiteral("S1"), QStringLiteral("A")});
    exec(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY, ID_NUMERACJI) VALUES (?, 0, ?)"),
         {QStringLiteral("S2"), QStringLiteral("A")});

    // The answer is Yes in both attempts, so the refusal comes from S1 using the scheme and not
    // from the user declining. S1 itself may remove it, as no other visible seller uses it.
    m_world.env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(Numeration::remove(QStringLiteral("A"), QStringLiteral("S3")));
    EXPECT_TRUE(Numeration::locate(QStringLiteral("A"), false));

    m_world.env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(Numeration::remove(QStringLiteral("A"), QStringLiteral("S1")));
    EXPECT_FALSE(Numeration::locate(QStringLiteral("A"), false));
}

TEST_F(NumerationStore, FillNumerationComboPrefersStandard)
{
    resetErrors();
    storedScheme(QStringLiteral("A1"), QString(), false);
    StringChoiceList combo;
    fillNumerationCombo(combo);
    EXPECT_EQ(combo.items(), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(combo.text(), QStringLiteral("A1"));

    storedScheme(QStringLiteral("standard"), QString(), false);
    // A text that names no stored scheme is not kept. The fill replaces the items instead of
    // adding to them, then chooses as chooseNumerationEntry does: the current text if listed, then
    // standard, then the first.
    combo.setText(QStringLiteral("gone"));
    fillNumerationCombo(combo);
    EXPECT_EQ(combo.items(), (QStringList{QStringLiteral("A1"), QStringLiteral("standard")}));
    EXPECT_EQ(combo.text(), QStringLiteral("standard"));

    combo.setText(QStringLiteral("A1"));
    fillNumerationCombo(combo);
    EXPECT_EQ(combo.text(), QStringLiteral("A1"));
}

TEST_F(NumerationStore, AStoredNumberIsNeverProposed)
{
    m_world.env.setNow(QDateTime(QDate(2017, 3, 1), QTime(8, 0)));
    Numeration scheme = storedScheme(QStringLiteral("M"), QStringLiteral("#N/#MM/#YYYY"), true);
    const QString seller = QStringLiteral("S1");
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 3, 1), QString(), seller, false),
              QStringLiteral("1/03/2017"));

    // Stored ahead (under this or another seller): the counter steps over them.
    addInvoice(QStringLiteral("1/03/2017"), QDate(2017, 3, 1));
    // The seller narrows the month scan but not the check for taken numbers. From counter 1, both
    // 1 and 2 are found stored, so 3 is proposed to S1 although 2 belongs to S2.
    addInvoice(QStringLiteral("2/03/2017"), QDate(2017, 3, 5), 0, QStringLiteral("S2"));
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 3, 1), QString(), seller, false),
              QStringLiteral("3/03/2017"));
    // Refresh: the month's last number of the seller is 1, and 2 is taken.
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 3, 1), QString(), seller, true),
              QStringLiteral("3/03/2017"));
    // Another family's table does not take the number.
    EXPECT_EQ(scheme.nextNumber(kindOf(13), QDate(2017, 3, 1), QString(), seller, false),
              QStringLiteral("1/03/2017"));
    // Neither the object nor the row moved.
    EXPECT_EQ(scheme.counter(CounterFamily::Invoice), 1);
    EXPECT_EQ(stored(QStringLiteral("M"), QStringLiteral("AKTUALNY_NUMER")), 1);

    // A template without a counter token gives its one number.
    Numeration fixed(QStringLiteral("F"), QStringLiteral("#MM/#YYYY"));
    addInvoice(QStringLiteral("03/2017"), QDate(2017, 3, 1));
    // Stepping the counter would give the same text each time, so the number is returned even
    // though it is already stored. Without that exception the search for a free number could not
    // end.
    EXPECT_EQ(fixed.nextNumber(kindOf(0), QDate(2017, 3, 1), QString(), seller, false),
              QStringLiteral("03/2017"));
}

TEST_F(NumerationStore, ALongRunOfStoredNumbersIsSteppedOverToTheFirstGap)
{
    m_world.env.setNow(QDateTime(QDate(2017, 3, 1), QTime(8, 0)));
    Numeration scheme = storedScheme(QStringLiteral("M"), QStringLiteral("#N/#MM/#YYYY"), false);
    const QString seller = QStringLiteral("S1");
    // 1 to 70 stored but 41, then 42 to 70: the counter 1 steps to 41, the
    // counter 42 to 71, past runs longer than the numbers checked at once.
    for (int n = 1; n <= 70; ++n) {
        // Odd numbers go to S1 and even ones to S2, so the run is unbroken only if both sellers'
        // numbers count as taken.
        if (n != 41)
            addInvoice(QStringLiteral("%1/03/2017").arg(n), QDate(2017, 3, 1), 0,
                       n % 2 ? seller : QStringLiteral("S2"));
    }
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 3, 1), QString(), seller, false),
              QStringLiteral("41/03/2017"));
    scheme.setCounter(CounterFamily::Invoice, 42);
    EXPECT_EQ(scheme.nextNumber(kindOf(0), QDate(2017, 3, 1), QString(), seller, false),
              QStringLiteral("71/03/2017"));
    // A number ending in blanks is the number without them.
    Numeration padded(QStringLiteral("P"), QStringLiteral("#N/#MM/#YYYY "));
    // The template ends in a blank, so the candidates are "69/03/2017 " and "70/03/2017 ". They
    // must match the stored numbers without the blank to be stepped over; the proposed 71 keeps
    // it.
    padded.setCounter(CounterFamily::Invoice, 69);
    EXPECT_EQ(padded.nextNumber(kindOf(0), QDate(2017, 3, 1), QString(), seller, false),
              QStringLiteral("71/03/2017 "));
}

TEST_F(NumerationStore, RenameCarriesTheIdentifierToEverySellerUsingIt)
{
    Numeration scheme = storedScheme(QStringLiteral("A"), QString(), false);
    storedScheme(QStringLiteral("C"), QString(), false);
    for (const char *seller : {"S1", "S2"})
        exec(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY, ID_NUMERACJI) "
                            "VALUES (?, 1, 'A')"),
             {QLatin1String(seller)});
    // A hidden seller row follows the rename too, hence the count of 3 on B, while S3 on another
    // scheme stays where it is.
    exec(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY, ID_NUMERACJI) "
                        "VALUES ('S1 2017-01-05', 0, 'A')"));
    exec(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY, ID_NUMERACJI) "
                        "VALUES ('S3', 1, 'C')"));
    auto sellersOn = [this](const char *ident) {
        return value(QStringLiteral("SELECT COUNT(*) FROM SPRZEDAWCY WHERE ID_NUMERACJI = ?"),
                     {QLatin1String(ident)})
            .toInt();
    };

    scheme.setIdent(QStringLiteral("B"));
    ASSERT_TRUE(scheme.save());
    EXPECT_EQ(sellersOn("B"), 3);
    EXPECT_EQ(sellersOn("A"), 0);
    EXPECT_EQ(sellersOn("C"), 1);
    EXPECT_TRUE(Numeration::locate(QStringLiteral("B"), false));

    // Onto an existing identifier: refused, nothing moves.
    scheme.setIdent(QStringLiteral("C"));
    // The refused rename must leave the sellers alone as well. Had they been moved before the
    // check, those on B would have joined the one on C.
    EXPECT_FALSE(scheme.save());
    EXPECT_EQ(sellersOn("B"), 3);
    EXPECT_EQ(sellersOn("C"), 1);
}

namespace {

// One desk's change of a scheme it has open in the numbering settings.
struct SchemeEdit
{
    // The defaults mean no change: nullptr keeps the format, 0 keeps the counter and false keeps
    // the restart flag. An edit can thus switch the monthly restart on but not off.
    const char *format = nullptr;
    int invoiceCounter = 0;
    bool monthly = false;
};

struct SchemeClashCase
{
    const char *name;
    // This desk's change, over the scheme as it read it.
    SchemeEdit mine;
    // Meanwhile: another desk's change saved from its own settings, or, with
    // documents > 0, that many of its documents numbered under the scheme.
    SchemeEdit theirs;
    int documents;
    // What the row then holds.
    const char *storedFormat;
    // A fresh scheme starts at 1 and each document adds one, so three documents leave 4 here.
    int storedInvoiceCounter;
    bool storedMonthly;
    // The field this desk is told of; nullptr when its change is written.
    const char *toldField;
};

// NumerationStore is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SchemeClash : public NumerationStore,
                    public ::testing::WithParamInterface<SchemeClashCase>
{
protected:
    static void apply(Numeration &scheme, const SchemeEdit &edit)
    {
        if (edit.format)
            scheme.setFormat(QString::fromUtf8(edit.format));
        if (edit.invoiceCounter)
            scheme.setCounter(CounterFamily::Invoice, edit.invoiceCounter);
        if (edit.monthly)
            scheme.setMonthlyRestart(true);
    }
};

} // namespace

TEST_P(SchemeClash, BothDesksChangesAreKeptAndTheSameFieldIsTold)
{
    const SchemeClashCase &c = GetParam();
    storedScheme(QStringLiteral("A"), QStringLiteral("#N/#MM/#YYYY"), false);
    Numeration mine;
    // Has to be read before the other desk writes. On save() the values read here are the base
    // against which changes on either side are recognised.
    ASSERT_TRUE(mine.load(QStringLiteral("A")));

    Numeration theirs;
    ASSERT_TRUE(theirs.load(QStringLiteral("A")));
    if (c.documents > 0) {
        for (int i = 0; i < c.documents; ++i)
            ASSERT_TRUE(theirs.increment(kindOf(0)));
    } else {
        apply(theirs, c.theirs);
        ASSERT_TRUE(theirs.save());
    }
    // Messages from the setup are dropped, so the counts below cover only this desk's save().
    m_world.env.presenter().clear();

    apply(mine, c.mine);
    EXPECT_EQ(mine.save(), c.toldField == nullptr);
    // A fresh object reads the row itself, as the one that saved could hold values that were never
    // written.
    Numeration stored;
    ASSERT_TRUE(stored.load(QStringLiteral("A")));
    EXPECT_EQ(stored.getFormat(), QString::fromUtf8(c.storedFormat));
    EXPECT_EQ(stored.counter(CounterFamily::Invoice), c.storedInvoiceCounter);
    EXPECT_EQ(stored.isMonthlyRestart(), c.storedMonthly);
    if (c.toldField == nullptr) {
        EXPECT_EQ(m_world.env.presenter().count(), 0);
        return;
    }
    ASSERT_EQ(m_world.env.presenter().count(), 1);
    EXPECT_EQ(m_world.env.presenter().last().text,
              QStringLiteral("Dane numeracji A zostały właśnie zmienione na innym stanowisku "
                             "(pole „%1”) i tej zmiany nie zapisano.\nOtwórz je ponownie, aby "
                             "zobaczyć obecne dane, i wprowadź zmianę jeszcze raz.")
                      .arg(QString::fromUtf8(c.toldField)));
}

// A field changed at one desk only is kept, so a format from here and a restart flag from there
// both end up in the row. A clash needs the same field changed at both desks to different values:
// the counter was read as 1, is 3 in the row and would become 40, so it is refused and stays 3.
// The same new value at both desks is no clash.
INSTANTIATE_TEST_SUITE_P(
    TwoDesks, SchemeClash,
    ::testing::Values(
        // A format saved from settings opened before documents were numbered
        // does not take their counter back.
        SchemeClashCase{"FormatAfterDocuments", {"F/#N/#YYYY", 0, false}, {}, 3,
                        "F/#N/#YYYY", 4, false, nullptr},
        SchemeClashCase{"FormatHereRestartThere", {"F/#N/#MM/#YYYY", 0, false},
                        {nullptr, 0, true}, 0, "F/#N/#MM/#YYYY", 1, true, nullptr},
        SchemeClashCase{"CounterHereFormatThere", {nullptr, 40, false},
                        {"G/#N/#YYYY", 0, false}, 0, "G/#N/#YYYY", 40, false, nullptr},
        SchemeClashCase{"SameFormat", {"F/#N/#YYYY", 0, false}, {"G/#N/#YYYY", 0, false}, 0,
                        "G/#N/#YYYY", 1, false, "Format"},
        // The counter set by hand while documents took numbers from it.
        SchemeClashCase{"CounterSetWhileDocumentsAdvancedIt", {nullptr, 40, false}, {}, 2,
                        "#N/#MM/#YYYY", 3, false, "Rachunki"},
        SchemeClashCase{"SameValueAtBothDesks", {"F/#N/#YYYY", 0, false},
                        {"F/#N/#YYYY", 0, false}, 0, "F/#N/#YYYY", 1, false, nullptr}),
    [](const ::testing::TestParamInfo<SchemeClashCase> &info) { return info.param.name; });

TEST_F(NumerationStore, ASchemeDeletedMeanwhileIsToldAndNoRowIsWritten)
{
    storedScheme(QStringLiteral("A"), QString(), false);
    Numeration mine;
    ASSERT_TRUE(mine.load(QStringLiteral("A")));
    // Another desk deletes it.
    m_world.env.presenter().queueAnswer(MessageAnswer::Yes);
    ASSERT_TRUE(Numeration::remove(QStringLiteral("A"), QString()));
    m_world.env.presenter().clear();
    // The change gives save() something to write. Since the object was loaded, its row should
    // still be there; finding none, save() fails with one message and does not insert the scheme
    // again.
    mine.setFormat(QStringLiteral("F/#N/#YYYY"));
    EXPECT_FALSE(mine.save());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE")).toInt(), 0);
    EXPECT_EQ(m_world.env.presenter().count(), 1);
}
