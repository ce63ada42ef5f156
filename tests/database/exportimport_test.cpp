/*
 * Runs export, import, scheduled backup and repair of the main database against real files and
 * checks what is left on disk, in the settings, in the log and in the messages shown. A shared
 * fixture starts the data module and builds one exporter on the same configuration, log and
 * settings file that the tests read back. Tests that compare or replace the database file's bytes
 * disconnect first and connect again before querying. Hashes show that a refused operation changed
 * nothing, while marker rows in UWAGI show which copy of the database is in place.
 */
#include "datamodulefixture.h"

#include <database/databasecleaner.h>
#include <database/databasecreator.h>
#include <database/exportimport.h>
#include <database/mainschema.h>
#include <database/schemaupgrade.h>
#include <database/tformdatabase.h>
#include <frame/configuration.h>
#include <frame/filehelpers.h>
#include <frame/inifile.h>
#include <platform/clock.h>
#include <platform/processrunner.h>
#include <platform/runfolder.h>
#include <support/processids.h>
#include <support/runfolders.h>
#include <support/smalldisk.h>
#include <support/ziparchive.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened and an empty file both give an empty array, so a caller that must
// tell them apart has to check for itself.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content and reports a short write as failure. The folder must exist already,
// because QFile does not create it. The file is closed on return, so the next step reads the new
// bytes.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
}

// An empty result means the file could not be opened: even a file of no bytes has a 32-byte
// SHA-256 digest. Tests can therefore use isEmpty() to rule out comparing two failed reads.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Validation by the engine's own tool in a process of its own: no output means no
// error was found.
ProcessResult validate(const QString &path)
{
    ProcessRunner runner;
    // gfix takes its user name from ISC_USER when none is given on the command line.
    runner.setEnvironmentValue(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    runner.setTimeout(60000);
    // With -v alone gfix checks the page structures; -full extends the check to records and their
    // fragments.
    return runner.run(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), path});
}

} // namespace

// The exporter is built on top of a started data module and holds on to objects obtained from it,
// which fixes the order: base set-up, start, exporter, and the reverse when the test ends.
class ExportImportTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        start();
        exporter.reset(newExportImport(getConfiguration(), &getLogging(), getIniFile()));
    }
    void TearDown() override
    {
        // Goes first, since the exporter was built from the configuration, log and settings of the
        // environment that the base class is about to take down.
        exporter.reset();
        DataModuleTest::TearDown();
    }
    QString dataFolder() const { return getConfiguration()->dataFolder(); }
    QString database() const { return getDatabasePath(); }
    // Runs on the main connection and reads the first column of the first row. A failed query, a
    // closed connection or an empty result gives -1, so an expected count of 0 cannot be met by a
    // query that never ran.
    int count(const QString &sql)
    {
        QSqlQuery query(data->module()->mainDatabase());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }

    std::unique_ptr<ExportImport> exporter;
};

TEST_F(ExportImportTest, BackupFallsDueInWholeDays)
{
    const QDate today = currentDate();
    // Period 1 means one day, 2 seven days and 3 thirty days, and the backup is due on the exact
    // day: 7 days at period 2 is due, 6 is not. Periods 0 and 4 are not due even after 365 days.
    // An age of -3 puts the last backup three days in the future, which is not due either.
    const struct { int ago; int period; bool due; } cases[] = {
            {7, 2, true}, {6, 2, false}, {1, 1, true}, {0, 1, false}, {30, 3, true},
            {29, 3, false}, {365, 0, false}, {365, 4, false}, {-3, 1, false}};
    for (const auto &c : cases)
        EXPECT_EQ(ExportImport::isBackupDue(today.addDays(-c.ago), c.period), c.due)
                << c.ago << " days, period " << c.period;
    EXPECT_EQ(ExportImport::locationName(0), QStringLiteral("local"));
    EXPECT_EQ(ExportImport::locationName(1), QStringLiteral("dropbox"));
    EXPECT_EQ(ExportImport::locationName(2), QStringLiteral("google"));
    // A number outside the known locations falls back to the local one instead of giving an empty
    // name.
    EXPECT_EQ(ExportImport::locationName(7), QStringLiteral("local"));
    // The expected name has a fixed day in it, so it holds only while the program's clock stands
    // at 31 January 2017 in the tests.
    EXPECT_EQ(exporter->archiveFileName(),
              QStringLiteral("dane_") + getConfiguration()->shortName()
                      + QStringLiteral("_2017-01-31.zip"));
}

