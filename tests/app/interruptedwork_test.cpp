// What a run killed in the middle of its work on the whole database leaves (an import
// between putting the imported file in place and seeing it work, a repair while the
// engine's tool writes its backup, the working folders of exports and imports), and what
// the next start makes of it while other runs and the user's own folders are left alone.
#include "apptest.h"

#include "../issuing/issuingseed.h"
#include "../mainwindow/filedialoganswer.h"

#include <database/databasecleaner.h>
#include <database/databasecreator.h>
#include <database/firstrundatabases.h>
#include <database/legacydatabase.h>
#include <database/schemaupgrade.h>
#include <database/tformdatabase.h>
#include <mainwindow/mainpages.h>
#include <mainwindow/ui/maintoolbar.h>
#include <platform/folders.h>
#include <platform/openfiles.h>
#include <platform/runfolder.h>
#include <support/processids.h>
#include <support/runfolders.h>
#include <support/ziparchive.h>

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Set for the run of the test program that a test starts as "the program" to kill: the
// folder of the world it works in.
const char *const s_worldVariable = "KORTUM_INTERRUPTED_WORLD";
// In that run: the archive to import.
const char *const s_archiveVariable = "KORTUM_INTERRUPTED_ARCHIVE";

class InterruptedWorkTest : public AppTest
{
protected:
    InterruptedWorkTest()
    {
        setFirstRunDatabase([] {
            createMissingDatabases(*getConfiguration(), getIniFile(), getLogging());
        });
    }

    QString databasePath() const { return dataFolder() + QStringLiteral("db/Kortum.fdb"); }
    // In a run started by startRun: works in the folders of the world that started it.
    static bool enterWorld()
    {
        const QString world = qEnvironmentVariable(s_worldVariable);
        if (world.isEmpty())
            return false;
        qputenv("PUBLIC", (world + QStringLiteral("/public")).toUtf8());
        qputenv("HOME", (world + QStringLiteral("/home")).toUtf8());
        qputenv("TEMP", (world + QStringLiteral("/temp")).toUtf8());
        return true;
    }

    // Starts this test program as the program to kill, running only the test named, in
    // this test's world.
    void startRun(QProcess &program, const char *test, QProcessEnvironment environment)
    {
        environment.insert(QLatin1String(s_worldVariable), env.root());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The engine's shared lock memory of its own: a run killed while it holds one of
        // the engine's process-wide locks would hang every later process sharing it.
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder());
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=InterruptedWorkTest.") + QLatin1String(test)});
        EXPECT_TRUE(program.waitForStarted());
    }

    QString lockFolder() const
    {
        const QString folder = env.path(QStringLiteral("firebird"));
        QDir().mkpath(folder);
        return folder;
    }

    // Runs the program until work has been done in its window, then closes it; the texts
    // of the boxes it showed.
    QStringList runProgram(const std::function<void()> &work = {})
    {
        env.presenter().clear();
        App *app = newKortum();
        whenRunning([work] {
            if (work)
                work();
            FormMain->close();
        });
        EXPECT_TRUE(app->run());
        app->release();
        QStringList texts;
        for (const auto &request : env.presenter().requests())
            texts << request.text;
        return texts;
    }

    // Every purchaser and seller as stored, read over the program's connection.
    static QStringList parties()
    {
        QStringList rows;
        QSqlQuery query(formDatabase()->mainDatabase());
        for (const char *sql : {"SELECT IDENT, FIRMA FROM KONTRAHENCI ORDER BY 1",
                                "SELECT IDENT FROM SPRZEDAWCY ORDER BY 1"}) {
            EXPECT_TRUE(query.exec(QLatin1String(sql))) << sql;
            const int columns = query.record().count();
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < columns; ++i)
                    values << query.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
};

// An archive of a database of version 105 whose upgrade cannot take: a procedure of the
// user's own (made with a tool of his own: no road of the program makes one) reads the
// column that version 105 drops.
QString unupgradableArchive(const QString &folder)
{
    LegacyDatabase old(105);
    EXPECT_TRUE(old.isValid()) << old.error().toStdString();
    EXPECT_TRUE(old.exec(QStringLiteral("CREATE PROCEDURE MOJE_GG RETURNS (N INTEGER) AS BEGIN "
                                        "N = (SELECT COUNT(GG) FROM KONTRAHENCI); SUSPEND; END")))
            << old.error().toStdString();
    old.close();
    QFile file(old.path());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString archive = folder + QStringLiteral("/stara_105.zip");
    EXPECT_TRUE(writeZip(archive, {{"Kortum.fdb", file.readAll()}}));
    return archive;
}

} // namespace

