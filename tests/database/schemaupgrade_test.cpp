/*
 * Runs the database upgrade against temporary Firebird databases and checks what it leaves behind.
 * Most tests start from a database of the current schema, lower or delete the number in VERSION,
 * pass updateDatabase a list of steps, and then read the version, the views in the system tables,
 * the recorded statements and the error state. SchemaConnection carries the statements and counts
 * reconnects, while SchemaUpgrade offers the steps their helpers for columns, tables and one-time
 * rewrites. The error state lives outside the databases, so it has to be reset between upgrades
 * whose outcome is compared. The last tests use a database of an old version and check the Polish
 * wording of a stopped upgrade.
 */
#include "legacydatabase.h"
#include <support/recordinglog.h>

#include <database/mainschema.h>
#include <database/schemaconnection.h>
#include <database/schemaupgrade.h>
#include <scaffolding/temporarydatabase.h>
#include <database/views.h>
#include <frame/startuperrorstate.h>

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Each test gets a database and a log of its own, so a test may drop views, empty tables or change
// the version without restoring them.
class SchemaUpgradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The error kind and code are kept outside the fixture, so they would carry over from one
        // test to the next. The tests expect kind 7 after an upgrade that ends well and kind 4
        // after a step that failed.
        resetErrors();
        ASSERT_TRUE(m_db.isValid()) << m_db.error().toStdString();
    }
    void TearDown() override { resetErrors(); }

    // Returns the first column of the first row. A failed query or an empty result gives -1, so an
    // expected count of 0 cannot be met by a query that did not run. A NULL reads as 0.
    int scalar(const QString &sql)
    {
        QSqlQuery q(m_db.database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toInt() : -1;
    }
    int viewCount()
    {
        // RDB$RELATIONS lists tables and views alike; only views have RDB$VIEW_BLR filled. The
        // system flag may be NULL for a user's relation, hence the COALESCE.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                     "WHERE RDB$VIEW_BLR IS NOT NULL "
                                     "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    }
    // Changes the number only, not the schema: tables and columns stay those of the current
    // version, so steps run afterwards meet objects that are already in place. With VERSION empty
    // the UPDATE would touch no row.
    void setVersion(int version)
    {
        QSqlQuery q(m_db.database());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE VERSION SET VERSION = %1").arg(version)));
    }
    int version() { return scalar(QStringLiteral("SELECT VERSION FROM VERSION")); }

    TemporaryDatabase m_db;
    RecordingLog m_log;
};

// Matches the beginning of the trimmed statement, ignoring case. Searching for "DROP" thus finds
// DROP VIEW or DROP TABLE, but not ALTER TABLE ... DROP.
bool hasStatementStarting(const QStringList &statements, const char *start)
{
    for (const QString &s : statements) {
        if (s.trimmed().startsWith(QLatin1String(start), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

TEST_F(SchemaUpgradeTest, freshDatabaseHoldsEveryViewInOrder)
{
    // The drop list is longer than the creation list: 52 names against 39, so 13 names are dropped
    // that the current schema does not create.
    EXPECT_EQ(viewCount(), 39);
    EXPECT_EQ(Views::creationOrder().size(), 39);
    EXPECT_EQ(Views::dropOrder().size(), 52);
    // Every created view is among the names dropped, each before the views it reads.
    const QStringList drop = Views::dropOrder();
    const QStringList create = Views::creationOrder();
    for (int i = 0; i < create.size(); ++i) {
        ASSERT_TRUE(drop.contains(create.at(i))) << create.at(i).toStdString();
        // A view can read only views that exist when it is created, so looking at the earlier
        // names is enough. The space after the name keeps it from matching a longer name that
        // begins the same way. The reader has to come first in the drop order, since Firebird
        // refuses to drop a view that another one still reads.
        for (int j = 0; j < i; ++j) {
            if (Views::statement(create.at(i)).contains(create.at(j) + QLatin1Char(' '))) {
                EXPECT_LT(drop.indexOf(create.at(i)), drop.indexOf(create.at(j)))
                        << create.at(i).toStdString() << " reads " << create.at(j).toStdString();
            }
        }
    }
}

TEST_F(SchemaUpgradeTest, dropAllViewsLeavesNoneAndIsQuietWithoutViews)
{
    SchemaConnection connection(m_db.database(), m_log);
    dropAllViews(connection);
    EXPECT_EQ(viewCount(), 0);
    EXPECT_TRUE(m_log.errors.isEmpty());

    // Counts every user relation. The views are gone by now, so this is the number of tables,
    // which the second pass must leave unchanged.
    const int tables = scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    // Cleared so that the size checked below covers the second pass alone: one debug entry for
    // each name in the drop list, although none of those views exists any more.
    m_log.debugs.clear();
    dropAllViews(connection);
    EXPECT_TRUE(m_log.errors.isEmpty());
    EXPECT_EQ(m_log.debugs.size(), Views::dropOrder().size());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")),
              tables);

    EXPECT_TRUE(createAllViews(connection));
    EXPECT_EQ(viewCount(), 39);
}

TEST_F(SchemaUpgradeTest, createAllViewsStopsAtTheFirstFailure)
{
    SchemaConnection connection(m_db.database(), m_log);
    dropAllViews(connection);
    // Putting one view in place beforehand makes its own CREATE fail when createAllViews reaches
    // that name.
    ASSERT_TRUE(connection.execSql(Views::statement(QStringLiteral("V_REJESTR_FAKTUR_VATN"))));
    m_log.errors.clear();
    EXPECT_FALSE(createAllViews(connection));
    // A single error shows that creation stopped at the collision. Going on would have created
    // further views, and the count below would be more than 2.
    ASSERT_EQ(m_log.errors.size(), 1);
    EXPECT_TRUE(m_log.errors.first().startsWith(
            QLatin1String("CommonCode\\database\\SqlCreateViewF execSql ")));
    EXPECT_EQ(viewCount(), 2); // V_REJESTR_FAKTUR_ZAL_DANE and the one that was there
}

TEST_F(SchemaUpgradeTest, currentVersionRunsNoStepAndChangesNothing)
{
    SchemaConnection connection(m_db.database(), m_log);
    bool stepRan = false;
    // A step holds the lowest and highest version it starts from, the version it sets and its
    // action. The wide range 0 to 200 is there so that the step is not passed over merely because
    // of a narrow range.
    const UpgradeSteps steps = {{0, 200, 200, [&](SchemaUpgrade &) {
                                     stepRan = true;
                                     return true;
                                 }}};
    EXPECT_TRUE(updateDatabase(connection, nullptr, nullptr, steps));
    EXPECT_FALSE(stepRan);
    EXPECT_FALSE(hasStatementStarting(connection.statements(), "DROP"));
    EXPECT_FALSE(hasStatementStarting(connection.statements(), "UPDATE"));
    EXPECT_FALSE(hasStatementStarting(connection.statements(), "INSERT"));
    // A database that is up to date is only read: no reconnect, no dropped view, no rewritten
    // version row.
    EXPECT_EQ(connection.reconnects(), 0);
    EXPECT_EQ(version(), MainSchema::currentVersion);
    EXPECT_EQ(viewCount(), 39);
    EXPECT_EQ(getErrorKind(), 7);
    ASSERT_FALSE(m_log.debugs.isEmpty());
    EXPECT_TRUE(m_log.debugs.last().endsWith(QStringLiteral("New version: %1").arg(MainSchema::currentVersion)));
}

// A database of the versions before the corrections' change had its own view
// was made gets the views that read it, whatever views it held.
// Each version is a case of its own: an upgrade from each runs every later step.
class SchemaUpgradeFromVersion : public SchemaUpgradeTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SchemaUpgradeFromVersion, getsTheViewsOfTheCorrectionsChange)
{
    {
        const int start = GetParam();
        {
            // The inner block ends this connection before the upgrade opens its own. Without views
            // at the start, the ones found later must have been made by the upgrade.
            SchemaConnection connection(m_db.database(), m_log);
            dropAllViews(connection);
        }
        setVersion(start);
        resetErrors();
        SchemaConnection connection(m_db.database(), m_log);
        EXPECT_TRUE(updateDatabase(connection, nullptr, nullptr, upgradeSteps()));
        EXPECT_EQ(version(), MainSchema::currentVersion);
        EXPECT_EQ(viewCount(), 39);
        // RDB$DEPENDENCIES can hold several rows for one pair, one for each column read, so the
        // check is for more than 0 and not for exactly 1.
        for (const char *reader : {"V_PKPIR", "V_REJESTR_FKTR_KOR_SUMN",
                                   "V_ZESTAWIENIE_FKTR_KORYGUJACYCH"})
            EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$DEPENDENCIES WHERE "
                                            "RDB$DEPENDENT_NAME = '%1' AND "
                                            "RDB$DEPENDED_ON_NAME = 'V_KOREKTY_ZMIANA'")
                                     .arg(QLatin1String(reader))),
                      0) << reader;
        // The invoice file reads each document's rates and each correction's
        // stored change, every rate among them.
        EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$DEPENDENCIES WHERE "
                                        "RDB$DEPENDENT_NAME = 'V_JPK_FA_KWOTY' AND "
                                        "RDB$DEPENDED_ON_NAME = 'KWOTY_DOKUMENTOW'")),
                  0);
        // JPK_VAT reads the rates among each register row's other rates as
        // stored with each document, never from the lines.
        EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$DEPENDENCIES WHERE "
                                        "RDB$DEPENDENT_NAME = 'V_JPK_VAT_STAWKI_INNE' AND "
                                        "RDB$DEPENDED_ON_NAME = 'KWOTY_DOKUMENTOW'")),
                  0);
        // The opposite check: none of these sources may be read. A failing query would give -1 and
        // not pass as 0.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$DEPENDENCIES WHERE "
                                        "RDB$DEPENDENT_NAME = 'V_JPK_VAT_STAWKI_INNE' AND "
                                        "RDB$DEPENDED_ON_NAME IN ('V_REJESTR_FAKTUR_ZAL_STAWKI',"
                                        " 'WYST_POZYCJE', 'WYST_POZYCJE_ZAL',"
                                        " 'WYST_POZYCJE_EXPO')")),
                  0);
    }
}

