#include "programfolder.h"

#include <database/databasecreator.h>
#include <database/mainschema.h>
#include <platform/processrunner.h>
#include <support/filemodes.h>
#include <support/processids.h>
#include <support/runfolders.h>
#include <support/smalldisk.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

namespace {

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Starts the built program twice in a private world (data, home, temporary and runtime
// folders in a temporary folder).
TEST(Program, ASecondStartEndsWithCodeOneAndWritesNothingToTheLog)
{
    // The first program is killed: its world has the engine's shared locks of its own.
    ProgramFolder world;
    {
        QFile ini(world.ini_path());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Debug]\nDebugLogin=1\n");
    }
    const QProcessEnvironment environment = world.environment();
    const QString log = world.log();

    QProcess first;
    ProgramFolder::start(first, environment);
    ASSERT_TRUE(first.waitForStarted());
    // The window's start-up ends with the version check's debug line; a first start
    // makes its databases before it.
    const bool up = world.waitForWindow(first);
    if (!up)
        first.kill();
    ASSERT_TRUE(up) << first.readAllStandardError().toStdString();
    const QByteArray before = read(log);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(KORTUM_BINARY), {});
    // The bound only ends a second start that hangs.
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(read(log), before);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

namespace {

// A private world for the program: data, home, temporary and runtime folders in a
// temporary folder, debug lines on so that the end of the start-up can be seen.
class ProgramWorld : public ProgramFolder
{
public:
    ProgramWorld()
        : m_environment(environment())
    {
        resetIni();
    }

    void resetIni() const
    {
        QFile ini(ini_path());
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Debug]\nDebugLogin=1\n[Admin]\nData_archiwizacji_local="
                      + QDate::currentDate().toString(Qt::ISODate).toLatin1() + "\n");
    }

    // No archive made yet: the closing packs the first automatic archive.
    void resetIniWithArchiveDue() const
    {
        QFile ini(ini_path());
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Debug]\nDebugLogin=1\n");
    }

    void start(QProcess &process) const { ProgramFolder::start(process, m_environment); }

    // Starts the program, waits for its window and sends the signal: the program ends
    // normally with code 0.
    void startAndEndOn(int signal) const
    {
        QProcess program;
        const qsizetype logFrom = read(log()).size();
        start(program);
        ASSERT_TRUE(waitForWindow(program, logFrom))
                << program.readAllStandardError().toStdString();
        // Its closing packs the day's archive, which takes long in a sanitizer build.
        ASSERT_TRUE(endsOn(program, signal, 120000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    // Sends the signal; true when the program has ended within the time given.
    static bool endsOn(QProcess &process, int signal, int milliseconds = 30000)
    {
        sendSignal(process.processId(), signal);
        // A first closing also packs the first automatic archive of the data.
        return process.waitForFinished(milliseconds);
    }

private:
    QProcessEnvironment m_environment;
};

} // namespace

// A kill, Ctrl+C or a logout closes the program as its window's close button does.
TEST(Program, TerminationSignalsCloseLikeTheWindowAndTheNextStartIsHealthy)
{
    ProgramWorld world;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        world.resetIni();
        ASSERT_NO_FATAL_FAILURE(world.startAndEndOn(signal));
        // Written by the closing sequence only.
        const QByteArray ini = read(world.ini_path());
        EXPECT_TRUE(ini.contains("\nInitMax=0\nWidth=")) << ini.constData();
        EXPECT_FALSE(read(world.log()).contains("ERROR")) << read(world.log()).constData();
    }
}

// A kill while the window is still being built ends the program as soon as the start-up
// is over, with no error logged and no connection left open at the end.
TEST(Program, ASignalDuringTheStartUpEndsTheProgramCleanly)
{
    ProgramWorld world;
    for (const char *moment : {"TFormMain::initializeProgram", "TFormMain::loadSettings",
                               "TFormMain::loadSortConfiguration"}) {
        SCOPED_TRACE(moment);
        world.resetIni();
        QProcess program;
        const qsizetype logFrom = read(world.log()).size();
        world.start(program);
        // The first start makes its databases before the window is built: the signal goes
        // only once the moment is reached, however long that takes on a busy machine.
        const bool reached = world.waitForLine(program, moment, logFrom);
        if (!reached)
            program.kill();
        ASSERT_TRUE(reached) << "the start did not reach the moment:\n"
                             << read(world.log()).mid(logFrom).constData()
                             << program.readAllStandardError().constData();
        ASSERT_TRUE(ProgramWorld::endsOn(program, SIGTERM));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(read(world.log()).mid(logFrom).contains("ERROR"))
                << read(world.log()).mid(logFrom).constData();
        const QByteArray console = program.readAllStandardError();
        EXPECT_FALSE(console.contains("still in use")) << console.constData();
    }
}

