/*
 * Runs small Unix programs through ProcessRunner and checks the result each gives: output, exit
 * code, failure to start or time-out. The last test goes one level deeper: it starts a helper that
 * uses the runner itself, kills the helper and watches by process id whether the helper's own
 * child ends too.
 */
#include <platform/processrunner.h>
#include <support/processids.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

TEST(ProcessRunner, PassesArgumentsWithoutAShell)
{
    ProcessRunner runner;
    // printf repeats its format for each further argument, so two arguments give two fields ending
    // in a bar. A shell would have expanded $HOME and split the command at the semicolon.
    const ProcessResult result = runner.run(QStringLiteral("printf"),
                                            { QStringLiteral("%s|"), QStringLiteral("a b"),
                                              QStringLiteral("$HOME;`x`") });
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_EQ(result.standardOutput, QByteArray("a b|$HOME;`x`|"));
}

TEST(ProcessRunner, GivesSecretsThroughTheEnvironment)
{
    ProcessRunner runner;
    runner.setEnvironmentValue(QStringLiteral("ISC_PASSWORD"), QStringLiteral("tajne"));
    const ProcessResult result = runner.run(QStringLiteral("printenv"),
                                            { QStringLiteral("ISC_PASSWORD") });
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.standardOutput, QByteArray("tajne\n"));
}

TEST(ProcessRunner, StandardInputIsClosed)
{
    // cat would wait for ever on an open standard input.
    ProcessRunner runner;
    const ProcessResult result = runner.run(QStringLiteral("cat"), {});
    EXPECT_TRUE(result.succeeded());
    EXPECT_TRUE(result.standardOutput.isEmpty());
}

TEST(ProcessRunner, ReportsExitCodeAndStartFailure)
{
    ProcessRunner runner;
    const ProcessResult failed = runner.run(QStringLiteral("false"), {});
    // A program that ran and returned 1 still counts as started; only the missing one below does
    // not.
    EXPECT_TRUE(failed.started);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(failed.succeeded());

    const ProcessResult missing = runner.run(QStringLiteral("/nonexistent/program"), {});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.succeeded());
}

TEST(ProcessRunner, KillsAProgramThatOutlivesItsTimeOut)
{
    ProcessRunner runner;
    // Far shorter than the 30 seconds of sleep, so the program cannot end by itself first.
    runner.setTimeout(100);
    const ProcessResult result = runner.run(QStringLiteral("sleep"), { QStringLiteral("30") });
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.succeeded());
}

// A program started through the runner (gbak of an import) does not outlive a starter
// killed with SIGKILL, which has no chance to end it itself.
TEST(ProcessRunner, AProgramEndsWhenItsStarterIsKilled)
{
    QProcess starter;
    starter.start(QStringLiteral(RUNNER_CHILD_BINARY),
                  {QStringLiteral("sleep"), QStringLiteral("300")});
    ASSERT_TRUE(starter.waitForStarted());
    QList<qint64> started;
    QDeadlineTimer deadline(60000);
    // waitForStarted covers the helper only; its sleep appears a little later, hence the polling.
    while ((started = childProcesses(starter.processId(), QStringLiteral("sleep"))).isEmpty()
           && !deadline.hasExpired())
        QThread::msleep(10);
    ASSERT_EQ(started.size(), 1) << starter.readAllStandardError().toStdString();
    const qint64 sleeper = started.first();

    sendSignal(starter.processId(), SIGKILL);
    ASSERT_TRUE(starter.waitForFinished(30000));
    deadline.setRemainingTime(30000);
    // The sleep may end slightly after its starter. The waits together stay well under its 300
    // seconds, so it cannot pass by finishing normally.
    while (processRunning(sleeper) && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_FALSE(processRunning(sleeper));
    // After a failed expectation the sleep would otherwise linger for minutes.
    if (processRunning(sleeper))
        sendSignal(sleeper, SIGKILL);
}
