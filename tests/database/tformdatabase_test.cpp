/*
 * Drives the database module through its life: reading the connection settings, connecting,
 * opening the tables of an edition, reconnecting and being destroyed. Most tests let the fixture's
 * start() build the module, then change the settings, the files or the recorded error and connect
 * again. The outcome is read from the open datasets, the two connections, the log and the global
 * error state. That state is shared by the free functions and the module, and a lower kind in it
 * outranks a higher one.
 */
#include "datamodulefixture.h"

#include <database/databasecreator.h>
#include <database/tformdatabase.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/startuperrorstate.h>
#include <platform/openfiles.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>

using FormDatabase = DataModuleTest;

namespace {

// Collects main and scratch tables into one list and sorts it, so that a comparison depends on
// which tables are open and not on the order in which the module keeps them.
QStringList openTables(const TFormDatabase &module)
{
    QStringList names;
    for (const TableDataset *table : module.datasets().mainTables()) {
        if (table->isOpen())
            names << table->objectName();
    }
    for (const TableDataset *table : module.datasets().scratchTables()) {
        if (table->isOpen())
            names << table->objectName();
    }
    names.sort();
    return names;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Object names of the datasets that both editions tested below open; each test adds its edition's
// extras and sorts the result before comparing.
const QStringList commonTables{"Numeracje", "Towary", "Kontrahenci", "Sprzedawcy", "Bank",
                               "GrupyK", "GrupyT", "KP", "Noty", "Faktury_koryg_RR",
                               "Faktury_koryg", "Faktury_proforma", "Faktury", "Uwagi",
                               "Teksty", "pozycje"};

} // namespace

TEST_F(FormDatabase, errorStateKeepsTheGraverKind)
{
    // Kind 5 comes after 3 and does not replace it, so the smaller number wins. After the reset
    // kind 6 is recorded, and the database still counts as usable.
    setError(3, 0);
    setError(5, 0);
    EXPECT_EQ(getErrorKind(), 3);
    resetErrors();
    setError(6, 0);
    EXPECT_TRUE(isDatabaseUsable());
}

TEST_F(FormDatabase, settingsWithoutIniAreTheDefaultsAndWriteNothing)
{
    TFormDatabase module;
    EXPECT_EQ(module.getServer(), QStringLiteral("localhost"));
    EXPECT_EQ(module.getDatabasePath(), getConfiguration()->databasePath());
    // Reading defaults must not create the ini file as a side effect.
    EXPECT_FALSE(QFile::exists(getConfiguration()->iniFilePath()));
}

// With no Server entry the module takes localhost, so the path can be checked on this machine. A
// file that is not there is replaced by the configured path, and the correction is written back to
// the ini file.
TEST_F(FormDatabase, missingLocalDatabaseFallsBackToTheWorkingPath)
{
    IIniFile *ini = getIniFile();
    ini->setString(QStringLiteral("Connection"), QStringLiteral("Database"),
                   env.path(QStringLiteral("gone.fdb")));
    TFormDatabase module;
    EXPECT_EQ(module.getDatabasePath(), getConfiguration()->databasePath());
    EXPECT_EQ(ini->getString(QStringLiteral("Connection"), QStringLiteral("Database"), QString()),
              getConfiguration()->databasePath());
}

// The path belongs to the other machine, so its absence here must not trigger the fallback of the
// local case.
TEST_F(FormDatabase, remoteDatabasePathIsUsedUnchecked)
{
    IIniFile *ini = getIniFile();
    ini->setString(QStringLiteral("Connection"), QStringLiteral("Server"),
                   QStringLiteral("serwer"));
    ini->setString(QStringLiteral("Connection"), QStringLiteral("Database"),
                   QStringLiteral("/srv/firma.fdb"));
    TFormDatabase module;
    EXPECT_EQ(module.getServer(), QStringLiteral("serwer"));
    EXPECT_EQ(module.getDatabasePath(), QStringLiteral("/srv/firma.fdb"));
}

TEST_F(FormDatabase, aServerMayNameItsPortAsTheFirebirdClientWritesIt)
{
    struct Case
    {
        const char *server;
        const char *host;
        int port;
        const char *name;
    };
    // One module takes all rows in turn, so each call must also clear what the previous one set:
    // after port 3050 the last row expects -1 again, Qt's value for no port. For localhost the
    // host stays empty and the name is the bare path.
    const Case cases[] = {
        {"localhost", "", -1, "/srv/firma.fdb"},
        {"serwer", "serwer", -1, "serwer:/srv/firma.fdb"},
        {"serwer/3051", "serwer", 3051, "serwer/3051:/srv/firma.fdb"},
        {"192.168.1.5/3050", "192.168.1.5", 3050, "192.168.1.5/3050:/srv/firma.fdb"},
        // Not a port: the whole text is the host.
        {"serwer/baza", "serwer/baza", -1, "serwer/baza:/srv/firma.fdb"},
    };
    TFormDatabase module;
    for (const Case &c : cases) {
        module.setDatabaseName(QLatin1String(c.server), QStringLiteral("/srv/firma.fdb"));
        EXPECT_EQ(module.mainDatabase().hostName(), QLatin1String(c.host)) << c.server;
        EXPECT_EQ(module.mainDatabase().port(), c.port) << c.server;
        // The name keeps the server text as given, with the slash and port, even where host and
        // port were split from it.
        EXPECT_EQ(module.mainDatabaseName(), QLatin1String(c.name)) << c.server;
    }
}

TEST_F(FormDatabase, billsEditionOpensExactlyItsTables)
{
    ASSERT_EQ(getConfiguration()->editionType(), 1);
    TFormDatabase *module = start();
    ASSERT_TRUE(module->isConnected());
    // A connect without trouble leaves kind 7; the later tests compare against this value.
    EXPECT_EQ(getErrorKind(), 7);
    EXPECT_TRUE(module->tempDatabase().isOpen());
    EXPECT_EQ(openTables(*module), sorted(commonTables + QStringList{"Zlecenia"}));
    EXPECT_FALSE(module->Faktury_zbiorcze()->isOpen());
    EXPECT_FALSE(module->Ksiega()->isOpen());
}

TEST_F(FormDatabase, editionFourOpensNoOrdersButCollectiveDocuments)
{
    // The deleter calls release() because the configuration is handed out as an interface pointer.
    std::unique_ptr<IConfiguration, void (*)(IConfiguration *)> configuration(
            newConfiguration(4, QStringLiteral("2017.00"),
                             QCoreApplication::applicationFilePath()),
            [](IConfiguration *c) { c->release(); });
    setConfiguration(configuration.get());
    TFormDatabase *module = start();
    EXPECT_EQ(openTables(*module),
              sorted(commonTables + QStringList{"Faktury_zbiorcze", "Zdarzenia"}));
    // Order matters: the fixture's data goes while the configuration is still registered, and the
    // registration is cleared before the unique_ptr releases the object at the end of the test.
    data.reset();
    setConfiguration(nullptr);
}

TEST_F(FormDatabase, missingColumnClosesBothConnectionsWithKindFive)
{
    // The module stays unconnected here, so the column can be dropped before any of its datasets
    // has opened FAKTURY.
    start(false);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"),
                                                    QStringLiteral("alter"));
        db.setDatabaseName(data->mainPath());
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("plumtrove"));
        ASSERT_TRUE(db.open());
        exec(db, QStringLiteral("ALTER TABLE FAKTURY DROP NOTATKA"));
        db.close();
    }
    // Called after the block, when the last QSqlDatabase copy is gone; Qt warns about a connection
    // still in use otherwise.
    QSqlDatabase::removeDatabase(QStringLiteral("alter"));

    EXPECT_FALSE(connectFromSettings());
    EXPECT_EQ(getErrorKind(), 5);
    EXPECT_FALSE(isDatabaseUsable());
    // A failure in one main table must take the scratch connection down as well, so no half-open
    // module remains.
    EXPECT_FALSE(data->module()->isConnected());
    EXPECT_FALSE(data->module()->tempDatabase().isOpen());
    EXPECT_TRUE(openTables(*data->module()).isEmpty());
    const QStringList errors = logTexts(QStringLiteral("ERROR"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
            QStringLiteral("CommonCode\\database\\DatabaseF TFormDatabase::openDatabase ")));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("NOTATKA")));
}

