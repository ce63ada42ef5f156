/*
 * Builds the main window and runs its start-up. The constructor makes empty pages and the toolbar,
 * init stores the services and creates the controller, and initializeProgram fills the pages,
 * loads the saved state and lets checkProgramState choose the page to show. These three must run
 * in that order. Until the controller exists, page changes and window activation are ignored.
 */
#include "tformmain.h"

#include "settingstabcontroller.h"

#include <auxdocs/planner.h>
#include <documents/documentitems.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <frame/configuration.h>
#include <frame/ipassword.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/password.h>
#include <frame/ui/colors.h>
#include <frame/ui/pagetabwidget.h>
#include <frame/ui/screenfit.h>
#include <frame/ui/tformgreetings.h>
#include <frame/ui/windowfocuscolours.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/stored/orderloader.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/stored/storeddocumentoutput.h>
#include <mainwindow/ui/datasafety.h>
#include <mainwindow/ui/issuingdefaults.h>
#include <mainwindow/ui/issuingtab.h>
#include <mainwindow/ui/maintoolbar.h>
#include <masterdata/ui/tformware.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

static const char s_unit[] = "BrindelCode\\Unit1 ";

// No service is known yet, so nothing called from here may rely on the configuration or the
// controller.
TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    // This window and every window and dialog opened from it open within the screen.
    fitEveryWindowToScreen();
    setMinimumSize(MainWindowController::minimumWidth, MainWindowController::minimumHeight);
    resize(MainWindowController::defaultWidth, MainWindowController::defaultHeight);
    createPages();
    m_originalItems = newDocumentItems();
    // The goods editor names its PKWiU and unit fields as the printouts name the columns.
    setWareFieldCaptions([] {
        const printSettings *print = getPrintSettings();
        return WareFieldCaptions{print->getNaglowekPkwiu(), print->getNaglowekMiara()};
    });
}

// After this body the members are destroyed, and the child widgets only after them. The issuing
// page therefore outlives m_issuingActions and has to drop its pointer here.
TFormMain::~TFormMain()
{
    ActiveListGuard::uninstall(&m_listGuard);
    // The actions go before the pages that show them; focus moves while the window
    // closes must not reach them.
    if (m_issuingPage)
        m_issuingPage->setActions(nullptr);
    // FormClose releases the password and clears the pointer, so this acts only when the window
    // goes without that sequence, as after endWithoutClosing.
    if (m_startupPassword)
        m_startupPassword->release();
}

// The names follow the MainPage order. Tab number, m_pages slot and name share one index, and
// page() and setCurrentIndex depend on that, so a new page must go into the same place in each.
void TFormMain::createPages()
{
    static const char *const names[MainPageCount] = {
            "tabWystaw", "TabSheet2", "tabSprzedawcy", "tabNabywcy", "tabTowary",
            "tabZlecenia", "tabNaprawy", "tabPojazdy", "tabKsiega", "tabUstawienia"};
    ZakladkaMain = new PageTabWidget(this);
    ZakladkaMain->setObjectName(QStringLiteral("ZakladkaMain"));
    for (int index = 0; index < MainPageCount; ++index) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(names[index]));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        m_pages[index] = page;
        ZakladkaMain->addTab(page, mainPageCaption(index));
    }
    m_corner = new CornerButtons;
    ZakladkaMain->setCornerWidget(m_corner, Qt::TopRightCorner);
    m_toolbar = new MainToolbar;
    auto *central = new QWidget;
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_toolbar);
    layout->addWidget(ZakladkaMain, 1);
    setCentralWidget(central);
    // Skipped while a history page is being shown, which would otherwise be handled as a new
    // visit, and before init has created the controller.
    connect(ZakladkaMain, &QTabWidget::currentChanged, this, [this] {
        if (!m_showingHistory && m_controller)
            ZakladkaMainChange();
    });
    connectToolbar();
}

// Null for an index outside 0 to MainPageCount - 1, which setPageContent relies on to ignore a bad
// index.
QWidget *TFormMain::page(int index) const
{
    return index >= 0 && index < MainPageCount ? m_pages[index] : nullptr;
}

