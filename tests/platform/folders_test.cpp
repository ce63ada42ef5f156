#include <platform/folders.h>
#include <platform/runfolder.h>
#include <support/processids.h>
#include <support/runfolders.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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

} // namespace

// A start removes the private folders of this user's killed runs, with the mail PDFs in
// them, and never a folder that a live run still uses nor one the program did not make.
TEST(Folders, AStartRemovesThePrivateFoldersOfEndedRunsOnly)
{
    TestEnvironment env;
    const QString own = privateTemporaryFolder();
    ASSERT_FALSE(own.isEmpty());
    const qint64 ended = endedProcessId();
    ASSERT_GT(ended, 0);
    const qint64 alive = ::getppid();
    const QString prefix = QStringLiteral("kortum-");
    const auto withPdf = [](const QString &folder) {
        EXPECT_FALSE(folder.isEmpty());
        EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/mail-Ab12Cd")));
        QFile pdf(folder + QStringLiteral("/mail-Ab12Cd/Rachunek_1_01_2017.pdf"));
        EXPECT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
        return folder;
    };

    const QString killed = withPdf(plantRunFolder(temporaryFolder(), prefix, ended));
    // Another live run, however old its folder.
    std::unique_ptr<RunFolder> otherLock;
    const QString other = withPdf(plantRunFolder(temporaryFolder(), prefix, alive, &otherLock));
    ASSERT_TRUE(makeOlder(other, 7200));
    // The run's id belongs to another program by now.
    const QString reused = withPdf(plantRunFolder(temporaryFolder(), prefix, alive));
    ASSERT_TRUE(makeOlder(reused, 7200));
    // A live run still making its folder holds no lock and no mark yet.
    const QString starting = runFolder(QStringLiteral("kortum-%1-Start1").arg(alive));
    // An older program's folder tells no owner.
    const QString older = runFolder(QStringLiteral("kortum-Ab12Cd"));
    // The user's own folders: a name like the program's, with no mark of the program.
    const QString backup = runFolder(QStringLiteral("kortum-2024-backup"));
    const QString unmarked = runFolder(QStringLiteral("kortum-%1-N0Mark").arg(ended));
    ASSERT_TRUE(makeOlder(unmarked, 7200));
    // A run killed between making its folder and marking it: empty and unmarked.
    const QString unmarkedEmpty = temporaryFolder() + QStringLiteral("kortum-%1-Empty1").arg(ended);
    ASSERT_TRUE(QDir().mkpath(unmarkedEmpty));
    // A live run that has just made its folder.
    const QString liveEmpty = temporaryFolder() + QStringLiteral("kortum-%1-Empty2").arg(alive);
    ASSERT_TRUE(QDir().mkpath(liveEmpty));
    // A link is no folder of ours, nor what it points to.
    const QString target = runFolder(QStringLiteral("elsewhere"));
    const QString link = temporaryFolder() + QStringLiteral("kortum-%1-L1nked").arg(ended);
    ASSERT_TRUE(QFile::link(target, link));

    removeFoldersOfEndedRuns();

    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(reused));
    EXPECT_FALSE(QFileInfo::exists(unmarkedEmpty));
    EXPECT_TRUE(QFileInfo(liveEmpty).isDir());
    EXPECT_TRUE(QFileInfo(own).isDir());
    for (const QString &kept : {other, starting, older, backup, unmarked, target})
        EXPECT_TRUE(QFileInfo::exists(kept + QStringLiteral("/mail-Ab12Cd/Rachunek_1_01_2017.pdf")))
                << kept.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Another user's folder stays, whatever its name says; only root can make one here.
TEST(Folders, AnotherUsersPrivateFolderIsNeverRemoved)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    TestEnvironment env;
    const QString foreign = plantRunFolder(temporaryFolder(), QStringLiteral("kortum-"),
                                           endedProcessId());
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    removeFoldersOfEndedRuns();
    EXPECT_TRUE(QFileInfo(foreign).isDir());
}
