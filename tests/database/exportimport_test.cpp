#include "datamodulefixture.h"

#include <database/databasecleaner.h>
#include <database/exportimport.h>
#include <database/schemaupgrade.h>
#include <database/tformdatabase.h>
#include <frame/configuration.h>
#include <frame/filehelpers.h>
#include <frame/inifile.h>
#include <platform/clock.h>
#include <platform/processrunner.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace {

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A zip archive holding the given entries (name, bytes).
bool writeZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE,
                              &code);
    if (!archive)
        return false;
    for (const auto &entry : entries) {
        void *bytes = std::malloc(size_t(entry.second.size()) + 1);
        std::memcpy(bytes, entry.second.constData(), size_t(entry.second.size()));
        zip_source_t *source = zip_source_buffer(archive, bytes,
                                                 zip_uint64_t(entry.second.size()), 1);
        if (!source || zip_file_add(archive, entry.first.constData(), source, 0) < 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

QStringList zipEntries(const QString &path)
{
    QStringList names;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    zip_discard(archive);
    return names;
}

// Validation by the engine's own tool in a process of its own: no output means no
// error was found.
ProcessResult validate(const QString &path)
{
    ProcessRunner runner;
    runner.setEnvironmentValue(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    runner.setTimeout(60000);
    return runner.run(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), path});
}

} // namespace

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
        exporter.reset();
        DataModuleTest::TearDown();
    }
    QString dataFolder() const { return getConfiguration()->dataFolder(); }
    QString database() const { return getDatabasePath(); }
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
    const struct { int ago; int period; bool due; } cases[] = {
            {7, 2, true}, {6, 2, false}, {1, 1, true}, {0, 1, false}, {30, 3, true},
            {29, 3, false}, {365, 0, false}, {365, 4, false}, {-3, 1, false}};
    for (const auto &c : cases)
        EXPECT_EQ(ExportImport::isBackupDue(today.addDays(-c.ago), c.period), c.due)
                << c.ago << " days, period " << c.period;
    EXPECT_EQ(ExportImport::locationName(0), QStringLiteral("local"));
    EXPECT_EQ(ExportImport::locationName(1), QStringLiteral("dropbox"));
    EXPECT_EQ(ExportImport::locationName(2), QStringLiteral("google"));
    EXPECT_EQ(ExportImport::locationName(7), QStringLiteral("local"));
    EXPECT_EQ(exporter->archiveFileName(),
              QStringLiteral("dane_") + getConfiguration()->shortName()
                      + QStringLiteral("_2017-01-31.zip"));
}

TEST_F(ExportImportTest, ExportWhileConnectedGivesAValidDatabaseAndReconnects)
{
    ASSERT_TRUE(useDynamic(QStringLiteral("UPDATE VERSION SET VERSION = VERSION"), false, true));
    const QString archive = env.path(QStringLiteral("out/kopia.zip"));
    QDir().mkpath(env.path(QStringLiteral("out")));
    EXPECT_FALSE(exporter->exportData(database(), QString()));
    ASSERT_TRUE(exporter->exportData(database(), archive));
    EXPECT_TRUE(isConnected());
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM VERSION")), 0);
    EXPECT_EQ(zipEntries(archive), QStringList{QFileInfo(database()).fileName()});
    EXPECT_EQ(getIniFile()->getString(QStringLiteral("MainForm"), QStringLiteral("DatabaseDir"),
                                      QString()),
              env.path(QStringLiteral("out/")));

    // Unpacked into a folder of its own, the file passes the engine's validation.
    disconnectDatabase(true);
    const QString unpacked = env.path(QStringLiteral("check/") + QFileInfo(database()).fileName());
    QDir().mkpath(env.path(QStringLiteral("check")));
    ASSERT_TRUE(exporter->importZipData(unpacked, archive));
    const ProcessResult result = validate(unpacked);
    EXPECT_TRUE(result.succeeded()) << result.errorText.toStdString()
                                    << result.standardError.constData();
    EXPECT_TRUE(result.standardOutput.trimmed().isEmpty()) << result.standardOutput.constData();
    EXPECT_TRUE(result.standardError.trimmed().isEmpty()) << result.standardError.constData();
}

