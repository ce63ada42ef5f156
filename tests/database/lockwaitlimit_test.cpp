#include "datamodulefixture.h"

#include <database/lockwaitlimit.h>
#include <database/tformdatabase.h>

#include <QScopeGuard>
#include <QSqlError>
#include <QThread>

// Two connections to one embedded database: the module's and another desk's,
// whose transaction holds a row. The limit knows no table of the program: the
// row is one of a table of the test's own.
class LockWaitLimitTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        ASSERT_TRUE(start());
        main = data->module()->mainDatabase();
        other = QSqlDatabase::cloneDatabase(main, QStringLiteral("otherDesk"));
        ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
        exec(main, QStringLiteral("CREATE TABLE HELD_ROW (ID INTEGER NOT NULL, V INTEGER)"));
        exec(main, QStringLiteral("INSERT INTO HELD_ROW (ID, V) VALUES (1, 0)"));
    }
    void TearDown() override
    {
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("otherDesk"));
        DataModuleTest::TearDown();
    }
    void holdRow()
    {
        ASSERT_TRUE(other.transaction());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("SELECT ID FROM HELD_ROW WITH LOCK")))
                << lock.lastError().text().toStdString();
        ASSERT_TRUE(lock.next());
    }
    // The module's write of the row, in a transaction of its own.
    bool writeRow(LockWaitLimit &limit, QSqlError *error)
    {
        EXPECT_TRUE(main.transaction());
        QSqlQuery query(main);
        const bool ok =
                query.exec(QStringLiteral("UPDATE HELD_ROW SET V = V + 1"));
        limit.release();
        *error = query.lastError();
        query = QSqlQuery();
        if (ok)
            EXPECT_TRUE(main.commit());
        else
            EXPECT_TRUE(main.rollback());
        return ok;
    }

    QSqlDatabase main;
    QSqlDatabase other;
};

TEST_F(LockWaitLimitTest, AWriteMeetingAHeldRowFailsOnceTheTimeIsUpAndSucceedsAfterItsEnd)
{
    holdRow();
    QSqlError error;
    {
        LockWaitLimit limit(main, 1);
        EXPECT_FALSE(writeRow(limit, &error));
        EXPECT_TRUE(limit.expired());
    }
    EXPECT_TRUE(LockWaitLimit::isCancelled(error)) << error.text().toStdString();
    ASSERT_TRUE(other.commit());

    LockWaitLimit limit(main, 1);
    EXPECT_TRUE(writeRow(limit, &error)) << error.text().toStdString();
    EXPECT_FALSE(limit.expired());
}

TEST_F(LockWaitLimitTest, ATimeRunningOutWithNothingWaitingCutsNoLaterStatement)
{
    QSqlError error;
    LockWaitLimit limit(main, 1);
    // The time runs out while the connection is idle.
    QThread::msleep(1500);
    EXPECT_TRUE(writeRow(limit, &error)) << error.text().toStdString();
    EXPECT_FALSE(limit.expired());
}