// Ctrl+C or a logout while the closing has an archive to pack: the archive is made and the
// database is left closed, with nothing logged as an error.
TEST(Program, TerminationSignalsPackTheDueArchiveAndLeaveTheDatabaseClosed)
{
    ProgramWorld world;
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        world.resetIniWithArchiveDue();
        for (const QString &old : QDir(world.data()).entryList({QStringLiteral("dane_*.zip")}))
            QFile::remove(world.data() + old);
        ASSERT_NO_FATAL_FAILURE(world.startAndEndOn(signal));
        EXPECT_EQ(QDir(world.data()).entryList({QStringLiteral("dane_Kortum_*.zip")}).size(), 1);
        EXPECT_TRUE(read(world.ini_path()).contains("Data_archiwizacji_local="));
        EXPECT_FALSE(read(world.log()).contains("ERROR")) << read(world.log()).constData();
    }
}

// Killed at any moment of the first start, the next start still finds working databases.
// Ten kills, each its own test so that they can run side by side.
class KilledFirstStart : public ::testing::TestWithParam<int>
{
};

TEST_P(KilledFirstStart, NeverLeavesABrokenDataFolder)
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(0, 2500);
    ProgramWorld world;
    const int delay = moment(random);
    SCOPED_TRACE(delay);
    QProcess first;
    world.start(first);
    QThread::msleep(delay);
    first.kill();
    first.waitForFinished();

    QProcess next;
    const qsizetype logFrom = read(world.log()).size();
    world.start(next);
    ASSERT_TRUE(world.waitForWindow(next, logFrom)) << next.readAllStandardError().toStdString();
    ASSERT_TRUE(ProgramWorld::endsOn(next, SIGTERM));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_FALSE(read(world.log()).contains("ERROR")) << read(world.log()).constData();
    const QStringList left = QDir(world.data() + QLatin1String("db"))
                                     .entryList({QStringLiteral("*.partial")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Program, KilledFirstStart, ::testing::Range(1, 11));

// A settings file nested 200,000 levels deep is set aside at once; the program starts
// with the defaults.
TEST(Program, ADeeplyNestedSettingsFileIsSetAsideAndTheProgramStarts)
{
    ProgramWorld world;
    const QString settings = world.data() + QLatin1String("Settings/Settings.xml");
    QDir().mkpath(world.data() + QLatin1String("Settings"));
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><XML>");
        const QByteArray open = "<Record>";
        QByteArray levels;
        levels.reserve(open.size() * 200000);
        for (int i = 0; i < 200000; ++i)
            levels += open;
        file.write(levels);
    }
    QProcess program;
    world.start(program);
    ASSERT_TRUE(world.waitForWindow(program, 0)) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(settings));
    EXPECT_TRUE(QFile::exists(settings + QLatin1String(".bad")));
    EXPECT_TRUE(read(world.log()).contains("nested deeper"));
    ASSERT_TRUE(ProgramWorld::endsOn(program, SIGTERM));
    EXPECT_EQ(program.exitCode(), 0);
}

// A logout or a kill while the data folder's disk is full: nobody is there to click, so
// no box waits; the program ends and the ini keeps the settings it had.
TEST(Program, ATerminationSignalWithTheDiskFullEndsTheProgramAndKeepsTheIni)
{
    ProgramWorld world;
    SmallDisk disk(world.data());
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of its own for the data folder: "
                     << disk.error().toStdString();
    world.resetIni();
    QProcess program;
    world.start(program);
    ASSERT_TRUE(world.waitForWindow(program, 0)) << program.readAllStandardError().toStdString();
    disk.fill();
    const QByteArray ini = read(world.ini_path());
    ASSERT_FALSE(ini.isEmpty());

    ASSERT_TRUE(ProgramWorld::endsOn(program, SIGTERM));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(read(world.ini_path()), ini);
}