// Each connect drops a recorded kind 5 and ends at 7, but a kind 2 recorded beforehand survives a
// connect that itself succeeds.
TEST_F(FormDatabase, connectForgetsTableErrorsButKeepsServiceErrors)
{
    TFormDatabase *module = start();
    setError(5, 0);
    EXPECT_TRUE(connectFromSettings());
    EXPECT_EQ(getErrorKind(), 7);
    setError(2, 0);
    EXPECT_TRUE(connectFromSettings());
    EXPECT_EQ(getErrorKind(), 2);
    EXPECT_TRUE(module->isConnected());
}

TEST_F(FormDatabase, olderSchemaWithoutUpgradeRecordsKindFour)
{
    TFormDatabase *module = start();
    // The stored schema number is set to 100 through the module itself. The next connect still
    // succeeds and reports the old schema only through the error state, with the number found as
    // the code.
    ASSERT_TRUE(module->useDynamic(QStringLiteral("UPDATE VERSION SET VERSION = ?"), {100},
                                   false, true));
    EXPECT_TRUE(connectFromSettings());
    EXPECT_EQ(getErrorKind(), 4);
    EXPECT_EQ(getErrorCode(), 100);
}

TEST_F(FormDatabase, destroyingTheModuleEmptiesTheScratchBuffersButNotWZ)
{
    TFormDatabase *module = start();
    // One row goes into each table, so the counts below tell emptied tables (0) from the one that
    // is kept (1).
    for (const char *sql : {"INSERT INTO POZYCJE (LP, NAZWA) VALUES (1, 'a')",
                            "INSERT INTO STAWKIVAT (VAT, NETTO) VALUES ('23', 1)",
                            "INSERT INTO ITEMS_REPORT (LP, NAZWA) VALUES (1, 'a')",
                            "INSERT INTO CORRECTED_ITEMS_REPORT (LP, NAZWA) VALUES (1, 'a')",
                            "INSERT INTO WZ (NR_FAKTURY, NETTO) VALUES ('FV 1', 10)"})
        exec(module->tempDatabase(), QLatin1String(sql));
    const QString scratchPath = data->scratchPath();
    data->destroyModule();

    // The module no longer exists, so a separate connection reads what it left in the scratch
    // file.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("check"));
    db.setDatabaseName(scratchPath);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(QStringLiteral("plumtrove"));
    ASSERT_TRUE(db.open());
    for (const char *table : {"POZYCJE", "STAWKIVAT", "ITEMS_REPORT", "CORRECTED_ITEMS_REPORT"})
        EXPECT_EQ(rowCount(db, QLatin1String(table)), 0) << table;
    EXPECT_EQ(rowCount(db, QStringLiteral("WZ")), 1);
    db.close();
    // Assigning an empty object drops the last handle on the connection, which serves the same
    // purpose as a closing block before removeDatabase.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

TEST_F(FormDatabase, destroyingADisconnectedModuleSkipsTheEmptying)
{
    start(false);
    EXPECT_FALSE(data->module()->isConnected());
    data->destroyModule();
    EXPECT_EQ(formDatabase(), nullptr);
    // Emptying tables over a closed connection would leave errors in the log, so an empty log
    // shows that the step was skipped.
    EXPECT_TRUE(logTexts(QStringLiteral("ERROR")).isEmpty());
}

// Unlike the connect that start() makes, reconnect() restores the connections without reopening
// the main tables; a caller that needs Faktury must open it.
TEST_F(FormDatabase, reconnectLeavesMainDatasetsClosedAndScratchOpen)
{
    TFormDatabase *module = start();
    EXPECT_TRUE(reconnect());
    EXPECT_TRUE(module->isConnected());
    EXPECT_FALSE(module->Faktury()->isOpen());
    EXPECT_TRUE(module->pozycje()->isOpen());
    EXPECT_TRUE(module->tempDatabase().isOpen());
}

TEST_F(FormDatabase, freeFunctionsWithoutAModuleAnswerNeutrally)
{
    // The fixture creates no module until start() is called, so every free function here has to
    // answer without one.
    ASSERT_EQ(formDatabase(), nullptr);
    EXPECT_FALSE(connectFromSettings());
    EXPECT_FALSE(useDynamic(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), false, true));
    EXPECT_EQ(getRecordCount(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), 0);
    EXPECT_EQ(getTable(5), nullptr);
    EXPECT_EQ(getServer(), QString());
}