// Each value is a starting version for a separate test with a new database, so one upgrade cannot
// prepare the ground for the next.
INSTANTIATE_TEST_SUITE_P(LastVersions, SchemaUpgradeFromVersion,
                         ::testing::Values(139, 140, 141, 142, 143, 144, 145, 146, 147));

// A version above the program's own counts as success: the number is not lowered, the views stay
// and no error kind of a failure is set.
TEST_F(SchemaUpgradeTest, laterVersionIsKeptWithoutError)
{
    setVersion(MainSchema::currentVersion + 1);
    SchemaConnection connection(m_db.database(), m_log);
    EXPECT_TRUE(updateDatabase(connection, nullptr, nullptr, upgradeSteps()));
    EXPECT_EQ(version(), MainSchema::currentVersion + 1);
    EXPECT_EQ(getErrorKind(), 7);
    EXPECT_EQ(viewCount(), 39);
    EXPECT_FALSE(hasStatementStarting(connection.statements(), "DROP"));
}

TEST_F(SchemaUpgradeTest, failedStepKeepsItsEntryVersionAndIsRetried)
{
    setVersion(120);
    // The step captures this by reference, so changing the text later repairs the same step for
    // the second run.
    QString secondType = QStringLiteral("NO_SUCH_TYPE");
    // The first step would fail if it ran, but its range ends at 119 and the database is at 120,
    // so it must be skipped. The second starts at 120.
    const UpgradeSteps steps = {
        {119, 119, 120, [](SchemaUpgrade &) { return false; }},
        {120, 120, MainSchema::currentVersion - 2, [&](SchemaUpgrade &u) {
             // The && chain stops at the first AddFailed: TEST_A is added, TEST_B fails on its
             // type and TEST_C is not tried. On the second run TEST_A answers AlreadyThere, which
             // is not AddFailed, so the step goes on to the other two columns.
             return u.addColumn(QStringLiteral("FAKTURY"), QStringLiteral("TEST_A"),
                                QStringLiteral("INTEGER"))
                            != SchemaUpgrade::AddFailed
                    && u.addColumn(QStringLiteral("FAKTURY"), QStringLiteral("TEST_B"), secondType)
                            != SchemaUpgrade::AddFailed
                    && u.addColumn(QStringLiteral("FAKTURY"), QStringLiteral("TEST_C"),
                                   QStringLiteral("INTEGER"))
                            != SchemaUpgrade::AddFailed;
         }},
    };
    {
        SchemaConnection connection(m_db.database(), m_log);
        EXPECT_FALSE(updateDatabase(connection, nullptr, nullptr, steps));
        SchemaUpgrade upgrade(connection);
        EXPECT_TRUE(upgrade.columnExists(QStringLiteral("FAKTURY"), QStringLiteral("TEST_A")));
        // TEST_A outlives the failure because a step is not undone as a whole. Steps therefore
        // have to bear being run again over their own partial result.
        EXPECT_FALSE(upgrade.columnExists(QStringLiteral("FAKTURY"), QStringLiteral("TEST_B")));
        EXPECT_FALSE(upgrade.columnExists(QStringLiteral("FAKTURY"), QStringLiteral("test_c")));
    }
    EXPECT_EQ(version(), 120);
    EXPECT_EQ(getErrorKind(), 4);
    // The error code is the version at which the failed step started, here 120, the same number
    // that stays in VERSION.
    EXPECT_EQ(getErrorCode(), 120);
    // The views are dropped before the steps and are not made again after a failure; the
    // successful retry brings back all 39.
    EXPECT_EQ(viewCount(), 0);
    EXPECT_FALSE(m_log.errors.isEmpty());

    resetErrors();
    secondType = QStringLiteral("VARCHAR(10)");
    SchemaConnection connection(m_db.database(), m_log);
    EXPECT_TRUE(updateDatabase(connection, nullptr, nullptr, steps));
    // The step sets currentVersion - 2, yet a completed upgrade ends at currentVersion.
    EXPECT_EQ(version(), MainSchema::currentVersion);
    EXPECT_EQ(getErrorKind(), 7);
    EXPECT_EQ(viewCount(), 39);
    SchemaUpgrade upgrade(connection);
    EXPECT_TRUE(upgrade.columnExists(QStringLiteral("FAKTURY"), QStringLiteral("TEST_B")));
    EXPECT_TRUE(upgrade.columnExists(QStringLiteral("FAKTURY"), QStringLiteral("TEST_C")));
}

