#include "wholefilewriter.h"

#include <platform/filemodes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static int s_syncFailure = 0;

void WholeFileWriter::setSyncFailureForTests(int error)
{
    s_syncFailure = error;
}

WholeFileWriter::WholeFileWriter(const QString &path, Access access)
    : m_path(path), m_access(access)
{
}

WholeFileWriter::~WholeFileWriter()
{
    cancel();
}

bool WholeFileWriter::fail(const QString &what, int error)
{
    m_failed = true;
    m_error = QStringLiteral("Cannot write %1: %2 (%3)")
                      .arg(m_path, QString::fromLocal8Bit(std::strerror(error)), what);
    cancel();
    return false;
}

bool WholeFileWriter::open()
{
    cancel();
    m_failed = false;
    m_error.clear();
    const QFileInfo target(m_path);
    if (target.isDir())
        return fail(QStringLiteral("a folder"), EISDIR);
    mode_t mode = 0666; // less the umask
    if (m_access == Access::OwnerOnly) {
        mode = 0600;
    } else {
        struct stat old;
        if (::stat(QFile::encodeName(m_path).constData(), &old) == 0)
            mode = old.st_mode & (othersAccessDenied() ? 07770 : 07777);
    }
    // A dot name in the same folder, so that the rename cannot cross file systems; the
    // writer's pid in it and a lock held on it tell removeLeftovers a live write.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_partPath = target.absolutePath() + QStringLiteral("/.") + target.fileName()
                + QStringLiteral(".%1-%2.part")
                          .arg(::getpid())
                          .arg(QRandomGenerator::global()->generate(), 8, 16,
                               QLatin1Char('0'));
        m_fd = ::open(QFile::encodeName(m_partPath).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int error = errno;
        m_partPath.clear();
        return fail(QStringLiteral("creating the new file"), error);
    }
    // Held until the file is closed; a killed writer's lock goes with it.
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // The umask must not take the old file's rights away; owner-only stays owner-only.
    if (m_access == Access::Shared && QFileInfo::exists(m_path))
        ::fchmod(m_fd, mode);
    return true;
}

bool WholeFileWriter::write(const QByteArray &bytes)
{
    if (m_fd < 0)
        return m_failed ? false : fail(QStringLiteral("not open"), EBADF);
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(QStringLiteral("write"), errno);
        }
        data += written;
        left -= written;
    }
    return true;
}

bool WholeFileWriter::commit()
{
    if (m_fd < 0)
        return m_failed ? false : fail(QStringLiteral("not open"), EBADF);
    // The last bytes of a small file meet a full disk here, not at write().
    if (s_syncFailure != 0)
        return fail(QStringLiteral("sync"), s_syncFailure);
    if (::fsync(m_fd) != 0)
        return fail(QStringLiteral("sync"), errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("close"), errno);
    if (::rename(QFile::encodeName(m_partPath).constData(),
                 QFile::encodeName(m_path).constData())
        != 0)
        return fail(QStringLiteral("replacing the old file"), errno);
    m_partPath.clear();
    // The new name itself must survive a power cut.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void WholeFileWriter::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_partPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_partPath).constData());
        m_partPath.clear();
    }
}

void WholeFileWriter::removeLeftovers(const QStringList &folders)
{
    // ".<name>.<pid>-<8 hex>.part"; before the pid was written, ".<name>.<8 hex>.part".
    static const QRegularExpression sideFile(
            QStringLiteral("^\\..+\\.(?:([0-9]{1,10})-)?[0-9a-f]{8}\\.part$"));
    const auto now = std::chrono::system_clock::now();
    QStringList seen;
    for (const QString &given : folders) {
        if (given.isEmpty() || !QFileInfo(given).isDir())
            continue;
        const QString folder = QDir(given).canonicalPath();
        if (folder.isEmpty() || seen.contains(folder))
            continue;
        seen.append(folder);
        const QStringList found = QDir(folder).entryList(
                {QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : found) {
            const QRegularExpressionMatch match = sideFile.match(name);
            if (!match.hasMatch())
                continue;
            const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
            struct stat info;
            // Another user's write, and anything but a plain file, is never touched.
            if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)
                || info.st_uid != ::geteuid())
                continue;
            const qint64 pid = match.captured(1).isEmpty() ? 0 : match.captured(1).toLongLong();
            if (pid == ::getpid())
                continue;
            const int fd =
                    ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0)
                continue;
            // A live writer holds the lock.
            const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            bool ended = free;
            if (free) {
                // A writer between creating the file and taking its lock, or an older
                // program's writer that takes none: only a while later is it sure to be
                // gone.
                const bool writerExists =
                        pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
                const auto written = std::chrono::system_clock::from_time_t(info.st_mtime);
                if (writerExists && now - written < std::chrono::minutes(pid > 0 ? 1 : 10))
                    ended = false;
            }
            if (ended)
                ::unlink(path.constData());
            ::close(fd);
        }
    }
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error,
                    WholeFileWriter::Access access)
{
    WholeFileWriter writer(path, access);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (!written && error)
        *error = writer.errorString();
    return written;
}
