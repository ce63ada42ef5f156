/*
 * Checks how a first start creates the main and the scratch database in an empty data folder, and
 * that later starts leave finished ones alone. Each test builds its own environment, calls
 * createMissingDatabases() with a recording log and then looks at the files, the log and, where
 * needed, the databases themselves. Databases are built under a partial name, so a file under the
 * real name counts as complete; the tests on leftovers and on stopping rest on this rule.
 */
#include <support/recordinglog.h>

#include <database/firstrundatabases.h>
#include <frame/configuration.h>
#include <support/testenvironment.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// An unreadable file gives an empty array, while an empty file still gives a 32-byte digest; the
// assertions on isEmpty() rely on that difference.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// MON$FORCED_WRITES of the database at path; -1 when it cannot be read.
int forcedWrites(const QString &path)
{
    const QString name = QStringLiteral("firstrun-writes");
    int forced = -1;
    {
        // The handle and its query live in this block so that both are gone before
        // removeDatabase(), which warns when a connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(path);
        db.setUserName(DatabaseCredentials().user);
        db.setPassword(DatabaseCredentials().password);
        if (db.open()) {
            QSqlQuery query(db);
            // MON$DATABASE has a single row for the connected database, so one next() is enough.
            // If opening or reading fails, forced keeps its -1, which matches neither expected
            // value.
            if (query.exec(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"))
                && query.next())
                forced = query.value(0).toInt();
            // Releases the result set, so the connection can close with no statement still active.
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return forced;
}

} // namespace

TEST(FirstRunDatabases, emptyDataFolderGetsBothDatabasesAndASecondStartChangesNothing)
{
    TestEnvironment environment;
    IConfiguration *configuration = getConfiguration();
    const QString mainPath = configuration->databasePath();
    const QString scratchPath = configuration->tempDatabasePath();
    // Makes sure the configured path lies inside the test's own folder before anything is created
    // there.
    ASSERT_TRUE(mainPath.startsWith(environment.root()));
    ASSERT_FALSE(QFileInfo::exists(mainPath));
    ASSERT_FALSE(QFileInfo::exists(scratchPath));

    RecordingLog log;
    ASSERT_TRUE(createMissingDatabases(*configuration, nullptr, log))
            << log.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.errors.isEmpty());
    EXPECT_TRUE(mainPath.endsWith(QLatin1String("/db/") + QFileInfo(mainPath).fileName()));
    EXPECT_EQ(QFileInfo(mainPath).path(), QFileInfo(scratchPath).path());
    // The documents' database forces every commit to disk; the scratch database,
    // rebuilt for every printout, does not.
    EXPECT_EQ(forcedWrites(mainPath), 1);
    EXPECT_EQ(forcedWrites(scratchPath), 0);

    // Taken after forcedWrites() has connected to both files, because merely opening a database
    // and starting a transaction can change its header page. From here on the test opens neither.
    const QByteArray mainBefore = digest(mainPath);
    const QByteArray scratchBefore = digest(scratchPath);
    const QDateTime mainTime = QFileInfo(mainPath).lastModified();
    ASSERT_FALSE(mainBefore.isEmpty());
    ASSERT_FALSE(scratchBefore.isEmpty());

    EXPECT_TRUE(createMissingDatabases(*configuration, nullptr, log));
    EXPECT_EQ(digest(mainPath), mainBefore);
    EXPECT_EQ(digest(scratchPath), scratchBefore);
    // Equal content could also come from writing the same bytes again; the unchanged time rules
    // that out.
    EXPECT_EQ(QFileInfo(mainPath).lastModified(), mainTime);
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST(FirstRunDatabases, onlyTheMissingDatabaseIsCreated)
{
    TestEnvironment environment;
    IConfiguration *configuration = getConfiguration();
    // Plain text stands in the main database's place. It is kept and the call still succeeds, so
    // an existing file counts as present without its content being examined.
    QFile other(configuration->databasePath());
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept as it is");
    other.close();

    RecordingLog log;
    EXPECT_TRUE(createMissingDatabases(*configuration, nullptr, log));
    EXPECT_EQ(digest(configuration->databasePath()),
              QCryptographicHash::hash("kept as it is", QCryptographicHash::Sha256));
    EXPECT_TRUE(QFileInfo::exists(configuration->tempDatabasePath()));
}

TEST(FirstRunDatabases, aFailureIsLoggedWithoutTheCredentials)
{
    TestEnvironment environment;
    IConfiguration *configuration = getConfiguration();
    // A dangling link where the database file should be makes creation fail.
    ASSERT_TRUE(QFile::link(environment.path(QStringLiteral("missing/main.fdb")),
                            configuration->databasePath()));
    RecordingLog log;
    // A dangling link does not count as an existing file, so the database is taken for missing and
    // creation is tried, then fails because the link's target folder is not there.
    EXPECT_FALSE(createMissingDatabases(*configuration, nullptr, log));
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.errors.first().startsWith(
            QLatin1String("CommonCode\\database\\DatabaseCreator createMissingDatabases ")));
    // The log may be passed on to others, so the text of a connection failure must not carry the
    // password along.
    EXPECT_FALSE(log.errors.first().contains(DatabaseCredentials::defaultPassword()));
}

TEST(FirstRunDatabases, aHalfBuiltLeftoverIsRemovedAndBuiltAfresh)
{
    TestEnvironment environment;
    IConfiguration *configuration = getConfiguration();
    const QString mainPath = configuration->databasePath();
    // What a start killed half-way leaves: never under the real name.
    QFile leftover(partialDatabasePath(mainPath));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a database");
    leftover.close();

    RecordingLog log;
    ASSERT_TRUE(createMissingDatabases(*configuration, nullptr, log))
            << log.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(partialDatabasePath(mainPath)));
    EXPECT_FALSE(QFileInfo::exists(partialDatabasePath(configuration->tempDatabasePath())));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"),
                                                    QStringLiteral("firstrun-check"));
        db.setDatabaseName(mainPath);
        db.setUserName(DatabaseCredentials().user);
        db.setPassword(DatabaseCredentials().password);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The single row in VERSION shows that the schema was built and filled to the end, not
        // merely that a file was created.
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM VERSION")) && query.next());
        EXPECT_EQ(query.value(0).toInt(), 1);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("firstrun-check"));

    // A leftover beside a finished database goes as well, the database stays.
    const QByteArray before = digest(mainPath);
    // The first call removed this file, so opening it for writing creates it anew, this time
    // beside a complete main database.
    leftover.open(QIODevice::WriteOnly);
    leftover.write("x");
    leftover.close();
    EXPECT_TRUE(createMissingDatabases(*configuration, nullptr, log));
    EXPECT_FALSE(QFileInfo::exists(partialDatabasePath(mainPath)));
    EXPECT_EQ(digest(mainPath), before);
}