TEST_F(ExportImportTest, ExportWhileConnectedGivesAValidDatabaseAndReconnects)
{
    // Writes each version row back with its own value, so the connection has done some work before
    // the export while the data stay the same.
    ASSERT_TRUE(useDynamic(QStringLiteral("UPDATE VERSION SET VERSION = VERSION"), false, true));
    const QString archive = env.path(QStringLiteral("out/kopia.zip"));
    QDir().mkpath(env.path(QStringLiteral("out")));
    // Without an archive path the export answers false instead of choosing a place itself.
    EXPECT_FALSE(exporter->exportData(database(), QString()));
    ASSERT_TRUE(exporter->exportData(database(), archive));
    // The flag alone could be stale, so the query on the next line proves that the connection
    // really answers after the export.
    EXPECT_TRUE(isConnected());
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM VERSION")), 0);
    // The archive holds one entry, the bare file name with no folder in front of it.
    EXPECT_EQ(zipEntries(archive), QStringList{QFileInfo(database()).fileName()});
    // The export remembers the folder of the chosen archive with its final separator:
    // out/kopia.zip leaves out/ in the settings.
    EXPECT_EQ(getIniFile()->getString(QStringLiteral("MainForm"), QStringLiteral("DatabaseDir"),
                                      QString()),
              env.path(QStringLiteral("out/")));

    // Unpacked into a folder of its own, the file passes the engine's validation.
    disconnectDatabase(true);
    // The copy keeps the database's file name but lies in check/, so validation looks at what came
    // out of the archive and not at the working file.
    const QString unpacked = env.path(QStringLiteral("check/") + QFileInfo(database()).fileName());
    QDir().mkpath(env.path(QStringLiteral("check")));
    ASSERT_TRUE(exporter->importZipData(unpacked, archive));
    const ProcessResult result = validate(unpacked);
    // The exit status and both output streams are checked separately, because the tool reports the
    // errors it finds as text.
    EXPECT_TRUE(result.succeeded()) << result.errorText.toStdString()
                                    << result.standardError.constData();
    EXPECT_TRUE(result.standardOutput.trimmed().isEmpty()) << result.standardOutput.constData();
    EXPECT_TRUE(result.standardError.trimmed().isEmpty()) << result.standardError.constData();
}

