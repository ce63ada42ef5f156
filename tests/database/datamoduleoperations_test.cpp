/*
 * Exercises the free statement helpers, such as useDynamic, getRecordCount and openReportSql,
 * together with DatabaseTransaction. Each test first calls start(), which creates the databases
 * and the module that the helpers then work on without being handed it. Some tests start it
 * unconnected, name the main file and open that connection themselves. Helpers and transactions
 * meet on the module's main connection, which is why a helper's write can be seen, kept or undone
 * by the transaction around it.
 */
#include "datamodulefixture.h"

#include <database/dataaccess.h>
#include <database/databasetransaction.h>
#include <database/tformdatabase.h>

using DataModuleOperations = DataModuleTest;

TEST_F(DataModuleOperations, failingStatementWritesOneLineAtTheAskedLevel)
{
    start();
    // The last argument picks the level of the log line: false writes the failure to DEBUG, true
    // to ERROR. The call returns false either way.
    EXPECT_FALSE(useDynamic(QStringLiteral("SELEC 1"), false, false));
    const QString prefix =
            QStringLiteral("CommonCode\\database\\DatabaseF TFormDatabase::useDynamic ");
    // DEBUG can hold lines from other code as well, so only those with the prefix of useDynamic
    // are counted.
    QStringList useDynamicLines;
    for (const QString &line : logTexts(QStringLiteral("DEBUG"))) {
        if (line.startsWith(prefix))
            useDynamicLines << line;
    }
    EXPECT_EQ(useDynamicLines.size(), 1);
    EXPECT_TRUE(logTexts(QStringLiteral("ERROR")).isEmpty());

    EXPECT_FALSE(useDynamic(QStringLiteral("SELEC 1"), false, true));
    const QStringList errors = logTexts(QStringLiteral("ERROR"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
            QStringLiteral("CommonCode\\database\\DatabaseF TFormDatabase::useDynamic ")));
}

TEST_F(DataModuleOperations, apostropheSurvivesEveryStatementHelper)
{
    TFormDatabase *module = start();
    const QString name = QStringLiteral("O'Neil");
    // The same text serves as key and as content, so the reads below meet the apostrophe both in
    // their parameter and in the value they return.
    ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, NOTATKA, ZAPLACONA) "
                                          "VALUES (?, ?, 1)"),
                           {name, name}, false, true));
    ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA) "
                                          "VALUES (?, 1, ?)"),
                           {name, name}, false, true));
    const QString byNumber = QStringLiteral("SELECT NOTATKA FROM FAKTURY WHERE NR_FAKTURY = ?");
    EXPECT_TRUE(isEntryExists(byNumber, {name}));
    EXPECT_EQ(getRecordCount(byNumber, {name}), 1);
    ASSERT_TRUE(openReportSql(byNumber, {name}));
    EXPECT_EQ(module->reportSql()->value(0, QStringLiteral("NOTATKA")).toString(), name);
    // newDataAccess returns a raw pointer that the caller has to delete. The unique_ptr does so,
    // and is reset before the steps below write to the same table.
    std::unique_ptr<DataAccess> cursor(newDataAccess(byNumber, {name}));
    EXPECT_EQ(cursor->getString(QStringLiteral("NOTATKA")), name);
    cursor.reset();

    // Table and column are given in mixed case on purpose; the names must be accepted whatever
    // their case.
    ASSERT_TRUE(module->loadDocumentItems(QStringLiteral("Wyst_pozycje"),
                                          QStringLiteral("Nr_faktury"), name));
    EXPECT_EQ(module->wystawionePozycje()->value(0, QStringLiteral("NAZWA")).toString(), name);

    ListQuery *list = module->Q_Faktury();
    ASSERT_TRUE(list->open());
    ASSERT_EQ(list->rowCount(), 1);
    // This edit takes the list's own write path, where the test supplies no SQL, and the text must
    // come back unchanged.
    EXPECT_TRUE(list->setValue(0, QStringLiteral("NOTATKA"), QStringLiteral("it's paid")));
    EXPECT_EQ(list->value(0, QStringLiteral("NOTATKA")).toString(), QStringLiteral("it's paid"));

    ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, USUNIETY, WIDOCZNY) "
                                          "VALUES (?, 0, 1)"),
                           {name}, false, true));
    // locate takes a number instead of a statement; 5 has to lead to the row just inserted into
    // KONTRAHENCI.
    EXPECT_TRUE(locate(5, QStringLiteral("IDENT"), name));
    EXPECT_TRUE(logTexts(QStringLiteral("ERROR")).isEmpty());
}

