/*
 * Finds out whether the user the process runs as can keep files at a path, and describes a refusal
 * as a PathProblem. makeOwnFolder and makePassableFolder try mkdir first and then check what
 * stands there: the former through checkOwnPath, which asks for full use, the latter for entry
 * only. The other functions report free space, identity and ownership, or hold a folder open so
 * that its removal can be noticed later.
 */
#include "pathaccess.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <vector>

namespace {

QString userName(uid_t uid)
{
    // sysconf answers -1 when it has no limit to give, and 16384 bytes are used then. A user
    // without an entry is shown by number, such as 1000.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry = {};
    passwd *found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString parentOf(const QString &path)
{
    QString trimmed = path;
    // QFileInfo takes /a/b/ as an entry with no name inside /a/b, so trailing slashes go first and
    // the parent comes out as /a. The size test keeps "/" itself.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return QFileInfo(trimmed).absolutePath();
}

// The effective ids decide, as they do for the writes that follow.
bool allowed(const QByteArray &path, int mode, int *error)
{
    if (::faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) == 0)
        return true;
    *error = errno;
    return false;
}

PathProblem problem(PathProblem::Cause cause, const QString &path, int error = 0)
{
    PathProblem result;
    result.cause = cause;
    result.path = path;
    if (error != 0)
        result.detail = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

// What a refused write or mkdir tells.
PathProblem refusedWrite(const QString &path, int error)
{
    switch (error) {
    case EROFS:
        return problem(PathProblem::ReadOnlyDisk, path);
    case EACCES:
    case EPERM:
        return problem(PathProblem::ReadOnly, path);
    case ENOENT:
        return problem(PathProblem::Missing, path);
    case ENOTDIR:
        return problem(PathProblem::NotAFolder, path);
    case ENOSPC:
    case EDQUOT:
        return problem(PathProblem::NoSpace, path);
    default:
        return problem(PathProblem::Other, path, error);
    }
}

PathProblem otherOwner(const QString &path, uid_t owner)
{
    PathProblem result = problem(PathProblem::OtherOwner, path);
    result.owner = userName(owner);
    return result;
}

} // namespace

QString currentUserName()
{
    return userName(::geteuid());
}

PathProblem checkOwnPath(const QString &path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT ? PathProblem() : problem(PathProblem::Other, path, errno);
    // The test works both ways: a folder where a file is meant gets the same cause as a file where
    // a folder is meant.
    if (folder != S_ISDIR(info.st_mode))
        return problem(PathProblem::NotAFolder, path);
    const bool own = info.st_uid == ::geteuid();
    // Root may use anything, but every file it leaves in another user's folder would
    // lock that user out of it.
    if (!own && ::geteuid() == 0)
        return otherOwner(path, info.st_uid);
    int error = 0;
    // Reading is tried before writing, so a path of the user's own that allows neither is reported
    // as NoAccess, not ReadOnly. A folder also needs X_OK to be entered.
    if (!allowed(name, folder ? R_OK | X_OK : R_OK, &error))
        return own ? problem(PathProblem::NoAccess, path) : otherOwner(path, info.st_uid);
    if (!allowed(name, W_OK, &error)) {
        // A read-only mount comes before the question of ownership, since it stops the owner as
        // well.
        if (error == EROFS)
            return problem(PathProblem::ReadOnlyDisk, path);
        return own ? problem(PathProblem::ReadOnly, path) : otherOwner(path, info.st_uid);
    }
    return PathProblem();
}

PathProblem makeOwnFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Making the folder without looking first leaves no gap in which another process could make
    // it: EEXIST simply leads on to the check. The umask still trims 0777.
    if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST) {
        // Saved at once, because the calls inside parentOf may overwrite errno.
        const int error = errno;
        return refusedWrite(parentOf(path), error);
    }
    return checkOwnPath(path, true);
}

PathProblem makePassableFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST) {
        const int error = errno;
        return refusedWrite(parentOf(path), error);
    }
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        return problem(PathProblem::Other, path, errno);
    if (!S_ISDIR(info.st_mode))
        return problem(PathProblem::NotAFolder, path);
    int error = 0;
    // Ownership only picks the cause here. Unlike in checkOwnPath, root may pass through another
    // user's folder.
    if (!allowed(name, X_OK, &error))
        return info.st_uid == ::geteuid() ? problem(PathProblem::NoAccess, path)
                                          : otherOwner(path, info.st_uid);
    return PathProblem();
}

qint64 freeBytesAt(const QString &folder)
{
    struct statvfs info;
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    // f_bavail leaves out the blocks reserved for root and counts in units of f_frsize: 1000
    // blocks of 4096 bytes give 4096000. Both are widened before multiplying.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

PathIdentity pathIdentity(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return PathIdentity();
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

bool ownedByCurrentUser(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0
        && info.st_uid == ::geteuid();
}

int holdFolder(const QString &folder)
{
    // O_DIRECTORY makes the call fail on anything but a folder, and O_CLOEXEC keeps the handle out
    // of programs started later. The caller gives the handle back with releaseFolder, which
    // ignores -1.
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool heldFolderRemoved(int handle)
{
    struct stat info;
    // A removed folder that is still held open has a link count of 0, whatever stands under its
    // old name by now. A handle of -1 or a failed fstat answers false.
    return handle >= 0 && ::fstat(handle, &info) == 0 && info.st_nlink == 0;
}

void releaseFolder(int handle)
{
    if (handle >= 0)
        ::close(handle);
}
