/*
 * Checks that a list read from the database step by step shows the same rows as a full read of its
 * statement. SetUp fills FAKTURY and attaches checks to the insertion signals of the model, so
 * each test that reads further also tests the announcements. The tests move one list on by
 * fetching, locating, refreshing and editing, and compare it with number(row), the bill that a row
 * must hold. The last ones cover transactions, a failing statement, and the types and nulls of the
 * held values.
 */
#include "datamodulefixture.h"

#include <database/databasetransaction.h>
#include <database/tformdatabase.h>

#include <QSignalSpy>
#include <QSqlRecord>

// The bills list over 1,500 bills "00001" .. "01500" (every third unpaid), read
// in the order of their numbers, so that row i holds bill i + 1.
class ListQueryTest : public DataModuleTest
{
protected:
    // The tests depend on this size. One of them holds 1100 rows and then expects a whole further
    // step, so a fetch size above 400 would need more bills.
    static constexpr int bills = 1500;

    void SetUp() override
    {
        DataModuleTest::SetUp();
        module = start();
        // One block on the server makes all the rows. BRUTTO equals the bill's number, so row i
        // has the amount i + 1: bill 00003 gets ZAPLACONA 0 and BRUTTO 3, bill 00004 gets 1 and 4.
        ASSERT_TRUE(useDynamic(
                QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) "
                               "DO BEGIN INSERT INTO FAKTURY (NR_FAKTURY, ZAPLACONA, BRUTTO) "
                               "VALUES (LPAD(:I, 5, '0'), IIF(MOD(:I, 3) = 0, 0, 1), :I); "
                               "I = I + 1; END END")
                        .arg(bills),
                false, true));
        list = module->Q_Faktury();
        list->setStatement(QStringLiteral("SELECT * FROM FAKTURY ORDER BY NR_FAKTURY"));
        // Views see the rows of an insertion only once it is announced.
        QObject::connect(list, &QAbstractItemModel::rowsAboutToBeInserted, list,
                         [this](const QModelIndex &, int first, int) {
                             EXPECT_EQ(list->rowCount(), first);
                         });
        // Reads the model from inside the signal, as a view would, so the new rows must be stored
        // before they are announced. In the same example last is 1499 and the count 1500.
        QObject::connect(list, &QAbstractItemModel::rowsInserted, list,
                         [this](const QModelIndex &, int, int last) {
                             EXPECT_EQ(list->rowCount(), last + 1);
                             EXPECT_EQ(numberAt(last), number(last));
                         });
    }

    // Row 0 gives 00001 and row 1099 gives 01100. The zeros make the order of the texts the order
    // of the numbers, which ORDER BY and the comparisons in SQL rely on.
    static QString number(int row)
    {
        return QStringLiteral("%1").arg(row + 1, 5, 10, QLatin1Char('0'));
    }

    QString numberAt(int row) const
    {
        return list->value(row, QStringLiteral("NR_FAKTURY")).toString();
    }

    // Every held row holds its own bill, in order, none skipped or repeated.
    void expectRowsInOrder() const
    {
        // ASSERT_EQ leaves only this helper at the first wrong row, so a single shift is not
        // reported again for the rows after it; the calling test goes on.
        for (int row = 0; row < list->rowCount(); ++row)
            ASSERT_EQ(numberAt(row), number(row)) << "row " << row;
    }

    TFormDatabase *module = nullptr;
    ListQuery *list = nullptr;
};

