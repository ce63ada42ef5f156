/*
 * Checks the SQL that the registers build from their stored sort and filter records, and the rows
 * it brings. A test changes a record got from sortGetConfig or sortGetKasa, then either inspects
 * the statement or lets sortRefresh open it in the model and compares the rows. Some tests also
 * count the records the database reads, to hold the cost of opening and searching down. The
 * records are global, so the fixture resets them around every test.
 */
#include "registersfixture.h"

#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>

namespace {

// Holds a model and its selection for any register. The model has a single column, but value()
// also reaches fields of the statement that are not shown.
class RegisterQueriesTest : public RegistersTest
{
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        // Settings left by an earlier test would otherwise shape this one's statements.
        sortReset();
        m_model = std::make_unique<RegisterModel>(database());
        m_model->setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer"), 80}});
        m_selection = std::make_unique<GridSelection>(m_model.get());
    }
    void TearDown() override
    {
        // The selection was built on the model's raw pointer, so it has to go first; both go
        // before the base class cleans up the database.
        m_selection.reset();
        m_model.reset();
        sortReset();
        RegistersTest::TearDown();
    }

    // The numbers list 0 shows now, in its order.
    QStringList invoices(int listId = 0, const QString &numberField = QStringLiteral("NR_FAKTURY"))
    {
        // A function that returns a value cannot use ASSERT, so a failed refresh is recorded here
        // and the caller's comparison still runs.
        EXPECT_TRUE(sortRefresh(listId, *m_model, m_selection.get()))
                << m_model->errorText().toStdString();
        QStringList numbers;
        for (int row = 0; row < m_model->rowCount(); ++row)
            numbers.append(m_model->value(row, numberField).toString());
        return numbers;
    }

    std::unique_ptr<RegisterModel> m_model;
    std::unique_ptr<GridSelection> m_selection;
};

} // namespace

TEST_F(RegisterQueriesTest, ListZeroSortedByNumberIsNumericWithinAMonth)
{
    // The dates run against the numbers: number 12 is issued on 1 January and number 1 on the
    // 12th. Sorting by date or by plain text would therefore give another order than sorting by
    // number.
    for (int i : {10, 2, 12, 1, 11, 3, 9, 4, 8, 5, 7, 6})
        addInvoice(QStringLiteral("%1/01/2017").arg(i), QDate(2017, 1, 13 - i));
    addInvoice(QStringLiteral("2/02/2017"), QDate(2017, 2, 1));
    addInvoice(QStringLiteral("1/02/2017"), QDate(2017, 2, 2));

    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected.append(QStringLiteral("%1/01/2017").arg(i));
    // Within February the number decides as well: 1/02 comes first although it was issued a day
    // after 2/02.
    expected << QStringLiteral("1/02/2017") << QStringLiteral("2/02/2017");
    EXPECT_EQ(invoices(), expected);

    // The refresh ends on the last row, selected.
    EXPECT_EQ(m_model->currentRow(), 13);
    // Fourteen invoices make 13 the last row; the selection has to follow the current row there.
    EXPECT_EQ(m_selection->selectedRows(), QList<int>{13});

    // By date the list turns round: number 12 has the earliest day.
    sortSetOrder(sortGetConfig(0), QStringLiteral("DATA_WYST"));
    EXPECT_EQ(invoices().first(), QStringLiteral("12/01/2017"));
}