namespace {

// What an export, import, archive check or repair leaves when it is cut short.
QStringList sideFiles(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral(".dane-tmp-*"), QStringLiteral("*.part"),
                             QStringLiteral("*.restore")},
                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Runs the statement on the database file, which no program holds open: the first
// value of its first row, true for a statement without rows, invalid when it fails.
QVariant runOnDatabase(const QString &path, const QString &sql)
{
    QVariant result;
    {
        if (!openDatabaseConnection(QStringLiteral("program-test"), path, DatabaseCredentials(),
                                    nullptr))
            return result;
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("program-test"), false);
        {
            QSqlQuery q(db);
            if (q.exec(sql))
                result = q.isSelect() ? (q.next() ? q.value(0) : QVariant()) : QVariant(true);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("program-test"));
    return result;
}

} // namespace

// A kill while the first start makes its databases (the engine shuts its connections down
// on it): the start ends normally, the log says that the making was stopped and the next
// start makes the databases again; nothing is logged as an error and nothing half-made is
// left.
TEST(Program, ASignalWhileTheFirstStartMakesItsDatabasesIsAStopAndTheNextStartMakesThem)
{
    ProgramWorld world;
    const QString folder = world.data() + QLatin1String("db/");
    const QString database = folder + QLatin1String("Kortum.fdb");
    QProcess first;
    world.start(first);
    // The making has begun once its file under the name of its own is there; the program
    // is held there, so that a busy machine cannot let the making end between the file
    // seen and the signal.
    const auto making = [&] {
        return !QDir(folder).entryList({QStringLiteral("*.partial")}, QDir::Files).isEmpty();
    };
    const QDeadlineTimer deadline(270000);
    while (!making() && !deadline.hasExpired() && first.state() == QProcess::Running)
        QThread::msleep(1);
    ASSERT_TRUE(ProgramFolder::signal(first, SIGSTOP))
            << "the program ended before it made its databases: "
            << first.readAllStandardError().toStdString();
    const bool seen = making();
    if (!seen)
        first.kill();
    ASSERT_TRUE(seen) << read(world.log()).constData();
    ASSERT_TRUE(ProgramFolder::signal(first, SIGTERM));
    ASSERT_TRUE(ProgramFolder::signal(first, SIGCONT));
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();

    QByteArray log = read(world.log());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                                           "INFO: [^\\n]* Utworzenie bazy danych [^\\n]*"
                                           "\\.fdb przerwane: zatrzymanie programu; następne "
                                           "uruchomienie programu utworzy ją od nowa\\."))
                        .match(QString::fromUtf8(log))
                        .hasMatch())
            << log.constData();
    EXPECT_FALSE(log.contains("ERROR")) << log.constData();
    EXPECT_FALSE(log.contains("przeinstalować")) << log.constData();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.partial")}, QDir::Files), QStringList());

    QProcess next;
    const qsizetype logFrom = log.size();
    world.start(next);
    ASSERT_TRUE(world.waitForWindow(next, logFrom))
            << next.readAllStandardError().toStdString()
            << read(world.log()).mid(logFrom).constData();
    ASSERT_TRUE(ProgramWorld::endsOn(next, SIGTERM, 120000));
    EXPECT_EQ(next.exitCode(), 0);
    log = read(world.log()).mid(logFrom);
    EXPECT_FALSE(log.contains("ERROR")) << log.constData();
    EXPECT_FALSE(log.contains("przerwane")) << log.constData();
    EXPECT_EQ(runOnDatabase(database, QStringLiteral("SELECT VERSION FROM VERSION")).toInt(),
              MainSchema::currentVersion);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.partial")}, QDir::Files), QStringList());
}

// A stop (SIGTERM) at moments spread over the first start's making of its databases:
// the program ends on its own within moments, with code 0, leaving no half-made file (a
// database is either whole or not there), and the next start makes good databases. Ten
// stops a case, the cases' moments interleaved: forty moments over the making in all.
class StoppedFirstStart : public ::testing::TestWithParam<int>
{
};

constexpr int stopCases = 4;
constexpr int stopsPerCase = 10;

