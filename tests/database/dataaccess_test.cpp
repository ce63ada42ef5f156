/*
 * Runs DataAccess cursors over a small table T in a fresh main database and checks what they
 * return for good, null, absent and failed data. SetUp copies the database file, opens it under a
 * fixed connection name and creates T; tests fill T through exec as they need, read it through
 * cursor() and then look at the ERROR lines in the log. SetUp, db() and TearDown share the
 * connection name, so a cursor has to be gone before TearDown closes and removes the connection.
 * The last test checks the conversion between date-times and day numbers without fixture or
 * database.
 */
#include "datamodulefixture.h"

#include <database/dataaccess.h>
#include <database/databasecreator.h>
#include <database/databasetransaction.h>
#include <scaffolding/temporarydatamodule.h>

// Cursors over a fresh main database of their own.
class DataAccessTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        // Has to run first: it points the log at the file that logTexts reads back, so errors from
        // the steps below are caught too.
        DataModuleTest::SetUp();
        const QString path = env.path(QStringLiteral("main.fdb"));
        QString error;
        ASSERT_TRUE(copyFreshDatabase(TemporaryDatabase::Main, path, &error))
                << error.toStdString();
        ASSERT_TRUE(openDatabaseConnection(connection, path, DatabaseCredentials(), &error))
                << error.toStdString();
        exec(db(), QStringLiteral("CREATE TABLE T (ID INTEGER, NAME VARCHAR(40), "
                                           "AMOUNT NUMERIC(18,4), DZIEN DATE, MOMENT TIMESTAMP)"));
    }

    // The caller owns the cursor, which therefore dies at the end of the test body, before
    // TearDown removes the connection it reads from.
    std::unique_ptr<DataAccess> cursor(const QString &sql, const QVariantList &values = {})
    {
        return std::make_unique<DataAccess>(db(), sql, values);
    }

    void TearDown() override
    {
        // The false argument keeps database() from opening a closed connection just to close it
        // again.
        QSqlDatabase::database(connection, false).close();
        // The handle of the line above ended with its statement. Qt warns, and queries stop
        // working, if a connection is removed while a handle or query still uses it.
        QSqlDatabase::removeDatabase(connection);
        DataModuleTest::TearDown();
    }

    // Looks the handle up on each call instead of keeping it in a member, which would still hold
    // the connection when TearDown removes it.
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    const QString connection = QStringLiteral("dataaccess-test");
};

TEST_F(DataAccessTest, nullDateIsZeroAndMisspeltColumnIsOneWithAnErrorLine)
{
    exec(db(), QStringLiteral("INSERT INTO T (ID, DZIEN) VALUES (1, NULL)"));
    auto c = cursor(QStringLiteral("SELECT ID, DZIEN FROM T"));
    EXPECT_EQ(c->getDate(QStringLiteral("DZIEN")), 0.0);
    // A null is ordinary data, so the log must still be empty here; the single error counted below
    // can then only come from the misspelt name.
    EXPECT_TRUE(logTexts(QStringLiteral("ERROR")).isEmpty());

    EXPECT_EQ(c->getDate(QStringLiteral("DZIENN")), 1.0);
    const QStringList errors = logTexts(QStringLiteral("ERROR"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
            QStringLiteral("CommonCode\\database\\DataAccess DataAccess::getDate ")));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("DZIENN")));
}

TEST_F(DataAccessTest, valuesByColumnNameInAnyCase)
{
    exec(db(),
         QStringLiteral("INSERT INTO T VALUES (7, ?, 12.5, '2017-01-31', '2017-01-31 12:00:00')"),
         {QStringLiteral("Zażółć")});
    auto c = cursor(QStringLiteral("SELECT * FROM T"));
    EXPECT_EQ(c->getInt(QStringLiteral("id")), 7);
    EXPECT_EQ(c->getString(QStringLiteral("Name")), QStringLiteral("Zażółć"));
    EXPECT_EQ(c->getDouble(QStringLiteral("AMOUNT")), 12.5);
    // As text the amount has a decimal comma and no padding to the four places of the column: 12.5
    // gives 12,5 and not 12,5000.
    EXPECT_EQ(c->getString(QStringLiteral("AMOUNT")), QStringLiteral("12,5"));
    // Dates are read as days since 1899-12-30, which makes 2017-01-31 day 42766; noon in MOMENT
    // adds half a day.
    EXPECT_EQ(c->getDate(QStringLiteral("DZIEN")), 42766.0);
    EXPECT_EQ(c->getDate(QStringLiteral("MOMENT")), 42766.5);
    EXPECT_EQ(c->getString(QStringLiteral("DZIEN")), QStringLiteral("2017-01-31"));
}