TEST_F(ExportImportTest, RefusedArchivesLeaveTheWorkingDatabaseAsItWas)
{
    disconnectDatabase(true);
    // Taken after disconnecting, so that no open connection can alter the file between this hash
    // and the one at the end.
    const QByteArray before = fileHash(database());
    // Two unreadable files would both hash to an empty array and compare equal, which would let
    // the final comparison pass for nothing.
    ASSERT_FALSE(before.isEmpty());
    const QString empty = env.path(QStringLiteral("bez_bazy.zip"));
    ASSERT_TRUE(writeZip(empty, {{"readme.txt", "nic"}}));
    const QString climbing = env.path(QStringLiteral("ucieczka.zip"));
    // The second entry bears the right database name, so this archive cannot be turned down for
    // lack of a database: the climbing entry alone has to be enough to refuse all of it.
    ASSERT_TRUE(writeZip(climbing, {{"../../x", "zle"}, {QFileInfo(database()).fileName().toUtf8(), "zle"}}));
    const QString upper = env.path(QStringLiteral("X.ZIP"));
    // The same content as the archive without a database, yet a different message is expected
    // below. The extension is thus compared with regard to case, and before the archive is looked
    // into.
    QFile::copy(empty, upper);
    const QString broken = env.path(QStringLiteral("zepsute.zip"));
    // Has the right extension but is plain text, so it gets past the name check and fails only
    // when it is unpacked.
    ASSERT_TRUE(writeTextFile(broken, QStringLiteral("to nie jest archiwum")));

    EXPECT_FALSE(exporter->importData(database(), empty));
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono pliku z bazą danych w archiwum!"));
    EXPECT_FALSE(exporter->importData(database(), upper));
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Wybrano błędny plik! Proszę wskazać plik *.zip lub *.fdb."));
    EXPECT_FALSE(exporter->importData(database(), climbing));
    // The message has to name the offending entry, so the user can see why the archive was
    // refused.
    EXPECT_TRUE(env.presenter().last().text.contains(QStringLiteral("../../x")));
    EXPECT_FALSE(exporter->importData(database(), broken));
    EXPECT_TRUE(env.presenter().last().text.startsWith(QStringLiteral("Błąd podczas dearchiwizacji")));

    EXPECT_EQ(fileHash(database()), before);
    // The climbing path is tried from the database's folder and from the data folder, the two
    // likely starting points; the search that follows looks for a file x anywhere under the test's
    // root.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(database()).dir().filePath(QStringLiteral("../../x"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(dataFolder()).filePath(QStringLiteral("../../x"))));
    QDirIterator files(env.root(), {QStringLiteral("x")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext());
    // The safety copy of the working database was made once, before the first import.
    EXPECT_EQ(zipEntries(dataFolder() + exporter->archiveFileName()),
              QStringList{QFileInfo(database()).fileName()});
    // Choosing the working database itself as the source counts as success, while an empty source
    // path counts as failure.
    EXPECT_TRUE(exporter->importData(database(), database()));
    EXPECT_FALSE(exporter->importData(database(), QString()));

    // Covers an absolute path, a backslash separator, a climb hidden behind a folder (a/../../x
    // comes down to ../x), a drive letter, an empty name and a path that ends above its start.
    for (const char *name : {"/etc/x", "..\\x", "a/../../x", "C:/x", "", "db/../.."})
        EXPECT_FALSE(ExportImport::isSafeEntryName(QLatin1String(name))) << name;
    // Two dots inside a longer name, as in a..b, are no step upwards, so the check has to look at
    // whole path parts and not search the text for dots.
    for (const char *name : {"Brindel.fdb", "db/Brindel.fdb", "a..b/c"})
        EXPECT_TRUE(ExportImport::isSafeEntryName(QLatin1String(name))) << name;
}

TEST_F(ExportImportTest, ImportTakesTheDatabaseFromItsFolderAndReplacesTheFile)
{
    disconnectDatabase(true);
    // Two states of the same database are prepared: these bytes without the marker row, and a
    // second set with it. Each is read after disconnecting, so the file holds everything the
    // connection wrote.
    const QByteArray original = fileBytes(database());
    ASSERT_TRUE(connectFromSettings());
    ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO UWAGI (STOPKA) VALUES ('z archiwum')"),
                           false, true));
    disconnectDatabase(true);
    const QByteArray other = fileBytes(database());
    // Puts the unmarked state back, so a marker found after the import can have come only from the
    // archive.
    ASSERT_TRUE(writeBytes(database(), original));

    const QString archive = env.path(QStringLiteral("w_folderze.zip"));
    // The database is neither the first entry nor at the top level, so the import has to find it
    // by its file name inside db/.
    ASSERT_TRUE(writeZip(archive, {{"inne.txt", "x"},
                                   {"db/" + QFileInfo(database()).fileName().toUtf8(), other}}));
    ASSERT_TRUE(exporter->importData(database(), archive)) << env.presenter().last().text.toStdString();
    // Only the database is taken out; other entries of the archive do not land in the data folder.
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("inne.txt")));
    ASSERT_TRUE(connectFromSettings());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UWAGI WHERE STOPKA = 'z archiwum'")), 1);
    disconnectDatabase(true);

    // A bare database file is taken as it is.
    const QString bare = env.path(QStringLiteral("kopia.fdb"));
    ASSERT_TRUE(writeBytes(bare, original));
    // Goes the opposite way: the working file now has the marker and the bare file has not. The
    // count falling from 1 to 0 shows that the file was replaced and not merged.
    ASSERT_TRUE(exporter->importData(database(), bare));
    ASSERT_TRUE(connectFromSettings());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UWAGI WHERE STOPKA = 'z archiwum'")), 0);
    // Nothing of the imports stays beside the working database.
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .filter(QStringLiteral(".dane-tmp-")),
              QStringList());
}

