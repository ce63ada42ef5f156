#include <platform/folders.h>
#include <platform/mutex.h>
#include <support/testenvironment.h>

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

static QString uniqueName()
{
    return QStringLiteral("TestMutex") + QUuid::createUuid().toString(QUuid::Id128);
}

TEST(Mutex, SecondHolderIsRefusedAndAsksTheFirstToActivate)
{
    const QString name = uniqueName();
    Mutex *first = newMutex(name);
    ASSERT_NE(first, nullptr);
    int requests = 0;
    QEventLoop loop;
    QObject::connect(first, &Mutex::activateRequested, &loop, [&] {
        ++requests;
        loop.quit();
    });

    EXPECT_EQ(newMutex(name), nullptr);
    // Upper bound only: the request normally arrives at once.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(requests, 1);

    first->release();
    Mutex *again = newMutex(name);
    ASSERT_NE(again, nullptr);
    again->release();
}

TEST(Mutex, DifferentNamesDoNotExcludeEachOther)
{
    Mutex *a = newMutex(uniqueName());
    Mutex *b = newMutex(uniqueName());
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    a->release();
    b->release();
}

TEST(Folders, EnvironmentDecidesTheBases)
{
    TestEnvironment env;
    EXPECT_EQ(publicFolder(), env.path(QStringLiteral("public/")));
    qunsetenv("PUBLIC");
    EXPECT_EQ(publicFolder(), env.path(QStringLiteral("home/")));
    qputenv("ALLUSERSPROFILE", env.path(QStringLiteral("temp")).toUtf8());
    EXPECT_EQ(publicFolder(), env.path(QStringLiteral("temp/")));
    EXPECT_EQ(temporaryFolder(), env.path(QStringLiteral("temp/")));
    qunsetenv("TEMP");
    EXPECT_TRUE(temporaryFolder().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(runtimeFolder()).isDir());
}