namespace {

// One filter setting and the numbers it must leave, in list order. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct FilterCase
{
    const char *name;
    std::function<void(sortConfig &)> set;
    QStringList expected;
};

// Seven invoices, each differing from the others in what one of the filters looks at, under a date
// filter for January 2017.
class RegisterFilters : public RegisterQueriesTest,
                        public ::testing::WithParamInterface<FilterCase>
{
protected:
    void SetUp() override
    {
        RegisterQueriesTest::SetUp();
        // Today is 2017-01-31.
        run(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT) VALUES (?)"), {QStringLiteral("O'Neil")});
        // Only K2 is entered as a purchaser. K1, which F refers to, is left out on purpose for the
        // case of a purchaser that no longer exists.
        run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT) VALUES (?)"), {QStringLiteral("K2")});
        // The number after the date is the payment flag, and 1 is the value the unpaid filter
        // picks: B, C and D. B was due yesterday, C is due today and D has no due date.
        addInvoice("A", QDate(2017, 1, 2), 0, QDate(2017, 1, 10));
        addInvoice("B", QDate(2017, 1, 3), 1, QDate(2017, 1, 30));
        addInvoice("C", QDate(2017, 1, 4), 1, QDate(2017, 1, 31));
        addInvoice("D", QDate(2017, 1, 5), 1);
        // E is the one paid by transfer and the one of purchaser K2.
        addInvoice("E", QDate(2017, 1, 6), 0, QDate(2017, 1, 20), "S1", "K2", 0, "przelewem");
        // F alone has kind 4 and the seller O'Neil. Its sale date lies in December although it was
        // issued in January.
        addInvoice("F", QDate(2017, 1, 7), 0, QDate(2017, 1, 20), "O'Neil", "K1", 4, "gotówką",
                   QDate(2016, 12, 20));
        // Issued in December, so it shows only when the filter is off.
        addInvoice("G", QDate(2016, 12, 30), 0, QDate(2017, 1, 20));
        sortConfig &record = sortGetConfig(0);
        record.filterOn = true;
        record.dateFrom = QDate(2017, 1, 1);
        record.dateTo = QDate(2017, 1, 31);
    }
};

} // namespace

TEST_P(RegisterFilters, ListZeroShowsTheExpectedRows)
{
    // The case changes the record after SetUp has set January, so it adds to the date filter or
    // switches it off.
    GetParam().set(sortGetConfig(0));
    EXPECT_EQ(invoices(), GetParam().expected);
}

// The first case changes nothing and shows what the dates alone leave. With the filter off G leads
// the list, because sorting by number goes by year and month first. Overdue leaves only B: C is
// due today, D has no due date and the others carry flag 0. By sale date F drops out.
INSTANTIATE_TEST_SUITE_P(
        Cases, RegisterFilters,
        ::testing::Values(
                FilterCase{"dateRange", [](sortConfig &) {}, {"A", "B", "C", "D", "E", "F"}},
                FilterCase{"filterOff", [](sortConfig &r) { r.filterOn = false; },
                           {"G", "A", "B", "C", "D", "E", "F"}},
                FilterCase{"unpaid", [](sortConfig &r) { r.unpaidOnly = true; }, {"B", "C", "D"}},
                FilterCase{"overdueDueYesterdayInDueTodayOut",
                           [](sortConfig &r) { r.overdueOnly = true; }, {"B"}},
                FilterCase{"transfer", [](sortConfig &r) { r.transferOnly = true; }, {"E"}},
                FilterCase{"saleDate", [](sortConfig &r) { r.bySaleDate = true; },
                           {"A", "B", "C", "D", "E"}},
                FilterCase{"kindWithoutItsBox", [](sortConfig &r) { r.kind = 4; },
                           {"A", "B", "C", "D", "E", "F"}},
                FilterCase{"kindWithItsBox",
                           [](sortConfig &r) {
                               // The kind counts only once its box is checked; the case before
                               // sets the same kind without the box and keeps all six rows.
                               r.kind = 4;
                               r.checkKind = true;
                           },
                           {"F"}},
                FilterCase{"sellerWithoutItsBox",
                           [](sortConfig &r) { r.seller = QStringLiteral("O'Neil"); },
                           {"A", "B", "C", "D", "E", "F"}},
                FilterCase{"sellerOfONeil",
                           [](sortConfig &r) {
                               // The apostrophe in the name must reach the database as part of the
                               // value.
                               r.seller = QStringLiteral("O'Neil");
                               r.checkSeller = true;
                           },
                           {"F"}},
                FilterCase{"purchaser",
                           [](sortConfig &r) {
                               // K2 exists among the purchasers, so the filter holds and leaves E.
                               r.purchaser = QStringLiteral("K2");
                               r.checkPurchaser = true;
                           },
                           {"E"}},
                FilterCase{"purchaserThatNoLongerExists",
                           [](sortConfig &r) {
                               // A purchaser missing from the table makes the filter drop out, box
                               // or no box: even E, which belongs to K2, is listed.
                               r.purchaser = QStringLiteral("K1");
                               r.checkPurchaser = true;
                           },
                           {"A", "B", "C", "D", "E", "F"}},
                FilterCase{"searchWithFilter",
                           [](sortConfig &r) {
                               // Search text and filter are joined, so a row has to meet both.
                               r.searchText = QStringLiteral("B");
                               r.unpaidOnly = true;
                           },
                           {"B"}}),
        [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegisterQueriesTest, OtherRegistersFilterBySellerWithoutABox)
{
    run(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT) VALUES (?)"), {QStringLiteral("O'Neil")});
    run(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, DATA_WYST, ID_SPRZEDAWCY) VALUES "
                       "('Z1', '2017-01-05', 'O''Neil')"));
    run(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, DATA_WYST, ID_SPRZEDAWCY) VALUES "
                       "('Z2', '2017-01-06', 'S1')"));
    // Unlike list 0, this register needs no checkSeller: a stored seller is enough to leave out
    // Z2.
    sortConfig &record = sortGetConfig(3);
    record.filterOn = true;
    record.seller = QStringLiteral("O'Neil");
    EXPECT_EQ(invoices(3), QStringList{"Z1"});

    // A register whose table keeps no parties ignores the stored seller.
    run(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST) VALUES "
                       "('K/1', '2017-01-05')"));
    sortConfig &corrections = sortGetConfig(4);
    corrections.filterOn = true;
    corrections.seller = QStringLiteral("O'Neil");
    // K/1 was entered with just a number and a date, and must still be listed with both the seller
    // and the unpaid filter set.
    corrections.unpaidOnly = true;
    // This register's number has another field name, which is why invoices() takes the field as a
    // parameter.
    EXPECT_EQ(invoices(4, QStringLiteral("NR_F_KORYG")), QStringList{"K/1"});
}

