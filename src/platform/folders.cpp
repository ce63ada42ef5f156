/*
 * Finds or makes the folders the program works in; a folder returned as a string ends with a slash
 * unless it is empty, so a name can be appended directly. Environment variables are asked first,
 * with Qt's answer as the fallback. newPrivateFolder and newScopedPrivateFolder build inside
 * privateTemporaryFolder, whose one RunFolder is shared by the whole process and guarded by a
 * mutex.
 */
#include "folders.h"

#include "runfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

static QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString publicFolder()
{
    for (const char *name : {"PUBLIC", "ALLUSERSPROFILE", "HOME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return withSlash(value);
    }
    return withSlash(QDir::homePath());
}

QString publicFolderVariable()
{
    // The names and their order must match publicFolder, or the two would disagree on which
    // variable won. An empty variable counts as unset.
    for (const char *name : {"PUBLIC", "ALLUSERSPROFILE", "HOME"}) {
        if (!qEnvironmentVariable(name).isEmpty())
            return QLatin1String(name);
    }
    return QString();
}

QString temporaryFolder()
{
    const QString value = qEnvironmentVariable("TEMP");
    return withSlash(value.isEmpty() ? QDir::tempPath() : value);
}

namespace {

// "kortum-<pid of the run>-" and six random characters.
const QString s_privateFolderPrefix = QStringLiteral("kortum-");

} // namespace

QString privateTemporaryFolder()
{
    static QMutex s_mutex;
    static std::unique_ptr<RunFolder> s_folder;
    QMutexLocker locker(&s_mutex);
    // Absolute and without a trailing slash, the form it is compared in below: a TEMP of /var/tmp/
    // becomes /var/tmp.
    const QString parent = QDir::cleanPath(QDir(temporaryFolder()).absolutePath());
    // A new one when the temporary folder moved (tests give each case its own) or the
    // folder was taken away under us.
    if (!s_folder || !s_folder->isValid()
        || QFileInfo(s_folder->path()).absolutePath() != parent
        || !QFileInfo(s_folder->path()).isDir() || QFileInfo(s_folder->path()).isSymLink()) {
        s_folder.reset();
        s_folder = std::make_unique<RunFolder>(parent, s_privateFolderPrefix);
        // The invalid object stays in s_folder, and its isValid() makes the next call try again.
        if (!s_folder->isValid())
            return QString();
    }
    return withSlash(s_folder->path());
}

void removeFoldersOfEndedRuns()
{
    RunFolder::removeFoldersOfEndedRuns(temporaryFolder(), s_privateFolderPrefix);
}

QString newPrivateFolder(const QString &prefix)
{
    const QString parent = privateTemporaryFolder();
    if (parent.isEmpty())
        return QString();
    QTemporaryDir folder(parent + prefix + QStringLiteral("-XXXXXX"));
    if (!folder.isValid())
        return QString();
    // Otherwise the folder would be deleted with the local object, before the caller could use the
    // path.
    folder.setAutoRemove(false);
    return withSlash(folder.path());
}

std::unique_ptr<QTemporaryDir> newScopedPrivateFolder(const QString &prefix)
{
    const QString parent = privateTemporaryFolder();
    if (parent.isEmpty())
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(parent + prefix + QStringLiteral("-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    return folder;
}

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return withSlash(folder);
}
