/*
 * Produces databases at a chosen schema version for tests to upgrade and query. The constructor
 * asks pristineFile for a shared template of that version, copies it into the object's own
 * temporary folder and opens two connections to the copy, a working one and an idle keeper. The
 * version-0 template is made from baseTables; a later one starts as a copy of it and runs the
 * steps that stepsUpTo picks. Errors travel back as text and end in m_error, which decides whether
 * the object is valid. The query methods share the working connection, so none of them works after
 * close.
 */
#include "legacydatabase.h"

#include <support/recordinglog.h>

#include <database/databasecreator.h>
#include <database/mainschema.h>
#include <database/schemaconnection.h>
#include <database/schemaupgrade.h>
#include <scaffolding/temporarydatabase.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRecursiveMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <map>

namespace {

// Made once per build of the test executable and copied for every test, by
// all its processes: taking a file through the steps costs far more than
// copying one.
QString pristineFile(int version, QString *error);

// Returns path on success and an empty string on failure, with the reason in error. The connection
// name is the one buildLaterVersion uses too, so builds in one process must not overlap; the mutex
// held in pristineFile sees to that.
QString buildVersionZero(const QString &path, QString *error)
{
    const DatabaseCredentials credentials;
    if (!createEmptyDatabase(path, credentials, error, WriteMode::Buffered))
        return QString();
    const QString name = QStringLiteral("legacydatabase-build");
    bool ok = openDatabaseConnection(name, path, credentials, error);
    if (ok) {
        // The handle and its queries live in this block because Qt requires them to be gone before
        // removeDatabase is called for their connection.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QStringList statements = LegacyDatabase::baseTables();
        statements << QStringLiteral("CREATE TABLE VERSION (VERSION INT)");
        // The tables are committed before any row goes in.
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            if (!q.exec(sql)) {
                *error = q.lastError().text() + QLatin1String(" in: ") + sql;
                // Clearing ok also skips the INSERT below, whose own error would otherwise replace
                // this one.
                ok = false;
                break;
            }
        }
        QSqlQuery q(db);
        // This row has to exist from the start: setVersion and buildLaterVersion only UPDATE it,
        // which changes nothing in an empty table.
        if (ok && !q.exec(QStringLiteral("INSERT INTO VERSION (VERSION) VALUES (0)"))) {
            *error = q.lastError().text();
            ok = false;
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok ? path : QString();
}

// The version-0 file taken through the steps that lead up to version.
QString buildLaterVersion(int version, const QString &path, QString *error)
{
    // Enters pristineFile a second time on the same thread. It returns before the connection below
    // is opened, so the shared connection name is free again by then.
    const QString zero = pristineFile(0, error);
    if (zero.isEmpty() || !QFile::copy(zero, path)) {
        if (error->isEmpty())
            *error = QStringLiteral("Copying the legacy database failed");
        return QString();
    }
    // QFile::copy carries the permissions of the source over, so the copy is made writable for its
    // owner before the engine opens it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QString name = QStringLiteral("legacydatabase-build");
    const QString keeper = QStringLiteral("legacydatabase-build-keeper");
    if (!openDatabaseConnection(name, path, DatabaseCredentials(), error))
        return QString();
    // An idle second attachment keeps the engine from closing the file at
    // every reconnect of the steps.
    openDatabaseConnection(keeper, path, DatabaseCredentials(), nullptr);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        RecordingLog log;
        SchemaConnection connection(db, log);
        SchemaUpgrade upgrade(connection);
        const UpgradeSteps before = LegacyDatabase::stepsUpTo(version);
        // Success means reaching the highest version that the chosen steps set, not the requested
        // one. For version 9, which no step sets, expected is the largest value below 9, and the
        // UPDATE further down then stores the 9 itself.
        const int reached = runUpgradeChain(upgrade, 0, before);
        int expected = 0;
        for (const UpgradeStep &step : before)
            expected = std::max(expected, step.sets);
        ok = reached == expected;
        if (!ok)
            *error = QStringLiteral("The steps stopped at %1: %2")
                             .arg(reached)
                             .arg(log.errors.join(QLatin1Char('\n')));
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("UPDATE VERSION SET VERSION = %1").arg(version));
        q.finish();
        // The steps may have left this table behind. A database of an earlier program has none, so
        // it is dropped to keep the template true to its version.
        if (ok && upgrade.tableExists(QStringLiteral("MIGRACJE")))
            ok = q.exec(QStringLiteral("DROP TABLE MIGRACJE"));
        // The text from a stopped chain is kept; the query's error is used only when nothing has
        // been reported yet.
        if (!ok && error->isEmpty())
            *error = q.lastError().text();
        q.finish();
        db.close();
        // The temporary handle dies at the end of this statement and db at the end of the block,
        // so both connections can be removed after it.
        QSqlDatabase::database(keeper, false).close();
    }
    QSqlDatabase::removeDatabase(name);
    QSqlDatabase::removeDatabase(keeper);
    return ok ? path : QString();
}

