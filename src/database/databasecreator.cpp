#include "databasecreator.h"

#include "mainschema.h"
#include "schemaconnection.h"
#include "schemaindexes.h"
#include "schemaupgrade.h"
#include "scratchschema.h"
#include "storedfigures.h"
#include "views.h"

#include <frame/logging.h>

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <ibase.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

QString DatabaseCredentials::defaultUser()
{
    return QStringLiteral("SYSDBA");
}

QString DatabaseCredentials::defaultPassword()
{
    return QStringLiteral("plumtrove");
}

namespace {

// Keeps the lines of a failed view creation for the caller's error text.
class RecordingLogging : public ILogging
{
public:
    void error(const QString &text) override { lines << text; }
    void debug(const QString &text) override { lines << text; }
    QStringList lines;
};

} // namespace

// The stop of the creation that runs now, and the attachment whose statements it
// cancels (0 while none runs).
static std::function<bool()> s_creationStop;
static std::mutex s_attachmentMutex;
static isc_db_handle s_creatingAttachment = 0;

// The attachment a stop cancels; 0 for none (set before it closes).
static void setCreatingAttachment(isc_db_handle attachment)
{
    const std::lock_guard<std::mutex> lock(s_attachmentMutex);
    s_creatingAttachment = attachment;
}

// Cancels the statements of the creating attachment once the stop is asked for,
// for as long as the creation runs.
class CreationCanceller
{
public:
    explicit CreationCanceller(std::function<bool()> stopAsked)
        : m_stopAsked(std::move(stopAsked))
    {
        if (m_stopAsked)
            m_thread = std::thread([this] { watch(); });
    }
    ~CreationCanceller()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    CreationCanceller(const CreationCanceller &) = delete;
    CreationCanceller &operator=(const CreationCanceller &) = delete;

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_ended; })) {
            if (!m_stopAsked())
                continue;
            // With no statement running the engine refuses the cancel; the next one
            // is cancelled at the next look.
            const std::lock_guard<std::mutex> attachmentLock(s_attachmentMutex);
            isc_db_handle attachment = s_creatingAttachment;
            ISC_STATUS_ARRAY status;
            if (attachment)
                fb_cancel_operation(status, &attachment, fb_cancel_raise);
        }
    }

    std::function<bool()> m_stopAsked;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ended = false;
    std::thread m_thread;
};

static std::unique_ptr<CreationCanceller> s_canceller;

DatabaseCreationStop::DatabaseCreationStop(std::function<bool()> stopAsked)
{
    s_creationStop = stopAsked;
    s_canceller = std::make_unique<CreationCanceller>(std::move(stopAsked));
}

DatabaseCreationStop::~DatabaseCreationStop()
{
    s_canceller.reset();
    s_creationStop = {};
}

static bool creationStopped()
{
    return s_creationStop && s_creationStop();
}

static void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

static QString statusText(const ISC_STATUS *status)
{
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS *vector = status;
    while (fb_interpret(buffer, sizeof(buffer), &vector))
        parts << QString::fromUtf8(buffer);
    return parts.join(QLatin1String("; "));
}

// The parameter block of an attach or a create: the credentials first.
static QByteArray parameterBlock(const DatabaseCredentials &credentials)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const QByteArray user = credentials.user.toUtf8();
    const QByteArray password = credentials.password.toUtf8();
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_password)).append(char(password.size())).append(password);
    return dpb;
}

void loadDatabaseEngine(const QString &absentPath)
{
    if (QFileInfo::exists(absentPath))
        return;
    const QByteArray file = absentPath.toUtf8();
    const DatabaseCredentials credentials;
    const QByteArray dpb = parameterBlock(credentials);
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, file.constData(), &db, short(dpb.size()), dpb.constData())
        == 0)
        isc_detach_database(status, &db);
}

static void appendNumber(QByteArray &dpb, char item, quint32 value)
{
    dpb.append(item).append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(char((value >> (8 * i)) & 0xff));
}

static void appendForcedWrites(QByteArray &dpb, bool on)
{
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(on ? 1 : 0));
}

