/*
 * Gives each object its own copy of a database file and a connection to it. pristineFile() creates
 * one master per kind and process, the constructor copies it into m_dir and opens it, and the
 * destructor releases the connections before m_dir deletes the folder. After a failed construction
 * isValid() is false and error() holds the reason.
 */
#include "temporarydatabase.h"

#include <QAtomicInt>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>

#include <memory>

namespace {

struct Pristine
{
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    QString error;
};

// The mutex makes threads wait while the first one creates the master. A failure is remembered as
// well: dir is already set, so later calls return the same error without a new attempt. Kind
// serves as the array index, so a third kind needs a larger array.
QString pristineFile(TemporaryDatabase::Kind kind, QString *error)
{
    static QMutex s_mutex;
    static Pristine s_pristine[2];
    QMutexLocker locker(&s_mutex);
    Pristine &p = s_pristine[kind];
    if (!p.dir) {
        p.dir = std::make_unique<QTemporaryDir>();
        p.path = p.dir->filePath(kind == TemporaryDatabase::Main ? QStringLiteral("main.fdb")
                                                                : QStringLiteral("scratch.fdb"));
        // A test database need not survive a power cut: no forced writes.
        const DatabaseCredentials credentials;
        const bool ok = kind == TemporaryDatabase::Main
                ? createMainDatabase(p.path, &p.error, credentials, WriteMode::Buffered)
                : createScratchDatabase(p.path, &p.error, credentials, WriteMode::Buffered);
        if (!ok && p.error.isEmpty())
            p.error = QStringLiteral("Creating the database failed");
    }
    if (error)
        *error = p.error;
    return p.error.isEmpty() ? p.path : QString();
}

} // namespace

TemporaryDatabase::TemporaryDatabase(Kind kind)
{
    static QAtomicInt s_counter;
    // The counter gives every object its own pair of connection names, since Qt would replace an
    // existing connection of the same name.
    const int number = s_counter.fetchAndAddRelaxed(1);
    m_connectionName = QStringLiteral("temporarydatabase-%1").arg(number);
    m_keeperName = QStringLiteral("temporarydatabase-keeper-%1").arg(number);
    const QString source = pristineFile(kind, &m_error);
    if (!m_error.isEmpty())
        return;
    m_path = m_dir.filePath(kind == Main ? QStringLiteral("main.fdb")
                                         : QStringLiteral("scratch.fdb"));
    if (!QFile::copy(source, m_path)) {
        m_error = QStringLiteral("Copying the database to %1 failed").arg(m_path);
        return;
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    if (reopen())
        openDatabaseConnection(m_keeperName, m_path, DatabaseCredentials(), nullptr);
}

TemporaryDatabase::~TemporaryDatabase()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
    if (QSqlDatabase::contains(m_keeperName)) {
        // The handle is a temporary that is gone by the next line; removeDatabase() warns if one
        // is still in use.
        QSqlDatabase::database(m_keeperName, false).close();
        QSqlDatabase::removeDatabase(m_keeperName);
    }
}

QSqlDatabase TemporaryDatabase::database() const
{
    // Passing false keeps the lookup from opening a closed connection by itself.
    return QSqlDatabase::database(m_connectionName, false);
}

void TemporaryDatabase::close()
{
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::database(m_connectionName, false).close();
}

bool TemporaryDatabase::reopen()
{
    close();
    // A connection that is already registered is opened again with its old settings; only the
    // first call registers it.
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.open())
            return true;
        m_error = db.lastError().text();
        return false;
    }
    QString error;
    if (!openDatabaseConnection(m_connectionName, m_path, DatabaseCredentials(), &error)) {
        m_error = error;
        return false;
    }
    return true;
}