TEST_F(ExportImportTest, DatabaseFilesOfAnotherProgramOrANewerVersionAreRefused)
{
    disconnectDatabase(true);
    const QByteArray before = fileHash(database());
    const QString foreign = env.path(QStringLiteral("obca.fdb"));
    QString error;
    // A genuine database that the engine can open, but without the program's tables. Its refusal
    // must therefore rest on the content and not on the file format.
    ASSERT_TRUE(createEmptyDatabase(foreign, DatabaseCredentials(), &error, WriteMode::Buffered))
            << error.toStdString();
    // A later program's database: a state no road of this program reaches.
    const QString newer = env.path(QStringLiteral("nowsza.fdb"));
    ASSERT_TRUE(QFile::copy(database(), newer));
    {
        // The inner block ends the life of the connection handle before removeDatabase() is
        // called; Qt warns about a connection still in use and breaks its queries when a handle is
        // left.
        ASSERT_TRUE(openDatabaseConnection(QStringLiteral("nowsza"), newer, DatabaseCredentials(),
                                           &error))
                << error.toStdString();
        // The false argument asks for the registered connection as it stands, without an attempt
        // to open it again.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("nowsza"), false);
        EXPECT_TRUE(QSqlQuery(db).exec(QStringLiteral("UPDATE VERSION SET VERSION = %1")
                                               .arg(MainSchema::currentVersion + 1)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("nowsza"));

    const struct { QString source; QString reason; } cases[] = {
            {foreign, QStringLiteral("plik nie jest bazą danych programu")},
            {newer, QStringLiteral("baza danych pochodzi z nowszej wersji programu (wersja %1)")
                            .arg(MainSchema::currentVersion + 1)}};
    for (const auto &c : cases) {
        // Emptied for each source, so the last message can only come from this import.
        env.presenter().clear();
        EXPECT_FALSE(exporter->importData(database(), c.source)) << c.source.toStdString();
        // The reason stands between a fixed opening and a closing line, so the user learns both
        // why the file was refused and that nothing was loaded.
        EXPECT_EQ(env.presenter().last().text,
                  QStringLiteral("Błąd podczas dearchiwizacji: ") + c.reason
                          + QStringLiteral("\nNie udało się wczytać danych."));
        EXPECT_EQ(fileHash(database()), before) << c.source.toStdString();
    }
}

TEST_F(ExportImportTest, ArchivesArePrivateAndADatabaseThatDoesNotOpenReplacesNone)
{
    // Keeps only the nine permission bits. A file that cannot be examined gives 0, so a missing
    // archive fails the comparison with 0600.
    const auto mode = [](const QString &path) {
        struct stat info;
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
    };
    // Tells an archive left alone from one replaced by a new file: a file renamed into place
    // brings its own inode, even when name and content are the same.
    const auto inode = [](const QString &path) {
        struct stat info;
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const QString folder = env.path(QStringLiteral("kopie/"));
    QDir().mkpath(folder);
    const QString exported = env.path(QStringLiteral("kopia.zip"));
    ASSERT_TRUE(exporter->exportData(database(), exported));
    // Yesterday's date with period 1 makes the backup due, so the reminder below really writes an
    // archive.
    getIniFile()->setDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_local"),
                          currentDate().addDays(-1));
    exporter->backupReminder(database(), folder, 1, ExportImport::Local);
    const QString scheduled = folder + exporter->archiveFileName();
    disconnectDatabase(true);
    ASSERT_TRUE(exporter->safetyBackup(database()));
    const QString daily = dataFolder() + exporter->archiveFileName();
    // One archive from each way of making it: the user's export, the scheduled backup and the
    // safety copy before an import. Each may be read and written by its owner alone.
    for (const QString &archive : {exported, scheduled, daily})
        EXPECT_EQ(mode(archive), 0600u) << archive.toStdString();

    // The same database again: the day's archive stays as it is.
    const auto dailyInode = inode(daily);
    // Answers true although nothing is written, because the archive already holds this database;
    // the unchanged inode shows it.
    ASSERT_TRUE(exporter->exportData(database(), daily));
    EXPECT_EQ(inode(daily), dailyInode);

    // A changed database: a new archive takes the old one's place.
    ASSERT_TRUE(connectFromSettings());
    ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO UWAGI (STOPKA) VALUES ('nowa')"), false, true));
    disconnectDatabase(true);
    ASSERT_TRUE(exporter->exportData(database(), daily));
    EXPECT_NE(inode(daily), dailyInode);
    // A new inode alone would not prove new content, so the archive is also compared with the
    // changed database.
    EXPECT_TRUE(ExportImport::archiveHoldsCopyOf(daily, database()));
    EXPECT_EQ(mode(daily), 0600u);

    // A working file that does not open: the closing archive keeps the good database.
    const QByteArray good = fileHash(daily);
    const QByteArray saved = fileBytes(database());
    // One mebibyte (1 << 20 bytes) of the letter x: a readable file of plausible size that the
    // engine cannot open as a database.
    ASSERT_TRUE(writeBytes(database(), QByteArray(1 << 20, 'x')));
    env.presenter().clear();
    getIniFile()->setDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_local"),
                          currentDate().addDays(-1));
    // With no folder given, the local backup goes to the data folder under the day's name, which
    // is the very archive that must survive.
    exporter->backupReminder(database(), QString(), 1, ExportImport::Local);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Wystąpił błąd podczas eksportu danych"));
    EXPECT_EQ(fileHash(daily), good);
    // The date stays at yesterday after the failure, so the backup is still due at the next
    // opportunity.
    EXPECT_EQ(getIniFile()->getDate(QStringLiteral("Admin"),
                                    QStringLiteral("Data_archiwizacji_local"), QDate()),
              currentDate().addDays(-1));
    // The rest of the test exports again and needs a database that opens.
    ASSERT_TRUE(writeBytes(database(), saved));

    // An archive that cannot take its name leaves nothing of its making behind.
    const QString blocked = env.path(QStringLiteral("zajete.zip"));
    // A folder with something in it holds the archive's name, and a file cannot be renamed over
    // that. The export thus gets as far as its last step and fails there.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/plik")));
    EXPECT_FALSE(exporter->exportData(database(), blocked));
    EXPECT_EQ(QDir(env.root()).entryList({QStringLiteral(".dane-tmp-*")},
                                         QDir::AllEntries | QDir::Hidden),
              QStringList());

    // What a killed export or import leaves is removed at the next start; a live run's
    // working folder and the user's own files are not, nor the database an import kept
    // aside (the start's recovery decides on that one).
    const qint64 ended = endedProcessId();
    const QString prefix = QStringLiteral(".dane-tmp-");
    // One leftover in each of the two folders, both under the number of a process that has ended,
    // so no live run can claim them.
    const QStringList leftovers{plantRunFolder(folder, prefix, ended),
                                plantRunFolder(dataFolder(), prefix, ended)};
    std::unique_ptr<RunFolder> liveLock;
    // The parent of the test process is certainly still running, and liveLock keeps the folder's
    // lock held until the test ends.
    const QString live = plantRunFolder(folder, prefix, ::getppid(), &liveLock);
    // Made old on purpose: age alone must not get the folder of a live run removed.
    ASSERT_TRUE(makeOlder(live, 7200));
    for (const QString &left : leftovers + QStringList{live}) {
        ASSERT_FALSE(left.isEmpty());
        // A file inside each folder means that removal has to take the content along, and gives
        // the live folder something to lose.
        ASSERT_TRUE(writeBytes(left + QStringLiteral("/dane.zip.Qw3rTy"), "PK"));
    }
    // Shares the prefix, but no process number follows it, so it counts as the user's own folder.
    const QString own = folder + QStringLiteral(".dane-tmp-moje-notatki");
    ASSERT_TRUE(QDir().mkpath(own));
    // A plain file with the prefix: clean-up is for folders and has to pass it by.
    const QString ownFile = folder + QStringLiteral(".dane-tmp-AAAAAA");
    ASSERT_TRUE(writeBytes(ownFile, "x"));
    // A name of the program's, but no mark of it: an older program's, or the user's own.
    const QString unmarked = folder + QStringLiteral(".dane-tmp-%1-Ab12Cd").arg(ended);
    ASSERT_TRUE(QDir().mkpath(unmarked));
    ASSERT_TRUE(writeBytes(unmarked + QStringLiteral("/notatka.txt"), "x"));
    // A run killed before it marked its folder leaves it empty: that one goes.
    const QString unmarkedEmpty = folder + QStringLiteral(".dane-tmp-%1-Ef34Gh").arg(ended);
    ASSERT_TRUE(QDir().mkpath(unmarkedEmpty));
    // The empty name stands for a backup folder that was not set; it must not stop the clean-up of
    // the other folders.
    ExportImport::removeLeftovers({dataFolder(), folder, QString()});
    for (const QString &left : leftovers)
        EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/dane.zip.Qw3rTy")));
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_TRUE(QFileInfo(ownFile).isFile());
    EXPECT_TRUE(QFileInfo::exists(unmarked + QStringLiteral("/notatka.txt")));
    EXPECT_FALSE(QFileInfo::exists(unmarkedEmpty));
}

TEST_F(ExportImportTest, ScheduledBackupWritesTodaysArchiveAndRemembersTheDay)
{
    IIniFile *ini = getIniFile();
    const QString folder = env.path(QStringLiteral("kopie/"));
    QDir().mkpath(folder);
    const QString key = QStringLiteral("Data_archiwizacji_local");
    const QString target = folder + QStringLiteral("dane_") + getConfiguration()->shortName()
            + QStringLiteral("_2017-01-31.zip");

    // Six days at the weekly period 2 is one day short, so no archive may appear; at seven days,
    // below, it must.
    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-6));
    exporter->backupReminder(database(), folder, 2, ExportImport::Local);
    EXPECT_FALSE(QFileInfo::exists(target));

    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-7));
    exporter->backupReminder(database(), folder, 2, ExportImport::Local);
    EXPECT_TRUE(QFileInfo::exists(target));
    // The day moves to today only together with a written archive, which starts the next period.
    EXPECT_EQ(ini->getDate(QStringLiteral("Admin"), key, QDate()), currentDate());
    EXPECT_TRUE(isConnected());

    // A folder typed without its final separator still takes the archive inside.
    QFile::remove(target);
    // The successful run has just stored today's date, so it is set back a day to make the backup
    // due again. The archive was removed first, so that its presence proves a new one.
    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-1));
    exporter->backupReminder(database(), env.path(QStringLiteral("kopie")), 1, ExportImport::Local);
    EXPECT_TRUE(QFileInfo::exists(target));

    env.presenter().clear();
    exporter->backupReminder(database(), QString(), 1, ExportImport::Dropbox);
    exporter->backupReminder(database(), env.path(QStringLiteral("brak/")), 0, ExportImport::Google);
    // Neither call can store an archive: the first has no folder, the second names one that was
    // not created. Together they may show one message only.
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_TRUE(env.presenter().last().text.startsWith(
            QStringLiteral("Archiwizacja automatyczna nie powiodła się.")));
    // No day is stored for a location that received no archive, or the next backup would be put
    // off.
    EXPECT_FALSE(ini->getString(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_google"),
                                QString()).size());

    // The local location with no folder backs up into the data folder.
    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-40));
    exporter->backupReminder(database(), QString(), 3, ExportImport::Local);
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + exporter->archiveFileName()));
}