// Returns the path of the template for version and builds it on first request. A file gets its
// final name only after its build succeeded and its connections were closed, so finding it there
// is enough to use it.
QString pristineFile(int version, QString *error)
{
    static QRecursiveMutex s_mutex; // a later version builds on version 0
    // Orders the threads of this process alone; between processes the rename below decides.
    QMutexLocker<QRecursiveMutex> locker(&s_mutex);
    const QString folder = TemporaryDatabase::sharedFolder();
    const QString path = folder + QStringLiteral("/legacy-%1.fdb").arg(version);
    if (QFileInfo::exists(path))
        return path;
    if (!TemporaryDatabase::makeSharedFolder(folder)) {
        *error = QStringLiteral("Cannot make the folder %1").arg(folder);
        return QString();
    }
    // Another process may be making the same file: build aside, then rename.
    const QString partial =
            path + QStringLiteral(".%1.fdb").arg(QCoreApplication::applicationPid());
    // Process 4711 builds version 0 as legacy-0.fdb.4711.fdb. A leftover of an earlier process
    // with the same id has to go first, since QFile::copy does not overwrite.
    QFile::remove(partial);
    const QString built = version == 0 ? buildVersionZero(partial, error)
                                       : buildLaterVersion(version, partial, error);
    if (built.isEmpty()) {
        QFile::remove(partial);
        return QString();
    }
    // QFile::rename does not replace an existing file, so a template that is already in place, and
    // perhaps being copied, stays untouched.
    if (!QFile::rename(partial, path))
        QFile::remove(partial); // the other process was first
    return path;
}

} // namespace

// Works backwards from the current schema: it leaves out the tables in created and the columns in
// added, and puts back the columns in removed. A step that lists its additions in adds is covered
// by itself, while one that removes a column needs an entry in removed.
QStringList LegacyDatabase::baseTables()
{
    // What the steps create is left out: their tables and their columns.
    QStringList created = {QStringLiteral("VERSION"), QStringLiteral("MIGRACJE"),
                           QStringLiteral("SAMOCHODY"), QStringLiteral("SERWIS"),
                           QStringLiteral("WARUNKI_SERWISU")};
    QStringList added;
    for (const UpgradeStep &step : upgradeSteps()) {
        // A dot marks a column: an entry T.C goes to added, a plain T to created. Both lists are
        // compared with the schema names by case, hence the upper case.
        for (const QString &name : step.adds)
            (name.contains(QLatin1Char('.')) ? added : created) << name.toUpper();
    }
    // Columns and tables of earlier versions that the steps remove.
    const std::map<QString, QStringList> removed = {
        {QStringLiteral("SPRZEDAWCY"),
         {QStringLiteral("SIEDLISKO VARCHAR(50)"), QStringLiteral("BANK VARCHAR(50)"),
          QStringLiteral("NR_RKU1 VARCHAR(2)"), QStringLiteral("NR_RKU2 VARCHAR(8)"),
          QStringLiteral("NR_RKU3 VARCHAR(100)"), QStringLiteral("GG VARCHAR(20)")}},
        {QStringLiteral("KONTRAHENCI"), {QStringLiteral("GG VARCHAR(20)")}},
        {QStringLiteral("FAKTURY_NOTY"), {QStringLiteral("CALYNUMER VARCHAR(50)")}},
        {QStringLiteral("FAKTURY_ZAL"),
         {QStringLiteral("UWAGI VARCHAR(200)"), QStringLiteral("UWAGI_OBRAZ BLOB SUB_TYPE 0")}},
    };
    QStringList statements;
    for (const TableDefinition &table : MainSchema::tables()) {
        const QString name = QLatin1String(table.name);
        if (created.contains(name))
            continue;
        QStringList columns;
        for (const ColumnDefinition &column : table.columns) {
            const QString columnName = QLatin1String(column.name);
            if (added.contains(name + QLatin1Char('.') + columnName))
                continue;
            // Only key columns are NOT NULL, so tests insert just what they need.
            const bool key = std::find_if(table.primaryKey.begin(), table.primaryKey.end(),
                                          [&](const char *k) { return columnName == k; })
                    != table.primaryKey.end();
            // In a table with a primary key a notNull column outside the key becomes nullable; a
            // table without a key keeps its own NOT NULL columns.
            columns << columnName + QLatin1Char(' ') + column.sqlType()
                            + (key || (column.notNull && table.primaryKey.empty())
                                       ? QStringLiteral(" NOT NULL")
                                       : QString());
        }
        const auto extra = removed.find(name);
        if (extra != removed.end())
            columns << extra->second;
        // The constraint follows the columns it names. A key of A and B in table T gives
        // CONSTRAINT PK_T PRIMARY KEY (A, B).
        if (!table.primaryKey.empty()) {
            QStringList key;
            for (const char *k : table.primaryKey)
                key << QLatin1String(k);
            columns << QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)")
                               .arg(name, key.join(QStringLiteral(", ")));
        }
        statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(", "));
    }
    for (const char *table : {"POZYCJEWD", "STAWKIVAT", "WYSYLKI"})
        statements << QStringLiteral("CREATE TABLE %1 (ID INTEGER)").arg(QLatin1String(table));
    return statements;
}

