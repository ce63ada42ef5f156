/*
 * Exercises the file helpers on real files below the paths that TestEnvironment hands out. The two
 * static functions write and read raw bytes without going through the helpers under test, so
 * encoding and line ends can be checked exactly. Several cases use a target longer than the new
 * content, so leftovers from an incomplete overwrite would show. Failure cases also check that
 * existing data survives.
 */
#include "qstringprinter.h"

#include <frame/filehelpers.h>
#include <support/testenvironment.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// A failed assertion leaves this function only; the calling test carries on. The file is truncated
// on opening, and the QFile destructor closes it, so the bytes are written before the caller uses
// the path.
static void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened and an empty one both give an empty array, so tests of absence ask
// QFile::exists instead.
static QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileHelpers, WriteTextFileReplacesTheFile)
{
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("a.txt"));
    writeBytes(path, "old and longer");
    EXPECT_TRUE(writeTextFile(path, QStringLiteral("Zażółć")));
    EXPECT_EQ(readBytes(path), QStringLiteral("Zażółć").toUtf8());
    // The parent folder is missing, and writing reports failure instead of creating it.
    EXPECT_FALSE(writeTextFile(env.path(QStringLiteral("missing/a.txt")), QStringLiteral("x")));
}

TEST(FileHelpers, ReadTextFileEndsEveryLine)
{
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("a.txt"));
    writeBytes(path, "a\r\nb\n");
    // The text splits at the line feeds into "a", "b" and an empty last piece, and each piece gets
    // a line feed of its own, hence two at the end. The carriage return is dropped.
    EXPECT_EQ(readTextFile(path), QStringLiteral("a\nb\n\n"));
    writeBytes(path, "");
    EXPECT_EQ(readTextFile(path), QStringLiteral("\n"));
    writeBytes(path, "\xBF\xF3\xB3w"); // code page 1250, not UTF-8
    EXPECT_EQ(readTextFile(path), QStringLiteral("żółw\n"));
    // A missing file gives no text at all, while the empty file above gives one line end.
    EXPECT_EQ(readTextFile(env.path(QStringLiteral("missing.txt"))), QString());
}

TEST(FileHelpers, ReadTextFileHeadStopsAtThirtyBytesOrZero)
{
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("a.txt"));
    writeBytes(path, QByteArray(40, 'x'));
    EXPECT_EQ(readTextFileHead(path), QString(30, QLatin1Char('x')));
    // The length is passed explicitly because a plain C string would end at the embedded zero.
    writeBytes(path, QByteArray("ab\0cd", 5));
    EXPECT_EQ(readTextFileHead(path), QStringLiteral("ab"));
    EXPECT_EQ(readTextFileHead(env.path(QStringLiteral("missing"))), QString());
}

TEST(FileHelpers, DeleteFileIfExists)
{
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("a.txt"));
    writeBytes(path, "x");
    EXPECT_TRUE(deleteFileIfExists(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(deleteFileIfExists(path));
}

TEST(FileHelpers, MoveFileKeepsTheSourceWhenTheCopyFails)
{
    TestEnvironment env;
    const QString source = env.path(QStringLiteral("source.fdb"));
    writeBytes(source, "data");
    // The copy fails for lack of a target folder, so the source must be deleted only after a
    // successful copy.
    EXPECT_FALSE(moveFile(source, env.path(QStringLiteral("no/such/folder/t.fdb")), 0));
    EXPECT_EQ(readBytes(source), QByteArray("data"));

    const QString target = env.path(QStringLiteral("target.fdb"));
    writeBytes(target, "older and longer");
    EXPECT_TRUE(moveFile(source, target, 0));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(readBytes(target), QByteArray("data"));
}

TEST(FileHelpers, MoveFileOntoItselfLosesNothing)
{
    TestEnvironment env;
    const QString source = env.path(QStringLiteral("a.fdb"));
    writeBytes(source, "data");
    // The two paths are spelled differently but name one file. Copying and then deleting the
    // source would destroy the only copy.
    EXPECT_TRUE(moveFile(source, env.path(QStringLiteral("./a.fdb")), 0));
    EXPECT_EQ(readBytes(source), QByteArray("data"));
}

TEST(FileHelpers, CopyFileRetryOverwrites)
{
    TestEnvironment env;
    const QString source = env.path(QStringLiteral("s"));
    const QString target = env.path(QStringLiteral("t"));
    writeBytes(source, "new");
    writeBytes(target, "old content");
    EXPECT_TRUE(copyFileRetry(source, target, 0));
    EXPECT_EQ(readBytes(target), QByteArray("new"));
    // A missing source must be noticed before the target is emptied, which the next check
    // confirms.
    EXPECT_FALSE(copyFileRetry(env.path(QStringLiteral("missing")), target, 0));
    EXPECT_EQ(readBytes(target), QByteArray("new"));
}

TEST(FileHelpers, Directories)
{
    TestEnvironment env;
    const QString folder = env.path(QStringLiteral("tree"));
    EXPECT_TRUE(removeDirectory(folder)); // missing counts as removed
    ensureDirectory(folder);
    EXPECT_TRUE(QDir(folder).exists());
    ensureDirectory(env.path(QStringLiteral("a/b"))); // one level only
    EXPECT_FALSE(QDir(env.path(QStringLiteral("a/b"))).exists());
    // Nested content makes sure the removal is recursive.
    QDir(folder).mkpath(QStringLiteral("x/y"));
    writeBytes(folder + QStringLiteral("/x/y/f"), "x");
    EXPECT_TRUE(removeDirectory(folder));
    EXPECT_FALSE(QDir(folder).exists());
}

TEST(FileHelpers, IsInsideFolder)
{
    TestEnvironment env;
    const QString folder = env.path(QStringLiteral("pdf"));
    EXPECT_TRUE(isInsideFolder(folder, QStringLiteral("FV_1_2017.pdf")));
    EXPECT_FALSE(isInsideFolder(folder, QStringLiteral("../x.pdf")));
    EXPECT_FALSE(isInsideFolder(folder, QStringLiteral("/etc/passwd")));
    // The folder itself does not count as being inside.
    EXPECT_FALSE(isInsideFolder(folder, QStringLiteral(".")));
}
