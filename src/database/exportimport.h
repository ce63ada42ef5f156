#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IConfiguration;
class IIniFile;
class ILogging;
class RunFolder;

// Moves the whole working database in and out of the program.
class IExportImport
{
public:
    virtual ~IExportImport() = default;

    virtual void release() = 0;
    // "dane_" + short name + "_" + today (yyyy-MM-dd) + ".zip"
    virtual QString archiveFileName() const = 0;
    // Packs the database file into the archive under its bare name.
    virtual bool exportData(const QString &databasePath, const QString &archivePath) = 0;
    // Replaces the database file by the one in a zip archive or by a database file.
    virtual bool importData(const QString &databasePath, const QString &sourcePath) = 0;
    // Makes the scheduled backup of one location when it is due.
    virtual void backupReminder(const QString &databasePath, const QString &folder, int period,
                                int location) = 0;
};

// The archive is a zip file written in process; the working database is packed while
// no connection of ours is open on it (an open main connection is closed for the time
// of the packing and opened again), so the archive holds a consistent file. Every
// archive is private to the user and is written in a private folder beside its target,
// taking its name only when complete; a database that does not open cleanly never
// replaces an archive. An import trusts nothing in the archive: entries are regular
// files with names inside the folder, the database is unpacked within its declared
// size and a bound, checked by the engine as a database of this program in a side
// file, and only then renamed over the working file.
class ExportImport : public IExportImport
{
public:
    enum Location { Local = 0, Dropbox = 1, Google = 2 };

    ExportImport(IConfiguration *configuration, ILogging *logging, IIniFile *iniFile);
    ~ExportImport() override;

    void release() override;
    QString archiveFileName() const override;
    bool exportData(const QString &databasePath, const QString &archivePath) override;
    bool importData(const QString &databasePath, const QString &sourcePath) override;
    void backupReminder(const QString &databasePath, const QString &folder, int period,
                        int location) override;

    // Due when the last backup date plus 0 (daily, 1), 6 (weekly, 2) or 29 (monthly, 3)
    // days lies before today; whole days. Any other period is never due.
    static bool isBackupDue(const QDate &lastDate, int period);
    // "local", "dropbox" or "google"; anything else is "local".
    static QString locationName(int location);
    // "Data_archiwizacji_" + the location's name.
    static QString backupDateKey(int location);
    // False for an entry name that is absolute, names a drive or climbs out with "..".
    static bool isSafeEntryName(const QString &name);
    // A private working folder of this run in folder (".dane-tmp-<pid>-XXXXXX", locked
    // while it lives), which removeLeftovers takes away when the run ended before it could.
    static std::unique_ptr<RunFolder> newWorkFolder(const QString &folder);
    // Removes the working folders that exports, imports and repairs of this user's ended
    // runs (killed) left in these folders; a live run's, another user's and the working
    // database an import kept aside (keptDatabasesOfEndedRuns) stay.
    static void removeLeftovers(const QStringList &folders);

    // The working database that an import of an ended run kept aside beside the working
    // file: the run was killed between putting the imported file in place and seeing it
    // work.
    struct KeptDatabase
    {
        QString folder; // the working folder holding it
        QString file; // the kept database; missing when it went back in place already
        QString safetyArchive; // the archive made of it before the import; "" for none
    };
    static QList<KeptDatabase> keptDatabasesOfEndedRuns(const QString &databasePath);
    // Renames the kept file over the working database; false when it cannot.
    static bool putBack(const QString &keptFile, const QString &databasePath);

    bool importZipData(const QString &databasePath, const QString &archivePath);
    // The working database that the last import replaced is kept aside (in a private
    // folder beside it) until the caller has seen the imported one work: restore puts
    // it back in place, forget lets it go. Restore is false when none is kept or it
    // cannot be put back; the caller has closed its connection first.
    bool restoreReplacedDatabase(const QString &databasePath);
    void forgetReplacedDatabase();
    // Where the working database the last import replaced stays when it could not be put
    // back; empty when it went back or there was none.
    QString keptDatabaseLeft() const { return m_keptLeft; }
    // True when the archive opens and holds a database entry the import would take.
    bool archiveHoldsDatabase(const QString &archivePath) const;
    // True when the archive's entry for the database file holds exactly its bytes.
    static bool archiveHoldsCopyOf(const QString &archivePath, const QString &databasePath);
    // Whether an export that closed our connection opens it again (the default). The
    // closing of the program leaves it closed.
    void setReopenAfterExport(bool reopen) { m_reopenAfterExport = reopen; }
    // An archive in folder that holds the database as it is now: today's archive
    // when it holds it or is not there yet, else a new one with the time in its name
    // ("dane_Kortum_2017-01-31_14-05-09.zip"), so that no archive is ever replaced by
    // other data. Its path; empty when it could not be written.
    QString archiveOfCurrentData(const QString &databasePath, const QString &folder);
    // Today's archive in the data folder (archiveOfCurrentData).
    bool safetyBackup(const QString &databasePath);
    // The archive the last safety backup wrote or found; empty when it failed.
    QString safetyArchive() const { return m_safetyArchive; }
    // The largest database file an import unpacks, in bytes.
    void setEntrySizeLimit(qint64 bytes) { m_entrySizeLimit = bytes; }
    static constexpr qint64 defaultEntrySizeLimit = qint64(2) << 30;
    // Makes the writing of every archive fail with this system error (ENOSPC: the
    // disk is full) until set back to 0.
    static void setArchiveWriteFailureForTests(int error);

private:
    // The archive entry names that may hold the database, in the order they are taken.
    QStringList candidateNames() const;
    // Packs the database into the archive chooseArchive names once our connection to
    // it is closed; the archive's path, empty (the user told) on failure.
    QString packDatabase(const QString &databasePath,
                         const std::function<QString()> &chooseArchive);
    // fullFolder receives the folder that lacked the space, when that stopped it.
    bool writeArchive(const QString &databasePath, const QString &archivePath,
                      QString *error, QString *fullFolder) const;
    // Checks the file unpacked or copied into a private folder beside the working
    // database and renames it over that; the user is told why when it is refused.
    bool installDatabase(const QString &sideFile, const QString &databasePath);
    bool importDatabaseFile(const QString &databasePath, const QString &sourcePath);
    void refuseImport(const char *method, const QString &reason) const;
    void logError(const char *method, const QString &message) const;

    IConfiguration *m_configuration;
    ILogging *m_logging;
    IIniFile *m_iniFile;
    QString m_shortName;
    bool m_reopenAfterExport = true;
    qint64 m_entrySizeLimit = defaultEntrySizeLimit;
    std::unique_ptr<RunFolder> m_replaced;
    QString m_safetyArchive;
    QString m_keptLeft;
};

ExportImport *newExportImport(IConfiguration *configuration, ILogging *logging,
                              IIniFile *iniFile);