TEST_F(ExportImportTest, RefusedArchivesLeaveTheWorkingDatabaseAsItWas)
{
    disconnectDatabase(true);
    const QByteArray before = fileHash(database());
    ASSERT_FALSE(before.isEmpty());
    const QString empty = env.path(QStringLiteral("bez_bazy.zip"));
    ASSERT_TRUE(writeZip(empty, {{"readme.txt", "nic"}}));
    const QString climbing = env.path(QStringLiteral("ucieczka.zip"));
    ASSERT_TRUE(writeZip(climbing, {{"../../x", "zle"}, {QFileInfo(database()).fileName().toUtf8(), "zle"}}));
    const QString upper = env.path(QStringLiteral("X.ZIP"));
    QFile::copy(empty, upper);
    const QString broken = env.path(QStringLiteral("zepsute.zip"));
    ASSERT_TRUE(writeTextFile(broken, QStringLiteral("to nie jest archiwum")));

    EXPECT_FALSE(exporter->importData(database(), empty));
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie znaleziono pliku z bazą danych w archiwum!"));
    EXPECT_FALSE(exporter->importData(database(), upper));
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Wybrano błędny plik! Proszę wskazać plik *.zip lub *.fdb."));
    EXPECT_FALSE(exporter->importData(database(), climbing));
    EXPECT_TRUE(env.presenter().last().text.contains(QStringLiteral("../../x")));
    EXPECT_FALSE(exporter->importData(database(), broken));
    EXPECT_TRUE(env.presenter().last().text.startsWith(QStringLiteral("Błąd podczas dearchiwizacji")));

    EXPECT_EQ(fileHash(database()), before);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(database()).dir().filePath(QStringLiteral("../../x"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(dataFolder()).filePath(QStringLiteral("../../x"))));
    QDirIterator files(env.root(), {QStringLiteral("x")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext());
    // The safety copy of the working database was made once, before the first import.
    EXPECT_EQ(zipEntries(dataFolder() + exporter->archiveFileName()),
              QStringList{QFileInfo(database()).fileName()});
    EXPECT_TRUE(exporter->importData(database(), database()));
    EXPECT_FALSE(exporter->importData(database(), QString()));

    for (const char *name : {"/etc/x", "..\\x", "a/../../x", "C:/x", "", "db/../.."})
        EXPECT_FALSE(ExportImport::isSafeEntryName(QLatin1String(name))) << name;
    for (const char *name : {"Brindel.fdb", "db/Brindel.fdb", "a..b/c"})
        EXPECT_TRUE(ExportImport::isSafeEntryName(QLatin1String(name))) << name;
}

TEST_F(ExportImportTest, ImportTakesTheDatabaseFromItsFolderAndReplacesTheFile)
{
    disconnectDatabase(true);
    QFile file(database());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    const QByteArray other = original + QByteArray(4096, '\0');
    const QString archive = env.path(QStringLiteral("w_folderze.zip"));
    ASSERT_TRUE(writeZip(archive, {{"inne.txt", "x"},
                                   {"db/" + QFileInfo(database()).fileName().toUtf8(), other}}));
    ASSERT_TRUE(exporter->importData(database(), archive)) << env.presenter().last().text.toStdString();
    EXPECT_EQ(fileHash(database()), QCryptographicHash::hash(other, QCryptographicHash::Sha256));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("inne.txt")));

    // A bare database file is taken as it is.
    const QString bare = env.path(QStringLiteral("kopia.fdb"));
    ASSERT_TRUE(QFile::copy(dataFolder() + exporter->archiveFileName(), bare + QStringLiteral(".zip")));
    QFile out(bare);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(original);
    out.close();
    ASSERT_TRUE(exporter->importData(database(), bare));
    EXPECT_EQ(fileHash(database()), QCryptographicHash::hash(original, QCryptographicHash::Sha256));
    EXPECT_TRUE(connectFromSettings());
}

TEST_F(ExportImportTest, ScheduledBackupWritesTodaysArchiveAndRemembersTheDay)
{
    IIniFile *ini = getIniFile();
    const QString folder = env.path(QStringLiteral("kopie/"));
    QDir().mkpath(folder);
    const QString key = QStringLiteral("Data_archiwizacji_local");
    const QString target = folder + QStringLiteral("dane_") + getConfiguration()->shortName()
            + QStringLiteral("_2017-01-31.zip");

    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-6));
    exporter->backupReminder(database(), folder, 2, ExportImport::Local);
    EXPECT_FALSE(QFileInfo::exists(target));

    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-7));
    exporter->backupReminder(database(), folder, 2, ExportImport::Local);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(ini->getDate(QStringLiteral("Admin"), key, QDate()), currentDate());
    EXPECT_TRUE(isConnected());

    // A folder typed without its final separator still takes the archive inside.
    QFile::remove(target);
    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-1));
    exporter->backupReminder(database(), env.path(QStringLiteral("kopie")), 1, ExportImport::Local);
    EXPECT_TRUE(QFileInfo::exists(target));

    env.presenter().clear();
    exporter->backupReminder(database(), QString(), 1, ExportImport::Dropbox);
    exporter->backupReminder(database(), env.path(QStringLiteral("brak/")), 0, ExportImport::Google);
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_TRUE(env.presenter().last().text.startsWith(
            QStringLiteral("Archiwizacja automatyczna nie powiodła się.")));
    EXPECT_FALSE(ini->getString(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji_google"),
                                QString()).size());

    // The local location with no folder backs up into the data folder.
    ini->setDate(QStringLiteral("Admin"), key, currentDate().addDays(-40));
    exporter->backupReminder(database(), QString(), 3, ExportImport::Local);
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + exporter->archiveFileName()));
}

TEST_F(ExportImportTest, RepairKeepsEveryRowAndLeavesNoBackupBehind)
{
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
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UWAGI WHERE STOPKA = 'stopka po naprawie'")), 1);
    QDirIterator it(env.root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_FALSE(path.endsWith(QLatin1String(".fbk")) || path.endsWith(QLatin1String(".restore")))
                << path.toStdString();
    }
    EXPECT_TRUE(logTexts("ERROR").isEmpty()) << logTexts("ERROR").join('\n').toStdString();
    TFormDatabase::setSchemaUpgrade({});
}

TEST_F(ExportImportTest, FailedBackupLeavesTheDatabaseFileUntouched)
{
    disconnectDatabase(true);
    const QByteArray before = fileHash(database());
    const QString failing = env.path(QStringLiteral("gbak"));
    ASSERT_TRUE(writeTextFile(failing, QStringLiteral("#!/bin/sh\necho broken >&2\nexit 1\n")));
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
    EXPECT_EQ(logTexts("ERROR").size(), 3);
}
