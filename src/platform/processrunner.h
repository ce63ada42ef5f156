#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What one run of another program came to.
struct ProcessResult
{
    bool started = false;
    bool timedOut = false;  // killed after the time-out
    bool crashed = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    QString errorText;

    // Ended by itself with exit code 0.
    bool succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
};

// Runs another program and waits for it: the program and an argument list, no
// shell; standard input is closed; secrets go into the environment, never onto
// the command line. While it waits the event loop keeps windows painting but
// user input is held back. A program that outlives the time-out is killed, and so is
// one whose starter dies (a kill -9 of the program).
class ProcessRunner
{
public:
    static constexpr int kDefaultTimeoutMs = 10 * 60 * 1000;

    // Added to (or replacing in) the program's inherited environment.
    void setEnvironmentValue(const QString &name, const QString &value);
    void setWorkingDirectory(const QString &folder) { m_workingDirectory = folder; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    ProcessResult run(const QString &program, const QStringList &arguments) const;

private:
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QString m_workingDirectory;
    int m_timeoutMs = kDefaultTimeoutMs;
};
