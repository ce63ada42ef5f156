#include "datamodulefixture.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>

#include <QSqlDatabase>

// A list keeps the columns its statement gave while its connection stays
// attached, and learns them again once the schema may have changed under it.
class StatementColumnsTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        module = start();
        ASSERT_TRUE(module);
        list = module->Q_Faktury();
        list->setStatement(QStringLiteral("SELECT * FROM FAKTURY ORDER BY NR_FAKTURY"));
    }

    // Another desk's newer program adds a column to the bills.
    void addColumnElsewhere(const QString &column)
    {
        const QString name = QStringLiteral("otherDesk");
        {
            QSqlDatabase other = QSqlDatabase::cloneDatabase(module->mainDatabase(), name);
            ASSERT_TRUE(other.open());
            exec(other, QStringLiteral("ALTER TABLE FAKTURY ADD %1 INTEGER").arg(column));
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    TFormDatabase *module = nullptr;
    ListQuery *list = nullptr;
};

TEST_F(StatementColumnsTest, aListLearnsTheColumnsAgainAfterItsConnectionIsOpenedAgain)
{
    ASSERT_TRUE(list->open());
    const int columns = list->columnCount();
    EXPECT_GT(columns, 10);
    EXPECT_LT(list->columnOf(QStringLiteral("EXTRA_A")), 0);
    list->close();

    // Through the data module, as a reconnect, an import or an export closes it.
    ASSERT_NO_FATAL_FAILURE(addColumnElsewhere(QStringLiteral("EXTRA_A")));
    ASSERT_TRUE(module->reconnect());
    ASSERT_TRUE(list->open()) << list->errorText().toStdString();
    EXPECT_EQ(list->columnCount(), columns + 1);
    EXPECT_GE(list->columnOf(QStringLiteral("EXTRA_A")), 0);
    list->close();

    // Closed and opened again behind the module's back: another attachment.
    ASSERT_NO_FATAL_FAILURE(addColumnElsewhere(QStringLiteral("EXTRA_B")));
    QSqlDatabase main = module->mainDatabase();
    main.close();
    ASSERT_TRUE(main.open());
    ASSERT_TRUE(list->open()) << list->errorText().toStdString();
    EXPECT_EQ(list->columnCount(), columns + 2);
    EXPECT_GE(list->columnOf(QStringLiteral("EXTRA_B")), 0);
}
