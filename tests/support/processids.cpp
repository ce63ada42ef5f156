/*
 * Looks up and signals processes through Linux's /proc and kill(), and sets file times back. The
 * process queries share one parser of the stat file, whose empty result means that the process is
 * gone or its entry cannot be read.
 */
#include "processids.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

namespace {

// The fields of /proc/<pid>/stat after the name: state, parent, ...
QList<QByteArray> statFields(qint64 pid, QByteArray *name = nullptr)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const qsizetype open = text.indexOf('(');
    // The last bracket ends the name: "12 (a) b) S 1" gives the name "a) b" and, two characters
    // on, the fields "S" and "1".
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return {};
    if (name)
        *name = text.mid(open + 1, close - open - 1);
    return text.mid(close + 2).split(' ');
}

} // namespace

qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted())
        return -1;
    const qint64 pid = process.processId();
    // Waiting also reaps the child, so its id is not left behind as a zombie.
    process.waitForFinished();
    return pid;
}

QList<qint64> childProcesses(qint64 pid, const QString &name)
{
    QList<qint64> found;
    // Processes can end between this listing and the reading of their stat file; they then give no
    // fields and are passed over.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        if (!number)
            continue;
        QByteArray shown;
        const QList<QByteArray> fields = statFields(id, &shown);
        // Field 0 is the state and field 1 the parent. The kernel cuts the name to 15 bytes, so a
        // longer name given here matches nothing.
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid
            && (name.isEmpty() || QString::fromLocal8Bit(shown) == name))
            found.append(id);
    }
    return found;
}

bool processRunning(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    // Z is a zombie, ended but not yet reaped, and X a dead process; both still have an entry.
    return !fields.isEmpty() && fields.first() != "Z" && fields.first() != "X";
}

bool makeOlder(const QString &path, int seconds)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    // The first time is for access, the second for modification; both get the same value.
    times[1] = times[0];
    // A symbolic link is aged itself, not the file it points to.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times,
                       AT_SYMLINK_NOFOLLOW)
            == 0;
}

bool sendSignal(qint64 pid, int number)
{
    return pid > 0 && ::kill(pid_t(pid), number) == 0;
}
