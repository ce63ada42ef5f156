// A start whose data folder or disk fails it after the data-folder check: a full disk, the
// folder removed meanwhile, a stop while the upgrade first opens the database. The user
// gets a box naming the folder, the cause and what to do (never "reinstall"), the log keeps
// what it held, and a stop is logged as one and finished by the next start.
#include "apptest.h"
#include "programfolder.h"

#include <app/entry.h>
#include <database/firstrundatabases.h>
#include <database/legacydatabase.h>
#include <database/mainschema.h>
#include <database/schemaupgrade.h>
#include <database/tformdatabase.h>
#include <platform/terminationsignals.h>

#include <QDate>
#include <QProcess>
#include <QScopeGuard>

#include <csignal>
#include <ibase.h>
#include <unistd.h>

namespace {

const QByteArray s_earlierLine = "ERROR: 2026-12-01 10:00:00 wpis z poprzedniego uruchomienia\n";

void expectFolderBox(const RecordingPresenter &presenter, const QString &folder,
                     const QString &cause)
{
    ASSERT_EQ(presenter.count(), 1);
    const MessageRequest &box = presenter.last();
    EXPECT_EQ(box.caption, QStringLiteral("Błąd aplikacji!"));
    EXPECT_TRUE(box.text.contains(folder)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(cause)) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("a następnie ponownie uruchomić program.")))
            << box.text.toStdString();
    EXPECT_FALSE(box.text.contains(QStringLiteral("przeinstalować"))) << box.text.toStdString();
    EXPECT_FALSE(box.text.contains(QStringLiteral("nawiązać połączenia")))
            << box.text.toStdString();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class StartStorageTest : public AppTest
{
protected:
    ~StartStorageTest() override
    {
        setAfterDataFolderCheck({});
        TFormDatabase::setSchemaUpgrade({});
        TerminationSignals::forget();
    }
    void createDatabasesOnFirstStart()
    {
        setFirstRunDatabase([] {
            createMissingDatabases(*getConfiguration(), getIniFile(), getLogging());
        });
    }
};