TEST_F(SchemaUpgradeTest, stepsChainAndVersionRowIsSeededWhenMissing)
{
    QSqlQuery q(m_db.database());
    // With no row in VERSION the upgrade starts from 0, as the first entry in the list of entered
    // steps shows.
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM VERSION")));
    std::vector<int> entered;
    auto step = [&](int from, int sets) {
        // The version is captured by value because the parameter is gone once this lambda returns;
        // the list is shared by reference and records the order in which steps ran.
        return UpgradeStep{from, from, sets, [&entered, from](SchemaUpgrade &) {
                               entered.push_back(from);
                               return true;
                           }};
    };
    // 9 is an entry point the chain never writes: its step is skipped.
    const UpgradeSteps steps = {step(0, 8), {9, 11, 14, [&](SchemaUpgrade &) {
                                                 entered.push_back(9);
                                                 return true;
                                             }},
                                step(8, MainSchema::currentVersion - 1)};
    SchemaConnection connection(m_db.database(), m_log);
    EXPECT_TRUE(updateDatabase(connection, nullptr, nullptr, steps));
    // Step 0 sets 8, the range 9 to 11 does not hold 8, and so the step starting at 8 comes next.
    EXPECT_EQ(entered, (std::vector<int>{0, 8}));
    EXPECT_EQ(version(), MainSchema::currentVersion);
    // The missing row is added once and then updated; a row for each version would make this count
    // larger.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM VERSION")), 1);
    EXPECT_EQ(viewCount(), 39);
}