// A report read inside a write's transaction sees the write and, failing or not,
// leaves it to commit. The bill is written by raw SQL: the read needs a row, not a
// whole document.
TEST_F(DataModuleOperations, reportReadInsideAWriteLeavesTheWriteToCommit)
{
    TFormDatabase *module = start();
    const QString numbers = QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY");
    {
        DatabaseTransaction write(module->mainDatabase());
        ASSERT_TRUE(write.isActive());
        QSqlQuery insert(module->mainDatabase());
        ASSERT_TRUE(insert.exec(QStringLiteral(
                "INSERT INTO FAKTURY (NR_FAKTURY, ZAPLACONA) VALUES ('1/2017', 1)")));
        ASSERT_TRUE(openReportSql(numbers));
        EXPECT_EQ(module->reportSql()->rowCount(), 1);
        closeReportSql();
        // An inner DatabaseTransaction left without commit spoils the whole unit; a failed report
        // read must not, so the commit below still returns true.
        EXPECT_FALSE(openReportSql(QStringLiteral("SELECT NO_SUCH_COLUMN FROM FAKTURY")));
        closeReportSql();
        EXPECT_TRUE(write.commit());
    }
    // Counted after the block, where an insert that was not committed would have been rolled back
    // and the count would be 0.
    EXPECT_EQ(getRecordCount(numbers), 1);
    // A report read of its own leaves no transaction open behind it.
    ASSERT_TRUE(openReportSql(numbers));
    // Checked while the report is still open, so it is the read itself, and not closeReportSql,
    // that must leave no transaction behind.
    EXPECT_FALSE(DatabaseTransaction::isOpenOn(module->mainDatabase()));
    closeReportSql();
}

TEST_F(DataModuleOperations, rowCountsAndSchemaStatements)
{
    TFormDatabase *module = start(false);
    // start(false) creates the files but does not connect, so the module has to be told the path
    // before its connection is opened.
    module->setDatabaseName(TFormDatabase::localServerName(), data->mainPath());
    ASSERT_TRUE(module->mainDatabase().open());

    // A table made with reconnectAfter can be used at once.
    ASSERT_TRUE(useDynamic(QStringLiteral("CREATE TABLE LICZBY (N INTEGER)"), true, true));
    {
        DatabaseTransaction transaction(module->mainDatabase());
        ASSERT_TRUE(transaction.isActive());
        QSqlQuery insert(module->mainDatabase());
        ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO LICZBY (N) VALUES (?)")));
        QVariantList numbers;
        for (int i = 0; i < 1000; ++i)
            numbers << i;
        insert.addBindValue(numbers);
        ASSERT_TRUE(insert.execBatch());
        ASSERT_TRUE(transaction.commit());
    }
    // The statement is a plain SELECT and not a COUNT(*), so the helper has to arrive at the full
    // 1000 by itself.
    EXPECT_EQ(getRecordCount(QStringLiteral("SELECT N FROM LICZBY")), 1000);
    // The numbers run from 0 to 999, so nothing matches. No match is a plain false and writes no
    // error, as the log check below confirms.
    EXPECT_FALSE(isEntryExists(QStringLiteral("SELECT N FROM LICZBY WHERE N < 0")));
    EXPECT_TRUE(formatsBelowLimit());
    EXPECT_TRUE(logTexts(QStringLiteral("ERROR")).isEmpty());
}

TEST_F(DataModuleOperations, transactionRollsBackUnlessCommitted)
{
    TFormDatabase *module = start(false);
    module->setDatabaseName(TFormDatabase::localServerName(), data->mainPath());
    ASSERT_TRUE(module->mainDatabase().open());
    {
        DatabaseTransaction transaction(module->mainDatabase());
        ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO ZDARZENIA (IDENT) VALUES (?)"),
                               {QStringLiteral("lost")}, false, true));
        // The helper reads through the same connection and so sees the row before any commit.
        EXPECT_TRUE(isEntryExists(QStringLiteral("SELECT 1 FROM ZDARZENIA WHERE IDENT = ?"),
                                  {QStringLiteral("lost")}));
    }
    // No commit was called, so the destructor at the end of the block has rolled the insert back.
    EXPECT_FALSE(isEntryExists(QStringLiteral("SELECT 1 FROM ZDARZENIA WHERE IDENT = ?"),
                               {QStringLiteral("lost")}));
}