// Filters by the version a step sets and keeps the order of upgradeSteps(). If steps set 8, 10 and
// 11, version 10 picks the first two and version 9 only the first.
UpgradeSteps LegacyDatabase::stepsUpTo(int version)
{
    UpgradeSteps steps;
    for (const UpgradeStep &step : upgradeSteps()) {
        if (step.sets <= version)
            steps.push_back(step);
    }
    return steps;
}

// A failure does not throw: it leaves its reason in m_error and returns early, so a test has to
// check isValid() before it uses the database.
LegacyDatabase::LegacyDatabase(int version)
{
    // Gives each object its own connection name, so that several databases can be open in one test
    // process.
    static QAtomicInt s_counter;
    m_connectionName = QStringLiteral("legacydatabase-%1").arg(s_counter.fetchAndAddRelaxed(1));
    const QString source = pristineFile(version, &m_error);
    if (source.isEmpty()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Building the legacy database at %1 failed").arg(version);
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("legacy.fdb"));
    if (!QFile::copy(source, m_path)) {
        m_error = QStringLiteral("Copying the legacy database to %1 failed").arg(m_path);
        return;
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    if (openDatabaseConnection(m_connectionName, m_path, DatabaseCredentials(), &m_error))
        openDatabaseConnection(m_connectionName + QLatin1String("-keeper"), m_path,
                               DatabaseCredentials(), nullptr);
}

LegacyDatabase::~LegacyDatabase()
{
    // Has to happen before the members are destroyed, because m_dir then deletes the folder with
    // the database file in it.
    close();
}

// Can be called repeatedly, as names already removed are skipped; the destructor relies on this
// after a test has closed the database itself. The connections are removed and not just closed, so
// exec and value cannot reopen them.
void LegacyDatabase::close()
{
    for (const QString &name : {m_connectionName, m_connectionName + QLatin1String("-keeper")}) {
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}

QSqlDatabase LegacyDatabase::database() const
{
    // The false keeps Qt from opening a closed connection as a side effect; exec and value open it
    // themselves when they need it.
    return QSqlDatabase::database(m_connectionName, false);
}

bool LegacyDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        db.open();
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    ok = ok && q.exec();
    // m_error is also what isValid() looks at, so after a failed statement the object counts as
    // invalid, and a later success does not clear that.
    if (!ok)
        m_error = q.lastError().text() + QLatin1String(" in: ") + sql;
    return ok;
}

QStringList columnValues(const QSqlDatabase &db, const QString &sql)
{
    QStringList values;
    QSqlQuery q(db);
    // A failed query gives an entry and not an empty list, so a comparison with the expected
    // values fails and shows the engine's message.
    if (!q.exec(sql))
        return {QStringLiteral("failed: ") + q.lastError().text()};
    while (q.next())
        values << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    return values;
}

// A failed statement and an empty result look the same to the caller, and neither touches m_error.
QVariant LegacyDatabase::value(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        db.open();
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

int LegacyDatabase::version()
{
    const QVariant v = value(QStringLiteral("SELECT VERSION FROM VERSION"));
    // -1 cannot be mistaken for the real version 0; it means that the table could not be read or
    // has no row.
    return v.isValid() ? v.toInt() : -1;
}

// Changes the stored number only. The tables stay as they are, so the steps can be started from a
// version that does not match them.
void LegacyDatabase::setVersion(int version)
{
    exec(QStringLiteral("UPDATE VERSION SET VERSION = ?"), {version});
}

bool LegacyDatabase::columnExists(const QString &table, const QString &column) const
{
    // Needs an open connection, as it does not reopen one the way exec does. An unknown table
    // gives an empty record and so false.
    const QSqlRecord record = database().record(table.toUpper());
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool LegacyDatabase::tableExists(const QString &table) const
{
    return database().tables(QSql::Tables).contains(table.toUpper());
}
