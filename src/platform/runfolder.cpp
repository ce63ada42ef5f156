#include "runfolder.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file that marks a folder as made by the program for a run.
const char *const s_markName = ".kortum-run";

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A folder opened for its lock, never through a link.
int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// True while the process can be reached or exists under another user.
bool processExists(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max()
            && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// True while a live run holds the folder's lock (or it cannot be told).
bool lockHeld(const QString &folder)
{
    const int fd = openFolder(folder);
    if (fd < 0)
        return true;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// This user's plain file, not a link.
bool isOwnFile(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid();
}

} // namespace

RunFolder::RunFolder(const QString &parent, const QString &prefix)
    // QTemporaryDir makes the folder as mkdtemp does: a new name, owner-only, and a
    // failure rather than a reuse when the name is taken.
    : m_folder(std::make_unique<QTemporaryDir>(withSlash(parent) + prefix
                                               + QStringLiteral("%1-XXXXXX").arg(::getpid())))
{
    if (!m_folder->isValid()) {
        m_error = m_folder->errorString();
        return;
    }
    m_lock = openFolder(m_folder->path());
    // Waits only while a cleaner of another run looks at it.
    while (m_lock >= 0 && ::flock(m_lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Marked only once locked: a marked folder whose lock is free belongs to a run that
    // has ended.
    const int mark = m_lock < 0 ? -1
                                : ::open(QFile::encodeName(filePath(QLatin1String(s_markName)))
                                                 .constData(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         0600);
    if (mark < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (m_lock >= 0)
            ::close(m_lock);
        m_lock = -1;
        return;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    const bool written = ::write(mark, pid.constData(), size_t(pid.size())) == pid.size();
    ::close(mark);
    if (!written) {
        m_error = QStringLiteral("cannot mark ") + m_folder->path();
        ::close(m_lock);
        m_lock = -1;
    }
}

RunFolder::~RunFolder()
{
    // The folder goes while it is still locked, so no cleaner looks at it half-removed.
    m_folder.reset();
    if (m_lock >= 0)
        ::close(m_lock);
}

bool RunFolder::isValid() const
{
    return m_folder->isValid() && m_lock >= 0;
}

QString RunFolder::path() const
{
    return m_folder->path();
}

QString RunFolder::filePath(const QString &name) const
{
    return m_folder->filePath(name);
}

QString RunFolder::errorString() const
{
    return m_error.isEmpty() ? m_folder->errorString() : m_error;
}

void RunFolder::setAutoRemove(bool remove)
{
    m_folder->setAutoRemove(remove);
}

namespace {

// A folder in parent named as a run names its folder, and that run's id.
struct RunEntry
{
    QString path;
    qint64 pid;
};

// This user's plain folders in parent named as runs other than this one name theirs
// (<prefix><pid>-XXXXXX), with their status.
QList<QPair<RunEntry, struct stat>> runEntries(const QString &parent, const QString &prefix)
{
    const QRegularExpression name(QLatin1Char('^') + QRegularExpression::escape(prefix)
                                  + QStringLiteral("([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    const QString folder = withSlash(parent);
    const QStringList found =
            QDir(folder).entryList({prefix + QLatin1Char('*')},
                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    QList<QPair<RunEntry, struct stat>> entries;
    for (const QString &entry : found) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == ::getpid())
            continue;
        const QString path = folder + entry;
        struct stat info;
        // Another user's folder and anything but a plain folder are never touched.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        entries.append({RunEntry{path, pid}, info});
    }
    return entries;
}

} // namespace

QStringList RunFolder::foldersOfEndedRuns(const QString &parent, const QString &prefix)
{
    const auto now = std::chrono::system_clock::now();
    QStringList ended;
    for (const auto &[entry, info] : runEntries(parent, prefix)) {
        // A folder the program did not mark (a user's own "kortum-2024-backup") is never
        // taken.
        if (!isOwnFile(entry.path + QLatin1Char('/') + QLatin1String(s_markName)))
            continue;
        if (lockHeld(entry.path))
            continue;
        const auto made = std::chrono::system_clock::from_time_t(info.st_mtime);
        if (processExists(entry.pid) && now - made < std::chrono::minutes(1))
            continue;
        ended << entry.path;
    }
    return ended;
}

void RunFolder::removeFoldersOfEndedRuns(const QString &parent, const QString &prefix,
                                         const std::function<bool(const QString &)> &keep)
{
    for (const QString &path : foldersOfEndedRuns(parent, prefix)) {
        if (!keep || !keep(path))
            QDir(path).removeRecursively();
    }
    // A run killed between making its folder and marking it leaves the folder empty and
    // unmarked: such a folder of a gone run goes (rmdir takes only an empty folder, so
    // nothing anybody put there is lost).
    for (const auto &[entry, info] : runEntries(parent, prefix)) {
        if (!processExists(entry.pid) && !lockHeld(entry.path))
            ::rmdir(QFile::encodeName(entry.path).constData());
    }
}