TEST_P(StoppedFirstStart, EndsWithinMomentsLeavingNothingHalfMade)
{
    ProgramWorld world;
    const QString folder = world.data() + QLatin1String("db/");
    const QString database = folder + QLatin1String("Kortum.fdb");
    const auto making = [&] {
        return !QDir(folder).entryList({QStringLiteral("*.partial")}, QDir::Files).isEmpty();
    };
    const auto clearDatabases = [&] {
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + name);
    };
    // How long the making takes here, from its first file to its end, measured on a
    // first start that is let through: the stops are spread over it.
    qint64 makingMs = 0;
    {
        QProcess program;
        world.start(program);
        const QDeadlineTimer deadline(270000);
        while (!making() && !deadline.hasExpired() && program.state() == QProcess::Running)
            QThread::msleep(1);
        QElapsedTimer made;
        made.start();
        while (making() && !deadline.hasExpired() && program.state() == QProcess::Running)
            QThread::msleep(1);
        makingMs = made.elapsed();
        ASSERT_TRUE(world.waitForWindow(program)) << program.readAllStandardError().toStdString();
        ASSERT_TRUE(ProgramWorld::endsOn(program, SIGTERM, 120000));
    }
    ASSERT_GT(makingMs, 0);
    for (int i = 0; i < stopsPerCase; ++i) {
        // Every stopCases-th of forty moments, from the making's beginning to its end.
        const int moment = i * stopCases + GetParam();
        const qint64 delay = makingMs * (2 * moment + 1) / (2 * stopCases * stopsPerCase);
        SCOPED_TRACE(QStringLiteral("stop %1 of the making's %2 ms").arg(delay).arg(makingMs)
                             .toStdString());
        clearDatabases();
        world.resetIni();
        const qsizetype logFrom = read(world.log()).size();
        QProcess first;
        world.start(first);
        const QDeadlineTimer deadline(270000);
        while (!making() && !deadline.hasExpired() && first.state() == QProcess::Running)
            QThread::msleep(1);
        ASSERT_TRUE(making()) << first.readAllStandardError().toStdString();
        QThread::msleep(unsigned(delay));
        QElapsedTimer stopped;
        stopped.start();
        // The bound only ends a program that hangs: the end is expected within moments.
        ASSERT_TRUE(ProgramWorld::endsOn(first, SIGTERM, 120000))
                << first.readAllStandardError().toStdString();
        EXPECT_LT(stopped.elapsed(), 15000);
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        const QByteArray log = read(world.log()).mid(logFrom);
        EXPECT_FALSE(log.contains("ERROR")) << log.constData();
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.partial")}, QDir::Files),
                  QStringList());
        // A database left is a whole one.
        if (QFile::exists(database)) {
            EXPECT_EQ(
                    runOnDatabase(database, QStringLiteral("SELECT VERSION FROM VERSION")).toInt(),
                    MainSchema::currentVersion);
        }
    }
    // The next start makes what the last stop left unmade.
    QProcess next;
    const qsizetype logFrom = read(world.log()).size();
    world.start(next);
    ASSERT_TRUE(world.waitForWindow(next, logFrom)) << next.readAllStandardError().toStdString();
    ASSERT_TRUE(ProgramWorld::endsOn(next, SIGTERM, 120000));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_FALSE(read(world.log()).mid(logFrom).contains("ERROR"));
    EXPECT_EQ(runOnDatabase(database, QStringLiteral("SELECT VERSION FROM VERSION")).toInt(),
              MainSchema::currentVersion);
}

INSTANTIATE_TEST_SUITE_P(Program, StoppedFirstStart, ::testing::Range(0, stopCases));

// With the usual umask, nothing the first start makes in the data folder (the databases,
// the ini, the settings and column files, the folders, the closing archive) gives others
// any permission, and the upgrade of an older database keeps the database's mode.
TEST(Program, TheDataFolderGivesOthersNothingAndAnUpgradeKeepsTheDatabaseMode)
{
    const mode_t saved = ::umask(022);
    ProgramWorld world;
    world.resetIniWithArchiveDue();
    ASSERT_NO_FATAL_FAILURE(world.startAndEndOn(SIGTERM));
    ::umask(saved);
    EXPECT_EQ(QDir(world.data()).entryList({QStringLiteral("dane_Kortum_*.zip")}).size(), 1);
    EXPECT_EQ(openToOthers(world.data()), QStringList());
    const QString database = world.data() + QStringLiteral("db/Kortum.fdb");
    const mode_t mode = modeOf(database);
    ASSERT_NE(mode, mode_t(0));

    // An older program's database: a state no road of this program reaches.
    ASSERT_TRUE(runOnDatabase(database, QStringLiteral("UPDATE VERSION SET VERSION = %1")
                                                .arg(MainSchema::currentVersion - 2))
                        .isValid());
    ::umask(022);
    ASSERT_NO_FATAL_FAILURE(world.startAndEndOn(SIGTERM));
    ::umask(saved);
    EXPECT_EQ(runOnDatabase(database, QStringLiteral("SELECT VERSION FROM VERSION")).toInt(),
              MainSchema::currentVersion);
    EXPECT_EQ(modeOf(database), mode);
    EXPECT_EQ(openToOthers(world.data()), QStringList());
    EXPECT_FALSE(read(world.log()).contains("ERROR")) << read(world.log()).constData();
}