// The program that is killed: a run of this test program started by the test below with
// the world's folder, which imports the archive through the toolbar as a user does. It
// never ends on its own terms: the test kills it once the imported file is in place.
TEST_F(InterruptedWorkTest, KilledImportRun)
{
    if (!enterWorld())
        GTEST_SKIP() << "only run by the test that kills it";
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    runProgram([this] {
        env.presenter().queueAnswer(MessageAnswer::Yes);
        QString dialog;
        answerFileDialog(qEnvironmentVariable(s_archiveVariable), &dialog);
        QTest::mouseClick(FormMain->toolbar()->button("btnMainImport"), Qt::LeftButton);
    });
    ADD_FAILURE() << "the import run was not killed";
}

// The program that is killed during a repair: "Napraw bazę danych" on the settings page.
TEST_F(InterruptedWorkTest, KilledRepairRun)
{
    if (!enterWorld())
        GTEST_SKIP() << "only run by the test that kills it";
    runProgram([] {
        QTabBar *tabs = FormMain->mainPages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageUstawienia).center());
        QTest::mouseClick(FormMain->findChild<QPushButton *>(QStringLiteral("btnRepairDatabase")),
                          Qt::LeftButton);
    });
    ADD_FAILURE() << "the repair run was not killed";
}

// kill -9 in the second after an import whose database cannot be upgraded replaced the
// working file: the next start puts the kept database back and says so, and no start
// deletes it; the start after that says nothing more.
TEST_F(InterruptedWorkTest, AStartAfterAKilledImportPutsTheKeptDatabaseBack)
{
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    const auto noUpgrade = qScopeGuard([] { TFormDatabase::setSchemaUpgrade({}); });
    // The first start makes the databases; the purchaser goes in as its editor stores it.
    QStringList before;
    runProgram([&before] {
        ASSERT_TRUE(storeAcmePurchaser());
        before = parties();
    });
    ASSERT_FALSE(before.isEmpty());
    const FileIdentity working = fileIdentity(databasePath());
    ASSERT_TRUE(working.valid);
    const QString archive = unupgradableArchive(env.root());

    // The import run, killed the moment the imported file takes the working file's name.
    const QString folder = QFileInfo(databasePath()).absolutePath();
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_MOVED_TO), 0);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(s_archiveVariable), archive);
    startRun(program, "KilledImportRun", environment);
    ASSERT_EQ(program.state(), QProcess::Running);
    bool killed = false;
    const QDeadlineTimer deadline(120000);
    alignas(inotify_event) char buffer[4096];
    while (!killed && !deadline.hasExpired() && program.state() == QProcess::Running) {
        pollfd ready = {watch, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0)
            continue;
        const ssize_t length = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length && !killed;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len && qstrcmp(event->name, "Kortum.fdb") == 0) {
                sendSignal(program.processId(), SIGKILL);
                killed = true;
            }
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    ::close(watch);
    if (!killed)
        program.kill();
    program.waitForFinished();
    ASSERT_TRUE(killed) << program.readAllStandardOutput().toStdString();
    ASSERT_FALSE(fileIdentity(databasePath()) == working) << "the import never replaced the file";

    // The next start: the imported file cannot be upgraded, the kept one goes back.
    QStringList after;
    QStringList texts = runProgram([&after] {
        EXPECT_TRUE(isDatabaseUsable());
        after = parties();
    });
    const QStringList told = texts.filter(QStringLiteral("przerwany przy poprzednim uruchomieniu"));
    ASSERT_EQ(told.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told.constFirst().contains(
            QStringLiteral("usunięcie kolumny GG z tabeli KONTRAHENCI (wersja 105)")))
            << told.constFirst().toStdString();
    EXPECT_TRUE(told.constFirst().contains(QStringLiteral("Przywrócono dotychczasowe dane.")))
            << told.constFirst().toStdString();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fileIdentity(databasePath()) == working);

    // The start after that finds nothing to undo, and nothing of the import is left.
    after.clear();
    texts = runProgram([&after] { after = parties(); });
    EXPECT_EQ(texts.filter(QStringLiteral("dearchiwizacji")), QStringList());
    EXPECT_EQ(after, before);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".dane-tmp-*")},
                                     QDir::AllEntries | QDir::Hidden),
              QStringList());
}

