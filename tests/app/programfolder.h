#pragma once

#include <csignal>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

// The program run as a process in a world of its own: data, home, temporary and
// runtime folders and the engine's lock folder, all in one temporary folder.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        m_data = m_root.filePath(QStringLiteral("public/Selvantor/Kortum Zenwick/"));
        QDir().mkpath(m_data);
        for (const char *folder : {"home", "temp", "run", "firebird"})
            QDir().mkpath(m_root.filePath(QLatin1String(folder)));
        QFile::setPermissions(m_root.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString data() const { return m_data; }
    QString ini_path() const { return m_data + QLatin1String("Kortum.ini"); }
    QString log() const { return m_data + QLatin1String("logs"); }
    QString temp() const { return m_root.filePath(QStringLiteral("temp")); }

    // The environment that points the program at these folders; offscreen unless
    // the caller shows it on a display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PUBLIC"), m_root.filePath(QStringLiteral("public")));
        environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("TEMP"), temp());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           m_root.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("ALLUSERSPROFILE"));
        // The engine's shared lock memory of its own: a program killed while it holds
        // one of the engine's process-wide locks would hang every later process sharing it.
        environment.insert(QStringLiteral("FIREBIRD_LOCK"),
                           m_root.filePath(QStringLiteral("firebird")));
        return environment;
    }

    static void start(QProcess &process, const QProcessEnvironment &environment)
    {
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KORTUM_BINARY), {});
        process.waitForStarted();
    }

    // Sends the signal to the program only while it runs: the id of a process
    // that never started or has ended is 0, and kill(0, …) would reach every
    // process of the test's group (the test runner and the tests beside it).
    static bool signal(const QProcess &process, int number)
    {
        const qint64 pid = process.processId();
        return process.state() == QProcess::Running && pid > 0 && ::kill(pid_t(pid), number) == 0;
    }

    // True once the window's start-up has ended (its last step's debug line), counted
    // from the log's length before the start.
    bool waitForWindow(QProcess &process, qsizetype logFrom = 0) const
    {
        return waitForLine(process, "TFormMain::checkVersion", logFrom);
    }

    // True once the log holds the text after logFrom. A first start makes its databases
    // and a start that upgrades one rebuilds its views, which on a busy machine takes
    // minutes: the wait goes on while the start writes its log or its databases, and gives
    // up after two minutes of neither (or four and a half in all, inside the test limit),
    // or when the program has ended.
    bool waitForLine(QProcess &process, const QByteArray &text, qsizetype logFrom = 0) const
    {
        const QDeadlineTimer whole(270000);
        QDeadlineTimer quiet(120000);
        qint64 written = progress();
        while (!read(log()).mid(logFrom).contains(text) && !quiet.hasExpired()
               && !whole.hasExpired() && process.state() == QProcess::Running) {
            QThread::msleep(20);
            const qint64 now = progress();
            if (now != written) {
                written = now;
                quiet.setRemainingTime(120000);
            }
        }
        return read(log()).mid(logFrom).contains(text);
    }

private:
    // What the start has written so far: the log and the database files.
    qint64 progress() const
    {
        qint64 bytes = QFileInfo(log()).size();
        const QDir databases(m_data + QLatin1String("db"));
        for (const QFileInfo &file : databases.entryInfoList(QDir::Files))
            bytes += file.size();
        return bytes;
    }

    QTemporaryDir m_root;
    QString m_data;
};
