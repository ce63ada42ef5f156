#pragma once

#include "tabhistory.h"

#include <mainwindow/mainpages.h>
#include <mainwindow/mainwindowcontroller.h>
#include <registers/activelistguard.h>

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class CommonPrintSettings;
class IColors;
class IConfiguration;
class IIniFile;
class ILogging;
class IMailService;
class IPassword;
class IPostCodes;
class ISettings;
class ArchivePage;
class IdocumentItems;
class IssuingActions;
class IssuingTabController;
struct EditionSetup;
class CornerButtons;
class CorrectionArchive;
class DataSafety;
class IssuingDefaults;
class IssuingTab;
class MainToolbar;
class QTabWidget;
class StoredDocumentLoader;
class StoredDocumentOutput;
class OrderLoader;
class OrdersRegisterPage;
class QTableView;
class SettingsTab;
class SettingsTabController;
class TaxBookPage;
class VersionCheckPanel;

// The program's one main window: the page control with the edition's tabs, the services
// it is handed at start, its start-up sequence, and what it saves and frees when it
// closes. Each tab brings its own widget (setPageContent); the window only hosts them.
class TFormMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // Keeps the services for the window's whole life (frees none of them) and creates the
    // start-up password object of the settings tab. Called once, before anything else.
    void init(IConfiguration *configuration, IPostCodes *postCodes, ISettings *settings,
              ILogging *log, IMailService *mailService, IIniFile *iniFile, IColors *colors,
              CommonPrintSettings *printSettings);
    // The start-up sequence, once the data module is connected and the report host is set
    // up. No step stops it.
    void initializeProgram();

    // "MainForm"/"DatabaseDir", default the data folder.
    QString getDatabaseDir() const;
    // Caption, then the issuing page enabled and shown exactly when the database may be
    // used; otherwise the settings page and message 0. True when usable.
    bool checkProgramState();
    void refreshFieldsMainWindow();
    // Writes the issuing tab's own state back while a stored document is shown.
    void restoreIssuingState();
    // A second start of the program asked for the window: restored and in front.
    void bringToFront();
    // The program ends without the closing sequence: closing the window saves nothing.
    void endWithoutClosing() { m_closed = true; }

    // The page control; pages by MainPage index.
    QTabWidget *mainPages() const { return ZakladkaMain; }
    QWidget *page(int index) const;
    // Puts a tab's own widget into its page, filling it; the page takes ownership. A
    // widget set before replaces nothing: call once per page.
    void setPageContent(int index, QWidget *content);
    // The page-change handling: the history gets the page, the page is prepared.
    void ZakladkaMainChange();
    // Grows the window, where the screen has room, to the whole width of the shown page.
    void growToCurrentPage();
    // "Wstecz" and "Dalej": the history's older or newer page, shown without the
    // page-change handling.
    void btnMainBackClick();
    void btnMainNextClick();
    const TabHistory &tabHistory() const { return m_history; }
    MainToolbar *toolbar() const { return m_toolbar; }
    CornerButtons *cornerButtons() const { return m_corner; }
    // The grid's column layout is kept in the file of that name in the columns folder:
    // restored at start once layouts were saved, written at close.
    void registerColumnLayout(const QString &fileName, QTableView *grid);
    // Archive sub-page to show; read from the ini at start and written back at close.
    int archiveSubPage() const { return m_archiveSubPage; }
    void setArchiveSubPage(int subPage) { m_archiveSubPage = subPage; }

    IConfiguration *configuration() const { return m_configuration; }
    IPostCodes *postCodes() const { return m_postCodes; }
    ISettings *settings() const { return m_settings; }
    ILogging *logging() const { return m_logging; }
    IMailService *mailService() const { return m_mailService; }
    IIniFile *iniFile() const { return m_iniFile; }
    IColors *colors() const { return m_colors; }
    CommonPrintSettings *commonPrintSettings() const { return m_commonPrintSettings; }
    // The settings tab sets and clears the start-up password through it; null after the
    // window closed.
    IPassword *startupPassword() const { return m_startupPassword; }
    IssuingTabController *issuingTab() const { return m_issuingTab; }
    SettingsTabController *settingsTab() const { return m_settingsController.get(); }
    // The road from the issuing tab's buttons to saved, printed and mailed documents.
    IssuingActions *issuingActions() const { return m_issuingActions.get(); }
    IdocumentItems *issuingItems() const;
    IdocumentItems *originalItems() const { return m_originalItems.get(); }
    // The registers of stored documents (page "Faktury").
    ArchivePage *archivePage() const { return m_archive; }
    // The register of stored orders (page "Zlecenia").
    OrdersRegisterPage *ordersPage() const { return m_ordersPage; }
    // Export, import, the automatic archives and the archive before maintenance.
    DataSafety *dataSafety() const { return m_dataSafety; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createPages();
    void connectToolbar();
    void showHistoryEntry();
    void archiveSubTabVisited(int code);
    // The main pages whose register keeps its group filter, with the filter's ini key.
    static QList<std::pair<int, const char *>> groupFilterKeys();
    void FormActivate();
    void FormClose();
    // Closing with a changed, unsaved document asks whether to save it; false
    // keeps the window open (cancelled, or the save failed).
    bool confirmUnsavedDocument();
    void saveOnClose();

    // Start-up steps, in the order initializeProgram runs them.
    void createIssuingItems();
    void createIssuingActions();
    void createArchivePage();
    // The orders register and the registers of repaired devices and vehicles.
    void createOrderPages();
    // The pro-forma and purchase registers, loading into the issuing tab.
    void createStorageRegisters();
    // After documents were deleted: a number the tab still proposes is proposed
    // anew, so that a freed last number comes back.
    void reproposeAfterDelete();
    void createMasterDataPages();
    // The tax book's page with its ini values (tformmaintaxbook.cpp).
    void createTaxBookPage();
    void saveTaxBookSettings(IIniFile &ini) const;
    void loadWindowSize();
    void setBallonTips();
    void setTabsVisibility();
    void loadColumns();
    // The registers' grids join the stored layouts; their filters show the stored records
    // (tformmainregistersettings.cpp).
    void registerRegisterLayouts();
    void restoreRegisterFilters();
    void loadSettings();
    void setSpecialValuesForModul();
    void installListGuard();
    void applyRegisterColumns(const EditionSetup &setup);
    void applyEditionSetup(const EditionSetup &setup);
    void loadIni();
    void loadSettingsTab();
    void loadIssuingDefaults();
    void createSettingsPage();
    void applyWarehouseMode(bool on);
    void sortInit();
    void loadSortConfiguration();
    void addTavrimoButton();
    void connectPlanner();
    void loadTextTable();
    void fillMainComboBoxes();
    void loadMainComboBoxes();
    void loadDateCurrentNumeration();
    void loadCurrencies();
    void loadPrintSettings();
    void loadCaption();
    void checkVersion();

    // Closing steps.
    void saveBackupSettings();
    void saveColumn();
    void saveWindowSize();
    void saveIniSettings();

    void showPlannerReminder();
    void showGreetings();

    // The small windows of the frame (tformmainframedialogs.cpp).
    void connectFrameDialogs();
    void btnMainInfoClick();
    void btnMainKalkulacjeClick();
    void btnSugestieClick();
    void createVersionCheck();

    // "BrindelCode\Unit1 <name>"
    void debugLine(const QString &name) const;
    // "BrindelCode\Unit1 TFormMain::<method> <line> <message>"
    void errorLine(const char *method, int line, const QString &message) const;

    QTabWidget *ZakladkaMain = nullptr;
    MainToolbar *m_toolbar = nullptr;
    CornerButtons *m_corner = nullptr;
    IssuingTab *m_issuingPage = nullptr;
    TabHistory m_history;
    bool m_showingHistory = false;
    QWidget *m_pages[MainPageCount] = {};

    QStringList m_mergedWzNumbers;
    QStringList m_mergedProFormaNumbers;
    std::unique_ptr<IdocumentItems> m_originalItems;
    double m_previousAdvancesPaid = 0.0;
    int m_remarksMode = 0;
    IConfiguration *m_configuration = nullptr;
    IPostCodes *m_postCodes = nullptr;
    ISettings *m_settings = nullptr;
    ILogging *m_logging = nullptr;
    IPassword *m_startupPassword = nullptr;
    IMailService *m_mailService = nullptr;
    IIniFile *m_iniFile = nullptr;
    IColors *m_colors = nullptr;
    CommonPrintSettings *m_commonPrintSettings = nullptr;
    QString m_loadedDocumentNumber;
    QString m_lastProposedNumber;
    // A child of the window, so the pages that show it go first.
    IssuingTabController *m_issuingTab = nullptr;
    // Goes before the controller it hooks into (a member, freed before the children).
    std::unique_ptr<IssuingActions> m_issuingActions;
    ArchivePage *m_archive = nullptr;
    DataSafety *m_dataSafety = nullptr;
    std::unique_ptr<StoredDocumentLoader> m_storedLoader;
    std::unique_ptr<StoredDocumentOutput> m_storedOutput;
    CorrectionArchive *m_corrections = nullptr;
    OrdersRegisterPage *m_ordersPage = nullptr;
    TaxBookPage *m_taxBookPage = nullptr;
    std::unique_ptr<OrderLoader> m_orderLoader;
    std::unique_ptr<StoredDocumentOutput> m_orderOutput;
    QString m_advanceBaseNumber;
    bool m_numberStillProposed = false;
    bool m_interactiveMode = true;
    bool m_documentShowsBalance = false;
    bool m_issueDateLocked = false;

    std::unique_ptr<MainWindowController> m_controller;
    // Asked by every delete of a list and the note buttons.
    ActiveListGuard m_listGuard;
    QList<QPair<QString, QPointer<QTableView>>> m_columnLayouts;
    // Goes after the page that uses it (a child of the window).
    std::unique_ptr<SettingsTabController> m_settingsController;
    SettingsTab *m_settingsPage = nullptr;
    VersionCheckPanel *m_versionPanel = nullptr;
    std::unique_ptr<IssuingDefaults> m_issuingDefaults;
    int m_archiveSubPage = 0;
    bool m_closed = false;
};