TEST_F(SchemaUpgradeTest, helpersAnswerAsTheStepsExpect)
{
    SchemaConnection connection(m_db.database(), m_log);
    SchemaUpgrade u(connection);
    EXPECT_TRUE(u.tableExists(QStringLiteral("faktury")));
    EXPECT_FALSE(u.tableExists(QStringLiteral("V_PKPIR"))); // views do not count
    // AlreadyThere is an answer apart from AddFailed, so a step can treat a column that exists as
    // success.
    EXPECT_EQ(u.addColumn(QStringLiteral("FAKTURY"), QStringLiteral("NETTO"),
                          QStringLiteral("INTEGER")),
              SchemaUpgrade::AlreadyThere);
    // The next four calls name objects that do not exist, and none may send a recorded statement.
    // Dropping something absent or setting its value succeeds, while changing the type of an
    // absent column is a failure.
    const int before = connection.statements().size();
    EXPECT_TRUE(u.dropColumn(QStringLiteral("FAKTURY"), QStringLiteral("NO_SUCH")));
    EXPECT_TRUE(u.dropTable(QStringLiteral("NO_SUCH")));
    EXPECT_FALSE(u.alterColumnType(QStringLiteral("FAKTURY"), QStringLiteral("NO_SUCH"),
                                   QStringLiteral("INTEGER")));
    EXPECT_TRUE(u.setColumnValue(QStringLiteral("FAKTURY"), QStringLiteral("NO_SUCH"),
                                 QStringLiteral("1")));
    EXPECT_EQ(connection.statements().size(), before);

    EXPECT_TRUE(u.addPrintCurrencyColumns(QStringLiteral("FAKTURY_EXPO")));
    EXPECT_TRUE(u.columnExists(QStringLiteral("FAKTURY_EXPO"), QStringLiteral("PRZELICZ_WALUTE")));

    // With the database closed, addColumn must report a failure and not take the column for
    // present. For tableExists, false can thus also mean that the question could not be answered.
    m_db.close();
    EXPECT_EQ(u.addColumn(QStringLiteral("FAKTURY"), QStringLiteral("X"),
                          QStringLiteral("INTEGER")),
              SchemaUpgrade::AddFailed);
    EXPECT_FALSE(u.tableExists(QStringLiteral("FAKTURY")));
}

