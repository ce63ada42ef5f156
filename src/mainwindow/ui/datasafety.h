#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ExportImport;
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
    // The automatic archives that are due: the local folder, then Dropbox and Google
    // Drive when their boxes are ticked.
    void saveBackupSettings();
    // Today's archive in the local archive folder (else the data folder), written
    // only when it is not there yet; its path.
    QString backupBeforeMaintenance();

    ExportImport &exportImport();

private:
    TFormMain *m_window;
    std::unique_ptr<ExportImport> m_exportImport;
};
