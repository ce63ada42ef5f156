#include "schemaupgrade.h"

#include "mainschema.h"
#include "schemaconnection.h"
#include "schemaupgradeactions.h"
#include "schemaupgradelock.h"
#include "tablecreators.h"
#include "tformdatabase.h"
#include "views.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <platform/terminationsignals.h>
#include <platform/waitcursor.h>

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace {

const QString s_source = QStringLiteral("CommonCode\\database\\UpdateDatabaseF updateDatabase");
const QString s_migrationTable = QStringLiteral("MIGRACJE");
QString s_lastStop;
bool s_stoppedOnRequest = false;
bool s_upgradeElsewhere = false;
std::function<void(const QString &)> s_noticeShower;

// The sign of a wait for another desk's upgrade: the wait cursor and the notice.
void waitForUpgradeElsewhere(ILogging &log)
{
    const QString notice = QStringLiteral(
            "Baza danych jest uaktualniana na innym stanowisku. Proszę czekać…");
    log.debug(s_source + QStringLiteral(" ") + notice);
    if (s_noticeShower)
        s_noticeShower(notice);
}

bool containsIgnoringCase(const QStringList &names, const QString &name)
{
    for (const QString &n : names) {
        if (n.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// "<what the statement does><where>: <the engine's message>", on one line.
QString failureText(const SchemaConnection::Failure &failure, const QString &where = QString())
{
    const QString error = failure.error.simplified();
    const QString what = describeSchemaStatement(failure.statement) + where;
    return error.isEmpty() ? what : what + QStringLiteral(": ") + error;
}

// The upgrade reconnects at the end of each step. When that closes the only
// attachment, the engine shuts the database down and opens it again from the
// file on the next attach (its page cache, lock tables, character sets and
// metadata), which costs far more than the statement. A second attachment,
// held while the steps run, keeps the database open between them; it runs no
// statement, so it holds no lock on any table the steps change. Without it
// (the clone cannot attach) the upgrade runs as before, only slower.
class AttachmentKeeper
{
public:
    explicit AttachmentKeeper(const QSqlDatabase &db)
        : m_name(QStringLiteral("schema-upgrade-keeper-%1").arg(quintptr(this), 0, 16))
    {
        QSqlDatabase keeper = QSqlDatabase::cloneDatabase(db, m_name);
        keeper.open();
    }
    ~AttachmentKeeper()
    {
        {
            QSqlDatabase keeper = QSqlDatabase::database(m_name, false);
            keeper.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    AttachmentKeeper(const AttachmentKeeper &) = delete;
    AttachmentKeeper &operator=(const AttachmentKeeper &) = delete;

private:
    QString m_name;
};

bool formatsBelowLimit(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT MAX(RDB$FORMAT) FROM RDB$FORMATS")) || !q.next())
        return true;
    return q.value(0).toInt() != 255;
}

} // namespace

QString createdAtCurrentVersionMark()
{
    return QStringLiteral("*%1").arg(MainSchema::currentVersion);
}

SchemaUpgrade::SchemaUpgrade(SchemaConnection &connection, IIniFile *iniFile,
                             const IConfiguration *configuration)
    : m_connection(connection)
    , m_iniFile(iniFile)
    , m_configuration(configuration)
{
}

int SchemaUpgrade::editionType() const
{
    return m_configuration ? m_configuration->editionType() : -1;
}

bool SchemaUpgrade::run(const QString &sql)
{
    return m_connection.useDynamic(sql, true, true);
}

// The driver can answer success for a change of the catalogue that the engine
// refused when it committed it: the catalogue, read again after the
// reconnect, tells.
bool SchemaUpgrade::tookEffect(const QString &sql, bool effectSeen)
{
    if (effectSeen)
        return true;
    m_connection.recordFailure(sql, QStringLiteral("baza danych nie wprowadziła tej zmiany"));
    m_connection.log().error(
            QStringLiteral("CommonCode\\database\\DatabaseF TFormDatabase::useDynamic "
                           "no effect: ")
            + sql);
    return false;
}

bool SchemaUpgrade::tableExists(const QString &table) const
{
    if (!m_connection.isConnected())
        return false;
    return containsIgnoringCase(m_connection.database().tables(QSql::Tables), table);
}

bool SchemaUpgrade::columnExists(const QString &table, const QString &column) const
{
    if (!m_connection.isConnected())
        return false;
    const QSqlRecord record = m_connection.database().record(table.toUpper());
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

SchemaUpgrade::AddResult SchemaUpgrade::addColumn(const QString &table, const QString &column,
                                                  const QString &type)
{
    if (!m_connection.isConnected())
        return AddFailed;
    if (columnExists(table, column))
        return AlreadyThere;
    const QString sql = QStringLiteral("ALTER TABLE %1 ADD %2 %3;").arg(table, column, type);
    if (!run(sql))
        return AddFailed;
    return tookEffect(sql, columnExists(table, column)) ? Added : AddFailed;
}

bool SchemaUpgrade::alterColumnType(const QString &table, const QString &column,
                                    const QString &type)
{
    if (!columnExists(table, column))
        return false;
    return run(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3;").arg(table, column, type));
}

bool SchemaUpgrade::dropColumn(const QString &table, const QString &column)
{
    if (!m_connection.isConnected())
        return false;
    if (!columnExists(table, column))
        return true;
    const QString sql = QStringLiteral("ALTER TABLE %1 DROP %2;").arg(table, column);
    return run(sql) && tookEffect(sql, !columnExists(table, column));
}

bool SchemaUpgrade::dropTable(const QString &table)
{
    if (!m_connection.isConnected())
        return false;
    if (!tableExists(table))
        return true;
    const QString sql = QStringLiteral("DROP TABLE %1;").arg(table);
    return run(sql) && tookEffect(sql, !tableExists(table));
}

bool SchemaUpgrade::setColumnValue(const QString &table, const QString &column,
                                   const QString &value)
{
    if (!m_connection.isConnected())
        return false;
    if (!columnExists(table, column))
        return true;
    // The value is a constant of the step tables; apostrophes are doubled all
    // the same so no text can end the literal.
    QString literal = value;
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    return run(QStringLiteral("UPDATE %1 SET %2 = '%3';").arg(table, column, literal));
}

void SchemaUpgrade::addOrAlter(const QString &table, const QString &column, const QString &type)
{
    if (addColumn(table, column, type) == AlreadyThere)
        alterColumnType(table, column, type);
}

bool SchemaUpgrade::addWithDefault(const QString &table, const QString &column,
                                   const QString &type, const QString &value)
{
    const AddResult result = addColumn(table, column, type);
    if (result == Added)
        setColumnValue(table, column, value);
    return result != AddFailed;
}

bool SchemaUpgrade::addPrintCurrencyColumns(const QString &table)
{
    for (const char *column : {"DRUKUJ_KURS", "DRUKUJ_TABELE", "PRZELICZ_WALUTE"}) {
        if (!addWithDefault(table, QLatin1String(column), QStringLiteral("SMALLINT"),
                            QStringLiteral("-1")))
            return false;
    }
    return true;
}

bool SchemaUpgrade::ensureTable(const QString &table, bool (*create)(SchemaConnection &))
{
    if (!m_connection.isConnected())
        return false;
    return tableExists(table) || create(m_connection);
}

QStringList SchemaUpgrade::appliedNames() const
{
    QStringList names;
    if (!tableExists(s_migrationTable))
        return names;
    QSqlQuery q(m_connection.database());
    if (q.exec(QStringLiteral("SELECT NAZWA FROM MIGRACJE"))) {
        while (q.next())
            names << q.value(0).toString().trimmed();
    }
    return names;
}

bool SchemaUpgrade::isApplied(const QString &name) const
{
    if (!tableExists(s_migrationTable))
        return false;
    QSqlQuery q(m_connection.database());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM MIGRACJE WHERE NAZWA = ? OR NAZWA = ?"));
    q.addBindValue(name);
    q.addBindValue(createdAtCurrentVersionMark());
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

bool SchemaUpgrade::ensureMigrationTable()
{
    if (tableExists(s_migrationTable))
        return true;
    const TableDefinition *table = MainSchema::table(s_migrationTable);
    return table && run(table->createStatement());
}

// Writes the records of names together with what write does, in one
// transaction; the table of the records is made (and committed) first.
bool SchemaUpgrade::recordWith(const QStringList &names, const std::function<bool()> &write)
{
    if (!ensureMigrationTable())
        return false;
    if (!m_connection.beginTransaction())
        return false;
    bool ok = write();
    for (const QString &name : names) {
        ok = ok
                && m_connection.useDynamic(
                        QStringLiteral("INSERT INTO MIGRACJE (NAZWA) VALUES (?)"), {name});
    }
    if (ok && m_connection.commitTransaction())
        return true;
    m_connection.rollbackTransaction();
    return false;
}

bool SchemaUpgrade::runOnce(const QString &name, const std::function<bool()> &rewrite)
{
    if (!m_connection.isConnected())
        return false;
    if (isApplied(name))
        return true;
    return recordWith({name}, rewrite);
}

bool SchemaUpgrade::recordApplied(const QStringList &names)
{
    if (!m_connection.isConnected())
        return false;
    const QStringList applied = appliedNames();
    if (applied.contains(createdAtCurrentVersionMark()))
        return true;
    QStringList missing;
    for (const QString &name : names) {
        if (!applied.contains(name) && !missing.contains(name))
            missing << name;
    }
    return missing.isEmpty() || recordWith(missing, [] { return true; });
}

int runUpgradeChain(SchemaUpgrade &upgrade, int version, const UpgradeSteps &steps)
{
    // The reconnects the steps' statements ask for are done once at the end of
    // each step.
    SchemaConnection &connection = upgrade.connection();
    const bool deferredBefore = connection.reconnectsDeferred();
    connection.setReconnectsDeferred(true);
    for (const UpgradeStep &step : steps) {
        if (version < step.fromLow || version > step.fromHigh)
            continue;
        // Between two steps the database is whole at the version reached: the next
        // connect goes on from here.
        if (upgrade.stopAsked()) {
            upgrade.setStoppedOnRequest();
            upgrade.setStopReason(
                    QStringLiteral("zatrzymanie programu (wersja %1)").arg(version));
            break;
        }
        upgrade.connection().log().debug(
                s_source + QStringLiteral(" step from version ") + QString::number(version));
        const int failuresBefore = upgrade.connection().failures();
        const bool done = step.actions(upgrade);
        if (connection.flushReconnect() && done) {
            version = step.sets;
            continue;
        }
        const QString where = QStringLiteral(" (wersja %1)").arg(version);
        upgrade.setStopReason(upgrade.connection().failures() > failuresBefore
                                      ? failureText(upgrade.connection().lastFailure(), where)
                                      : QStringLiteral("krok uaktualnienia") + where);
        break;
    }
    connection.setReconnectsDeferred(deferredBefore);
    return version;
}

static bool openWithRetry(QSqlDatabase &db, QString *message)
{
    if (db.isOpen() || db.open())
        return true;
    startDatabaseService();
    if (db.open())
        return true;
    *message = db.lastError().text();
    return false;
}

static int readVersion(SchemaConnection &connection)
{
    QSqlQuery q(connection.database());
    if (q.exec(QStringLiteral("SELECT VERSION FROM VERSION")) && q.next())
        return q.value(0).toInt();
    q.finish();
    connection.useDynamic(QStringLiteral("INSERT INTO VERSION (VERSION) VALUES (0);"), false,
                          true);
    return 0;
}

bool updateDatabase(const QSqlDatabase &database, ILogging &log,
                    const IConfiguration *configuration, IIniFile *iniFile,
                    const UpgradeSteps &steps, const std::function<bool()> &stopAsked)
{
    SchemaConnection connection(database, log);
    return updateDatabase(connection, configuration, iniFile, steps, stopAsked);
}

bool updateDatabase(SchemaConnection &connection, const IConfiguration *configuration,
                    IIniFile *iniFile, const UpgradeSteps &steps,
                    const std::function<bool()> &stopAsked)
{
    ILogging &log = connection.log();
    log.debug(s_source);
    s_lastStop.clear();
    s_stoppedOnRequest = false;
    s_upgradeElsewhere = false;
    QSqlDatabase db = connection.database();
    QString message;
    const bool opened = openWithRetry(db, &message);
    // A stop that came while the first open loaded the engine reached the engine's own
    // handler too, which shuts its connections down: the open, or the first statement
    // after it, fails for that. Asked to end before anything changed, the database stays
    // as it was and the next start goes on; a database at the current version is opened
    // as always (the closing may connect again).
    if (stopAsked && stopAsked()) {
        int version = -1;
        if (opened) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT VERSION FROM VERSION")) && q.next())
                version = q.value(0).toInt();
        }
        if (version < MainSchema::currentVersion) {
            setError(4, qMax(version, 0));
            s_lastStop = version < 0
                    ? QStringLiteral("zatrzymanie programu przy otwieraniu bazy danych")
                    : QStringLiteral("zatrzymanie programu (wersja %1)").arg(version);
            s_stoppedOnRequest = true;
            if (!opened)
                log.debug(s_source + QLatin1String(" 205 ") + message);
            return false;
        }
    }
    if (!opened) {
        setError(3, 0);
        log.error(s_source + QLatin1String(" 205 ") + message);
        return false;
    }
    SchemaUpgrade upgrade(connection, iniFile, configuration);
    upgrade.setStopCheck(stopAsked);

    const int edition = configuration ? configuration->editionType() : -1;
    if (edition == 3) {
        if (!upgrade.tableExists(QStringLiteral("SERWIS")))
            createSERWIS(connection);
        if (!upgrade.tableExists(QStringLiteral("WARUNKI_SERWISU")))
            createWARUNKI_SERWISU(connection);
    } else if (edition == 2) {
        if (!upgrade.tableExists(QStringLiteral("SAMOCHODY")))
            createSAMOCHODY(connection);
    }
    if (!upgrade.tableExists(QStringLiteral("VERSION")))
        createVERSION(connection);

    int start = readVersion(connection);
    const int current = MainSchema::currentVersion;
    // Behind: the upgrade is one desk's at a time. Another desk upgrading now
    // holds the lock; this one waits for it and takes the version it wrote.
    std::optional<SchemaUpgradeLock> lock;
    if (start < current && !(stopAsked && stopAsked())) {
        lock.emplace(db);
        int underLock = start;
        std::optional<WaitCursor> busy;
        const SchemaUpgradeLock::Taken taken =
                lock->isOpen() ? lock->take(SchemaUpgradeLock::waitSeconds, stopAsked,
                                            [&log, &busy] {
                                                busy.emplace();
                                                waitForUpgradeElsewhere(log);
                                            },
                                            &underLock)
                               : SchemaUpgradeLock::Taken::Failed;
        const bool waited = busy.has_value();
        if (waited && s_noticeShower)
            s_noticeShower(QString());
        busy.reset();
        switch (taken) {
        case SchemaUpgradeLock::Taken::Taken:
            start = underLock;
            // What the other desk changed is read over an attachment of its own.
            if (waited)
                connection.reconnect();
            break;
        case SchemaUpgradeLock::Taken::Busy:
            // Never left connected to a database it cannot use: the desk is told
            // to connect again once the other desk is done.
            setError(4, start);
            setErrorDetail(upgradeElsewhereText());
            s_lastStop = QStringLiteral("uaktualnianie na innym stanowisku (wersja %1)").arg(start);
            s_upgradeElsewhere = true;
            log.error(s_source + QStringLiteral(" ") + s_lastStop);
            return false;
        case SchemaUpgradeLock::Taken::Stopped:
        case SchemaUpgradeLock::Taken::Failed:
            // Without the lock (a stop asked for, a lock that cannot be read) the
            // upgrade goes on as one desk's own.
            lock.reset();
            break;
        }
    }
    int version = start;
    // A database stored past a step has had that step's one-time rewrites,
    // whichever program ran them: recording them keeps a later version reset
    // (the repair) from running them over already rewritten data. Past it
    // means above the versions the step is entered from: the last steps set
    // the version they are entered from, and a database there has yet to run
    // them.
    QStringList done;
    for (const UpgradeStep &step : steps) {
        if (step.fromHigh < start)
            done << step.rewrites;
    }
    if (!done.isEmpty())
        upgrade.recordApplied(done);
    if (version < current && upgrade.stopAsked()) {
        // Asked to end before anything changed: the database stays as it was.
        upgrade.setStoppedOnRequest();
        upgrade.setStopReason(QStringLiteral("zatrzymanie programu (wersja %1)").arg(version));
    } else if (version < current) {
        // The lock's attachment keeps the database open between the steps.
        std::optional<AttachmentKeeper> keeper;
        if (!lock)
            keeper.emplace(db);
        connection.setReconnectsDeferred(true);
        dropAllViews(connection);
        connection.setReconnectsDeferred(false);
        connection.reconnect();
        version = runUpgradeChain(upgrade, version, steps);
        if (!upgrade.stoppedOnRequest() && (version == current - 2 || version == current - 1)) {
            // The views go in one transaction; those made before a failure are
            // kept, as the next connect drops them all again anyway.
            const int failuresBefore = connection.failures();
            connection.beginTransaction();
            const bool created = createAllViews(connection);
            connection.commitTransaction();
            if (created)
                version = current;
            else if (connection.failures() > failuresBefore)
                upgrade.setStopReason(failureText(connection.lastFailure()));
            else
                upgrade.setStopReason(QStringLiteral("utworzenie widoków raportów"));
        }
    }
    if (version < current) {
        setError(4, version);
        s_lastStop = upgrade.stopReason().isEmpty()
                ? QStringLiteral("krok uaktualnienia (wersja %1)").arg(version)
                : upgrade.stopReason();
        s_stoppedOnRequest = upgrade.stoppedOnRequest();
    }
    if (start != current) {
        // Under the lock the version goes in its transaction, and the lock with it.
        QString error;
        if (lock && !lock->finish(version, &error))
            log.error(s_source + QStringLiteral(" UPDATE VERSION ") + error);
        else if (!lock)
            connection.useDynamic(QStringLiteral("UPDATE VERSION SET VERSION=%1").arg(version),
                                  false, true);
        connection.reconnect();
    }
    log.debug(s_source + QLatin1String(" New version: ") + QString::number(version));
    return getErrorKind() == 7 && formatsBelowLimit(db);
}

QString lastUpgradeStop()
{
    return s_lastStop;
}

bool upgradeStoppedOnRequest()
{
    return s_stoppedOnRequest;
}

bool upgradeRunsElsewhere()
{
    return s_upgradeElsewhere;
}

QString describeSchemaStatement(const QString &sql)
{
    struct Form
    {
        const char *pattern;
        const char *words;
    };
    // The captured names in order: %1, %2.
    static const Form forms[] = {
        {"^ALTER\\s+TABLE\\s+(\\w+)\\s+DROP\\s+CONSTRAINT\\s+(\\w+)",
         "usunięcie ograniczenia %2 z tabeli %1"},
        {"^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+CONSTRAINT\\s+(\\w+)",
         "dodanie ograniczenia %2 do tabeli %1"},
        {"^ALTER\\s+TABLE\\s+(\\w+)\\s+DROP\\s+(?:COLUMN\\s+)?(\\w+)",
         "usunięcie kolumny %2 z tabeli %1"},
        {"^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?(\\w+)",
         "dodanie kolumny %2 do tabeli %1"},
        {"^ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+(?:COLUMN\\s+)?(\\w+)",
         "zmiana kolumny %2 w tabeli %1"},
        {"^ALTER\\s+TABLE\\s+(\\w+)", "zmiana tabeli %1"},
        {"^DROP\\s+TABLE\\s+(\\w+)", "usunięcie tabeli %1"},
        {"^(?:RE)?CREATE\\s+TABLE\\s+(\\w+)", "utworzenie tabeli %1"},
        {"^(?:CREATE\\s+OR\\s+ALTER|RECREATE|CREATE|ALTER)\\s+VIEW\\s+(\\w+)",
         "utworzenie widoku %1"},
        {"^DROP\\s+VIEW\\s+(\\w+)", "usunięcie widoku %1"},
        {"^CREATE\\s+(?:UNIQUE\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)",
         "utworzenie indeksu %1 tabeli %2"},
        {"^UPDATE\\s+(\\w+)", "zmiana danych w tabeli %1"},
        {"^INSERT\\s+INTO\\s+(\\w+)", "dopisanie danych do tabeli %1"},
        {"^DELETE\\s+FROM\\s+(\\w+)", "usunięcie danych z tabeli %1"},
    };
    const QString text = sql.simplified();
    for (const Form &form : forms) {
        const QRegularExpression pattern(QString::fromUtf8(form.pattern),
                                         QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch())
            continue;
        QString words = QString::fromUtf8(form.words);
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            words.replace(QStringLiteral("%%1").arg(i), match.captured(i).toUpper());
        return words;
    }
    QString shown = text.left(60);
    if (shown.endsWith(QLatin1Char(';')))
        shown.chop(1);
    return QStringLiteral("polecenie „%1%2”").arg(shown, text.size() > 60 ? QStringLiteral("…")
                                                                          : QString());
}

void setUpgradeNoticeShower(std::function<void(const QString &)> show)
{
    s_noticeShower = std::move(show);
}

namespace {

const QString s_connectionSection = QStringLiteral("Connection");
const QString s_interruptedKey = QStringLiteral("PrzerwaneUaktualnienie");

// The note is the ini file's: a failed write of it changes nothing in the database.
void noteInterruptedUpgrade(IIniFile *ini, const QString &database)
{
    if (!ini)
        return;
    try {
        ini->setString(s_connectionSection, s_interruptedKey, database);
    } catch (const std::exception &e) {
        getLogging().error(s_source + QStringLiteral(" ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

void runSchemaUpgrade(TFormDatabase &module)
{
    QSqlDatabase db = module.mainDatabase();
    // The first open loads the engine, which takes SIGTERM and SIGINT over to shut itself
    // down: the program's handlers go back in place first, so that a stop asked for
    // during the upgrade ends it between two steps instead of under a statement.
    if (!db.isOpen())
        db.open();
    TerminationSignals::install();

    IIniFile *ini = getIniFile();
    Logging &log = getLogging();
    const QString database = db.databaseName();
    // Said only where there is something left to finish: another program may have
    // upgraded the database since.
    bool resumed = false;
    if (ini && !database.isEmpty() && db.isOpen()
        && ini->getString(s_connectionSection, s_interruptedKey, QString()) == database) {
        QSqlQuery q(db);
        resumed = !q.exec(QStringLiteral("SELECT VERSION FROM VERSION")) || !q.next()
                || q.value(0).toInt() < MainSchema::currentVersion;
        if (!resumed)
            noteInterruptedUpgrade(ini, QString());
    }
    if (resumed) {
        const QString notice = QStringLiteral(
                "Dokończenie uaktualnienia bazy danych przerwanego przy zamykaniu programu…");
        log.info(s_source + QStringLiteral(" ") + notice + QStringLiteral(" ") + database);
        if (s_noticeShower)
            s_noticeShower(notice);
    }
    updateDatabase(db, log, getConfiguration(), ini, upgradeSteps(), &TerminationSignals::arrived);
    if (upgradeStoppedOnRequest()) {
        log.info(s_source + QStringLiteral(" Uaktualnienie bazy danych ") + database
                 + QStringLiteral(" przerwane: ") + lastUpgradeStop()
                 + QStringLiteral(" przed wersją ") + QString::number(MainSchema::currentVersion)
                 + QStringLiteral("; następne uruchomienie programu je dokończy."));
        noteInterruptedUpgrade(ini, database);
    } else if (resumed && lastUpgradeStop().isEmpty()) {
        log.info(s_source + QStringLiteral(" Uaktualnienie bazy danych ") + database
                 + QStringLiteral(" dokończone: wersja ")
                 + QString::number(MainSchema::currentVersion) + QLatin1Char('.'));
        noteInterruptedUpgrade(ini, QString());
    }
    if (s_noticeShower)
        s_noticeShower(QString());
}

const UpgradeSteps &upgradeSteps()
{
    static const UpgradeSteps s_steps = [] {
        UpgradeSteps steps;
        appendStepsFrom0(steps);
        appendStepsFrom30(steps);
        appendStepsFrom57(steps);
        appendStepsFrom89(steps);
        appendStepsFrom144(steps);
        appendStoredFiguresStep(steps);
        appendSaveMarkStep(steps);
        appendCorrectionChangeStep(steps);
        appendCorrectionFileChangeStep(steps);
        appendFinalInvoiceStep(steps);
        appendOtherRatesSplitStep(steps);
        appendExactAdvanceShareStep(steps);
        return steps;
    }();
    return s_steps;
}