TEST_F(SchemaUpgradeTest, oneTimeRewritesRunOnceAndNeverOnAFreshDatabase)
{
    SchemaConnection connection(m_db.database(), m_log);
    SchemaUpgrade u(connection);
    int runs = 0;
    auto rewrite = [&] {
        ++runs;
        return true;
    };
    // A fresh database has no old data to rewrite.
    EXPECT_TRUE(u.runOnce(QStringLiteral("negateDiscounts"), rewrite));
    EXPECT_EQ(runs, 0);

    QSqlQuery q(m_db.database());
    // A fresh database already has this rewrite recorded in MIGRACJE. Emptying the table makes it
    // look like an old database whose data still needs rewriting.
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM MIGRACJE")));
    EXPECT_TRUE(u.runOnce(QStringLiteral("negateDiscounts"), rewrite));
    EXPECT_TRUE(u.runOnce(QStringLiteral("negateDiscounts"), rewrite));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(u.isApplied(QStringLiteral("negateDiscounts")));

    // A rewrite that fails is not recorded and runs again next time.
    int failing = 0;
    // The counter is raised before it is compared: the first call sees 1 > 1 and fails, the second
    // sees 2 > 1 and succeeds. A third run would show in the count below.
    EXPECT_FALSE(u.runOnce(QStringLiteral("relinkParties"), [&] { return ++failing > 1; }));
    EXPECT_TRUE(u.runOnce(QStringLiteral("relinkParties"), [&] { return ++failing > 1; }));
    EXPECT_EQ(failing, 2);
}

