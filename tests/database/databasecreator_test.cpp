/*
 * Checks the making of database files: a main one with a single version row and fixed file
 * settings, a scratch one with its own tables, and a refused or failed creation that reports an
 * error and neither changes nor leaves a file. The successes go through TemporaryDatabase, which
 * must be valid before it is queried; the failures call createMainDatabase on paths in a temporary
 * folder.
 */
#include <database/databasecreator.h>
#include <database/mainschema.h>
#include <scaffolding/temporarydatabase.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DatabaseCreator, createsMainDatabaseWithVersion)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT VERSION FROM VERSION")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), MainSchema::currentVersion);
    // A second row would leave it open which version the file has.
    EXPECT_FALSE(q.next());
    // The file's own settings: page size, dialect and default character set.
    ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT M.MON$PAGE_SIZE, M.MON$SQL_DIALECT, TRIM(D.RDB$CHARACTER_SET_NAME) "
            "FROM MON$DATABASE M CROSS JOIN RDB$DATABASE D")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 16384);
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("WIN1250"));
}

TEST(DatabaseCreator, createsScratchDatabaseWithItsTables)
{
    TemporaryDatabase db(TemporaryDatabase::Scratch);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    QSqlQuery q(db.database());
    // The system flag of a user's relation may be 0 or null; COALESCE counts both.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 8);
}

TEST(DatabaseCreator, refusesAnExistingFileAndLeavesItAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.fdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    // Closed first, so that the text is on disk and the test no longer holds the file.
    file.close();

    QString error;
    EXPECT_FALSE(createMainDatabase(path, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a database"));
}

TEST(DatabaseCreator, failedCreationLeavesNoFile)
{
    QTemporaryDir dir;
    // The parent folder does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing-folder/main.fdb"));
    QString error;
    EXPECT_FALSE(createMainDatabase(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}