// Work folders at start: a killed run's goes; a live run's (however old), another user's
// and the user's own folder of a name like the program's stay.
TEST_F(InterruptedWorkTest, AStartRemovesOnlyWhatEndedRunsOfThisUserLeft)
{
    QDir().mkpath(dataFolder() + QStringLiteral("db"));
    const QString temp = env.path(QStringLiteral("temp"));
    const qint64 ended = endedProcessId();
    const qint64 alive = ::getppid();
    const QString prefix = QStringLiteral(".dane-tmp-");

    const QString killed = plantRunFolder(dataFolder(), prefix, ended);
    const QString killedBeside = plantRunFolder(dataFolder() + QStringLiteral("db"), prefix, ended);
    const QString killedPrivate = plantRunFolder(temp, QStringLiteral("kortum-"), ended);
    std::unique_ptr<RunFolder> liveLock;
    const QString live = plantRunFolder(dataFolder(), prefix, alive, &liveLock);
    ASSERT_TRUE(makeOlder(live, 7200));
    for (const QString &folder : {killed, killedBeside, killedPrivate, live}) {
        ASSERT_FALSE(folder.isEmpty());
        QFile part(folder + QStringLiteral("/dane_Kortum_2017-01-31.zip"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write("PK");
    }
    // Another user's, as a killed run of his leaves it; only root can make one here.
    const QString foreign = plantRunFolder(dataFolder(), prefix, ended);
    const bool foreignMade = ::geteuid() == 0
            && ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;
    // The user's own folders, whose names look like the program's.
    const QString backup = temp + QStringLiteral("/kortum-2024-backup");
    const QString notes = dataFolder() + QStringLiteral(".dane-tmp-2024-notatk");
    for (const QString &own : {backup, notes}) {
        ASSERT_TRUE(QDir().mkpath(own));
        QFile file(own + QStringLiteral("/faktury.ods"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("moje");
    }

    runProgram();

    for (const QString &gone : {killed, killedBeside, killedPrivate})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/dane_Kortum_2017-01-31.zip")));
    if (foreignMade) {
        EXPECT_TRUE(QFileInfo(foreign).isDir());
    }
    for (const QString &own : {backup, notes})
        EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("/faktury.ods"))) << own.toStdString();
}

namespace {

// The files anywhere under folder whose names match the pattern.
QStringList filesUnder(const QString &folder, const QString &pattern)
{
    QStringList found;
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

// A repair killed while the engine's tool runs: its backup of the whole database lies in
// the run's private folder only, and the next start takes it away with that folder.
TEST_F(InterruptedWorkTest, ARepairKilledDuringItsBackupLeavesNoCopyOfTheDatabase)
{
    runProgram([] { ASSERT_TRUE(storeAcmePurchaser()); });
    // The engine's tool, which waits once its backup is written, so that the kill comes
    // while it runs.
    const QString tools = env.path(QStringLiteral("tools"));
    QDir().mkpath(tools);
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    ASSERT_FALSE(gbak.isEmpty());
    {
        QFile wrapper(tools + QStringLiteral("/gbak"));
        ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
        wrapper.write("#!/bin/sh\n\"" + QFile::encodeName(gbak) + "\" \"$@\" && exec sleep 60\n");
        wrapper.close();
        wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Where a temporary folder made with no template would go.
    const QString systemTemporary = env.path(QStringLiteral("tmpdir"));
    QDir().mkpath(systemTemporary);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), systemTemporary);
    environment.insert(QStringLiteral("PATH"),
                       tools + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    startRun(program, "KilledRepairRun", environment);
    ASSERT_EQ(program.state(), QProcess::Running);
    const qint64 run = program.processId();
    bool killed = false;
    const QDeadlineTimer deadline(120000);
    while (!killed && !deadline.hasExpired() && program.state() == QProcess::Running) {
        if (!childProcesses(run, QStringLiteral("sleep")).isEmpty()) {
            sendSignal(run, SIGKILL);
            killed = true;
        }
        QThread::msleep(5);
    }
    if (!killed)
        program.kill();
    program.waitForFinished();
    ASSERT_TRUE(killed) << program.readAllStandardOutput().toStdString();
    // The backup was made, in the killed run's private folder.
    const QStringList backups = filesUnder(env.root(), QStringLiteral("*.fbk"));
    ASSERT_EQ(backups.size(), 1) << backups.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(backups.constFirst().startsWith(
            env.path(QStringLiteral("temp/kortum-%1-").arg(run))))
            << backups.constFirst().toStdString();

    runProgram();
    EXPECT_EQ(filesUnder(env.root(), QStringLiteral("*.fbk")), QStringList());
    // Nothing of the program in the system's temporary folder (the test program's own
    // scaffolding lies there).
    EXPECT_EQ(QDir(systemTemporary).entryList({QStringLiteral("Kortum*")},
                                              QDir::AllEntries | QDir::Hidden),
              QStringList());
}