TEST_F(ListQueryTest, readsTheRowsInStepsAsTheGridAsksAndAnnouncesEachStep)
{
    ASSERT_TRUE(list->open());
    // Taken from the class so that the test is not tied to one fetch size. Two steps must leave
    // some bills unread, or fetchAll would have nothing to announce.
    const int step = ListQuery::fetchSize();
    EXPECT_EQ(list->rowCount(), step);
    EXPECT_TRUE(list->canFetchMore());
    // Created after open(), so the first step is not among the counted insertions.
    QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);

    list->fetchMore();
    ASSERT_EQ(list->rowCount(), 2 * step);
    ASSERT_EQ(inserted.size(), 1);
    // The arguments of rowsInserted are parent, first and last, so 1 and 2 are the bounds of the
    // new rows.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), step);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 2 * step - 1);
    EXPECT_EQ(list->data(list->index(step, list->columnOf(QStringLiteral("NR_FAKTURY"))))
                      .toString(),
              number(step));

    list->fetchAll();
    EXPECT_EQ(list->rowCount(), bills);
    EXPECT_FALSE(list->canFetchMore());
    // However many rows were left, fetchAll announces them as one insertion, the second after that
    // of fetchMore.
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), bills - 1);
    expectRowsInOrder();

    // The last row's amount keeps its display format; the record carries every field.
    const int gross = list->columnOf(QStringLiteral("BRUTTO"));
    EXPECT_EQ(list->data(list->index(bills - 1, gross)).toString(), QStringLiteral("1500,00"));
    // The edit role gives the number behind the formatted text.
    EXPECT_DOUBLE_EQ(list->data(list->index(bills - 1, gross), Qt::EditRole).toDouble(), 1500.0);
    const QSqlRecord last = list->record(bills - 1);
    EXPECT_EQ(last.count(), list->columnCount());
    EXPECT_EQ(last.value(QStringLiteral("NR_FAKTURY")).toString(), number(bills - 1));
    // Without a row the record has the fields but no values.
    EXPECT_TRUE(list->record().value(QStringLiteral("NR_FAKTURY")).isNull());

    // Titles set for a grid stay until the list is closed.
    EXPECT_EQ(list->headerData(gross, Qt::Horizontal).toString(), QStringLiteral("BRUTTO"));
    EXPECT_TRUE(list->setHeaderData(gross, Qt::Horizontal, QStringLiteral("Brutto")));
    // Sections count from 0, so columnCount() is already one past the last and has to be refused.
    EXPECT_FALSE(list->setHeaderData(list->columnCount(), Qt::Horizontal, QStringLiteral("x")));
    ASSERT_TRUE(list->refresh());
    EXPECT_EQ(list->headerData(gross, Qt::Horizontal).toString(), QStringLiteral("Brutto"));
    list->close();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(list->columnCount(), 0);
    EXPECT_FALSE(list->canFetchMore());
}

TEST_F(ListQueryTest, locateReadsOnAsFarAsTheRowAndTheListGoesOnFromThere)
{
    ASSERT_TRUE(list->open());
    QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);
    // Bill 01100 is in row 1099. The search stops at the match and not at the end of a step, so
    // exactly 1100 rows are held, announced in one insertion.
    const int row = list->locate(QStringLiteral("NR_FAKTURY"), number(1099));
    ASSERT_EQ(row, 1099);
    EXPECT_EQ(list->rowCount(), 1100);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 1099);
    list->setCurrentRow(row);
    EXPECT_EQ(list->currentRow(), row);

    // Reading on after a locate neither skips nor repeats a row.
    list->fetchMore();
    // The next step is counted from the rows held, not from a multiple of the fetch size.
    EXPECT_EQ(list->rowCount(), 1100 + ListQuery::fetchSize());
    expectRowsInOrder();

    // A number read before is found among the held rows; a missing one reads
    // the rest and is not found.
    EXPECT_EQ(list->locate(QStringLiteral("NR_FAKTURY"), number(5)), 5);
    // The largest bill is 01500, so only reading to the end can show that this one is missing.
    EXPECT_EQ(list->locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("99999")), -1);
    EXPECT_EQ(list->rowCount(), bills);
    EXPECT_FALSE(list->canFetchMore());
    expectRowsInOrder();
}

TEST_F(ListQueryTest, refreshKeepsTheHeldRowsAndTheCurrentRow)
{
    ASSERT_TRUE(list->open());
    // Leaves 1000 rows held, several steps' worth. A refresh that read just the first step would
    // lose row 900, which is made current next.
    ASSERT_EQ(list->locate(QStringLiteral("NR_FAKTURY"), number(999)), 999);
    list->setCurrentRow(900);

    ASSERT_TRUE(list->refresh());
    EXPECT_EQ(list->rowCount(), 1000);
    EXPECT_EQ(list->currentRow(), 900);
    EXPECT_EQ(numberAt(900), number(900));
    expectRowsInOrder();

    // A list that became shorter keeps its last row current.
    list->fetchAll();
    list->setCurrentRow(bills - 1);
    // number(1199) is 01200, so bills 01201 to 01500 go and 1200 rows remain. The current row 1499
    // no longer exists, and the last one left, 1199, has to take its place.
    ASSERT_TRUE(useDynamic(QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY > ?"),
                           {number(1199)}, false, true));
    ASSERT_TRUE(list->refresh());
    EXPECT_EQ(list->rowCount(), 1200);
    EXPECT_FALSE(list->canFetchMore());
    EXPECT_EQ(list->currentRow(), 1199);
}