TEST_F(SchemaUpgradeTest, rewriteAndItsRecordCommitTogether)
{
    QSqlQuery q(m_db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM MIGRACJE")));
    // The one row the rewrite can rename. Its name tells afterwards whether the change was kept or
    // rolled back.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO ZDARZENIA (IDENT) VALUES ('stare')")));
    SchemaConnection connection(m_db.database(), m_log);
    SchemaUpgrade u(connection);
    auto rename = [&] {
        return connection.useDynamic(
                QStringLiteral("UPDATE ZDARZENIA SET IDENT = 'nowe' WHERE IDENT = 'stare'"),
                false, true);
    };
    const QString events = QStringLiteral(
            "SELECT COUNT(*) FROM ZDARZENIA WHERE IDENT = 'nowe'");

    // The record cannot be written (the name is longer than its column): the
    // rewrite is rolled back with it and runs again at the next connect.
    const QString tooLong(61, QLatin1Char('x'));
    // The rename itself succeeds, so the false result comes from writing the 61-character name. A
    // count of 0 then shows that the rename was undone too.
    EXPECT_FALSE(u.runOnce(tooLong, rename));
    EXPECT_EQ(scalar(events), 0);
    EXPECT_FALSE(u.isApplied(tooLong));
    EXPECT_FALSE(m_log.errors.isEmpty());

    // A rewrite whose second statement fails leaves nothing of the first.
    EXPECT_FALSE(u.runOnce(QStringLiteral("twoStatements"), [&] {
        // The rename has already run when the second UPDATE fails on a table that does not exist,
        // so the rollback has something to undo.
        return rename()
                && connection.useDynamic(QStringLiteral("UPDATE NO_SUCH SET X = 1"), false, true);
    }));
    EXPECT_EQ(scalar(events), 0);

    // Finding one renamed row here also proves that both rollbacks put the old name back, since
    // the UPDATE looks for that name.
    EXPECT_TRUE(u.runOnce(QStringLiteral("renameEvent"), rename));
    EXPECT_EQ(scalar(events), 1);
    EXPECT_TRUE(u.isApplied(QStringLiteral("renameEvent")));
}

// The repair's version reset on a database of the current schema: every step
// finds its tables and columns in place and rewrites nothing.
TEST_F(SchemaUpgradeTest, currentSchemaResetToZeroPassesTheStepsQuietly)
{
    QSqlQuery q(m_db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, ITYP) "
                                      "VALUES ('F/1', 0, 3)")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, ITYP) "
                                      "VALUES ('F/2', 7, 2)")));
    setVersion(0);
    SchemaConnection connection(m_db.database(), m_log);
    // The list of steps ends at 57, so the outcome is judged by the version and the log and not by
    // the returned value.
    updateDatabase(connection, nullptr, nullptr, LegacyDatabase::stepsUpTo(57));
    EXPECT_EQ(version(), 57);
    EXPECT_TRUE(m_log.errors.isEmpty()) << m_log.errors.join('\n').toStdString();
    // Only the table that a later step drops again is missing.
    QStringList created;
    // The third word of a CREATE statement is the object's name. Views would be listed as well, so
    // the single name expected below also means that no view was created in this run.
    for (const QString &s : connection.statements()) {
        if (s.startsWith(QLatin1String("CREATE")))
            created << s.section(QLatin1Char(' '), 2, 2);
    }
    EXPECT_EQ(created, QStringList{"STAWKIVAT_ZAL_ROZL"});
    // Firebird gives names such as INTEG_47 to constraints declared without one. The step sends
    // this statement on the current schema too, and the count at the end of the test fixes the two
    // constraints that must remain.
    EXPECT_TRUE(connection.statements().contains(
            QStringLiteral("ALTER TABLE FAKTURY_KORYG DROP CONSTRAINT INTEG_47;")));
    // Rows inserted again by a repeated step would raise these two counts. The sum below is 3 + 2
    // from the two invoices above, so a step that renumbered ITYP again would change it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM UWAGI")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ZDARZENIA")), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(ITYP) FROM FAKTURY")), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
                                    "WHERE RDB$RELATION_NAME = 'FAKTURY_KORYG'")),
              2);
}

// Each statement of a step commits on its own; the fresh attachment its
// statements ask for comes once at the end of the step, not after every one of
// them (each costs the engine far more than the statement), and the step's
// changes are all there.
TEST_F(SchemaUpgradeTest, anUpgradeReconnectsAtMostOncePerStep)
{
    setVersion(0);
    SchemaConnection connection(m_db.database(), m_log);
    const UpgradeSteps steps = LegacyDatabase::stepsUpTo(57);
    updateDatabase(connection, nullptr, nullptr, steps);
    ASSERT_EQ(version(), 57);
    EXPECT_TRUE(m_log.errors.isEmpty()) << m_log.errors.join('\n').toStdString();
    int schemaStatements = 0;
    for (const QString &s : connection.statements()) {
        if (s.startsWith(QLatin1String("CREATE")) || s.startsWith(QLatin1String("ALTER"))
            || s.startsWith(QLatin1String("DROP")))
            ++schemaStatements;
    }
    // The limit on reconnects says something only if the steps send more schema statements than
    // there are steps, so the test stops here if they do not.
    ASSERT_GT(schemaStatements, int(steps.size()));
    // The steps, the views dropped before them and the version written after.
    EXPECT_LE(connection.reconnects(), int(steps.size()) + 2);
    EXPECT_TRUE(m_db.database().isOpen());
}

