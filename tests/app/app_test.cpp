#include "apptest.h"

#include <app/app.h>
#include <app/entry.h>
#include <app/runsequence.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/settings.h>
#include <frame/startuperrorstate.h>
#include <mainwindow/ui/tformmain.h>
#include <support/testenvironment.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <stdexcept>

TEST_F(AppTest, ClosingTheWindowWritesTheSettingsAndEndsTheRun)
{
    App *app = newKortum();
    EXPECT_EQ(getApp(), app);
    EXPECT_EQ(getConfiguration(), app->configuration());
    QString title;
    whenRunning([&] {
        title = FormMain->windowTitle();
        EXPECT_EQ(getIniFile(), app->iniFile());
        // The exemption basis typed on the issuing page goes to the settings store.
        auto *basis = FormMain->findChild<QPlainTextEdit *>(QStringLiteral("edtTaxExemption"));
        ASSERT_NE(basis, nullptr);
        basis->setPlainText(QStringLiteral("art. 113"));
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
    // Without a database the data module writes its error lines; debug lines stay out.
    EXPECT_FALSE(read(logFile()).contains("DEBUG"));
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
    // Without a database the data module adds its own lines after the window's first one.
    const QByteArray log = read(logFile());
    EXPECT_TRUE(log.startsWith("DEBUG: 2017-01-31 14:05:09 BrindelCode\\Unit1 TFormMain::init\n"))
            << log.constData();
    EXPECT_TRUE(log.contains("DEBUG: 2017-01-31 14:05:09 BrindelCode\\Unit1 "
                             "TFormMain::initializeProgram\n"));
    EXPECT_TRUE(log.contains("\nERROR: 2017-01-31 14:05:09 x\n"));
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
        // Upper bound only: the request is handled as soon as the loop gets to it, which
        // on a busy machine may take a while.
        const QDeadlineTimer deadline(120000);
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
    EXPECT_TRUE(read(logFile()).startsWith("ERROR: 2017-01-31 14:05:09 CommonCode\\class\\App "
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