TEST_F(RegisterQueriesTest, SearchTextsAreTakenLiterally)
{
    run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP) VALUES (?, ?, ?)"),
        {QStringLiteral("O'Neil"), QStringLiteral("100% _Firma_"), QStringLiteral("123-456-78-90")});
    // The numbers are chosen to tell a literal match from a pattern: were the underscore in A_1 a
    // wildcard, the text would match AB1 too.
    addInvoice("A_1", QDate(2017, 1, 2), 0, QDate(), "S1", "O'Neil");
    addInvoice("AB1", QDate(2017, 1, 3));
    addInvoice("C%2", QDate(2017, 1, 4));
    addInvoice("O'3", QDate(2017, 1, 5));
    run(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA) VALUES "
                       "('AB1', 1, 'Rabat 50% na _wszystko_')"));

    sortConfig &record = sortGetConfig(0);
    // The mode picks what is searched: 0 the invoice number, 1 the purchaser, 2 the names on the
    // invoice lines. The record is shared, so setting it here is all the refresh needs.
    auto search = [&](int mode, const QString &text) {
        record.searchMode = mode;
        record.searchText = text;
        return invoices();
    };
    // As LIKE wildcards, the underscore and the percent sign would each match all four invoices;
    // taken as characters they find one.
    EXPECT_EQ(search(0, "_"), QStringList{"A_1"});
    EXPECT_EQ(search(0, "%"), QStringList{"C%2"});
    EXPECT_EQ(search(0, "'"), QStringList{"O'3"});
    EXPECT_EQ(search(0, "\\"), QStringList{});
    // Far longer than the numbers here: the search must end with no rows, not with a database
    // error, which invoices() would report. The same goes for the characters on the next line.
    EXPECT_EQ(search(0, QString(300, QLatin1Char('x'))), QStringList{});
    EXPECT_EQ(search(0, QStringLiteral("漢字")), QStringList{});
    // Case does not matter: the small n finds O'Neil.
    EXPECT_EQ(search(1, "o'n"), QStringList{"A_1"});
    EXPECT_EQ(search(1, "100%"), QStringList{"A_1"});
    EXPECT_EQ(search(1, "1234567890"), QStringList{"A_1"}); // tax number typed without dashes
    EXPECT_EQ(search(1, "_"), QStringList{"A_1"});
    EXPECT_EQ(search(1, "x_y"), QStringList{});
    EXPECT_EQ(search(2, "50%"), QStringList{"AB1"});
    // No line has an apostrophe, so an empty result is right; it must not break the statement
    // either.
    EXPECT_EQ(search(2, "'"), QStringList{});
    EXPECT_EQ(search(2, "_wsz"), QStringList{"AB1"});

    // Every register takes the same texts without an error.
    for (int listId = 1; listId <= 9; ++listId) {
        // Nine registers in three modes give 27 statements, each with all the filters below
        // switched on at once.
        for (int mode = 0; mode <= 2; ++mode) {
            sortConfig &other = sortGetConfig(listId);
            other.searchMode = mode;
            // Four characters, each with a meaning in SQL or in a LIKE pattern: apostrophe,
            // percent, underscore and backslash.
            other.searchText = QStringLiteral("'%_\\");
            other.filterOn = true;
            other.unpaidOnly = other.overdueOnly = other.transferOnly = true;
            // Packs both counters into one number for the failure message: 32 is list 3 in mode 2.
            SCOPED_TRACE(listId * 10 + mode);
            EXPECT_TRUE(sortRefresh(listId, *m_model, m_selection.get()))
                    << m_model->errorText().toStdString();
        }
    }
}

