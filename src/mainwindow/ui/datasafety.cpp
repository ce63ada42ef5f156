#include "datasafety.h"

#include "tformmain.h"

#include <database/exportimport.h>
#include <database/tformdatabase.h>
#include <documents/numeration.h>
#include <frame/configuration.h>
#include <frame/filehelpers.h>
#include <frame/inifile.h>
#include <frame/messages.h>
#include <frame/network.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <mainwindow/issuingactions.h>
#include <mainwindow/mainpages.h>
#include <platform/clock.h>

#include <QDir>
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
    if (!exportImport().importData(getDatabasePath(), path)) {
        showMessage(34);
        // The working database was left as it was: back to it.
        connectFromSettings();
    } else {
        QThread::msleep(1000);
        if (!connectFromSettings()) {
            showMessage(34);
            return;
        }
        showMessage(36);
        resetNumerationCounters(QDate(1899, 12, 31));
        m_window->iniFile()->setDate(QStringLiteral("MainForm"), QStringLiteral("DataNumeracji"),
                                     currentDate());
        if (m_window->issuingActions())
            m_window->issuingActions()->newDocument();
    }
    m_window->checkProgramState();
}

void DataSafety::saveBackupSettings()
{
    IIniFile *ini = m_window->iniFile();
    if (!ini || !formDatabase())
        return;
    const QString database = getDatabasePath();
    const int local = ini->getInt(adminSection, QStringLiteral("rgArchiwizacja"), 3);
    exportImport().backupReminder(
            database, ini->getString(adminSection, QStringLiteral("sciezka"), QString()),
            local >= 1 && local <= 3 ? local : 0, ExportImport::Local);
    const int cloud = ini->getInt(cloudsSection, QStringLiteral("czasArchiwizacji"), 0) + 1;
    if (ini->getBool(cloudsSection, QStringLiteral("Dropbox"), false))
        exportImport().backupReminder(
                database, ini->getString(cloudsSection, QStringLiteral("sciezkaDropbox"), QString()),
                cloud, ExportImport::Dropbox);
    if (ini->getBool(cloudsSection, QStringLiteral("Google"), false))
        exportImport().backupReminder(
                database, ini->getString(cloudsSection, QStringLiteral("sciezkaGoogle"), QString()),
                cloud, ExportImport::Google);
}

QString DataSafety::backupBeforeMaintenance()
{
    const QString name = exportImport().archiveFileName();
    const QString folder = m_window->iniFile()->getString(adminSection, QStringLiteral("sciezka"),
                                                          QString());
    const QString base = !folder.isEmpty() && QFileInfo(folder).isDir()
            ? folder
            : m_window->configuration()->dataFolder();
    const QString path = QDir(base).filePath(name);
    if (!QFileInfo::exists(path))
        exportImport().exportData(getDatabasePath(), path);
    return path;
}
