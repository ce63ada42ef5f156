#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class IConfiguration;
class IIniFile;
class ILogging;
class SchemaConnection;
class TFormDatabase;

// The helpers the numbered upgrade steps are written with. Names are passed
// into the statements as they are: they come only from the step tables in
// code, never from outside. Every statement commits on its own, with a failure
// logged as ERROR; the reconnect each one asks for is done once at the end of
// its step (runUpgradeChain). While not connected every helper answers 0/false
// without a statement.
class SchemaUpgrade
{
public:
    explicit SchemaUpgrade(SchemaConnection &connection, IIniFile *iniFile = nullptr,
                           const IConfiguration *configuration = nullptr);

    SchemaConnection &connection() const { return m_connection; }
    IIniFile *iniFile() const { return m_iniFile; }
    // The edition type of the configuration, -1 without one.
    int editionType() const;

    // User tables only (views do not count); case ignored.
    bool tableExists(const QString &table) const;
    bool columnExists(const QString &table, const QString &column) const;

    enum AddResult { AddFailed = 0, AlreadyThere = 1, Added = 2 };
    AddResult addColumn(const QString &table, const QString &column, const QString &type);
    // False for a missing column.
    bool alterColumnType(const QString &table, const QString &column, const QString &type);
    // True for a missing column or table.
    bool dropColumn(const QString &table, const QString &column);
    bool dropTable(const QString &table);
    bool setColumnValue(const QString &table, const QString &column, const QString &value);
    void addOrAlter(const QString &table, const QString &column, const QString &type);
    bool addWithDefault(const QString &table, const QString &column, const QString &type,
                        const QString &value);
    bool addPrintCurrencyColumns(const QString &table);
    // The table is there, or its creator made it.
    bool ensureTable(const QString &table, bool (*create)(SchemaConnection &));

    // One-time data rewrites: runs rewrite unless name is recorded as applied
    // (or the database was created at the current version, so no old data
    // needs it), and records it when rewrite answers true. The rewrite and its
    // record commit together, so rewrite must not reconnect; a failure of
    // either rolls both back. True when the rewrite is done, now or before.
    bool runOnce(const QString &name, const std::function<bool()> &rewrite);
    bool isApplied(const QString &name) const;
    // Records the names as applied, those already recorded left alone.
    bool recordApplied(const QStringList &names);

    // Why the chain stopped, in the user's words; empty while it has not.
    QString stopReason() const { return m_stopReason; }
    void setStopReason(const QString &reason) { m_stopReason = reason; }

    // Asked before each step: true ends the chain there (the program was asked to end),
    // with the steps done so far kept.
    void setStopCheck(std::function<bool()> check) { m_stopCheck = std::move(check); }
    bool stopAsked() const { return m_stopCheck && m_stopCheck(); }
    bool stoppedOnRequest() const { return m_stoppedOnRequest; }
    void setStoppedOnRequest() { m_stoppedOnRequest = true; }

private:
    bool run(const QString &sql);
    bool tookEffect(const QString &sql, bool effectSeen);
    bool ensureMigrationTable();
    bool recordWith(const QStringList &names, const std::function<bool()> &write);
    QStringList appliedNames() const;

    SchemaConnection &m_connection;
    IIniFile *m_iniFile;
    const IConfiguration *m_configuration;
    QString m_stopReason;
    std::function<bool()> m_stopCheck;
    bool m_stoppedOnRequest = false;
};

// One numbered block of the upgrade: entered when the working version is
// between fromLow and fromHigh; its actions answer its success condition, and
// on success the working version becomes sets. rewrites names the one-time
// rewrites the block runs through SchemaUpgrade::runOnce; adds the tables
// ("T") and columns ("T.C") it creates when they are missing.
struct UpgradeStep
{
    int fromLow;
    int fromHigh;
    int sets;
    std::function<bool(SchemaUpgrade &)> actions;
    QStringList rewrites = {};
    QStringList adds = {};
};

using UpgradeSteps = std::vector<UpgradeStep>;

// The program's steps in ascending order of their entry versions.
const UpgradeSteps &upgradeSteps();

// Runs the chain from version and answers the version reached. A step that
// fails leaves its reason in upgrade.stopReason(); a stop asked for ends the
// chain before the next step (upgrade.stoppedOnRequest()).
int runUpgradeChain(SchemaUpgrade &upgrade, int version, const UpgradeSteps &steps);

// Brings the main database to the current schema version (the upgrade driver).
// A stopped upgrade records start-up error kind 4 with the version reached and
// writes that version to VERSION; a database at the current version runs no
// step and changes nothing. stopAsked, when given, is asked before each step:
// true stops the upgrade there as a failed step would (the next connect goes
// on from there), told by upgradeStoppedOnRequest(). True when the error state
// is still "no error" and no table is near the server's limit of record
// formats.
bool updateDatabase(const QSqlDatabase &db, ILogging &log, const IConfiguration *configuration,
                    IIniFile *iniFile, const UpgradeSteps &steps = upgradeSteps(),
                    const std::function<bool()> &stopAsked = {});

// The same over a given statement runner, which keeps what was run.
bool updateDatabase(SchemaConnection &connection, const IConfiguration *configuration,
                    IIniFile *iniFile, const UpgradeSteps &steps = upgradeSteps(),
                    const std::function<bool()> &stopAsked = {});

// Why the last updateDatabase stopped below the current version, in the
// user's words ("usunięcie kolumny CALYNUMER z tabeli FAKTURY_NOTY (wersja
// 104): <the engine's message>"); empty when it reached it.
QString lastUpgradeStop();
// Whether the last updateDatabase stopped below the current version because a
// stop was asked for, not because a step failed.
bool upgradeStoppedOnRequest();
// Whether the last updateDatabase found another desk upgrading the database
// and waited for it past the limit: nothing was changed, and the desk must not
// stay connected (error kind 4 with the text to tell, upgradeElsewhereText()).
bool upgradeRunsElsewhere();

// What a schema statement does, in the user's words:
// "ALTER TABLE FAKTURY DROP UWAGI;" -> "usunięcie kolumny UWAGI z tabeli FAKTURY".
QString describeSchemaStatement(const QString &sql);

// The data module's hook (TFormDatabase::setSchemaUpgrade): upgrades its main
// connection with the program's configuration, ini file and log. A signal that
// ends the program (SIGTERM, SIGINT, SIGHUP) during the upgrade stops it
// between two steps; the stop is logged as such and noted in the ini file, and
// the next upgrade of that database tells (through the notice shower) and logs
// that it finishes the upgrade.
void runSchemaUpgrade(TFormDatabase &module);

// Shows the user a line while a long upgrade runs (the splash window's); none
// by default.
void setUpgradeNoticeShower(std::function<void(const QString &)> show);

// The name a database created at the current version is recorded under in
// MIGRACJE: every one-time rewrite counts as applied there.
QString createdAtCurrentVersionMark();