// The disk holding the data folder is full: a small file system of its own, filled.
TEST_F(StartStorageTest, AFullDiskIsToldInTheFoldersWordsAndTheLogKeepsWhatItHeld)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString disk = env.path(QStringLiteral("maly-dysk"));
    QDir().mkpath(disk);
    QProcess mount;
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QStringLiteral("size=4m"), QStringLiteral("tmpfs"), disk});
    mount.closeWriteChannel();
    if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here: "
                     << mount.readAllStandardError().toStdString();
    const auto unmount = qScopeGuard([disk] {
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), disk});
    });
    qputenv("PUBLIC", disk.toUtf8());
    const QString data = disk + QStringLiteral("/Selvantor/Kortum Zenwick");
    // A program that ran here before: its folders and its log.
    for (const char *folder : {"db", "Settings", "Columns"})
        QDir().mkpath(data + QLatin1Char('/') + QLatin1String(folder));
    ASSERT_TRUE(writeFile(data + QStringLiteral("/logs"), s_earlierLine));
    // Then the disk filled up.
    {
        QFile filler(disk + QStringLiteral("/wypelnienie"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    createDatabasesOnFirstStart();

    EXPECT_EQ(programEntry(), 2);
    expectFolderBox(env.presenter(), data, QStringLiteral("Zabrakło miejsca na dysku, na którym leży folder:\n%1\n").arg(data));
    EXPECT_TRUE(env.presenter().last().text.contains(QStringLiteral("zwolnić miejsce")))
            << env.presenter().last().text.toStdString();
    EXPECT_TRUE(read(data + QStringLiteral("/logs")).startsWith(s_earlierLine));
}

// The data folder is found good, then removed before the start writes anything there.
TEST_F(StartStorageTest, AFolderRemovedAfterTheCheckIsToldInTheFoldersWords)
{
    createDatabasesOnFirstStart();
    const QString data = dataFolder().chopped(1);
    bool removed = false;
    setAfterDataFolderCheck([data, &removed] { removed = QDir(data).removeRecursively(); });
    // Should the start go on into a new empty folder, its window closes at once.
    whenRunning([] { FormMain->close(); });

    EXPECT_EQ(programEntry(), 2);
    ASSERT_TRUE(removed);
    expectFolderBox(env.presenter(), data, QStringLiteral("zniknął folder:\n%1\n").arg(data));
}

// A kill while the start-up upgrade first opens an older database: the engine, loaded by
// that open, shuts its connections down on the signal, and the open fails. The stop is
// logged as a stop, and the next start finishes the upgrade and says so.
TEST_F(StartStorageTest, AStopAtTheUpgradesFirstOpenIsLoggedAsAStopAndFinishedNextTime)
{
    const QString database = dataFolder() + QStringLiteral("db/Kortum.fdb");
    ASSERT_NO_FATAL_FAILURE(placeOlderDatabase(100));
    // The day's archive is made already: the closing has nothing to pack.
    writeIni("[Debug]\nDebugLogin=1\n[Admin]\nData_archiwizacji_local="
             + QDate::currentDate().toString(Qt::ISODate).toLatin1() + "\n");
    createDatabasesOnFirstStart();
    // The kill comes as the first open loads the engine: it reaches the program's handler,
    // and the engine's own, which shuts the engine's connections down. The engine's part is
    // its client call (fb_shutdown, as its handler makes it): the engine of this test
    // process was loaded before the program's handlers went in, so the signal alone would
    // not reach it.
    TFormDatabase::setSchemaUpgrade([](TFormDatabase &module) {
        ::raise(SIGTERM);
        fb_shutdown(0, fb_shutrsn_signal);
        runSchemaUpgrade(module);
    });

    EXPECT_EQ(programEntry(), 0);
    EXPECT_EQ(env.presenter().count(), 0);
    QByteArray log = read(logFile());
    EXPECT_TRUE(log.contains(QStringLiteral(" przerwane: zatrzymanie programu przy otwieraniu "
                                            "bazy danych przed wersją %1; następne "
                                            "uruchomienie programu je dokończy.")
                                     .arg(MainSchema::currentVersion)
                                     .toUtf8()))
            << log.constData();
    EXPECT_FALSE(log.contains("ERROR")) << log.constData();
    EXPECT_TRUE(read(dataFolder() + QStringLiteral("Kortum.ini"))
                        .contains("PrzerwaneUaktualnienie=" + database.toUtf8()));

    // The next start, a process of its own: this one's engine has shut down.
    QProcessEnvironment world = QProcessEnvironment::systemEnvironment();
    world.insert(QStringLiteral("PUBLIC"), qEnvironmentVariable("PUBLIC"));
    for (const char *name : {"home", "temp", "run2", "firebird"})
        QDir().mkpath(env.path(QLatin1String(name)));
    QFile::setPermissions(env.path(QStringLiteral("run2")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
    world.insert(QStringLiteral("HOME"), env.path(QStringLiteral("home")));
    world.insert(QStringLiteral("TEMP"), env.path(QStringLiteral("temp")));
    world.insert(QStringLiteral("XDG_RUNTIME_DIR"), env.path(QStringLiteral("run2")));
    world.insert(QStringLiteral("FIREBIRD_LOCK"), env.path(QStringLiteral("firebird")));
    world.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    world.remove(QStringLiteral("ALLUSERSPROFILE"));
    const qsizetype logFrom = log.size();
    QProcess next;
    ProgramFolder::start(next, world);
    // The stop comes once the window is up, never during the upgrade it finishes:
    // the limit only ends a start that hangs.
    const QDeadlineTimer deadline(250000);
    while (!read(logFile()).mid(logFrom).contains("TFormMain::checkVersion")
           && !deadline.hasExpired() && next.state() == QProcess::Running)
        QThread::msleep(20);
    if (!read(logFile()).mid(logFrom).contains("TFormMain::checkVersion"))
        next.kill();
    ASSERT_TRUE(read(logFile()).mid(logFrom).contains("TFormMain::checkVersion"))
            << "the next start did not reach its window:\n"
            << read(logFile()).mid(logFrom).constData();
    ASSERT_TRUE(ProgramFolder::signal(next, SIGTERM));
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
    log = read(logFile()).mid(logFrom);
    EXPECT_TRUE(log.contains("Dokończenie uaktualnienia bazy danych przerwanego przy zamykaniu "
                             "programu"))
            << log.constData();
    EXPECT_TRUE(log.contains(QStringLiteral(" dokończone: wersja %1.")
                                     .arg(MainSchema::currentVersion)
                                     .toUtf8()))
            << log.constData();
    EXPECT_FALSE(log.contains("ERROR")) << log.constData();
}
