#pragma once

#include <app/app.h>
#include <app/runsequence.h>
#include <database/legacydatabase.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <mainwindow/ui/tformmain.h>
#include <support/testenvironment.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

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
        resetErrors();
    }

    ~AppTest() override
    {
        setPasswordCheck({});
        setFirstRunDatabase({});
        setConfiguration(nullptr);
        setIniFile(nullptr);
        initLogging(QString(), 0, 0);
        resetErrors();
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

    // An empty database an earlier version of the program left in the data folder (a
    // state no road of this program makes), owner-only as the program keeps it.
    void placeOlderDatabase(int version)
    {
        const QString database = dataFolder() + QStringLiteral("db/Kortum.fdb");
        LegacyDatabase old(version);
        ASSERT_TRUE(old.isValid()) << old.error().toStdString();
        old.close();
        ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("db")));
        ASSERT_TRUE(QFile::copy(old.path(), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Runs f once, as soon as the main window is shown. Start-up handles events before
    // the message loop starts (the splash window paints), so a plain zero timer could
    // fire before the window exists.
    static void whenRunning(std::function<void()> f)
    {
        auto *timer = new QTimer(qApp);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, f = std::move(f)] {
            if (!FormMain || !FormMain->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            f();
        });
        timer->start();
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