void TFormMain::setPageContent(int index, QWidget *content)
{
    QWidget *host = page(index);
    if (!host || !content)
        return;
    // A window smaller than what the page needs (a small screen, a large scale) scrolls
    // the page instead of squeezing it; a page that scrolls on its own is taken as it is.
    if (!qobject_cast<QAbstractScrollArea *>(content)) {
        // The scroll area takes ownership of the content and is named after its page, for example
        // tabTowaryScroll. Recursive findChild calls on the page still reach the content inside
        // it.
        auto *scroll = new QScrollArea;
        scroll->setObjectName(host->objectName() + QStringLiteral("Scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the content grow with the page; scroll bars appear only once the page is smaller
        // than the content's minimum size.
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        content = scroll;
    }
    host->layout()->addWidget(content);
}

// configuration is used at once and must not be null. log may be null, which silences debugLine
// and errorLine.
void TFormMain::init(IConfiguration *configuration, IPostCodes *postCodes, ISettings *settings,
                     ILogging *log, IMailService *mailService, IIniFile *iniFile,
                     IColors *colors, CommonPrintSettings *printSettings)
{
    m_configuration = configuration;
    m_postCodes = postCodes;
    m_settings = settings;
    m_logging = log;
    m_mailService = mailService;
    m_iniFile = iniFile;
    m_colors = colors;
    m_commonPrintSettings = printSettings;
    m_startupPassword = newPassword(0, configuration->passwordFilePath(), log);
    // From here on, page changes and window activation are acted on.
    m_controller = std::make_unique<MainWindowController>(configuration, iniFile);
    // Without colours the watcher falls back to getColors(), while m_colors and colors() stay
    // null.
    WindowFocusColours::watch(this, colors ? colors : getColors());
    setWindowTitle(configuration->displayName());
    debugLine(QStringLiteral("TFormMain::init"));
}

void TFormMain::initializeProgram()
{
    debugLine(QStringLiteral("TFormMain::initializeProgram"));
    createIssuingItems();
    createIssuingActions();
    createArchivePage();
    createOrderPages();
    createMasterDataPages();
    createTaxBookPage();
    installListGuard();
    loadWindowSize();
    setBallonTips();
    setTabsVisibility();
    loadColumns();
    loadSettings();
    setSpecialValuesForModul();
    loadIni();
    // m_dataSafety is used without a check, so one of the steps above must have created it.
    m_dataSafety->removeArchiveLeftovers();
    sortInit();
    // A sort configuration that cannot be loaded is logged, and the start goes on with the steps
    // below.
    try {
        loadSortConfiguration();
    } catch (const std::exception &e) {
        errorLine("initializeProgram", __LINE__, QString::fromUtf8(e.what()));
    }
    addTavrimoButton();
    loadTextTable();
    fillMainComboBoxes();
    loadMainComboBoxes();
    loadDateCurrentNumeration();
    loadCurrencies();
    loadPrintSettings();
    // A new document is begun only on a usable database; otherwise the page chosen by
    // checkProgramState stays. The version check runs in both cases.
    if (checkProgramState())
        refreshFieldsMainWindow();
    checkVersion();
}

IdocumentItems *TFormMain::issuingItems() const
{
    return m_issuingTab ? &m_issuingTab->items() : nullptr;
}

bool TFormMain::checkProgramState()
{
    loadCaption();
    const ProgramState state = MainWindowController::programState();
    // Comes before the page is chosen: disabling the current tab makes QTabWidget move to another
    // one, so setCurrentIndex must have the last word.
    ZakladkaMain->setTabEnabled(PageWystaw, state.usable);
    ZakladkaMain->setCurrentIndex(state.page);
    if (state.showStartupMessage)
        showMessage(0);
    return state.usable;
}

void TFormMain::loadCaption()
{
    setWindowTitle(m_configuration->displayName());
    m_toolbar->setVersionText(QStringLiteral("wersja ") + m_configuration->version());
}

void TFormMain::refreshFieldsMainWindow()
{
    debugLine(QStringLiteral("TFormMain::refreshFieldsMainWindow"));
    // Called directly because currentChanged is not emitted when the chosen page was already the
    // current one.
    ZakladkaMainChange();
    if (m_issuingActions)
        m_issuingActions->newDocument();
}

void TFormMain::checkVersion()
{
    debugLine(QStringLiteral("TFormMain::checkVersion"));
    createVersionCheck();
}

QString TFormMain::getDatabaseDir() const
{
    return m_controller->databaseDir();
}

void TFormMain::bringToFront()
{
    // Clears only the minimized flag, so a window that was maximized before it was minimized comes
    // back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool TFormMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

// The planner reminder is called on every activation the controller accepts, the greetings only
// while they are due.
void TFormMain::FormActivate()
{
    if (!m_controller || !m_controller->activationApplies())
        return;
    showPlannerReminder();
    try {
        // Marked before it shows: the window's own activation while it closes must not
        // show it again.
        if (m_controller->greetingsDue()) {
            m_controller->markGreetingsShown();
            showGreetings();
        }
    } catch (const std::exception &e) {
        errorLine("FormActivate", __LINE__, QString::fromUtf8(e.what()));
    }
}

// The :: in the call picks the free function; without it this method would call itself without
// end.
void TFormMain::showPlannerReminder()
{
    debugLine(QStringLiteral("showPlannerReminder"));
    ::showPlannerReminder();
}

void TFormMain::showGreetings()
{
    debugLine(QStringLiteral("showGreetings"));
    ::showGreetings(this, m_configuration);
}

void TFormMain::debugLine(const QString &name) const
{
    if (m_logging)
        m_logging->debug(QLatin1String(s_unit) + name);
}

// Callers pass __LINE__, so the number points at the catch block and not at the statement that
// threw.
void TFormMain::errorLine(const char *method, int line, const QString &message) const
{
    if (m_logging)
        m_logging->error(QLatin1String(s_unit) + QLatin1String("TFormMain::")
                         + QLatin1String(method) + QLatin1Char(' ') + QString::number(line)
                         + QLatin1Char(' ') + message);
}