TEST_F(ExportImportTest, RepairKeepsEveryRowAndLeavesNoBackupBehind)
{
    // RDB$RELATIONS lists the engine's own tables and views as well; an equal count afterwards
    // means that no relation was lost or added by the rebuild.
    const int tables = count(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
    const int version = count(QStringLiteral("SELECT MAX(VERSION) FROM VERSION"));
    ASSERT_GT(tables, 0);
    ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO UWAGI (STOPKA) VALUES ('stopka po naprawie')"), false, true));
    const int notes = count(QStringLiteral("SELECT COUNT(*) FROM UWAGI"));
    // The program's own upgrade runs when the repair connects again (here from the
    // current version; the settings tab resets it first).
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    DatabaseCleaner cleaner(&getLogging());
    ASSERT_TRUE(cleaner.repairDatabase(getConfiguration())) << logTexts("ERROR").join('\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")), tables);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(VERSION) FROM VERSION")), version);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UWAGI")), notes);
    // Equal row counts could hide changed content, so the marker row is also looked up by its
    // text.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UWAGI WHERE STOPKA = 'stopka po naprawie'")), 1);
    // Searches the whole test root, since the backup and the restored copy might be left in a
    // folder other than the database's own.
    QDirIterator it(env.root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_FALSE(path.endsWith(QLatin1String(".fbk")) || path.endsWith(QLatin1String(".restore")))
                << path.toStdString();
    }
    EXPECT_TRUE(logTexts("ERROR").isEmpty()) << logTexts("ERROR").join('\n').toStdString();
    // The upgrade function is a static setting that outlives this test, so it is cleared for the
    // tests that follow.
    TFormDatabase::setSchemaUpgrade({});
}

TEST_F(ExportImportTest, FailedBackupLeavesTheDatabaseFileUntouched)
{
    disconnectDatabase(true);
    const QByteArray before = fileHash(database());
    const QString failing = env.path(QStringLiteral("gbak"));
    // Starts properly, writes to standard error and exits with 1, unlike the other case, where the
    // tool does not exist at all.
    ASSERT_TRUE(writeTextFile(failing, QStringLiteral("#!/bin/sh\necho broken >&2\nexit 1\n")));
    // Without the execute permission the script could not be started, and both cases would test
    // the same failure.
    QFile::setPermissions(failing, QFile::permissions(failing) | QFile::ExeOwner);
    for (const QString &tool : {env.path(QStringLiteral("brak/gbak")), failing}) {
        DatabaseCleaner cleaner(&getLogging());
        cleaner.setToolPath(tool);
        EXPECT_FALSE(cleaner.rebuildFile(database())) << tool.toStdString();
        EXPECT_EQ(fileHash(database()), before) << tool.toStdString();
    }
    // The repair still reconnects and answers by that reconnection.
    DatabaseCleaner cleaner(&getLogging());
    cleaner.setToolPath(env.path(QStringLiteral("brak/gbak")));
    EXPECT_TRUE(cleaner.repairDatabase(getConfiguration()));
    // Three rebuilds failed, two called directly and one inside the repair, and the log holds
    // three errors.
    EXPECT_EQ(logTexts("ERROR").size(), 3);
}

// A disk too full for the archive, where the archive goes or where the database is
// copied to be checked: the message and the log name the lack of space and the folder
// (the database could be read), no archive and no half-written file is left, an earlier
// archive stays byte for byte, and the day of the last backup is kept for the next try.
TEST_F(ExportImportTest, AFullDiskIsToldWithItsFolder)
{
    IIniFile *ini = getIniFile();
    const QString key = QStringLiteral("Data_archiwizacji_local");
    const QString backups = env.path(QStringLiteral("pelny"));
    QDir().mkpath(backups);
    SmallDisk disk(backups, "size=4m,mode=0700");
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system of its own: " << disk.error().toStdString();
    // Carries the previous day's date, so the new archive would get another name and has no reason
    // to touch this one.
    const QString earlier = backups + QStringLiteral("/dane_Kortum_2017-01-30.zip");
    ASSERT_TRUE(writeBytes(earlier, "PK earlier archive"));
    // Filled only after the earlier archive is written, as that would find no room later.
    disk.fill();
    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-40));
    env.presenter().clear();
    exporter->backupReminder(database(), backups + QLatin1Char('/'), 1, ExportImport::Local);
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Wystąpił błąd podczas eksportu danych:\nza mało miejsca na dysku "
                             "w folderze ")
                      + backups);
    EXPECT_EQ(ini->getDate(QStringLiteral("Admin"), key, QDate()), currentDate().addDays(-40));
    EXPECT_EQ(fileBytes(earlier), QByteArray("PK earlier archive"));
    // The earlier archive and the file that fills the disk are all that may remain. Hidden entries
    // are listed too, because the working folders start with a dot.
    EXPECT_EQ(QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name),
              (QStringList{QFileInfo(earlier).fileName(), QStringLiteral("filler")}));
    // The export gives up the connection while it works, so a failed one has to bring it back as
    // well.
    EXPECT_TRUE(isConnected());

    // The database on a full disk of its own: its checked copy finds no room.
    disconnectDatabase(true);
    const QString folder = env.path(QStringLiteral("baza"));
    QDir().mkpath(folder);
    SmallDisk databaseDisk(folder);
    // An assertion and no skip here: the first disk could be mounted, so this one is expected to
    // be.
    ASSERT_TRUE(databaseDisk.mounted()) << databaseDisk.error().toStdString();
    const QString copy = folder + QLatin1Char('/') + QFileInfo(database()).fileName();
    ASSERT_TRUE(QFile::copy(database(), copy));
    databaseDisk.fill();
    const QString archive = env.path(QStringLiteral("kopia.zip"));
    env.presenter().clear();
    // The archive itself would go to a folder with room, so the shortage can only concern the
    // database's folder, which the message has to name.
    EXPECT_FALSE(exporter->exportData(copy, archive));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Wystąpił błąd podczas eksportu danych:\nza mało miejsca na dysku "
                             "w folderze ")
                      + folder);
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name),
              (QStringList{QFileInfo(copy).fileName(), QStringLiteral("filler")}));

    const QStringList errors = logTexts("ERROR");
    ASSERT_EQ(errors.size(), 2) << errors.join('\n').toStdString();
    for (const QString &line : errors) {
        EXPECT_TRUE(line.contains(QStringLiteral("za mało miejsca na dysku w folderze ")))
                << line.toStdString();
        // The text means "cannot be read": a full disk must not be logged as an unreadable
        // database.
        EXPECT_FALSE(line.contains(QStringLiteral("nie można odczytać"))) << line.toStdString();
    }
}

