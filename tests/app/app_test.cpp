#include <app/app.h>
#include <app/entry.h>
#include <app/runsequence.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/settings.h>
#include <mainwindow/ui/tformmain.h>
#include <support/testenvironment.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each test gets its own data folders and its own runtime folder, so its single-instance
// guard meets neither a running program nor another test.
class AppTest : public ::testing::Test
{
protected:
    AppTest()
    {
        const QString run = env.path(QStringLiteral("run"));
        QDir().mkpath(run);
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
        m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    }

    ~AppTest() override
    {
        setPasswordCheck({});
        setFirstRunDatabase({});
        setConfiguration(nullptr);
        setIniFile(nullptr);
        initLogging(QString(), 0, 0);
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    QString dataFolder() const { return env.path(QStringLiteral("public/Selvantor/Kortum Zenwick/")); }
    QString settingsFile() const { return dataFolder() + QLatin1String("Settings/Settings.xml"); }
    QString logFile() const { return dataFolder() + QLatin1String("logs"); }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeIni(const QByteArray &text)
    {
        QDir().mkpath(dataFolder());
        QFile file(dataFolder() + QLatin1String("Kortum.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Runs f once the message loop has started.
    static void whenRunning(std::function<void()> f)
    {
        QTimer::singleShot(0, qApp, std::move(f));
    }

    static App *newKortum()
    {
        return static_cast<App *>(newApp(1, QStringLiteral("2017.00"),
                                         QStringLiteral("/opt/kortum/kortum")));
    }

    TestEnvironment env;

private:
    QByteArray m_savedRuntime;
    bool m_hadRuntime = false;
};

} // namespace

TEST_F(AppTest, ClosingTheWindowWritesTheSettingsAndEndsTheRun)
{
    App *app = newKortum();
    EXPECT_EQ(getApp(), app);
    EXPECT_EQ(getConfiguration(), app->configuration());
    QString title;
    whenRunning([&] {
        title = FormMain->windowTitle();
        EXPECT_EQ(getIniFile(), app->iniFile());
        app->settings()->set(QStringLiteral("TaxExemption"), true, QStringLiteral("art. 113"));
        FormMain->close();
    });
    EXPECT_TRUE(app->run());
    EXPECT_EQ(title, QStringLiteral("Kortum Zenwick"));
    EXPECT_FALSE(QFile::exists(settingsFile()));
    app->release();
    EXPECT_EQ(getApp(), nullptr);
    EXPECT_EQ(FormMain, nullptr);

    std::unique_ptr<ISettings> settings(newSettings(settingsFile()));
    EXPECT_EQ(settings->get(QStringLiteral("TaxExemption")),
              std::make_pair(true, QStringLiteral("art. 113")));
}

TEST_F(AppTest, AnEmptySettingsStoreWritesNoFile)
{
    App *app = newKortum();
    whenRunning([] {
        getLogging().debug(QStringLiteral("not written: DebugLogin is absent"));
        FormMain->close();
    });
    EXPECT_TRUE(app->run());
    app->release();
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_FALSE(QFile::exists(logFile()));
}

TEST_F(AppTest, LogLevelsComeFromTheIniFile)
{
    writeIni("[debug]\nerrorlogin=1\nDebugLogin=1\n");
    App *app = newKortum();
    whenRunning([] {
        getLogging().error(QStringLiteral("x"));
        FormMain->close();
    });
    ASSERT_TRUE(app->run());
    app->release();
    EXPECT_EQ(read(logFile()),
              QByteArray("DEBUG: 2017-01-31 14:05:09 BrindelCode\\Unit1 TFormMain::init\n"
                         "DEBUG: 2017-01-31 14:05:09 BrindelCode\\Unit1 "
                         "TFormMain::initializeProgram\n"
                         "ERROR: 2017-01-31 14:05:09 x\n"));
}

TEST_F(AppTest, ASecondStartEndsAtOnceAndBringsTheRunningWindowToTheFront)
{
    writeIni("[Debug]\nDebugLogin=1\n");
    App *first = newKortum();
    bool secondRan = true;
    bool restored = false;
    QByteArray logBefore;
    QByteArray logAfter;
    whenRunning([&] {
        FormMain->showMinimized();
        logBefore = read(logFile());
        auto *second = new App(1, QStringLiteral("2017.00"), QStringLiteral("/x/kortum"));
        secondRan = second->run();
        second->release();
        logAfter = read(logFile());
        // Upper bound only: the request is handled as soon as the loop gets to it.
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && (FormMain->windowState() & Qt::WindowMinimized))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        restored = !(FormMain->windowState() & Qt::WindowMinimized) && FormMain->isVisible();
        FormMain->close();
    });
    EXPECT_TRUE(first->run());
    first->release();
    EXPECT_FALSE(secondRan);
    EXPECT_TRUE(restored);
    EXPECT_FALSE(logBefore.isEmpty());
    EXPECT_EQ(logAfter, logBefore);
}

TEST_F(AppTest, RefusedPasswordEndsTheRunAndKeepsTheSettingsFile)
{
    QDir().mkpath(dataFolder() + QLatin1String("Settings"));
    const QByteArray old = "<XML><Record><Type>K</Type><Name>v</Name><Value>1</Value>"
                           "</Record></XML>";
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    IConfiguration *asked = nullptr;
    setPasswordCheck([&](IConfiguration *configuration) {
        asked = configuration;
        return false;
    });
    App *app = newKortum();
    EXPECT_FALSE(app->run());
    EXPECT_EQ(asked, app->configuration());
    EXPECT_EQ(app->iniFile(), nullptr);
    app->release();
    EXPECT_EQ(read(settingsFile()), old);
}

TEST_F(AppTest, FirstRunStepRunsAndItsFailureIsLoggedWithoutStoppingStartUp)
{
    int calls = 0;
    setFirstRunDatabase([&] {
        ++calls;
        throw std::runtime_error("no space");
    });
    App *app = newKortum();
    whenRunning([] { FormMain->close(); });
    EXPECT_TRUE(app->run());
    app->release();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(read(logFile()), QByteArray("ERROR: 2017-01-31 14:05:09 CommonCode\\class\\App "
                                          "App::copyEmptyDatabase no space\n"));
}

TEST_F(AppTest, EntryEndsWithZeroAfterANormalRun)
{
    whenRunning([] { FormMain->close(); });
    EXPECT_EQ(programEntry(), 0);
    EXPECT_EQ(getApp(), nullptr);
}

TEST_F(AppTest, EntryEndsWithTwoWhenStartUpThrows)
{
    setPasswordCheck([](IConfiguration *) -> bool { throw std::runtime_error("boom"); });
    EXPECT_EQ(programEntry(), 2);
    const QString log = getConfiguration()->logFilePath();
    EXPECT_EQ(read(log), QByteArray("ERROR: 2017-01-31 14:05:09 Kortum wWinMain boom\n"));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().caption, QStringLiteral("Błąd aplikacji!"));
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Wystąpił błąd podczas startowania programu. Proszę zainstalować "
                             "program ponownie."));
}
