#include "temporarydatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>

namespace {

const QLatin1String s_folderPrefix("kortum-pristine-");

// The folder name's start shared by every build of the program:
// "kortum-pristine-<program>-".
QString programPrefix(const QFileInfo &program)
{
    return s_folderPrefix + program.fileName() + QLatin1Char('-');
}

} // namespace

// One folder per build of the running executable, beside it in the build tree and
// shared by its test processes (ctest runs every test in a process of its own). It
// is the user's own folder, not a shared temporary one. Other programs of the same
// build folder have folders of their own.
QString TemporaryDatabase::sharedFolder()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QByteArray key = program.absoluteFilePath().toUtf8() + '@'
            + QByteArray::number(program.lastModified().toMSecsSinceEpoch());
    const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    return program.absolutePath() + QLatin1Char('/') + programPrefix(program) + hash;
}

// The folders of earlier builds of the same executable go when the new one is
// made; those of other programs beside it stay, as they may be in use.
bool TemporaryDatabase::makeSharedFolder(const QString &folder)
{
    if (QDir(folder).exists())
        return true;
    const QFileInfo info(folder);
    QDir parent = info.dir();
    const QString own = programPrefix(QFileInfo(QCoreApplication::applicationFilePath()));
    const QStringList earlier = parent.entryList({own + QLatin1Char('*')},
                                                 QDir::Dirs | QDir::NoSymLinks);
    for (const QString &name : earlier) {
        // A longer program name that starts with ours is another program.
        if (name != info.fileName() && !name.mid(own.size()).contains(QLatin1Char('-')))
            QDir(parent.filePath(name)).removeRecursively();
    }
    // Another process of the same build may have made it meanwhile.
    return parent.mkdir(info.fileName()) || QDir(folder).exists();
}

QString TemporaryDatabase::pristineFile(Kind kind, QString *error)
{
    static QMutex s_mutex;
    QMutexLocker locker(&s_mutex);
    const QString folder = sharedFolder();
    const QString path = folder
            + (kind == Main ? QStringLiteral("/main.fdb") : QStringLiteral("/scratch.fdb"));
    if (QFileInfo::exists(path))
        return path;
    if (!makeSharedFolder(folder)) {
        if (error)
            *error = QStringLiteral("Cannot make the folder %1").arg(folder);
        return QString();
    }
    // Another process may be making the same file: create aside, then rename.
    const QString partial =
            path + QStringLiteral(".%1.fdb").arg(QCoreApplication::applicationPid());
    QFile::remove(partial);
    QString failure;
    // A test database need not survive a power cut: no forced writes.
    const DatabaseCredentials credentials;
    const bool ok = kind == Main
            ? createMainDatabase(partial, &failure, credentials, WriteMode::Buffered)
            : createScratchDatabase(partial, &failure, credentials, WriteMode::Buffered);
    if (!ok) {
        QFile::remove(partial);
        if (error)
            *error = failure.isEmpty() ? QStringLiteral("Creating the database failed") : failure;
        return QString();
    }
    if (!QFile::rename(partial, path))
        QFile::remove(partial); // the other process was first
    return path;
}

TemporaryDatabase::TemporaryDatabase(Kind kind)
{
    static QAtomicInt s_counter;
    const int number = s_counter.fetchAndAddRelaxed(1);
    m_connectionName = QStringLiteral("temporarydatabase-%1").arg(number);
    m_keeperName = QStringLiteral("temporarydatabase-keeper-%1").arg(number);
    const QString source = pristineFile(kind, &m_error);
    if (source.isEmpty())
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
        QSqlDatabase::database(m_keeperName, false).close();
        QSqlDatabase::removeDatabase(m_keeperName);
    }
}

QSqlDatabase TemporaryDatabase::database() const
{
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