// A handle of the process left on the working file (as the driver leaves an attachment
// whose transaction it lost) while the file is replaced on disk: the engine would take a
// new attachment to that name to the file it still holds. The module connects to nothing
// while that handle lives, and afterwards to the file in place.
TEST_F(FormDatabase, aConnectReachesOnlyTheFileNowInPlace)
{
    start();
    const QString path = getConfiguration()->databasePath();
    // The copy is taken while the module is disconnected and before the UPDATE below, so the
    // marker text will exist only in the old file.
    disconnectDatabase(true);
    const QString replacement = env.path(QStringLiteral("zastepczy.fdb"));
    ASSERT_TRUE(QFile::copy(path, replacement));
    // Taken before the rename, since afterwards the same path leads to another file.
    const FileIdentity replaced = fileIdentity(path);
    {
        QSqlDatabase stray = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"),
                                                       QStringLiteral("stray"));
        stray.setDatabaseName(path);
        stray.setUserName(DatabaseCredentials().user);
        stray.setPassword(DatabaseCredentials().password);
        ASSERT_TRUE(stray.open());
        exec(stray, QStringLiteral("UPDATE UWAGI SET STOPKA = 'zastąpiony'"));
        // POSIX rename replaces an existing target in one step, while QFile::rename refuses to.
        // The old file lives on without a name as long as the stray handle holds it.
        ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(),
                           QFile::encodeName(path).constData()),
                  0);

        EXPECT_TRUE(processHoldsReplacedFile(path));
        EXPECT_FALSE(connectFromSettings());
        EXPECT_FALSE(isConnected());
        EXPECT_EQ(getErrorKind(), 3);
        stray.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stray"));
    // Closing the handle need not release the file at once, so the test waits for the old file's
    // identity before connecting again.
    ASSERT_TRUE(waitUntilFileReleased(replaced, 5000));

    ASSERT_TRUE(connectFromSettings());
    EXPECT_FALSE(processHoldsReplacedFile(path));
    QSqlQuery query(formDatabase()->mainDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM UWAGI WHERE STOPKA = 'zastąpiony'")));
    ASSERT_TRUE(query.next());
    // A row with the marker would mean that the engine had attached to the old file; 0 proves that
    // the replacement was read.
    EXPECT_EQ(query.value(0).toInt(), 0);
}