TEST_F(RegisterQueriesTest, StatementShapes)
{
    sortConfig &record = sortGetConfig(0);
    // A record just reset has neither filter nor search, so the statement has no condition and
    // nothing to bind.
    RegisterStatement plain = sortSqlInvoices(record);
    // Rows unique by the bills' key: nothing to merge, no DISTINCT to sort them for.
    EXPECT_TRUE(plain.sql.startsWith(QStringLiteral("SELECT FKT.nr_faktury")));
    EXPECT_FALSE(plain.sql.contains(QStringLiteral("WHERE")));
    EXPECT_TRUE(plain.sql.contains(QStringLiteral(" ORDER BY extract (year from data_wyst)")));
    EXPECT_TRUE(plain.values.isEmpty());

    record.filterOn = true;
    record.searchText = QStringLiteral("7");
    const RegisterStatement both = sortSqlInvoices(record);
    // Values are bound by position, so the search condition has to stand before the dates just as
    // its value does. The three values are the search text, the from-date and the to-date.
    EXPECT_LT(both.sql.indexOf(QStringLiteral("NR_FAKTURY LIKE")),
              both.sql.indexOf(QStringLiteral(" AND  FKT.Data_wyst >=")));
    EXPECT_EQ(both.values.size(), 3);

    record.searchMode = 1;
    const RegisterStatement purchaser = sortSqlInvoices(record);
    EXPECT_FALSE(purchaser.sql.contains(QStringLiteral("DISTINCT")));
    // The search by purchaser brings in the purchaser's own fields, still without a DISTINCT.
    EXPECT_TRUE(purchaser.sql.contains(QStringLiteral("KNT.usuniety, KNT.ident")));

    // The search in the lines looks for one matching line of each bill: a bill
    // with two matching lines shows once, with no DISTINCT to merge the rows,
    // and is counted by its own key.
    record.filterOn = false;
    // The filter is off here, so the search is the only condition and follows WHERE directly.
    record.searchMode = 2;
    record.searchText = QStringLiteral("Usługa");
    const RegisterStatement lines = sortSqlInvoices(record);
    EXPECT_FALSE(lines.sql.contains(QStringLiteral("DISTINCT")));
    EXPECT_TRUE(lines.sql.contains(QStringLiteral(" WHERE EXISTS (SELECT 1 FROM WYST_POZYCJE")));
    EXPECT_TRUE(lines.countSql.startsWith(QStringLiteral("SELECT COUNT(*) FROM FAKTURY FKT")));
    addInvoice("1", QDate(2017, 1, 2));
    addInvoice("2", QDate(2017, 1, 3));
    run(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA) VALUES "
                       "('1', 1, 'Usługa A')"));
    run(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA) VALUES "
                       "('1', 2, 'Usługa B')"));
    // Bill 1 has two lines matching the search and bill 2 has none.
    EXPECT_EQ(invoices(), QStringList{"1"});
    // An empty text lifts the search although the mode is still 2, so the bill without lines comes
    // back.
    record.searchText.clear();
    EXPECT_EQ(invoices(), (QStringList{"1", "2"}));
}