// A database file named otherwise (on a server, as the firm chose) goes into the archive
// under the edition's name, which the import takes. Archives written before under the
// file's own name are taken when their one file is a database file; anything else that
// holds no entry of the program's names is refused.
TEST_F(ExportImportTest, ArchivesHoldTheEditionsNameWhateverTheFileIsCalled)
{
    // A marker row; the table has no road of its own in this area.
    ASSERT_TRUE(useDynamic(QStringLiteral("INSERT INTO UWAGI (STOPKA) VALUES ('z serwera')"),
                           false, true));
    disconnectDatabase(true);
    const QByteArray marked = fileBytes(database());
    // Removes the marker from the working database while the bytes in marked keep it. The comma
    // expression turns the disconnect into true, so the whole answers true only if connecting and
    // deleting both succeeded.
    const auto unmark = [this] {
        return connectFromSettings()
                && useDynamic(QStringLiteral("DELETE FROM UWAGI WHERE STOPKA = 'z serwera'"),
                              false, true)
                && (disconnectDatabase(true), true);
    };
    ASSERT_TRUE(unmark());
    QDir().mkpath(env.path(QStringLiteral("serwer")));
    const QString serverFile = env.path(QStringLiteral("serwer/nowyreal.fdb"));
    ASSERT_TRUE(writeBytes(serverFile, marked));
    const QString archive = env.path(QStringLiteral("serwer/kopia.zip"));
    ASSERT_TRUE(exporter->exportData(serverFile, archive));
    // The entry is called as the configuration names the database, although the exported file was
    // nowyreal.fdb.
    EXPECT_EQ(zipEntries(archive), QStringList{getConfiguration()->databaseFileName()});
    // The comparison goes by content, so the differing names of the entry and the file do not
    // matter.
    EXPECT_TRUE(ExportImport::archiveHoldsCopyOf(archive, serverFile));

    const QString previousVersion = env.path(QStringLiteral("poprzednia.zip"));
    ASSERT_TRUE(writeZip(previousVersion, {{"nowyreal.fdb", marked}}));
    const QString two = env.path(QStringLiteral("dwie.zip"));
    // With two database files under unknown names there is no telling which one is meant.
    ASSERT_TRUE(writeZip(two, {{"nowyreal.fdb", marked}, {"inna.fdb", marked}}));
    const QString inFolder = env.path(QStringLiteral("w_folderze.zip"));
    // A single database file, but inside a folder; under a name that is not the program's it is
    // taken only from the top level.
    ASSERT_TRUE(writeZip(inFolder, {{"kopie/nowyreal.fdb", marked}}));

    // Opens and closes the connection itself, so the file is free for the next import. A failed
    // connection gives -1 and cannot pass for "no marker".
    const auto markers = [this] {
        const int found = connectFromSettings()
                ? count(QStringLiteral("SELECT COUNT(*) FROM UWAGI WHERE STOPKA = 'z serwera'"))
                : -1;
        disconnectDatabase(true);
        return found;
    };
    for (const QString &taken : {archive, previousVersion}) {
        // The marker must be absent before each import, so that the 1 found afterwards comes from
        // this archive; unmark() then restores that state for the next round.
        ASSERT_EQ(markers(), 0) << taken.toStdString();
        ASSERT_TRUE(exporter->importData(database(), taken))
                << taken.toStdString() << " " << env.presenter().last().text.toStdString();
        EXPECT_EQ(markers(), 1) << taken.toStdString();
        ASSERT_TRUE(unmark());
    }
    for (const QString &refused : {two, inFolder}) {
        env.presenter().clear();
        EXPECT_FALSE(exporter->importData(database(), refused)) << refused.toStdString();
        EXPECT_EQ(env.presenter().last().text,
                  QStringLiteral("Nie znaleziono pliku z bazą danych w archiwum!"));
        EXPECT_EQ(markers(), 0) << refused.toStdString();
    }
}
