#include <platform/folders.h>
#include <support/processids.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A private folder as a run leaves it, with a mail's PDF.
QString runFolder(const QString &name)
{
    const QString folder = temporaryFolder() + name;
    EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/mail-Ab12Cd")));
    QFile pdf(folder + QStringLiteral("/mail-Ab12Cd/Rachunek_1_01_2017.pdf"));
    EXPECT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    return folder;
}

// Holds a folder's lock as a live run does.
class HeldLock
{
public:
    explicit HeldLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(m_fd); }

private:
    int m_fd;
};

} // namespace

// A start removes the private folders of this user's killed runs, with the mail PDFs in
// them, and never a folder that a live run still uses.
TEST(Folders, AStartRemovesThePrivateFoldersOfEndedRunsOnly)
{
    TestEnvironment env;
    const QString own = privateTemporaryFolder();
    ASSERT_FALSE(own.isEmpty());
    const qint64 ended = endedProcessId();
    ASSERT_GT(ended, 0);
    const qint64 alive = ::getppid();
    const auto name = [](qint64 pid, const char *random) {
        return QStringLiteral("kortum-%1-%2").arg(pid).arg(QLatin1String(random));
    };

    const QString killed = runFolder(name(ended, "Kil1ed"));
    // Another live run, however old its folder.
    const QString other = runFolder(name(alive, "L1veRn"));
    const HeldLock otherLock(other);
    ASSERT_TRUE(makeOlder(other, 7200));
    // The run's id belongs to another program by now.
    const QString reused = runFolder(name(alive, "Reused"));
    ASSERT_TRUE(makeOlder(reused, 7200));
    // A live run still making its folder holds no lock yet.
    const QString starting = runFolder(name(alive, "Start1"));
    // An older program's folder tells no owner.
    const QString older = runFolder(QStringLiteral("kortum-Ab12Cd"));
    // A link is no folder of ours, nor what it points to.
    const QString target = runFolder(QStringLiteral("elsewhere"));
    const QString link = temporaryFolder() + name(ended, "L1nked");
    ASSERT_TRUE(QFile::link(target, link));

    removeFoldersOfEndedRuns();

    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(reused));
    for (const QString &kept : {own, other, starting, older, target})
        EXPECT_TRUE(QFileInfo(kept).isDir()) << kept.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/mail-Ab12Cd/Rachunek_1_01_2017.pdf")));
}

// Another user's folder stays, whatever its name says; only root can make one here.
TEST(Folders, AnotherUsersPrivateFolderIsNeverRemoved)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    TestEnvironment env;
    const QString foreign =
            runFolder(QStringLiteral("kortum-%1-Fore1g").arg(endedProcessId()));
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    removeFoldersOfEndedRuns();
    EXPECT_TRUE(QFileInfo(foreign).isDir());
}