TEST_F(DataModuleOperations, innerTransactionsJoinTheOuterOne)
{
    TFormDatabase *module = start(false);
    module->setDatabaseName(TFormDatabase::localServerName(), data->mainPath());
    ASSERT_TRUE(module->mainDatabase().open());
    // Reads through the connection that writes, so it would also find uncommitted rows. It proves
    // something only after the transaction has committed or ended, and is called only then.
    auto stored = [](const char *ident) {
        return isEntryExists(QStringLiteral("SELECT 1 FROM ZDARZENIA WHERE IDENT = ?"),
                             {QLatin1String(ident)});
    };
    auto insert = [](const char *ident) {
        return useDynamic(QStringLiteral("INSERT INTO ZDARZENIA (IDENT) VALUES (?)"),
                          {QLatin1String(ident)}, false, true);
    };
    {
        // Committed inner parts become permanent only with the outer commit.
        DatabaseTransaction outer(module->mainDatabase());
        ASSERT_TRUE(outer.isActive());
        EXPECT_TRUE(DatabaseTransaction::isOpenOn(module->mainDatabase()));
        {
            DatabaseTransaction inner(module->mainDatabase());
            ASSERT_TRUE(inner.isActive());
            ASSERT_TRUE(insert("kept"));
            EXPECT_TRUE(inner.commit());
        }
        ASSERT_TRUE(insert("kept too"));
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_FALSE(DatabaseTransaction::isOpenOn(module->mainDatabase()));
    EXPECT_TRUE(stored("kept"));
    EXPECT_TRUE(stored("kept too"));
    {
        // A failed inner part takes the whole unit with it.
        DatabaseTransaction outer(module->mainDatabase());
        ASSERT_TRUE(insert("lost outer"));
        {
            DatabaseTransaction inner(module->mainDatabase());
            ASSERT_TRUE(insert("lost inner"));
        }
        // The inner part left its block without commit, which condemns the whole unit: the outer
        // commit returns false, and the row written before the inner part is lost as well.
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_FALSE(stored("lost outer"));
    EXPECT_FALSE(stored("lost inner"));
    // The connection takes a transaction of its own again.
    DatabaseTransaction next(module->mainDatabase());
    EXPECT_TRUE(next.isActive());
    ASSERT_TRUE(insert("after"));
    EXPECT_TRUE(next.commit());
    EXPECT_TRUE(stored("after"));
}

TEST_F(DataModuleOperations, tablesAndListsByKind)
{
    TFormDatabase *module = start(false);
    // Both ends of the table numbers are tried, 0 and 13; their neighbours -1 and 14 give null.
    EXPECT_EQ(getTable(0), module->Bank());
    EXPECT_EQ(getTable(9), module->stawkiVATZaliczka());
    EXPECT_EQ(getTable(13), module->Pojazd());
    EXPECT_EQ(getTable(14), nullptr);
    EXPECT_EQ(getTable(-1), nullptr);
    // A number can have a table but no list: 0 is Bank() above and null here, so a caller has to
    // check the result.
    EXPECT_EQ(getQuery(0), nullptr);
    EXPECT_EQ(getQuery(5), module->L_Kontrahenci());
    EXPECT_EQ(getQuery(8), module->L_Sprzedawcy());
    EXPECT_EQ(getQuery(12), module->Q_Serwis());
    // Nothing is connected in this test, so the lookups above rest on the number alone, and an
    // empty search text has to give false.
    EXPECT_FALSE(locate(5, QStringLiteral("IDENT"), QString()));
}

TEST_F(DataModuleOperations, previewAcceptsOnlyKnownLineTables)
{
    TFormDatabase *module = start();
    // FAKTURY and its column exist, but it is not a table of document lines, so it is refused. The
    // next call names a line table and is refused for its column.
    EXPECT_FALSE(module->loadDocumentItems(QStringLiteral("FAKTURY"),
                                           QStringLiteral("NR_FAKTURY"), QStringLiteral("1")));
    EXPECT_FALSE(module->loadDocumentItems(QStringLiteral("WYST_POZYCJE"),
                                           QStringLiteral("NAZWA"), QStringLiteral("1")));
    // This test inserts no lines, so true means that the names were accepted and the read ran, not
    // that a line was found.
    EXPECT_TRUE(module->loadDocumentItems(QStringLiteral("Pozycje_Zak"),
                                          QStringLiteral("NR_FAKTURY"), QStringLiteral("1")));
}
