#include "wholefilewriter.h"

#include <platform/filemodes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    // A dot name in the same folder, so that the rename cannot cross file systems.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_partPath = target.absolutePath() + QStringLiteral("/.") + target.fileName()
                + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16,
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

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error,
                    WholeFileWriter::Access access)
{
    WholeFileWriter writer(path, access);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (!written && error)
        *error = writer.errorString();
    return written;
}