TEST_F(DataAccessTest, neutralValuesForEachKindOfFailure)
{
    exec(db(), QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    auto c = cursor(QStringLiteral("SELECT ID FROM T"));
    EXPECT_EQ(c->getString(QStringLiteral("X")), QString());
    EXPECT_EQ(c->getInt(QStringLiteral("X")), 0);
    EXPECT_EQ(c->getDouble(QStringLiteral("X")), 0.0);
    const QStringList errors = logTexts(QStringLiteral("ERROR"));
    // One line for each failed read, in the order of the calls, so the index tells which getter
    // wrote it.
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].startsWith(
            QStringLiteral("CommonCode\\database\\DataAccess DataAccess::getString ")));
    EXPECT_TRUE(errors[1].startsWith(
            QStringLiteral("CommonCode\\database\\DataAccess DataAccess::getInt ")));
    EXPECT_TRUE(errors[2].startsWith(
            QStringLiteral("CommonCode\\database\\DataAccess DataAccess::getDouble ")));
}

TEST_F(DataAccessTest, syntaxErrorIsLoggedAtConstructionAndLeavesNoRows)
{
    auto c = cursor(QStringLiteral("SELEC ID FROM T"));
    EXPECT_EQ(c->count(), 0);
    // Moving a cursor whose statement failed has to be harmless, and the read after it falls back
    // to 0.
    c->next();
    EXPECT_EQ(c->getInt(QStringLiteral("ID")), 0);
    const QStringList errors = logTexts(QStringLiteral("ERROR"));
    // The reads above may add lines of their own, so only a lower bound is asked; the
    // constructor's line must come first.
    ASSERT_GE(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
            QStringLiteral("CommonCode\\database\\DataAccess DataAccess::DataAccess ")));
}

TEST_F(DataAccessTest, emptyResultReadsAsNullWithoutLogging)
{
    auto c = cursor(QStringLiteral("SELECT ID, DZIEN FROM T"));
    EXPECT_EQ(c->count(), 0);
    EXPECT_EQ(c->getInt(QStringLiteral("ID")), 0);
    EXPECT_EQ(c->getDate(QStringLiteral("DZIEN")), 0.0);
    // Both columns belong to the statement, so reading them without a row counts as null and not
    // as a failure.
    EXPECT_TRUE(logTexts(QStringLiteral("ERROR")).isEmpty());
}

TEST_F(DataAccessTest, countIsTheFullRowCountAndMovesStopAtTheEnds)
{
    {
        DatabaseTransaction transaction(db());
        QSqlQuery insert(db());
        ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO T (ID) VALUES (?)")));
        QVariantList ids;
        for (int i = 1; i <= 250; ++i)
            ids << i;
        // execBatch runs the statement once for each element of the bound list, which gives the
        // rows 1 to 250.
        insert.addBindValue(ids);
        ASSERT_TRUE(insert.execBatch());
        ASSERT_TRUE(transaction.commit());
    }
    auto c = cursor(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    EXPECT_EQ(c->count(), 250);
    EXPECT_EQ(c->getInt(QStringLiteral("ID")), 1); // counting does not move the cursor
    // The cursor already stands on the first row, so prior() has to leave it there; next() after
    // last() is held at row 250 in the same way.
    c->prior();
    EXPECT_EQ(c->getInt(QStringLiteral("ID")), 1);
    c->last();
    c->next();
    EXPECT_EQ(c->getInt(QStringLiteral("ID")), 250);
    c->first();
    c->next();
    EXPECT_EQ(c->getInt(QStringLiteral("ID")), 2);
}

TEST_F(DataAccessTest, twoCursorsAreReadSideBySide)
{
    exec(db(), QStringLiteral("INSERT INTO T (ID, NAME) VALUES (1, 'a')"));
    exec(db(), QStringLiteral("INSERT INTO T (ID, NAME) VALUES (2, 'b')"));
    auto a = cursor(QStringLiteral("SELECT NAME FROM T WHERE ID = ?"), {1});
    auto b = cursor(QStringLiteral("SELECT NAME FROM T WHERE ID = ?"), {2});
    // The second cursor is opened and destroyed before the first is read, so the first passes only
    // if its row outlives another query on the same connection.
    b.reset();
    EXPECT_EQ(a->getString(QStringLiteral("NAME")), QStringLiteral("a"));
    EXPECT_TRUE(logTexts(QStringLiteral("ERROR")).isEmpty());
}

TEST_F(DataAccessTest, apostropheInABoundValue)
{
    exec(db(), QStringLiteral("INSERT INTO T (ID, NAME) VALUES (1, ?)"),
         {QStringLiteral("O'Neil")});
    auto c = cursor(QStringLiteral("SELECT ID, NAME FROM T WHERE NAME = ?"),
                    {QStringLiteral("O'Neil")});
    EXPECT_EQ(c->count(), 1);
    EXPECT_EQ(c->getString(QStringLiteral("NAME")), QStringLiteral("O'Neil"));
}

TEST(DateSerial, daysSinceTheEndOf1899)
{
    // Day 0 is 1899-12-30, so the next day is 1.0. The time is the fraction of a day: 18:00 is 18
    // / 24 = 0.75.
    EXPECT_EQ(toDateSerial(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_EQ(toDateSerial(QDateTime(QDate(1899, 12, 31), QTime(0, 0))), 1.0);
    EXPECT_EQ(toDateSerial(QDateTime(QDate(2017, 1, 31), QTime(18, 0))), 42766.75);
    EXPECT_EQ(fromDateSerial(42766.75), QDateTime(QDate(2017, 1, 31), QTime(18, 0)));
}
