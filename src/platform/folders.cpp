#include "folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString temporaryFolder()
{
    const QString value = qEnvironmentVariable("TEMP");
    return withSlash(value.isEmpty() ? QDir::tempPath() : value);
}

namespace {

// "kortum-<pid of the run>-" and six random characters.
QString privateFolderPrefix()
{
    return QStringLiteral("kortum-%1-").arg(::getpid());
}

// A folder opened for its lock, never through a link.
int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// This run's private folder and the lock it holds on it while it lives: a run killed
// before it could remove the folder leaves the lock free.
class PrivateFolder
{
public:
    explicit PrivateFolder(const QString &parent)
        : m_folder(withSlash(parent) + privateFolderPrefix() + QStringLiteral("XXXXXX"))
    {
        if (!m_folder.isValid())
            return;
        m_lock = openFolder(m_folder.path());
        // Waits only while a cleaner of another run looks at it.
        while (m_lock >= 0 && ::flock(m_lock, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~PrivateFolder()
    {
        if (m_lock >= 0)
            ::close(m_lock);
    }
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    bool isValid() const { return m_folder.isValid() && m_lock >= 0; }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    int m_lock = -1;
};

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

} // namespace

QString privateTemporaryFolder()
{
    static QMutex s_mutex;
    static std::unique_ptr<PrivateFolder> s_folder;
    QMutexLocker locker(&s_mutex);
    const QString parent = QDir::cleanPath(QDir(temporaryFolder()).absolutePath());
    // A new one when the temporary folder moved (tests give each case its own) or the
    // folder was taken away under us.
    if (!s_folder || !s_folder->isValid()
        || QFileInfo(s_folder->path()).absolutePath() != parent
        || !QFileInfo(s_folder->path()).isDir() || QFileInfo(s_folder->path()).isSymLink()) {
        // QTemporaryDir makes the folder as mkdtemp does: a new name, owner-only, and a
        // failure rather than a reuse when the name is taken.
        s_folder.reset();
        s_folder = std::make_unique<PrivateFolder>(parent);
        if (!s_folder->isValid())
            return QString();
    }
    return withSlash(s_folder->path());
}

void removeFoldersOfEndedRuns()
{
    static const QRegularExpression name(QStringLiteral("^kortum-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    const QString parent = temporaryFolder();
    const QDir folder(parent);
    const QStringList found =
            folder.entryList({QStringLiteral("kortum-*")},
                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    const auto now = std::chrono::system_clock::now();
    for (const QString &entry : found) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == ::getpid())
            continue;
        const QString path = parent + entry;
        struct stat info;
        // Another user's folder, or anything but a plain folder, is never touched.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        if (lockHeld(path))
            continue;
        // A run only now making its folder holds no lock yet.
        const auto made = std::chrono::system_clock::from_time_t(info.st_mtime);
        if (processExists(pid) && now - made < std::chrono::minutes(1))
            continue;
        QDir(path).removeRecursively();
    }
}

QString newPrivateFolder(const QString &prefix)
{
    const QString parent = privateTemporaryFolder();
    if (parent.isEmpty())
        return QString();
    QTemporaryDir folder(parent + prefix + QStringLiteral("-XXXXXX"));
    if (!folder.isValid())
        return QString();
    folder.setAutoRemove(false);
    return withSlash(folder.path());
}

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return withSlash(folder);
}
