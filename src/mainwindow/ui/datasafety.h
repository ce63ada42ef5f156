#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ExportImport;
class SettingsTab;
class TFormMain;

// The main window's operations on the whole working database: export to an archive
// and import from one ("Eksport danych", "Import danych"), the automatic archives when
// the window closes, and the archive put aside before maintenance. The backup settings
// are read from the ini file the settings tab writes.
class DataSafety : public QObject
{
public:
    explicit DataSafety(TFormMain *window);
    ~DataSafety() override;

    void btnMainExportClick();
    void btnMainImportClick();
    // "Baza danych": the connection dialog, then the start-up state check again.
    void btnMainPolaczClick();
    // The automatic archives that are due: the local folder, then Dropbox and Google
    // Drive when their boxes are ticked.
    void saveBackupSettings();
    // An archive of the database as it is now in the local archive folder of the
    // settings tab (else the data folder): today's, or a new one with the time in its
    // name when today's holds an older state; its path, empty when it failed.
    QString backupBeforeMaintenance();

    // The settings tab's folders and its repair and reset buttons.
    void attachSettingsTab(SettingsTab *tab);
    // "Napraw bazę danych": backup and restore of the working database with the engine's
    // tool after putting an archive aside; on success the program ends.
    void btnRepairDatabaseClick();
    // "Zresetuj dane programu": after the question and an archive that opens, the working
    // database and every settings file go, and the program ends.
    void btnClearProgramClick();

    // Closing the window ends the program: the automatic archives at closing leave the
    // main connection closed (the engine may be shutting down already).
    void setClosingEndsProgram(bool ends) { m_closingEndsProgram = ends; }

    ExportImport &exportImport();
    // What exports and imports of an earlier run that was killed left in the folders
    // the program writes archives to (at start); an import cut short is undone first
    // when its data cannot be used.
    void removeArchiveLeftovers();

private:
    void undoImport();
    // The working database the last import replaced back in place, closing every handle
    // on the imported file first and connecting to the restored file only; what the user
    // is told of it, a sentence for each line.
    QString putKeptDatabaseBack();
    enum class PutBack { Connected, OnDiskOnly, Failed };
    // Closes the connection, waits until no handle is left on the working file, lets
    // restore put the kept file in its place and connects to it.
    PutBack putBack(const std::function<bool(const QString &database)> &restore);
    static QString restoredText(PutBack result);
    static QString keptFileText(const QString &file);
    static QString archiveText(const QString &archive);
    void recoverInterruptedImports();
    // The local archive folder as the settings tab shows it now.
    QString localArchiveFolder() const;
    // Ends the run without the window's closing sequence: nothing is written back.
    void endProgram();

    TFormMain *m_window;
    SettingsTab *m_settingsTab = nullptr;
    bool m_closingEndsProgram = false;
    std::unique_ptr<ExportImport> m_exportImport;
};
