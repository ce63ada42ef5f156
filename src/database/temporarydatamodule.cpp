/*
 * Puts fresh databases at the configured paths and installs a TFormDatabase over them as the
 * global data module. Each copy comes from a master in a folder under the temp directory that all
 * processes of the same executable share, so only the first has to create it through
 * TemporaryDatabase. The configuration must therefore be ready before a TemporaryDataModule is
 * constructed.
 */
#include "temporarydatamodule.h"

#include <frame/configuration.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One folder per build of the running executable, outside any test's folder.
QString sharedFolder()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The key is path, "@" and modification time in milliseconds, so a rebuild leads to a new
    // folder and never picks up an older master. Sixteen hex digits of the hash keep the name
    // short.
    const QByteArray key = program.absoluteFilePath().toUtf8() + '@'
            + QByteArray::number(program.lastModified().toMSecsSinceEpoch());
    const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    return QDir::tempPath() + QStringLiteral("/kortum-pristine-") + hash;
}

QString sharedPristine(TemporaryDatabase::Kind kind, QString *error)
{
    const QString folder = sharedFolder();
    const QString name = kind == TemporaryDatabase::Main ? QStringLiteral("/main.fdb")
                                                         : QStringLiteral("/scratch.fdb");
    const QString path = folder + name;
    if (QFileInfo::exists(path))
        return path;
    TemporaryDatabase source(kind);
    if (!source.isValid()) {
        *error = source.error();
        return QString();
    }
    source.close(); // the engine locks the file while it is attached
    QDir().mkpath(folder);
    // Another process may be making the same file: write aside, then rename.
    const QString partial = path + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    if (!QFile::copy(source.path(), partial)) {
        *error = QStringLiteral("Copying the database to %1 failed").arg(partial);
        return QString();
    }
    // QFile::rename() does not overwrite, so it fails when another process has already put the
    // file there; that file is then used.
    if (!QFile::rename(partial, path))
        QFile::remove(partial); // the other process was first
    return path;
}

QString copyFresh(TemporaryDatabase::Kind kind, const QString &target)
{
    QString error;
    copyFreshDatabase(kind, target, &error);
    return error;
}

} // namespace

bool copyFreshDatabase(TemporaryDatabase::Kind kind, const QString &target, QString *error)
{
    QString failure;
    const QString source = sharedPristine(kind, &failure);
    if (source.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    // QFile::copy() refuses an existing target, so the old file goes first. If the copy then
    // fails, the target's earlier content is lost.
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        if (error)
            *error = QStringLiteral("Copying the database to %1 failed").arg(target);
        return false;
    }
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

TemporaryDataModule::TemporaryDataModule(bool connect)
{
    m_mainPath = getConfiguration()->databasePath();
    m_scratchPath = getConfiguration()->tempDatabasePath();
    m_error = copyFresh(TemporaryDatabase::Main, m_mainPath);
    // The scratch copy is tried only if the main one succeeded, so m_error keeps the first
    // failure. The module is created and installed in either case.
    if (m_error.isEmpty())
        m_error = copyFresh(TemporaryDatabase::Scratch, m_scratchPath);
    m_module = std::make_unique<TFormDatabase>();
    setFormDatabase(m_module.get());
    if (m_error.isEmpty() && connect && !connectFromSettings())
        m_error = QStringLiteral("Connecting the data module failed");
}

TemporaryDataModule::~TemporaryDataModule()
{
    destroyModule();
}

void TemporaryDataModule::destroyModule()
{
    // The global pointer is cleared before the module is deleted, so it never dangles, and only if
    // it still points to this module; one installed later by other code stays.
    if (formDatabase() == m_module.get())
        setFormDatabase(nullptr);
    m_module.reset();
}
