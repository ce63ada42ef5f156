/*
 * Checks the named mutex that lets one holder at a time own a name, and the functions that choose
 * the program's folders. A refused mutex request reaches the holder as a signal, so that test
 * needs an event loop. The folder tests change environment variables inside a TestEnvironment and
 * compare the paths that follow.
 */
#include <platform/folders.h>
#include <platform/mutex.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

// A fresh name per call keeps parallel test runs from refusing each other.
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

    // The refused call also sends the activation request, which the loop below delivers.
    EXPECT_EQ(newMutex(name), nullptr);
    // Upper bound only: the request normally arrives at once.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(requests, 1);

    // Releasing the mutex must free the name for a new holder.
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
    // Without PUBLIC the home folder is used, but ALLUSERSPROFILE goes before it once set. Its
    // value has no trailing slash here, and the result gains one.
    qunsetenv("PUBLIC");
    EXPECT_EQ(publicFolder(), env.path(QStringLiteral("home/")));
    qputenv("ALLUSERSPROFILE", env.path(QStringLiteral("temp")).toUtf8());
    EXPECT_EQ(publicFolder(), env.path(QStringLiteral("temp/")));
    EXPECT_EQ(temporaryFolder(), env.path(QStringLiteral("temp/")));
    qunsetenv("TEMP");
    EXPECT_TRUE(temporaryFolder().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(runtimeFolder()).isDir());
}

// The temporary folder may be shared with other users: the run's own folder in it is made
// fresh, owner-only, and follows the temporary folder when that moves.
TEST(Folders, PrivateTemporaryFolderIsFreshAndOwnerOnly)
{
    TestEnvironment env;
    const QString first = privateTemporaryFolder();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.startsWith(env.path(QStringLiteral("temp/kortum-"))));
    EXPECT_EQ(privateTemporaryFolder(), first);
    const QFileInfo info(first);
    EXPECT_TRUE(info.isDir());
    EXPECT_FALSE(info.isSymLink());
    // The mask leaves out Qt's bits for the current user, which would repeat the owner's.
    EXPECT_EQ(info.permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString one = newPrivateFolder(QStringLiteral("mail"));
    const QString two = newPrivateFolder(QStringLiteral("mail"));
    EXPECT_TRUE(one.startsWith(first + QStringLiteral("mail-")));
    EXPECT_NE(one, two);

    // Taken away under the program (a cleaner of the temporary folder): made anew.
    ASSERT_TRUE(QDir(first).removeRecursively());
    const QString again = privateTemporaryFolder();
    EXPECT_NE(again, first);
    EXPECT_TRUE(QFileInfo(again).isDir());

    TestEnvironment other;
    EXPECT_TRUE(privateTemporaryFolder().startsWith(other.path(QStringLiteral("temp/"))));
}