// Attaching with a force-write entry in the parameter block switches the
// database's forced writes on or off for good.
bool setForcedWrites(const QString &path, const DatabaseCredentials &credentials, bool on,
                     QString *error)
{
    QByteArray dpb = parameterBlock(credentials);
    appendForcedWrites(dpb, on);
    const QByteArray file = path.toUtf8();
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, file.constData(), &db, short(dpb.size()),
                            dpb.constData())) {
        setError(error, QStringLiteral("Opening the new database %1 failed: %2")
                                .arg(path, statusText(status)));
        return false;
    }
    isc_detach_database(status, &db);
    return true;
}

// Creates the file and leaves it attached through *handle.
static bool createAttached(const QString &path, const DatabaseCredentials &credentials,
                           QString *error, WriteMode mode, isc_db_handle *handle)
{
    if (QFileInfo::exists(path)) {
        setError(error, QStringLiteral("The database file already exists: %1").arg(path));
        return false;
    }
    // Page size 16384, dialect 3, WIN1250, and the forced writes of the mode
    // from the first page on.
    QByteArray dpb = parameterBlock(credentials);
    appendNumber(dpb, char(isc_dpb_page_size), 16384);
    appendNumber(dpb, char(isc_dpb_sql_dialect), SQL_DIALECT_V6);
    const QByteArray charset = "WIN1250";
    dpb.append(char(isc_dpb_set_db_charset)).append(char(charset.size())).append(charset);
    appendForcedWrites(dpb, mode == WriteMode::Forced);
    const QByteArray file = path.toUtf8();
    ISC_STATUS_ARRAY status = {};
    if (isc_create_database(status, 0, file.constData(), handle, short(dpb.size()),
                            dpb.constData(), 0)) {
        setError(error, QStringLiteral("Creating the database %1 failed: %2")
                                .arg(path, statusText(status)));
        return false;
    }
    return true;
}

static bool detach(const QString &path, isc_db_handle *handle, QString *error)
{
    ISC_STATUS_ARRAY status = {};
    if (isc_detach_database(status, handle)) {
        setError(error, QStringLiteral("Closing the new database %1 failed: %2")
                                .arg(path, statusText(status)));
        return false;
    }
    return true;
}

bool createEmptyDatabase(const QString &path, const DatabaseCredentials &credentials,
                         QString *error, WriteMode mode)
{
    isc_db_handle db = 0;
    return createAttached(path, credentials, error, mode, &db) && detach(path, &db, error);
}

bool openDatabaseConnection(const QString &connectionName, const QString &path,
                            const DatabaseCredentials &credentials, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setDatabaseName(path);
    db.setUserName(credentials.user);
    db.setPassword(credentials.password);
    if (!db.open()) {
        setError(error, QStringLiteral("Opening the database %1 failed: %2")
                                .arg(path, db.lastError().text()));
        return false;
    }
    return true;
}

static bool run(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                QString *error)
{
    if (creationStopped()) {
        setError(error, QStringLiteral("The creation was stopped"));
        return false;
    }
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        setError(error, query.lastError().text() + QLatin1String(" in: ") + sql);
        return false;
    }
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        setError(error, query.lastError().text() + QLatin1String(" in: ") + sql);
        return false;
    }
    return true;
}

// All tables in one transaction: a commit per table costs a forced write each.
static bool createTables(QSqlDatabase &db, const std::vector<TableDefinition> &tables,
                         QString *error)
{
    db.transaction();
    for (const TableDefinition &table : tables) {
        if (!run(db, table.createStatement(), {}, error)) {
            db.rollback();
            return false;
        }
    }
    if (db.commit())
        return true;
    setError(error, db.lastError().text());
    return false;
}