// Records the test's connection has read so far, in a table's order or by an
// index.
static qint64 recordsRead(const QSqlDatabase &database)
{
    // Firebird keeps its monitoring tables unchanged within a transaction once they have been
    // read. Two calls can show a difference only when they run in separate transactions.
    QSqlQuery query(database);
    const bool ok = query.exec(QStringLiteral(
            "SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A "
            "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
            "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    // A failed query gives -1, which a caller can tell from a true count.
    return ok && query.next() ? query.value(0).toLongLong() : -1;
}

// A register opens on its last rows, with their count, reading the documents
// once (and the rows of the screen by their key), where counting them first
// read them twice. The rows shown at the open and those read from the top
// after are the statement's, in its order, also where the sorted column is
// the same on every row.
TEST_F(RegisterQueriesTest, ARegisterOpensOnItsLastRowsReadingTheDocumentsOnce)
{
    addManyInvoices(1000);
    struct Case
    {
        const char *name;
        std::function<void(sortConfig &)> set;
    };
    // Covers a full list, a filtered one, one whose sort column cannot tell the rows apart, and an
    // empty one.
    const Case cases[] = {
            {"by number", [](sortConfig &) {}},
            {"a week of issue dates",
             [](sortConfig &r) {
                 r.filterOn = true;
                 r.dateFrom = QDate(2017, 1, 1);
                 r.dateTo = QDate(2017, 1, 7);
             }},
            {"by the paid flag, the same on every row",
             [](sortConfig &r) { sortSetOrder(r, QStringLiteral("ZAPLACONA")); }},
            {"nothing issued in the dates",
             [](sortConfig &r) {
                 r.filterOn = true;
                 r.dateFrom = QDate(2016, 1, 1);
                 r.dateTo = QDate(2016, 12, 31);
             }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sortReset();
        c.set(sortGetConfig(0));
        const RegisterStatement statement = sortStatement(0);
        // Run once unmeasured, so that what is read only the first time does not add to the figure
        // for one pass.
        column(statement.sql, statement.values);
        qint64 before = recordsRead(database());
        const QStringList expected = column(statement.sql, statement.values);
        const qint64 oneRead = recordsRead(database()) - before;
        // A count of -1 would make the differences meaningless, so the test stops here.
        ASSERT_GE(before, 0);

        // The first open also reads the catalogue to describe the columns.
        ASSERT_TRUE(sortRefresh(0, *m_model, m_selection.get()))
                << m_model->errorText().toStdString();
        before = recordsRead(database());
        ASSERT_TRUE(sortRefresh(0, *m_model, m_selection.get()));
        // If one pass reads 1,000 records and the screen holds 100 rows, the limit is 1,110.
        // Counting first and then reading would take about 2,000 and fail.
        const qint64 opening = recordsRead(database()) - before;
        // (and a few reads of the database's own tables)
        EXPECT_LE(opening, oneRead + m_model->firstScreenRows() + 10);

        ASSERT_EQ(m_model->rowCount(), expected.size());
        // A result shorter than the screen is held whole; in the empty case this is 0 and the loop
        // below does nothing.
        const int held = std::min(int(expected.size()), m_model->firstScreenRows());
        EXPECT_EQ(m_model->cachedRowCount(), held);
        // For the empty result this is -1, no current row.
        EXPECT_EQ(m_model->currentRow(), expected.size() - 1);
        for (int row = int(expected.size()) - held; row < expected.size(); ++row)
            ASSERT_EQ(m_model->value(row, QStringLiteral("NR_FAKTURY")).toString(),
                      expected.at(row))
                    << row;
        // Looking at the rows of the screen must be served from what is held, so the number held
        // is the same as before the loop.
        EXPECT_EQ(m_model->cachedRowCount(), held);
        // Now the rows above the screen are read as well, and the two ways of reading must join
        // without a gap or a repeated row.
        QStringList fromTheTop;
        for (int row = 0; row < m_model->rowCount(); ++row)
            fromTheTop.append(m_model->value(row, QStringLiteral("NR_FAKTURY")).toString());
        EXPECT_EQ(fromTheTop, expected);
    }

    // Every register opens so, whatever it is sorted by.
    for (int listId = 0; listId <= 9; ++listId) {
        // Not every table has each of these columns, and the last order is empty. The refresh must
        // succeed all the same.
        for (const char *order : {"NR_FAKTURY", "DATA_WYST", "BRUTTO", ""}) {
            sortReset();
            sortConfig &record = sortGetConfig(listId);
            record.filterOn = true;
            record.unpaidOnly = true;
            sortSetOrder(record, QLatin1String(order));
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(listId).arg(QLatin1String(order))
                                 .toStdString());
            EXPECT_TRUE(sortRefresh(listId, *m_model, m_selection.get()))
                    << m_model->errorText().toStdString();
        }
    }
}

// A search reads its rows once, keeping the key of each; a row let go is read
// again by its key, where the search ran again and tested every document.
TEST_F(RegisterQueriesTest, ASearchReadsAgainByKeyWhatItLetGo)
{
    // The list has to be much longer than a block, or the search would let nothing go.
    addManyInvoices(1000);
    run(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('K1', 'Nowak')"));
    // Ties every number containing a 3 to this purchaser, so that the search in mode 1 finds more
    // than one block of rows.
    run(QStringLiteral("UPDATE FAKTURY SET ID_KONTRAHENTA = 'K1' WHERE NR_FAKTURY LIKE '%3%'"));
    m_model->setMaxCachedBlocks(1);
    sortConfig &record = sortGetConfig(0);
    for (const int mode : {0, 1}) {
        record.searchMode = mode;
        // The small letters are intended: the purchaser is stored as Nowak.
        record.searchText = mode == 0 ? QStringLiteral("5") : QStringLiteral("nowak");
        record.filterOn = true; // a filter besides the search, of the whole month
        record.dateFrom = QDate(2017, 1, 1);
        record.dateTo = QDate(2017, 1, 31);
        SCOPED_TRACE(mode);
        const RegisterStatement statement = sortStatement(0);
        const QStringList expected = column(statement.sql, statement.values);
        // With no more than one block of matches everything would stay held and no row would be
        // read again.
        ASSERT_GT(expected.size(), RegisterModel::blockSize());
        ASSERT_TRUE(sortRefresh(0, *m_model, m_selection.get()))
                << m_model->errorText().toStdString();
        ASSERT_EQ(m_model->rowCount(), expected.size());
        // The search passed over all its rows, yet keeps only the one block allowed.
        EXPECT_LE(m_model->cachedRowCount(), RegisterModel::blockSize());

        const qint64 before = recordsRead(database());
        QStringList fromTheTop;
        for (int row = 0; row < m_model->rowCount(); ++row)
            fromTheTop.append(m_model->value(row, QStringLiteral("NR_FAKTURY")).toString());
        EXPECT_EQ(fromTheTop, expected);
        // A look-up of each row (and its purchaser), fewer reads than testing
        // the 1,000 documents once more.
        EXPECT_LT(recordsRead(database()) - before, 1000);
        // The loop ended at the bottom, so the first row may have been let go again; going back to
        // it must give the same invoice.
        EXPECT_EQ(m_model->value(0, QStringLiteral("NR_FAKTURY")).toString(), expected.first());
    }

    // Read down from the top, the rows passed go first: the last blocks, held
    // since the search, are not read again.
    m_model->setMaxCachedBlocks(2);
    record.filterOn = false;
    record.searchMode = 0;
    // Every number contains this text, so the search finds all 1,000 invoices.
    record.searchText = QStringLiteral("/01/");
    ASSERT_TRUE(sortRefresh(0, *m_model, m_selection.get()));
    ASSERT_EQ(m_model->rowCount(), 1000);
    qint64 before = recordsRead(database());
    for (int row = 0; row < m_model->rowCount(); ++row)
        ASSERT_FALSE(m_model->value(row, QStringLiteral("NR_FAKTURY")).isNull()) << row;
    // Reading everything by key would cost 1,000 look-ups or more. The limit of three blocks and a
    // few extra holds only if blocks kept from the search are used again.
    EXPECT_LE(recordsRead(database()) - before, 3 * RegisterModel::blockSize() + 20);
    m_model->setMaxCachedBlocks(1);

    // A row deleted since the search shows empty; the others stay in place.
    record.searchText = QStringLiteral("5");
    // Taken before the delete, so it still has the number that is about to go.
    const RegisterStatement statement = sortStatement(0);
    const QStringList expected = column(statement.sql, statement.values);
    ASSERT_TRUE(sortRefresh(0, *m_model, m_selection.get()));
    // The search has just ended at the bottom with one block held, so rows 0 to 2 are read by key
    // after the delete. Row 1 finds nothing under its key.
    run(QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY = ?"), {expected.at(1)});
    EXPECT_EQ(m_model->value(0, QStringLiteral("NR_FAKTURY")).toString(), expected.at(0));
    EXPECT_TRUE(m_model->value(1, QStringLiteral("NR_FAKTURY")).isNull());
    EXPECT_EQ(m_model->value(2, QStringLiteral("NR_FAKTURY")).toString(), expected.at(2));
    // The count stays as the search found it, which keeps row 2 at its place below the empty row.
    EXPECT_EQ(m_model->rowCount(), expected.size());
}

TEST_F(RegisterQueriesTest, TheOrderColumnComesFromAWhitelist)
{
    const QString number = QStringLiteral("FKT.nr_faktury");
    const QString table = QStringLiteral("FAKTURY");
    EXPECT_EQ(sortOrderBy(QStringLiteral("BRUTTO"), number, table),
              QStringLiteral(" ORDER BY BRUTTO"));
    // An empty order is a valid choice and means the note column, not the fallback by number.
    EXPECT_EQ(sortOrderBy(QString(), number, table), QStringLiteral(" ORDER BY NOTATKA"));
    // Sellers are compared in capitals, so case does not split the list.
    EXPECT_EQ(sortOrderBy(QStringLiteral("ID_SPRZEDAWCY"), number, table),
              QStringLiteral(" ORDER BY UPPER(ID_SPRZEDAWCY)"));
    // Many invoices may share a day, so the number settles the order within it.
    EXPECT_EQ(sortOrderBy(QStringLiteral("DATA_WYST"), number, table),
              QStringLiteral(" ORDER BY DATA_WYST, char_length(trim(FKT.nr_faktury)), "
                             "trim(FKT.nr_faktury)"));
    // The length goes before the text so that 2/01/2017, with 9 characters, comes before
    // 10/01/2017, with 10.
    const QString byNumber = sortOrderBy(QStringLiteral("NR_FAKTURY"), number, table);
    EXPECT_EQ(byNumber, QStringLiteral(" ORDER BY extract (year from data_wyst), extract (month "
                                       "from data_wyst), char_length(trim(FKT.nr_faktury)), "
                                       "trim(FKT.nr_faktury)"));
    // A stored name that is no column of the table sorts by number.
    EXPECT_EQ(sortOrderBy(QStringLiteral("BRUTTO; DELETE FROM FAKTURY"), number, table), byNumber);
    // A plain word that is no column falls back just like the longer text above.
    EXPECT_EQ(sortOrderBy(QStringLiteral("NO_SUCH"), number, table), byNumber);

    addInvoice("1", QDate(2017, 1, 1));
    // The same fallback, now through the stored record and a real refresh: the list opens and
    // shows its invoice.
    sortSetOrder(sortGetConfig(0), QStringLiteral("1) FROM FAKTURY; --"));
    EXPECT_EQ(invoices(), QStringList{"1"});
}

TEST_F(RegisterQueriesTest, CashReceiptsKeepOnlyTheirSortColumns)
{
    sortKasa &kasa = sortGetKasa();
    // Invoices may be sorted by this column but cash receipts may not. Once the statement is
    // built, the record itself says ID, so the stored order matches the one used.
    sortSetOrder(kasa, QStringLiteral("NOTATKA"));
    RegisterStatement statement = sortSqlKasa(kasa);
    EXPECT_EQ(kasa.order, QStringLiteral("ID"));
    EXPECT_TRUE(statement.sql.endsWith(QStringLiteral(
            " ORDER BY extract (year from data), extract (month from data), "
            "char_length(trim(ID)), trim(ID)")));
    // The amount is an allowed sort column, so this time the order stays in the record.
    sortSetOrder(kasa, QStringLiteral("KWOTA"));
    kasa.filterOn = true;
    // The amount is typed with a decimal comma and must be bound as the number 12.5. The
    // comparison code 2 gives the "greater than" in the statement.
    kasa.amount = QStringLiteral("12,5");
    kasa.amountCmp = 2;
    kasa.invoiceText = QStringLiteral("fv'%");
    statement = sortSqlKasa(kasa);
    EXPECT_EQ(kasa.order, QStringLiteral("KWOTA"));
    EXPECT_TRUE(statement.sql.contains(QStringLiteral("KWOTA > ?")));
    EXPECT_EQ(statement.values.at(2).toDouble(), 12.5);
    // The text fv'% is put in capitals, its percent sign gets a backslash so that it counts as a
    // character, and a wildcard is added at both ends.
    EXPECT_EQ(statement.values.at(3).toString(), QStringLiteral("%FV'\\%%"));
    // Runs the finished statement as well, since checking its text does not show that the database
    // accepts it.
    EXPECT_TRUE(sortRefresh(kasaListId, *m_model, m_selection.get()))
            << m_model->errorText().toStdString();
}

TEST_F(RegisterQueriesTest, RowColourFollowsPaymentState)
{
    // Flag 0 marks the paid invoice, 1 the unpaid ones; the names give the due date as seen from
    // 2017-01-31.
    addInvoice("paid", QDate(2017, 1, 2), 0, QDate(2017, 1, 10));
    addInvoice("yesterday", QDate(2017, 1, 3), 1, QDate(2017, 1, 30));
    addInvoice("noDue", QDate(2017, 1, 4), 1);
    addInvoice("today", QDate(2017, 1, 5), 1, QDate(2017, 1, 31));
    addInvoice("later", QDate(2017, 1, 6), 1, QDate(2017, 2, 10));
    // Sorted by issue date the rows keep the order they were added in, so the row numbers below
    // match the names.
    sortSetOrder(sortGetConfig(0), QStringLiteral("DATA_WYST"));
    ASSERT_EQ(invoices(), QStringList({"paid", "yesterday", "noDue", "today", "later"}));

    // With colouring off even an overdue row gets an invalid colour, which leaves the grid's usual
    // one.
    sortSetColor(false);
    EXPECT_FALSE(sortRowColor(*m_model, 1).isValid());
    sortSetColor(true);
    EXPECT_EQ(sortRowColor(*m_model, 0), QColor(Qt::black));
    EXPECT_EQ(sortRowColor(*m_model, 1), QColor(Qt::red));
    // An unpaid invoice without a due date is coloured like an overdue one, although the overdue
    // filter does not list such invoices.
    EXPECT_EQ(sortRowColor(*m_model, 2), QColor(Qt::red));
    // Due today is not yet late, so the row is green like the one due in February.
    EXPECT_EQ(sortRowColor(*m_model, 3), QColor(0, 0x80, 0));
    EXPECT_EQ(sortRowColor(*m_model, 4), QColor(0, 0x80, 0));
}

TEST_F(RegisterQueriesTest, NoRefreshWithoutAUsableDatabase)
{
    addInvoice("1", QDate(2017, 1, 1));
    // With an error set the refresh must give up before opening anything, although the database
    // has a row to show.
    setError(1, 0);
    EXPECT_FALSE(sortRefresh(0, *m_model, m_selection.get()));
    EXPECT_FALSE(m_model->isOpen());
    // Cleared first, so that the next refusal can only come from 17 being no known list.
    resetErrors();
    EXPECT_FALSE(sortRefresh(17, *m_model, m_selection.get()));
}