// The program is asked to end while the first start makes its databases: nothing more is
// made, no error is logged, the database left unmade is named, and the next call makes it.
TEST(FirstRunDatabases, aStopLeavesNoHalfMadeDatabaseAndTheNextCallMakesWhatIsMissing)
{
    struct Case
    {
        const char *name;
        bool mainStopped; // else the stop comes once the main database is complete
    };
    for (const Case &stop : {Case{"before anything", true}, Case{"after the main one", false}}) {
        SCOPED_TRACE(stop.name);
        // Built anew in each round, so the second case also starts with an empty data folder.
        TestEnvironment environment;
        IConfiguration *configuration = getConfiguration();
        const QString mainPath = configuration->databasePath();
        const QString scratchPath = configuration->tempDatabasePath();
        const bool mainStopped = stop.mainStopped;
        // In the first case the answer is yes from the first question on. In the second it turns
        // to yes once the main database has its real name, which it gets only when complete, so
        // the stop falls between the two databases.
        const auto stopAsked = [&] { return mainStopped || QFileInfo::exists(mainPath); };

        RecordingLog log;
        EXPECT_FALSE(createMissingDatabases(*configuration, nullptr, log, stopAsked));
        EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(QLatin1Char('\n')).toStdString();
        // Names the database that was not made: the main one if stopped at once, the scratch one
        // if the main was already finished.
        EXPECT_EQ(stoppedDatabaseCreation(), mainStopped ? mainPath : scratchPath);
        EXPECT_EQ(QFileInfo::exists(mainPath), !mainStopped);
        EXPECT_FALSE(QFileInfo::exists(scratchPath));
        EXPECT_FALSE(QFileInfo::exists(partialDatabasePath(mainPath)));
        EXPECT_FALSE(QFileInfo::exists(partialDatabasePath(scratchPath)));

        // Called without a stop function, so it runs to the end and makes whatever the first call
        // left out: both databases in the first case, only the scratch one in the second.
        EXPECT_TRUE(createMissingDatabases(*configuration, nullptr, log));
        // A completed run clears the name kept from the stopped one, so no old stop is reported
        // later.
        EXPECT_EQ(stoppedDatabaseCreation(), QString());
        EXPECT_EQ(forcedWrites(mainPath), 1);
        EXPECT_EQ(forcedWrites(scratchPath), 0);
        EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(QLatin1Char('\n')).toStdString();
    }
}