// The rows a fresh database starts with, in one transaction.
static bool insertSeedRows(QSqlDatabase &db, QString *error)
{
    db.transaction();
    const bool ok = [&] {
        if (!run(db, QStringLiteral("INSERT INTO UWAGI (DODATKOWY, UWAGI, STOPKA, ZESTAWIENIE) "
                                    "VALUES (?, ?, ?, ?)"),
                 {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
                 error))
            return false;
        for (const QString &event : MainSchema::economicEvents()) {
            if (!run(db, QStringLiteral("INSERT INTO ZDARZENIA (IDENT) VALUES (?)"), {event},
                     error))
                return false;
        }
        QVariantList terms;
        for (const QString &term : MainSchema::serviceTerms())
            terms << term;
        if (!run(db, QStringLiteral("INSERT INTO WARUNKI_SERWISU "
                                    "(P1, P2, P3, P4, P5, P6, P7, P8, P9, P10) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 terms, error))
            return false;
        // A new database has no old data for the upgrade's one-time rewrites.
        return run(db, QStringLiteral("INSERT INTO MIGRACJE (NAZWA) VALUES (?)"),
                   {createdAtCurrentVersionMark()}, error);
    }();
    if (ok && db.commit())
        return true;
    if (ok)
        setError(error, db.lastError().text());
    db.rollback();
    return false;
}

bool createMainSchema(QSqlDatabase &db, QString *error)
{
    // The tables are committed before any row goes in. The remark texts are
    // empty, not NULL.
    if (!createTables(db, MainSchema::tables(), error))
        return false;
    if (!insertSeedRows(db, error))
        return false;
    RecordingLogging viewLog;
    SchemaConnection connection(db, viewLog);
    if (!createMissingIndexes(connection, MainSchema::currentVersion)) {
        setError(error, QStringLiteral("Creating the indexes failed: %1")
                                .arg(viewLog.lines.join(QLatin1String("; "))));
        return false;
    }
    // The upkeep of the documents' stored figures: their marks and the commit's work.
    if (!StoredFigures::createUpkeep(connection)) {
        setError(error, QStringLiteral("Creating the stored figures' upkeep failed: %1")
                                .arg(viewLog.lines.join(QLatin1String("; "))));
        return false;
    }
    // One transaction for all views: a commit per view costs a forced write each.
    db.transaction();
    const bool viewsCreated = createAllViews(connection);
    if (viewsCreated)
        db.commit();
    else
        db.rollback();
    if (!viewsCreated) {
        setError(error, QStringLiteral("Creating the reporting views failed: %1")
                                .arg(viewLog.lines.join(QLatin1String("; "))));
        return false;
    }
    return run(db, QStringLiteral("INSERT INTO VERSION (VERSION) VALUES (?)"),
               {MainSchema::currentVersion}, error);
}

bool createScratchSchema(QSqlDatabase &db, QString *error)
{
    return createTables(db, ScratchSchema::tables(), error);
}

static QString nextConnectionName()
{
    static QAtomicInt s_counter;
    return QStringLiteral("databasecreator-%1").arg(s_counter.fetchAndAddRelaxed(1));
}

// Writes the file's data through to the disk.
static bool syncFile(const QString &path, QString *error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0)
        return true;
    setError(error, QStringLiteral("Writing the new database %1 to the disk failed").arg(path));
    return false;
}

// The schema goes in with buffered writes: a forced write at every statement
// made a new database cost several times copying a ready-made one. A database
// kept with forced writes gets them once it is complete, its pages on the disk.
static bool createDatabase(const QString &path, const DatabaseCredentials &credentials,
                           WriteMode mode, bool (*createSchema)(QSqlDatabase &, QString *),
                           QString *error)
{
    // The creating attachment stays until the end: the engine opens and closes
    // the file once, not at every step.
    isc_db_handle creating = 0;
    if (!createAttached(path, credentials, error, WriteMode::Buffered, &creating))
        return false;
    const QString name = nextConnectionName();
    bool ok = !creationStopped() && openDatabaseConnection(name, path, credentials, error);
    if (ok) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // A stop cancels what this attachment runs.
        setCreatingAttachment(db.driver()->handle().toUInt());
        ok = createSchema(db, error) && !creationStopped();
        setCreatingAttachment(0);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (ok && mode == WriteMode::Forced)
        ok = setForcedWrites(path, credentials, true, error);
    ok = detach(path, &creating, error) && ok;
    if (ok && mode == WriteMode::Forced)
        ok = syncFile(path, error);
    if (!ok)
        QFile::remove(path);
    return ok;
}

bool createMainDatabase(const QString &path, QString *error,
                        const DatabaseCredentials &credentials, WriteMode mode)
{
    return createDatabase(path, credentials, mode, &createMainSchema, error);
}

bool createScratchDatabase(const QString &path, QString *error,
                           const DatabaseCredentials &credentials, WriteMode mode)
{
    return createDatabase(path, credentials, mode, &createScratchSchema, error);
}
