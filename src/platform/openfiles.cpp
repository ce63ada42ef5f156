/*
 * Tells whether this process still has a file open, by walking its handles under /proc/self/fd and
 * comparing device and inode. anyHandle does the walk for both questions: processHoldsFile
 * compares identities alone, while processHoldsReplacedFile also needs the name the handle was
 * opened under. waitUntilFileReleased polls the former.
 */
#include "openfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString s_handles = QStringLiteral("/proc/self/fd/");
const QString s_deleted = QStringLiteral(" (deleted)");

FileIdentity identityOf(const QByteArray &path)
{
    struct stat info;
    FileIdentity identity;
    if (::stat(path.constData(), &info) == 0) {
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
        identity.valid = true;
    }
    return identity;
}

// Calls found with each open handle's identity and the name it was opened under (without
// the mark of a deleted file); stops when found answers true.
template <typename Found>
bool anyHandle(Found found)
{
    const QStringList handles = QDir(s_handles).entryList(QDir::AllEntries | QDir::System
                                                          | QDir::NoDotAndDotDot);
    for (const QString &handle : handles) {
        const QString link = s_handles + handle;
        // Following the link reaches the open file itself, a deleted one too.
        const FileIdentity identity = identityOf(QFile::encodeName(link));
        if (!identity.valid)
            continue;
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target,
                                          sizeof target);
        // readlink cuts a long target without an error, so a result that fills the buffer is taken
        // as incomplete and skipped.
        if (length <= 0 || size_t(length) >= sizeof target)
            continue;
        QString name = QFile::decodeName(QByteArray(target, int(length)));
        // The kernel marks a removed file in the link text: /data/a.db reads back as "/data/a.db
        // (deleted)".
        if (name.endsWith(s_deleted))
            name.chop(s_deleted.size());
        if (found(identity, name))
            return true;
    }
    return false;
}

} // namespace

FileIdentity fileIdentity(const QString &path)
{
    return identityOf(QFile::encodeName(path));
}

bool processHoldsFile(const FileIdentity &file)
{
    // An identity that is not valid matches no handle, so waitUntilFileReleased answers true for
    // it at once.
    return file.valid
            && anyHandle([&](const FileIdentity &identity, const QString &) {
                   return identity == file;
               });
}

bool waitUntilFileReleased(const FileIdentity &file, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    // The handles are looked at before the deadline, so even 0 milliseconds gets one full check.
    // The calling thread sleeps between checks.
    while (processHoldsFile(file)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

bool processHoldsReplacedFile(const QString &path)
{
    const QFileInfo info(path);
    // Handle links show paths with symbolic links resolved, so the folder is resolved to match.
    // The file itself may be gone, so its name is only appended.
    const QString folder = QDir(info.absolutePath()).canonicalPath();
    if (folder.isEmpty())
        return false;
    const QString name = folder + QLatin1Char('/') + info.fileName();
    // With nothing at the path now, current is not valid and differs from every identity, so a
    // handle on the deleted file counts as replaced.
    const FileIdentity current = fileIdentity(name);
    return anyHandle([&](const FileIdentity &identity, const QString &opened) {
        return opened == name && identity != current;
    });
}