// A closing archive killed half-way leaves its private folder; the next start removes it,
// and no side file is left anywhere in the data folder.
TEST(Program, AnArchiveKilledHalfWayLeavesNoSideFileAfterTheNextStart)
{
    ProgramWorld world;
    world.resetIniWithArchiveDue();
    QProcess program;
    qsizetype logFrom = read(world.log()).size();
    world.start(program);
    ASSERT_TRUE(world.waitForWindow(program, logFrom))
            << program.readAllStandardError().toStdString();
    sendSignal(program.processId(), SIGTERM);
    const QDeadlineTimer deadline(120000);
    while (sideFiles(world.data()).isEmpty() && !deadline.hasExpired()
           && program.state() == QProcess::Running)
        QThread::msleep(1);
    const QStringList seen = sideFiles(world.data());
    program.kill();
    program.waitForFinished();
    ASSERT_FALSE(seen.isEmpty()) << "the closing ended before its archive was seen";

    QProcess next;
    logFrom = read(world.log()).size();
    world.start(next);
    ASSERT_TRUE(world.waitForWindow(next, logFrom)) << next.readAllStandardError().toStdString();
    EXPECT_EQ(sideFiles(world.data()), QStringList());
    ASSERT_TRUE(ProgramWorld::endsOn(next, SIGTERM, 120000));
    EXPECT_EQ(sideFiles(world.data()), QStringList());
}