TEST_F(ListQueryTest, editingARowPastTheFirstStepWritesThatBillAndKeepsItsRow)
{
    ASSERT_TRUE(list->open());
    const int row = list->locate(QStringLiteral("NR_FAKTURY"), number(1200));
    ASSERT_EQ(row, 1200);
    list->setCurrentRow(row);
    // Each of the two edits below has to commit by itself, which makes two.
    int commits = 0;
    QObject::connect(module, &TFormDatabase::committed, module, [&] { ++commits; });

    const QModelIndex paid = list->index(row, list->columnOf(QStringLiteral("ZAPLACONA")));
    ASSERT_TRUE(list->flags(paid) & Qt::ItemIsEditable);
    // Row 1200 is bill 01201, and 1201 leaves 1 when divided by 3, so it starts as paid and the
    // edit to 0 is a real change.
    ASSERT_EQ(list->data(paid).toInt(), 1);
    ASSERT_TRUE(list->setData(paid, 0));
    // The lower-case name shows that columns are found regardless of case.
    ASSERT_TRUE(list->setValue(row, QStringLiteral("notatka"), QStringLiteral("zadzwonić")));
    EXPECT_EQ(commits, 2);

    EXPECT_EQ(list->currentRow(), row);
    EXPECT_EQ(numberAt(row), number(row));
    EXPECT_EQ(list->value(row, QStringLiteral("ZAPLACONA")).toInt(), 0);
    EXPECT_EQ(list->value(row, QStringLiteral("NOTATKA")).toString(), QStringLiteral("zadzwonić"));
    // The inserted bills were given no note, so a count of one shows that no other bill was
    // written to.
    EXPECT_EQ(getRecordCount(QStringLiteral("SELECT 1 FROM FAKTURY WHERE NOTATKA IS NOT NULL")), 1);
    EXPECT_TRUE(isEntryExists(QStringLiteral("SELECT 1 FROM FAKTURY WHERE NR_FAKTURY = ? AND "
                                             "ZAPLACONA = 0 AND NOTATKA = ?"),
                              {number(row), QStringLiteral("zadzwonić")}));
    // Its neighbours are untouched (bill 1200 unpaid, 1202 paid).
    EXPECT_EQ(list->rowCount(), row + 1);
    // The locate stopped at row 1200, so the neighbour after it has to be fetched before it can be
    // compared.
    list->fetchMore();
    EXPECT_EQ(list->value(row - 1, QStringLiteral("ZAPLACONA")).toInt(), 0);
    EXPECT_EQ(list->value(row + 1, QStringLiteral("ZAPLACONA")).toInt(), 1);
    expectRowsInOrder();
}

TEST_F(ListQueryTest, aListOpenedInsideATransactionIsReadWholeBeforeTheCommit)
{
    {
        DatabaseTransaction transaction(module->mainDatabase());
        ASSERT_TRUE(transaction.isActive());
        ASSERT_TRUE(list->open());
        ASSERT_TRUE(transaction.commit());
    }
    // The commit ends the transaction that the list was opened in, and its cursor with it. Rows
    // still unread at that point would be lost, so open() has to have taken all 1500.
    EXPECT_EQ(list->rowCount(), bills);
    EXPECT_FALSE(list->canFetchMore());
    expectRowsInOrder();
    // Outside a transaction the list reads its first step again, and its
    // cursor outlives a transaction that writes meanwhile.
    ASSERT_TRUE(list->open());
    EXPECT_EQ(list->rowCount(), ListQuery::fetchSize());
    {
        DatabaseTransaction transaction(module->mainDatabase());
        ASSERT_TRUE(useDynamic(QStringLiteral("UPDATE FAKTURY SET NOTATKA = 'x' WHERE "
                                              "NR_FAKTURY = ?"),
                               {number(0)}, false, true));
        ASSERT_TRUE(transaction.commit());
    }
    // Reads on from the cursor opened before the update. Row 0, the changed one, was already held,
    // and the rest must arrive without an error or a gap.
    list->fetchAll();
    EXPECT_EQ(list->rowCount(), bills);
    EXPECT_TRUE(list->errorText().isEmpty()) << list->errorText().toStdString();
    expectRowsInOrder();
}

