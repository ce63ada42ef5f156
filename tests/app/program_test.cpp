#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Starts the built program twice in a private world (data, home, temporary and runtime
// folders in a temporary folder).
TEST(Program, ASecondStartEndsWithCodeOneAndWritesNothingToTheLog)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = root.filePath(QStringLiteral("public/Selvantor/Kortum Zenwick/"));
    ASSERT_TRUE(QDir().mkpath(data));
    for (const char *folder : {"home", "temp", "run"})
        ASSERT_TRUE(QDir().mkpath(root.filePath(QLatin1String(folder))));
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
    {
        QFile ini(data + QLatin1String("Kortum.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Debug]\nDebugLogin=1\n");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PUBLIC"), root.filePath(QStringLiteral("public")));
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("TEMP"), root.filePath(QStringLiteral("temp")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("ALLUSERSPROFILE"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(KORTUM_BINARY), {});
    ASSERT_TRUE(first.waitForStarted());

    // The window's start-up ends with the version check's debug line. The
    // deadline is an upper bound only.
    const QString log = data + QLatin1String("logs");
    const QDeadlineTimer deadline(30000);
    while (!read(log).contains("TFormMain::checkVersion") && !deadline.hasExpired()
           && first.state() == QProcess::Running) {
        QThread::msleep(20);
    }
    const QByteArray before = read(log);
    ASSERT_TRUE(before.contains("TFormMain::checkVersion"))
            << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(KORTUM_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(read(log), before);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}
