#include "processrunner.h"

#include "workerthread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

void ProcessRunner::setEnvironmentValue(const QString &name, const QString &value)
{
    m_environment.insert(name, value);
}

ProcessResult ProcessRunner::run(const QString &program, const QStringList &arguments) const
{
    ProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(m_environment);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!m_workingDirectory.isEmpty())
        process.setWorkingDirectory(m_workingDirectory);
    // The program ends with us, however we end: a gbak of a killed import must not go on
    // writing a database nobody waits for. The signal comes when the thread that started
    // it ends, and run() waits on that thread.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // We may have died before the line above.
        if (::getppid() != parent)
            ::_exit(127);
    });

    process.start();
    if (!process.waitForStarted()) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;

    if (QCoreApplication::instance()) {
        const LocalLoopScope waiting;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&]() {
            result.timedOut = true;
            loop.quit();
        });
        timer.start(m_timeoutMs);
        if (process.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else if (!process.waitForFinished(m_timeoutMs)) {
        result.timedOut = true;
    }

    if (result.timedOut) {
        process.kill();
        process.waitForFinished();
        result.errorText = QStringLiteral("time-out");
    } else {
        result.crashed = process.exitStatus() == QProcess::CrashExit;
        result.exitCode = process.exitCode();
        if (result.crashed)
            result.errorText = process.errorString();
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}
