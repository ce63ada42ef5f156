#include "datasafety.h"

#include "settingstab.h"
#include "tformlogin.h"
#include "tformmain.h"

#include <database/connectionfailures.h>
#include <database/databasecleaner.h>
#include <database/exportimport.h>
#include <database/schemaupgrade.h>
#include <database/tformdatabase.h>
#include <documents/numeration.h>
#include <frame/configuration.h>
#include <frame/filehelpers.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/network.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <frame/wholefilewriter.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/mainpages.h>
#include <platform/clock.h>
#include <platform/openfiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>
#include <QThread>

namespace {

const QString adminSection = QStringLiteral("Admin");
const QString cloudsSection = QStringLiteral("Clouds");

bool onLocalServer()
{
    return getServer() == localServerName();
}

// A dialog of our own (not the desktop's), so that it behaves the same everywhere.
QString runFileDialog(QWidget *owner, const char *name, QFileDialog::AcceptMode mode,
                      const QString &folder, const QString &fileName, const QString &filter)
{
    QFileDialog dialog(owner, QString(), folder, filter);
    dialog.setObjectName(QLatin1String(name));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
    if (mode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(QStringLiteral("zip"));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

DataSafety::DataSafety(TFormMain *window) : QObject(window), m_window(window) {}

void DataSafety::removeArchiveLeftovers()
{
    recoverInterruptedImports();
    IIniFile *ini = m_window->iniFile();
    IConfiguration *configuration = m_window->configuration();
    if (!ini || !configuration)
        return;
    const QStringList folders = {
            configuration->dataFolder(), QFileInfo(configuration->databasePath()).absolutePath(),
            ini->getString(adminSection, QStringLiteral("sciezka"), QString()),
            ini->getString(cloudsSection, QStringLiteral("sciezkaDropbox"), QString()),
            ini->getString(cloudsSection, QStringLiteral("sciezkaGoogle"), QString()),
            ini->getString(QStringLiteral("MainForm"), QStringLiteral("DatabaseDir"),
                           QString())};
    ExportImport::removeLeftovers(folders);
    // The folders the settings name, where the program writes too (the PDF folder).
    WholeFileWriter::removeLeftovers(
            folders + QStringList{ini->getString(adminSection, QStringLiteral("pdfpath"),
                                                 QString())});
}

DataSafety::~DataSafety() = default;

ExportImport &DataSafety::exportImport()
{
    if (!m_exportImport)
        m_exportImport.reset(newExportImport(m_window->configuration(), m_window->logging(),
                                             m_window->iniFile()));
    return *m_exportImport;
}

void DataSafety::btnMainExportClick()
{
    if (!onLocalServer()) {
        showMessage(29);
        return;
    }
    const QString path = runFileDialog(m_window, "SaveDialog1", QFileDialog::AcceptSave,
                                       m_window->getDatabaseDir(),
                                       exportImport().archiveFileName(),
                                       QStringLiteral("Archiwum ZIP (*.zip *.ZIP)"));
    if (path.isEmpty())
        return;
    deleteFileIfExists(path);
    if (exportImport().exportData(getDatabasePath(), path))
        showMessage(31);
}

void DataSafety::btnMainImportClick()
{
    if (isDatabaseUsable())
        m_window->mainPages()->setCurrentIndex(PageWystaw);
    if (!onLocalServer()) {
        showNotice(34);
        return;
    }
    const QString path = runFileDialog(m_window, "OpenDialog1", QFileDialog::AcceptOpen,
                                       m_window->getDatabaseDir(), QString(),
                                       QStringLiteral("Archiwum (*.zip *.fdb *.ZIP *.FDB)"));
    if (path.isEmpty() || !askConfirmation(1))
        return;
    disconnectDatabase(true);
    bool imported = false;
    if (!exportImport().importData(getDatabasePath(), path)) {
        // The refusal has told its reason. The working database was left as it was:
        // back to it.
        connectFromSettings();
    } else {
        QThread::msleep(1000);
        const bool connected = connectFromSettings();
        if (!connected || !isDatabaseUsable()) {
            undoImport();
            return;
        }
        exportImport().forgetReplacedDatabase();
        showMessage(36);
        resetNumerationCounters(QDate(1899, 12, 31));
        m_window->iniFile()->setDate(QStringLiteral("MainForm"), QStringLiteral("DataNumeracji"),
                                     currentDate());
        imported = true;
    }
    // The issuing tab starts anew from the imported data once the window takes the
    // database as usable again: nothing of the data it replaced stays on show.
    if (m_window->checkProgramState() && imported && m_window->issuingActions())
        m_window->issuingActions()->newDocument();
}

// The imported database could not be brought to this version or opened: the data it
// replaced go back in place and the program goes on with them; the user hears why.
void DataSafety::undoImport()
{
    const QString stop = lastUpgradeStop();
    QString reason = getErrorKind() == 4 && !stop.isEmpty()
            ? QStringLiteral("nie można uaktualnić bazy: ") + stop
            : QStringLiteral("nie można otworzyć zaimportowanej bazy");
    reason += QLatin1Char('.') + putKeptDatabaseBack();
    if (ILogging *log = m_window->logging())
        log->error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnMainImportClick ") + reason);
    showMessage(34, reason);
    m_window->checkProgramState();
}

QString DataSafety::putKeptDatabaseBack()
{
    ExportImport &archives = exportImport();
    QString told;
    const PutBack result = putBack([&archives](const QString &database) {
        return archives.restoreReplacedDatabase(database);
    });
    if (result != PutBack::Failed)
        return restoredText(result);
    if (!archives.keptDatabaseLeft().isEmpty())
        told += keptFileText(archives.keptDatabaseLeft());
    if (!archives.safetyArchive().isEmpty())
        told += archiveText(archives.safetyArchive());
    return told;
}

DataSafety::PutBack DataSafety::putBack(const std::function<bool(const QString &)> &restore)
{
    disconnectDatabase(true);
    const QString database = getDatabasePath();
    // Every handle on the imported file goes before the kept one takes its name: the
    // engine would take a new attachment to that name to a file it still holds open.
    const bool released = waitUntilFileReleased(fileIdentity(database), 2000);
    if (!restore(database))
        return PutBack::Failed;
    // Connected only to the file now in place (the data module checks whose handle it
    // takes).
    if (released && connectFromSettings() && isDatabaseUsable())
        return PutBack::Connected;
    disconnectDatabase(true);
    return PutBack::OnDiskOnly;
}

QString DataSafety::restoredText(PutBack result)
{
    return result == PutBack::Connected
            ? QStringLiteral("\nPrzywrócono dotychczasowe dane.")
            : QStringLiteral("\nPrzywrócono dotychczasowe dane; uruchom program ponownie, aby "
                             "z nimi pracować.");
}

QString DataSafety::keptFileText(const QString &file)
{
    return QStringLiteral("\nDotychczasowa baza danych pozostaje w pliku ") + file
            + QLatin1Char('.');
}

QString DataSafety::archiveText(const QString &archive)
{
    return QStringLiteral("\nDotychczasowe dane są w archiwum ") + archive + QLatin1Char('.');
}

// An import that a kill or a power cut ended between putting the imported file in place
// and seeing it work left the working database it replaced in a working folder beside
// it. When the imported one cannot be used, the kept one goes back; when it can, the
// import stands and the kept copy goes only where an archive holds its data. What cannot
// go back stays, named to the user with the archive of its data.
void DataSafety::recoverInterruptedImports()
{
    // Looked for first, so that a start with nothing to recover asks the data module
    // nothing.
    IIniFile *ini = m_window->iniFile();
    IConfiguration *configuration = m_window->configuration();
    if (!ini || !configuration || !formDatabase())
        return;
    const QString database = ini->getString(QStringLiteral("Connection"),
                                            QStringLiteral("Database"),
                                            configuration->databasePath());
    const QList<ExportImport::KeptDatabase> found =
            ExportImport::keptDatabasesOfEndedRuns(database);
    if (found.isEmpty() || !onLocalServer() || getDatabasePath() != database)
        return;
    for (const ExportImport::KeptDatabase &kept : found) {
        const FileIdentity keptFile = fileIdentity(kept.file);
        // Put back already, or the kill came before the swap: the working file is the kept one.
        if (!keptFile.valid || keptFile == fileIdentity(database)) {
            removeDirectory(kept.folder);
            continue;
        }
        QString told;
        if (isDatabaseUsable()) {
            if (ExportImport::archiveHoldsCopyOf(kept.safetyArchive, kept.file)) {
                removeDirectory(kept.folder);
                continue;
            }
            told = QStringLiteral("Import danych przerwany przy poprzednim uruchomieniu "
                                  "programu pozostawił zaimportowane dane.")
                    + keptFileText(kept.file);
            showMessageText(MessageType::Warning, told);
            continue;
        }
        const QString stop = lastUpgradeStop();
        told = QStringLiteral("import danych przerwany przy poprzednim uruchomieniu programu, ")
                + (getErrorKind() == 4 && !stop.isEmpty()
                           ? QStringLiteral("nie można uaktualnić bazy: ") + stop
                           : QStringLiteral("nie można otworzyć zaimportowanej bazy"))
                + QLatin1Char('.');
        const PutBack result = putBack([&kept](const QString &path) {
            return ExportImport::putBack(kept.file, path);
        });
        if (result == PutBack::Failed) {
            told += keptFileText(kept.file);
            if (!kept.safetyArchive.isEmpty())
                told += archiveText(kept.safetyArchive);
        } else {
            removeDirectory(kept.folder);
            told += restoredText(result);
        }
        if (ILogging *log = m_window->logging())
            log->error(QStringLiteral("BrindelCode\\Unit1 TFormMain::initializeProgram ") + told);
        showMessage(34, told);
    }
}

void DataSafety::btnMainPolaczClick()
{
    if (isDatabaseUsable())
        m_window->mainPages()->setCurrentIndex(PageWystaw);
    showLogin(m_window, m_window->iniFile(), m_window->configuration());
    if (m_window->checkProgramState() && m_window->issuingTab())
        m_window->issuingTab()->refillIssuingCombos();
}

void DataSafety::saveBackupSettings()
{
    IIniFile *ini = m_window->iniFile();
    if (!ini || !formDatabase())
        return;
    // What the settings tab shows now; the ini file is written after the archives.
    SettingsTabValues values;
    if (m_settingsTab) {
        values = m_settingsTab->values();
    } else {
        values.backupPeriod = ini->getInt(adminSection, QStringLiteral("rgArchiwizacja"), 3);
        values.backupFolder = ini->getString(adminSection, QStringLiteral("sciezka"), QString());
        values.cloudPeriod = ini->getInt(cloudsSection, QStringLiteral("czasArchiwizacji"), 0);
        values.dropbox = ini->getBool(cloudsSection, QStringLiteral("Dropbox"), false);
        values.dropboxFolder = ini->getString(cloudsSection, QStringLiteral("sciezkaDropbox"),
                                              QString());
        values.google = ini->getBool(cloudsSection, QStringLiteral("Google"), false);
        values.googleFolder = ini->getString(cloudsSection, QStringLiteral("sciezkaGoogle"),
                                             QString());
    }
    // A database server that does not answer is told in the archive's words.
    const ConnectionNotices notices(
            ConnectionNotices::genericLostText(),
            QStringLiteral("Serwer bazy danych nie odpowiada.\nArchiwum danych nie zostało "
                           "zapisane; zostanie zapisane przy następnym zamknięciu programu. "
                           "Sprawdź, czy serwer działa i czy sieć jest sprawna."));
    ExportImport &archives = exportImport();
    archives.setReopenAfterExport(!m_closingEndsProgram);
    const QString database = getDatabasePath();
    const int local = values.backupPeriod;
    archives.backupReminder(database, values.backupFolder, local >= 1 && local <= 3 ? local : 0,
                            ExportImport::Local);
    const int cloud = values.cloudPeriod + 1;
    if (values.dropbox)
        archives.backupReminder(database, values.dropboxFolder, cloud, ExportImport::Dropbox);
    if (values.google)
        archives.backupReminder(database, values.googleFolder, cloud, ExportImport::Google);
    archives.setReopenAfterExport(true);
    // Only the scratch database comes back, so that the shutdown can empty its tables; a
    // failure here means the engine is going down and there is nothing to empty.
    if (m_closingEndsProgram && !isConnected())
        formDatabase()->tempDatabase().open();
}

QString DataSafety::localArchiveFolder() const
{
    if (m_settingsTab)
        return m_settingsTab->values().backupFolder;
    return m_window->iniFile()->getString(adminSection, QStringLiteral("sciezka"), QString());
}

QString DataSafety::backupBeforeMaintenance()
{
    const QString folder = localArchiveFolder();
    const QString base = !folder.isEmpty() && QFileInfo(folder).isDir()
            ? folder
            : m_window->configuration()->dataFolder();
    return exportImport().archiveOfCurrentData(getDatabasePath(), base);
}

void DataSafety::attachSettingsTab(SettingsTab *tab)
{
    m_settingsTab = tab;
    tab->setDisplayName(m_window->configuration()->displayName());
    // Exceptions end here, logged, as in every handler of the window.
    const auto guarded = [this](const char *method, void (DataSafety::*handler)()) {
        return [this, method, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception &e) {
                if (ILogging *log = m_window->logging())
                    log->error(QStringLiteral("BrindelCode\\Unit1 TFormMain::")
                               + QLatin1String(method) + QLatin1Char(' ')
                               + QString::fromUtf8(e.what()));
            }
        };
    };
    connect(tab, &SettingsTab::repairDatabaseClicked, this,
            guarded("btnRepairDatabaseClick", &DataSafety::btnRepairDatabaseClick));
    connect(tab, &SettingsTab::clearProgramClicked, this,
            guarded("btnClearProgramClick", &DataSafety::btnClearProgramClick));
}

void DataSafety::btnRepairDatabaseClick()
{
    if (!onLocalServer()) {
        showMessage(27);
        return;
    }
    QProgressBar *progress = m_settingsTab ? m_settingsTab->repairProgress() : nullptr;
    if (progress) {
        progress->show();
        progress->repaint();
    }
    DatabaseCleaner cleaner(m_window->logging());
    cleaner.resetVersion();
    disconnectDatabase(true);
    backupBeforeMaintenance();
    const bool usable = cleaner.repairDatabase(m_window->configuration());
    if (progress)
        progress->hide();
    if (usable) {
        showMessage(95);
        endProgram();
    } else {
        showMessage(96);
    }
}

void DataSafety::btnClearProgramClick()
{
    if (!onLocalServer()) {
        showMessage(27);
        return;
    }
    if (!askQuestion(1))
        return;
    disconnectDatabase(true);
    const QString archive = backupBeforeMaintenance();
    // Nothing goes unless the day's archive is there and holds the database; the
    // export has told the user why it is not.
    if (!exportImport().archiveHoldsDatabase(archive)) {
        connectFromSettings();
        m_window->checkProgramState();
        return;
    }
    IConfiguration *configuration = m_window->configuration();
    if (!deleteFileIfExists(configuration->iniFilePath())
        || !deleteFileIfExists(configuration->databasePath())) {
        showMessage(38, archive);
        endProgram();
        return;
    }
    removeDirectory(configuration->columnsFolder());
    deleteFileIfExists(configuration->passwordFilePath());
    removeDirectory(configuration->settingsFolder());
    deleteFileIfExists(configuration->mailPasswordFilePath());
    deleteFileIfExists(configuration->legacyMailIniPath());
    showMessage(26, archive);
    endProgram();
}

void DataSafety::endProgram()
{
    m_window->endWithoutClosing();
    // The message loop ends; the window's closing sequence does not run.
    if (m_closingEndsProgram)
        QCoreApplication::exit(0);
}
