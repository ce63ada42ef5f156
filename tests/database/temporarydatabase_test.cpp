#include <scaffolding/temporarydatabase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A new build's folder replaces the folders of the program's earlier builds and
// leaves those of every other program of the build folder, which may be running.
TEST(TemporaryDatabase, newBuildFolderRemovesOnlyTheProgramsEarlierBuilds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString own = QStringLiteral("kortum-pristine-") + program + QLatin1Char('-');
    const QString earlier = own + QStringLiteral("00000000000000aa");
    // The second name begins with this program's whole prefix but belongs to a program whose name
    // ends in "-x", so matching the prefix alone would delete too much. The third carries no
    // program name.
    const QStringList others = {QStringLiteral("kortum-pristine-kortum_bench-00000000000000aa"),
                                own + QStringLiteral("x-00000000000000aa"),
                                QStringLiteral("kortum-pristine-00000000000000aa")};
    QDir root(dir.path());
    const QStringList made = others + QStringList{earlier};
    for (const QString &name : made)
        ASSERT_TRUE(root.mkdir(name));

    const QString folder = root.filePath(own + QStringLiteral("00000000000000bb"));
    ASSERT_TRUE(TemporaryDatabase::makeSharedFolder(folder));

    EXPECT_TRUE(QDir(folder).exists());
    // Only the part after the prefix differs, aa against bb, which marks it as an earlier build.
    EXPECT_FALSE(root.exists(earlier));
    for (const QString &name : others)
        EXPECT_TRUE(root.exists(name)) << name.toStdString();
    // Made already: nothing goes.
    ASSERT_TRUE(root.mkdir(earlier));
    ASSERT_TRUE(TemporaryDatabase::makeSharedFolder(folder));
    EXPECT_TRUE(root.exists(earlier));
}

TEST(TemporaryDatabase, sharedFolderIsNamedAfterTheProgram)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QFileInfo folder(TemporaryDatabase::sharedFolder());
    EXPECT_EQ(folder.absolutePath(), program.absolutePath());
    EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("kortum-pristine-")
                                             + program.fileName() + QLatin1Char('-')))
        << folder.fileName().toStdString();
}