namespace {

// The side files of the whole-file writer anywhere in the folder.
QStringList writerSideFiles(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// The private temporary folders of the run in the temporary folder.
QStringList privateFoldersOf(const QString &temp, qint64 pid)
{
    return QDir(temp).entryList({QStringLiteral("kortum-%1-*").arg(pid)},
                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Starts the program, lets it come up and asks it to close, and kills it with SIGKILL the
// moment its closing creates a side file whose name starts with prefix in the folder. The
// run's id goes to *pid; answers the side files left in the folder after the kill.
QStringList killedWhileWriting(const ProgramWorld &world, const QString &folder,
                               const QString &prefix, qint64 *pid)
{
    QDir().mkpath(folder);
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    EXPECT_GE(watch, 0);
    EXPECT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE), 0);
    QProcess program;
    const qsizetype logFrom = read(world.log()).size();
    world.start(program);
    *pid = program.processId();
    EXPECT_TRUE(world.waitForWindow(program, logFrom))
            << program.readAllStandardError().toStdString();
    // Only the closing's writes count: what the start wrote is read away first.
    alignas(inotify_event) char buffer[4096];
    while (::read(watch, buffer, sizeof buffer) > 0) {
    }
    sendSignal(*pid, SIGTERM);
    bool killed = false;
    const QDeadlineTimer deadline(120000);
    while (!killed && !deadline.hasExpired() && program.state() == QProcess::Running) {
        pollfd ready = {watch, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t length = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length && !killed;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            const QString name = QFile::decodeName(event->len ? event->name : "");
            if (name.startsWith(prefix) && name.endsWith(QLatin1String(".part"))) {
                sendSignal(*pid, SIGKILL);
                killed = true;
            }
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    if (!killed)
        program.kill();
    program.waitForFinished();
    ::close(watch);
    QStringList left = QDir(folder).entryList({prefix + QLatin1Char('*')},
                                              QDir::Files | QDir::Hidden);
    left = left.filter(QRegularExpression(QStringLiteral("\\.part$")));
    return left;
}

} // namespace

// A run killed (SIGKILL, nothing of its own closing runs) while it writes the ini file or a
// column file, or while it sends a bill by mail, leaves side files and its private
// temporary folder with the bill's PDF; the next start removes all of them, and leaves
// the folders of live runs alone.
TEST(Program, WhatAKilledRunLeftIsGoneAfterTheNextStart)
{
    ProgramWorld world;
    const QString columns = world.data() + QStringLiteral("Columns");
    QList<qint64> killedRuns;
    // A kill lands after the write has ended now and then: a few tries for each file.
    struct Write
    {
        QString folder;
        QString prefix;
        QString planted; // as a killed run leaves it, with %1 for the run's id
    };
    const Write writes[] = {
            {world.data(), QStringLiteral(".Kortum.ini."),
             QStringLiteral(".Kortum.ini.%1-0a1b2c3d.part")},
            {columns, QStringLiteral("."), QStringLiteral(".Faktury.col.%1-0a1b2c3d.part")}};
    for (const auto &[folder, prefix, plantedName] : writes) {
        QStringList left;
        for (int attempt = 0; attempt < 5 && left.isEmpty(); ++attempt) {
            qint64 pid = 0;
            left = killedWhileWriting(world, folder, prefix, &pid);
            killedRuns << pid;
        }
        ::testing::Test::RecordProperty((prefix + QStringLiteral("caught")).toStdString(),
                                        left.isEmpty() ? "no" : "yes");
        if (left.isEmpty()) {
            // The write was never caught half-way: one as a kill leaves it.
            const QString planted = folder + QLatin1Char('/') + plantedName.arg(killedRuns.last());
            QFile file(planted);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[Debug");
            left << planted;
        }
        SCOPED_TRACE(left.join(QLatin1Char(' ')).toStdString());
        EXPECT_FALSE(writerSideFiles(folder).isEmpty());
    }
    // A run killed during a mail send leaves the bill's PDF in its private folder; the
    // send itself needs the window, so the folder is made as that run would have made it.
    const qint64 mailRun = endedProcessId();
    const QString mailFolder = plantRunFolder(world.temp(), QStringLiteral("kortum-"), mailRun);
    ASSERT_FALSE(mailFolder.isEmpty());
    ASSERT_TRUE(QDir().mkpath(mailFolder + QStringLiteral("/mail-Xy12Zw")));
    {
        QFile pdf(mailFolder + QStringLiteral("/mail-Xy12Zw/Rachunek_1_01_2017.pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
    }
    killedRuns << mailRun;

    QProcess next;
    const qsizetype logFrom = read(world.log()).size();
    world.start(next);
    ASSERT_TRUE(world.waitForWindow(next, logFrom)) << next.readAllStandardError().toStdString();
    EXPECT_EQ(writerSideFiles(world.data()).join(QLatin1Char(' ')).toStdString(), "");
    for (const qint64 pid : killedRuns)
        EXPECT_EQ(privateFoldersOf(world.temp(), pid).join(QLatin1Char(' ')).toStdString(), "");
    ASSERT_TRUE(ProgramWorld::endsOn(next, SIGTERM, 120000));
    EXPECT_EQ(next.exitCode(), 0);
}

// A signal while a network call waits in its local loop on a peer that never answers
// (here the version check at start, as a mail send or a rate download waits): the call
// gives up at once, the program ends normally within moments, the database passes the
// engine's validation and the program's private temporary folder is gone.
TEST(Program, ASignalDuringAStalledNetworkCallEndsTheProgramCleanly)
{
    ProgramWorld world;
    QTcpServer stalling; // accepts and never says a word
    ASSERT_TRUE(stalling.listen(QHostAddress::LocalHost));
    {
        QFile ini(world.ini_path());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Debug]\nDebugLogin=1\n[Admin]\nAktualizacja=1\nData_archiwizacji_local="
                  + QDate::currentDate().toString(Qt::ISODate).toLatin1()
                  + "\n[Update]\nTimeoutMs=600000\nVersionFileAddress=https://127.0.0.1:"
                  + QByteArray::number(stalling.serverPort()) + "/wersja.txt\n");
    }
    QProcess program;
    world.start(program);
    // The version check comes at the end of a first start, which makes the databases
    // first: the wait lasts while the program runs, the limit only ends a start that hangs.
    const QDeadlineTimer deadline(270000);
    while (!stalling.hasPendingConnections() && !deadline.hasExpired()
           && program.state() == QProcess::Running)
        stalling.waitForNewConnection(200);
    ASSERT_TRUE(stalling.hasPendingConnections())
            << program.readAllStandardError().toStdString();
    QThread::msleep(300);
    // The bound only stops a hanging test: a stalled peer would hold it for ten minutes.
    ASSERT_TRUE(ProgramWorld::endsOn(program, SIGTERM, 60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QDir(world.temp()).entryList(QDir::AllEntries | QDir::Hidden
                                           | QDir::NoDotAndDotDot),
              QStringList());
    ProcessRunner gfix;
    gfix.setEnvironmentValue(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    const ProcessResult validation = gfix.run(
            QStringLiteral("gfix"),
            {QStringLiteral("-v"), QStringLiteral("-full"), world.data() + "db/Kortum.fdb"});
    EXPECT_TRUE(validation.succeeded()) << validation.errorText.toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(validation.standardOutput + validation.standardError)
                      .trimmed()
                      .toStdString(),
              std::string());
}