TEST_F(ListQueryTest, aFailingStatementLeavesAnEmptyClosedList)
{
    // Opened successfully first, so that the failure below has rows and columns to clear away.
    ASSERT_TRUE(list->open());
    list->setStatement(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    EXPECT_FALSE(list->open());
    EXPECT_FALSE(list->isOpen());
    EXPECT_FALSE(list->errorText().isEmpty());
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(list->columnCount(), 0);
    // A closed list answers a search with -1 and does not try to read.
    EXPECT_EQ(list->locate(QStringLiteral("NR_FAKTURY"), number(0)), -1);
}

// Every value a list holds reads back as the plain read of its statement
// gives it: type, null or not, and value, in every block of rows, also after
// the list was reopened over other columns into the rows it held before.
TEST_F(ListQueryTest, heldValuesReadBackAsThePlainReadGivesThem)
{
    // Mixes kinds of values that are easily lost in storage: BIG goes up to 1.5 million million,
    // beyond 32 bits, THIRD has endless fractions, and TEXT_ has letters outside ASCII.
    // EMPTY_OR_NULL is an empty text for odd amounts and null for even ones, and the other nulls
    // fall on every fourth or fifth row, so that the patterns shift against each other.
    const QString wide = QStringLiteral(
            "SELECT NR_FAKTURY, BRUTTO, ZAPLACONA, NOTATKA, "
            "CAST(BRUTTO AS BIGINT) * 1000000000 AS BIG, "
            "CAST(BRUTTO AS DOUBLE PRECISION) / 3 AS THIRD, "
            "CAST(BRUTTO AS INTEGER) AS WHOLE, "
            "IIF(MOD(BRUTTO, 2) = 0, CAST(NULL AS VARCHAR(10)), '') AS EMPTY_OR_NULL, "
            "IIF(MOD(BRUTTO, 5) = 0, NULL, DATE '2017-01-01' + CAST(BRUTTO AS INTEGER)) AS DAY_, "
            "IIF(MOD(BRUTTO, 4) = 0, NULL, CAST(BRUTTO AS INTEGER)) AS SOME_NUMBER, "
            "TIMESTAMP '2017-01-31 10:20:30' + CAST(BRUTTO AS INTEGER) AS STAMP, "
            "'Zażółć ' || NR_FAKTURY AS TEXT_ "
            "FROM FAKTURY ORDER BY NR_FAKTURY");
    // Three columns in place of twelve, in another order: TEXT_ moves from the last column to the
    // first, so values left over from the wide rows would show up.
    const QString narrow = QStringLiteral(
            "SELECT NR_FAKTURY || ' gęś' AS TEXT_, DATA_WYST, NR_FAKTURY FROM FAKTURY "
            "ORDER BY NR_FAKTURY");
    // Bills 00001, 00004, 00007 and so on get a note, so NOTATKA mixes texts and nulls.
    ASSERT_TRUE(useDynamic(QStringLiteral("UPDATE FAKTURY SET NOTATKA = 'uwaga ' || NR_FAKTURY "
                                          "WHERE MOD(BRUTTO, 3) = 1"),
                           {}, false, true));
    // Runs the same statement a second time through a plain query and takes its values as the
    // expected ones. Both statements sort by the unique bill number, so the two reads can be
    // compared row by row.
    const auto expectAsRead = [&](const QString &sql) {
        list->setStatement(sql);
        ASSERT_TRUE(list->open());
        list->fetchAll();
        QSqlQuery plain(module->mainDatabase());
        plain.setForwardOnly(true);
        ASSERT_TRUE(plain.exec(sql));
        const QSqlRecord fields = plain.record();
        int row = 0;
        while (plain.next()) {
            ASSERT_LT(row, list->rowCount());
            const QSqlRecord held = list->record(row);
            for (int c = 0; c < fields.count(); ++c) {
                const QVariant expected = plain.value(c);
                const QVariant value = held.value(c);
                const QVariant shown = list->data(list->index(row, c), Qt::EditRole);
                const std::string where = "row " + std::to_string(row) + " column "
                                          + fields.fieldName(c).toStdString();
                // Type and null are compared apart from the value, because == on variants converts
                // between number types: an int 5 equals a 64-bit 5.
                ASSERT_EQ(value.typeId(), expected.typeId()) << where;
                ASSERT_EQ(value.isNull(), expected.isNull()) << where;
                ASSERT_EQ(value, expected) << where;
                // QString's == treats a null and an empty text as equal, so the difference is
                // checked by itself.
                ASSERT_EQ(value.toString().isNull(), expected.toString().isNull()) << where;
                ASSERT_EQ(shown, expected) << where;
            }
            ++row;
        }
        EXPECT_EQ(row, list->rowCount());
        EXPECT_EQ(row, bills);
    };
    expectAsRead(wide);
    // Reopened: the rows are read into the storage the list held.
    expectAsRead(narrow);
    expectAsRead(wide);
    // A locate compares the texts held, also past the rows read.
    ASSERT_TRUE(list->open());
    // Row 1200 lies beyond the first step of the list just reopened, so the search has to read on
    // to find it.
    EXPECT_EQ(list->locate(QStringLiteral("TEXT_"), QStringLiteral("Zażółć ") + number(1200)),
              1200);
    // Row 0 has the odd amount 1 and so holds an empty text, which a null QString matches.
    EXPECT_EQ(list->locate(QStringLiteral("EMPTY_OR_NULL"), QString()), 0);
    // A number column is searched by its text: the amount 1400 stands in row 1399.
    EXPECT_EQ(list->locate(QStringLiteral("WHOLE"), QStringLiteral("1400")), 1399);
    // The beginning of a text is not a match; the whole value has to be equal.
    EXPECT_EQ(list->locate(QStringLiteral("TEXT_"), QStringLiteral("Zażółć")), -1);
}
