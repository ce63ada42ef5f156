#pragma once

#include <QDate>
#include <QString>

class IConfiguration;
class IIniFile;
class ILogging;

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
// of the packing and opened again), so the archive holds a consistent file. An import
// reads the archive in process, refuses entries whose names lead out of the folder,
// and replaces the working file only once the new file is completely written beside it.
class ExportImport : public IExportImport
{
public:
    enum Location { Local = 0, Dropbox = 1, Google = 2 };

    ExportImport(IConfiguration *configuration, ILogging *logging, IIniFile *iniFile);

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

    bool importZipData(const QString &databasePath, const QString &archivePath);
    // True when the archive opens and holds a database entry the import would take.
    bool archiveHoldsDatabase(const QString &archivePath) const;
    // Whether an export that closed our connection opens it again (the default). The
    // closing of the program leaves it closed.
    void setReopenAfterExport(bool reopen) { m_reopenAfterExport = reopen; }
    // Today's archive in the data folder, unless it was written already.
    bool safetyBackup(const QString &databasePath);

private:
    // The archive entry names that may hold the database, in the order they are taken.
    QStringList candidateNames() const;
    void logError(const char *method, const QString &message) const;

    IConfiguration *m_configuration;
    ILogging *m_logging;
    IIniFile *m_iniFile;
    QString m_shortName;
    bool m_reopenAfterExport = true;
};

ExportImport *newExportImport(IConfiguration *configuration, ILogging *logging,
                              IIniFile *iniFile);