// An object of the user's own that reads a column a later version drops (made with a
// tool of his own: no road of the program makes one) stops the upgrade at that step: the
// column stays, the version stays at the step's entry, and the reason names the step
// in the user's words, also where the engine refuses the change only when it is
// committed.
TEST(SchemaUpgradeStop, AUsersObjectOnADroppedColumnStopsTheUpgradeAndIsNamed)
{
    // Two kinds of dependent object are tried, as the engine may refuse the dropped column at
    // different moments for each.
    const struct
    {
        const char *name;
        const char *statement;
    } objects[] = {
            {"view", "CREATE VIEW MOJE_NOTY AS SELECT CALYNUMER FROM FAKTURY_NOTY"},
            {"procedure",
             "CREATE PROCEDURE MOJE_NUMERY RETURNS (N INTEGER) AS BEGIN "
             "N = (SELECT COUNT(CALYNUMER) FROM FAKTURY_NOTY); SUSPEND; END"},
    };
    for (const auto &object : objects) {
        SCOPED_TRACE(object.name);
        resetErrors();
        // Built anew at version 104 for each object, so the column is still there and the object
        // of the previous round is not. These tests have no fixture, hence the error resets by
        // hand here and after the loop.
        LegacyDatabase old(104);
        ASSERT_TRUE(old.isValid()) << old.error().toStdString();
        ASSERT_TRUE(old.exec(QLatin1String(object.statement))) << old.error().toStdString();
        RecordingLog log;
        SchemaConnection connection(old.database(), log);
        // No steps are passed, so the default ones are used.
        EXPECT_FALSE(updateDatabase(connection, nullptr, nullptr));
        EXPECT_EQ(getErrorKind(), 4);
        EXPECT_EQ(getErrorCode(), 104);
        EXPECT_EQ(old.version(), 104);
        EXPECT_TRUE(old.columnExists(QStringLiteral("FAKTURY_NOTY"), QStringLiteral("CALYNUMER")));
        // Only the beginning is compared: the action in Polish, "removal of column CALYNUMER from
        // table FAKTURY_NOTY", and the version. Whatever follows is left open.
        EXPECT_TRUE(lastUpgradeStop().startsWith(
                QStringLiteral("usunięcie kolumny CALYNUMER z tabeli FAKTURY_NOTY (wersja 104)")))
                << lastUpgradeStop().toStdString();
    }
    resetErrors();
}

TEST(SchemaUpgradeStop, StatementsAreNamedInTheUsersWords)
{
    // The pairs cover statements with and without a closing semicolon and one in lower case, whose
    // names come out in capitals. A statement of a form that has no wording, the EXECUTE BLOCK, is
    // quoted as it stands.
    const struct
    {
        const char *sql;
        const char *words;
    } cases[] = {
            {"ALTER TABLE FAKTURY ADD UWAGI VARCHAR(200);", "dodanie kolumny UWAGI do tabeli FAKTURY"},
            {"alter table towary alter column nazwa type varchar(250);",
             "zmiana kolumny NAZWA w tabeli TOWARY"},
            {"ALTER TABLE FAKTURY_KORYG DROP CONSTRAINT INTEG_47;",
             "usunięcie ograniczenia INTEG_47 z tabeli FAKTURY_KORYG"},
            {"DROP TABLE STAWKIVAT_ZAL_ROZL;", "usunięcie tabeli STAWKIVAT_ZAL_ROZL"},
            {"CREATE VIEW REJESTR_VAT AS SELECT 1 FROM RDB$DATABASE", "utworzenie widoku REJESTR_VAT"},
            {"CREATE INDEX IX_FAKTURY_DATA ON FAKTURY (DATA_WYST)",
             "utworzenie indeksu IX_FAKTURY_DATA tabeli FAKTURY"},
            {"UPDATE FAKTURY_EXPO SET DATA_SP = DATA_WYST;", "zmiana danych w tabeli FAKTURY_EXPO"},
            {"EXECUTE BLOCK AS BEGIN END", "polecenie „EXECUTE BLOCK AS BEGIN END”"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describeSchemaStatement(QLatin1String(c.sql)), QString::fromUtf8(c.words))
                << c.sql;
}
