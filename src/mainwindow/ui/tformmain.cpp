#include "tformmain.h"

#include "orderimportbutton.h"
#include "screenfit.h"

#include <auxdocs/planner.h>
#include "storeddocumentactions.h"

#include <auxdocs/ui/cashreceiptactions.h>
#include <auxdocs/ui/noteactions.h>
#include <database/tformdatabase.h>
#include <documents/currencies.h>
#include <documents/documentitems.h>
#include <documents/idocumentitems.h>
#include <documents/numeration.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/configurablelist.h>
#include <frame/ui/colors.h>
#include <frame/ui/windowfocuscolours.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/notices.h>
#include <frame/ipassword.h>
#include <frame/logging.h>
#include <frame/mailservicesenderdata.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/password.h>
#include <frame/startuperrorstate.h>
#include <frame/ui/gridcolumnlayout.h>
#include <frame/ui/tformannouncement.h>
#include <frame/ui/tformgreetings.h>
#include <frame/ui/tformmailserviceconfig.h>
#include <jpk/ui/tformjpk.h>
#include <frame/iniwritebatch.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingcurrency.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/stored/orderloader.h>
#include <mainwindow/mainpages.h>
#include <issuing/stored/storeddocumentloader.h>
#include <mainwindow/ui/advancearchive.h>
#include <mainwindow/ui/correctionarchive.h>
#include <mainwindow/ui/envelopeactions.h>
#include <auxdocs/ui/summaryactions.h>
#include <auxdocs/ui/vatregisteractions.h>
#include <registers/ui/documentregisterpage.h>
#include <mainwindow/ui/rrcorrectionarchive.h>
#include <issuing/controller/remarksstore.h>
#include <issuing/stored/storeddocumentoutput.h>
#include "settingstabcontroller.h"
#include <issuing/kinds/towargoodssource.h>
#include <frame/shellhelpers.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/controller/issuingkindpanel.h>
#include <mainwindow/ui/issuingbuttons.h>
#include <mainwindow/ui/issuingdefaults.h>
#include <mainwindow/ui/issuingtab.h>
#include <mainwindow/ui/issuingwidgets.h>
#include <mainwindow/ui/maintoolbar.h>
#include <mainwindow/ui/datasafety.h>
#include <database/tformdatabase.h>
#include <registers/archivetoolbar.h>
#include <registers/ui/archivepage.h>
#include <registers/registerstore.h>
#include <registers/ui/invoiceregisterpage.h>
#include <registers/ui/ordersregisterpage.h>
#include <registers/ui/registergrid.h>
#include <mainwindow/ui/masterregisterpage.h>
#include <mainwindow/ui/positionsgrid.h>
#include <mainwindow/ui/settingstab.h>
#include <masterdata/ui/tformware.h>
#include <platform/messagepresenter.h>
#include <platform/terminationsignals.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QHeaderView>
#include <QTableView>
#include <QGuiApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

static const char s_unit[] = "BrindelCode\\Unit1 ";

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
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

TFormMain::~TFormMain()
{
    // The actions go before the pages that show them; focus moves while the window
    // closes must not reach them.
    if (m_issuingPage)
        m_issuingPage->setActions(nullptr);
    if (m_startupPassword)
        m_startupPassword->release();
}

void TFormMain::createPages()
{
    static const char *const names[MainPageCount] = {
            "tabWystaw", "TabSheet2", "tabSprzedawcy", "tabNabywcy", "tabTowary",
            "tabZlecenia", "tabNaprawy", "tabPojazdy", "tabKsiega", "tabUstawienia"};
    ZakladkaMain = new QTabWidget(this);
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
    connect(ZakladkaMain, &QTabWidget::currentChanged, this, [this] {
        if (!m_showingHistory && m_controller)
            ZakladkaMainChange();
    });
    connectToolbar();
}

// The buttons whose windows this build has run them; the others stay disabled.
void TFormMain::connectToolbar()
{
    const auto connectButton = [this](QToolButton *button, std::function<void()> action) {
        connect(button, &QToolButton::clicked, this, [this, action] {
            try {
                action();
            } catch (const std::exception &e) {
                errorLine("toolbar", __LINE__, QString::fromUtf8(e.what()));
            }
        });
    };
    const auto openHome = [this] {
        if (m_configuration)
            openWebPage(m_configuration->homePage());
    };
    connectButton(m_toolbar->button("Image1"), openHome);
    connectButton(m_toolbar->button("Image2"), openHome);
    connectButton(m_toolbar->button("btnMainBack"), [this] { btnMainBackClick(); });
    connectButton(m_toolbar->button("btnMainNext"), [this] { btnMainNextClick(); });
    connectButton(m_toolbar->button("btnMainPomoc"), [this] {
        if (m_configuration)
            openFile(m_configuration->manualPath());
    });
    connectButton(m_toolbar->button("btnWyjscie"), [this] { close(); });
    m_dataSafety = new DataSafety(this);
    connectButton(m_toolbar->button("btnMainExport"), [this] { m_dataSafety->btnMainExportClick(); });
    connectButton(m_toolbar->button("btnMainImport"), [this] { m_dataSafety->btnMainImportClick(); });
    connectButton(m_toolbar->button("btnMainPolacz"), [this] { m_dataSafety->btnMainPolaczClick(); });
    connectButton(m_corner->button("btnWeb"), [this] {
        if (m_configuration)
            openWebPage(m_configuration->onlineServicePage());
    });
    connectButton(m_corner->button("btnSklep"), [this] {
        if (m_configuration)
            openWebPage(m_configuration->shopPage());
    });
    for (const char *name : {"btnMainNotes"})
        m_toolbar->button(name)->setEnabled(false);
    connectButton(m_corner->button("btnJpk"), [this] {
        showJpkDialog(this, m_colors, m_configuration, m_postCodes, m_iniFile);
    });
    connectFrameDialogs();
}

void TFormMain::ZakladkaMainChange()
{
    try {
        if (!isDatabaseUsable() && ZakladkaMain->currentIndex() != PageUstawienia) {
            m_showingHistory = true;
            ZakladkaMain->setCurrentIndex(PageUstawienia);
            m_showingHistory = false;
        }
        const int page = ZakladkaMain->currentIndex();
        m_history.record(page, m_archiveSubPage);
        if (m_issuingTab)
            m_issuingTab->setTabActive(page == PageWystaw);
        // The bills edition keeps no tax book.
        if (page == PageWystaw && m_issuingPage
            && (!m_configuration || m_configuration->editionType() != 1))
            m_issuingPage->refillEconomicEvents();
    } catch (const std::exception &e) {
        errorLine("ZakladkaMainChange", __LINE__, QString::fromUtf8(e.what()));
        showMessage(0);
    }
    ZakladkaMain->update();
}

void TFormMain::btnMainBackClick()
{
    if (m_history.back())
        showHistoryEntry();
}

void TFormMain::btnMainNextClick()
{
    if (m_history.forward())
        showHistoryEntry();
}

void TFormMain::showHistoryEntry()
{
    const TabHistory::Entry entry = m_history.current();
    m_showingHistory = true;
    ZakladkaMain->setCurrentIndex(entry.page);
    if (entry.page == PageFaktury && m_archive
        && m_archive->subTabs()->currentIndex() != entry.subPage)
        m_archive->subTabs()->setCurrentIndex(entry.subPage);
    m_archiveSubPage = entry.page == PageFaktury && m_archive
                               ? m_archive->subTabs()->currentIndex()
                               : entry.subPage;
    m_showingHistory = false;
    if (m_issuingTab)
        m_issuingTab->setTabActive(entry.page == PageWystaw);
}

QWidget *TFormMain::page(int index) const
{
    return index >= 0 && index < MainPageCount ? m_pages[index] : nullptr;
}

void TFormMain::setPageContent(int index, QWidget *content)
{
    QWidget *host = page(index);
    if (!host || !content)
        return;
    host->layout()->addWidget(content);
}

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
    m_controller = std::make_unique<MainWindowController>(configuration, iniFile);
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
    loadWindowSize();
    setBallonTips();
    setTabsVisibility();
    loadColumns();
    loadSettings();
    setSpecialValuesForModul();
    loadIni();
    m_dataSafety->removeArchiveLeftovers();
    sortInit();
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
    if (checkProgramState())
        refreshFieldsMainWindow();
    checkVersion();
}

// The issuing tab's lines over the scratch table POZYCJE come with the issuing tab.
void TFormMain::createIssuingItems()
{
    if (m_issuingTab)
        return;
    static TowarGoodsSource goods;
    setGoodsSource(&goods);
    m_issuingTab = new IssuingTabController(this);
    if (IConfiguration *configuration = m_configuration ? m_configuration : getConfiguration()) {
        m_issuingTab->loadPaymentChoices(configuration->settingsFolder());
        // Bills carry no VAT: their lines take the rate "0"; the other editions the
        // default rate of the settings.
        const int edition = configuration->editionType();
        m_issuingTab->setEdition(edition);
        if (edition != 1 && m_iniFile)
            m_issuingTab->setDefaultVatRate(m_iniFile->getString(
                    QStringLiteral("Admin"), QStringLiteral("DomyslnyVatWart"),
                    QStringLiteral("23")));
    }
    auto *page = new IssuingTab(m_issuingTab);
    page->setServices(m_colors, m_configuration, m_postCodes, m_iniFile);
    setPageContent(PageWystaw, page);
    m_issuingPage = page;
    registerColumnLayout(QStringLiteral("MainPozycje.col"), page->positionsGrid());
    m_issuingTab->kindPanel().setRrNotice([this] {
        if (m_iniFile)
            showAnnouncement(this, 0, m_iniFile);
    });
    m_issuingTab->refillIssuingCombos();
}

// The row of action buttons under the issuing page, over the actions that save, print and
// mail what the page composes.
void TFormMain::createIssuingActions()
{
    if (m_issuingActions || !m_issuingTab)
        return;
    m_issuingActions = std::make_unique<IssuingActions>(*m_issuingTab);
    m_issuingActions->setMailService(m_mailService);
    m_issuingActions->setMailDialog(
        [this](MailServiceSenderData &sender, bool recipientPerCall, const QString &recipient) {
            return showMailServiceConfig(this, m_mailService, m_configuration, m_iniFile,
                                         m_colors, m_logging, sender, recipientPerCall,
                                         recipient);
        });
    m_issuingPage->setActions(m_issuingActions.get());
    auto *buttons = new IssuingButtons(m_issuingActions.get());
    page(PageWystaw)->layout()->addWidget(buttons);
    m_issuingPage->followLinesWith(buttons);
    // "Podgląd", "Druk", "PDF" and "E - mail" follow the kind's layout.
    const auto followLayout = [this, buttons] {
        const bool enabled = m_issuingTab->kindPanel().layout().outputButtonsEnabled;
        for (const char *name : {"btnPodglad", "btnDrukujSmall", "sbtnDrukujPDF", "sbtnMail"}) {
            if (QWidget *button = buttons->findChild<QWidget *>(QLatin1String(name)))
                button->setEnabled(enabled);
        }
    };
    connect(&m_issuingTab->kindPanel(), &IssuingKindPanel::layoutChanged, buttons, followLayout);
    followLayout();
}

// The registers of stored documents; loading and output go through the issuing tab.
void TFormMain::createArchivePage()
{
    if (m_archive || !m_issuingActions)
        return;
    IssuingActions &actions = *m_issuingActions;
    m_storedLoader = std::make_unique<StoredDocumentLoader>(*m_issuingTab, actions);
    m_storedOutput =
        std::make_unique<StoredDocumentOutput>(*m_issuingTab, actions, *m_storedLoader);
    m_storedOutput->setMailService(m_mailService);
    m_storedOutput->setMailDialog(
        [this](MailServiceSenderData &sender, bool recipientPerCall, const QString &recipient) {
            return showMailServiceConfig(this, m_mailService, m_configuration, m_iniFile,
                                         m_colors, m_logging, sender, recipientPerCall,
                                         recipient);
        });
    m_archive = new ArchivePage(m_configuration ? m_configuration->editionType() : 1);
    setPageContent(PageFaktury, m_archive);
    registerColumnLayout(QStringLiteral("Faktury.col"), m_archive->basicRegister()->grid());
    GridSelection &basic = m_archive->basicRegister()->selection();
    connect(m_archive, &ArchivePage::loadRequested, this, [this, &basic] {
        if (m_archive->subTabs()->currentIndex() == 0 && m_storedLoader->loadSelected(basic))
            ZakladkaMain->setCurrentIndex(PageWystaw);
    });
    connect(m_archive, &ArchivePage::outputRequested, this, [this, &basic](int action) {
        if (m_archive->subTabs()->currentIndex() == 0)
            m_storedOutput->loadArchiveDocument(basic, action, 0);
    });
    connect(m_archive->basicRegister(), &InvoiceRegisterPage::documentsDeleted, this,
            &TFormMain::reproposeAfterDelete);
    connect(m_archive->basicRegister(), &InvoiceRegisterPage::mailRequested, this,
            [this, &basic](int mailKind) {
                m_storedOutput->loadArchiveDocument(basic, ActionMailPdf, mailKind);
            });
    auto *summaries = new SummaryActions(this, m_archive);
    auto *vatRegisters = new VatRegisterActions(
            this, m_archive, m_configuration ? m_configuration->editionType() : 1, m_iniFile);
    m_corrections = new CorrectionArchive(m_configuration ? m_configuration->editionType() : 1,
                                          m_archive, ZakladkaMain, *m_issuingTab, actions,
                                          *m_storedLoader, this);
    new CashReceiptActions(
        this, m_archive, m_iniFile, m_configuration, m_mailService,
        [this](MailServiceSenderData &sender, bool recipientPerCall, const QString &recipient) {
            return showMailServiceConfig(this, m_mailService, m_configuration, m_iniFile,
                                         m_colors, m_logging, sender, recipientPerCall,
                                         recipient);
        },
        [this] { return m_issuingTab->header().placeOfIssue; });
    auto *notes = new NoteActions(
        this, m_archive, m_configuration ? m_configuration->editionType() : 1, m_mailService,
        [this](MailServiceSenderData &sender, bool recipientPerCall, const QString &recipient) {
            return showMailServiceConfig(this, m_mailService, m_configuration, m_iniFile,
                                         m_colors, m_logging, sender, recipientPerCall,
                                         recipient);
        });
    createStorageRegisters();
    summaries->addPurchaseSummary(
        m_archive->findChild<DocumentRegisterPage *>(purchaseRegister().sheetName));
    vatRegisters->addPurchaseRegister(
        m_archive->findChild<DocumentRegisterPage *>(purchaseRegister().sheetName));
    notes->addPurchaseMenuItem(
        m_archive->findChild<DocumentRegisterPage *>(purchaseRegister().sheetName));
    auto *envelopes = new EnvelopeActions(this, ZakladkaMain, m_archive, m_iniFile);
    connect(m_toolbar->button("btnMainKoperty"), &QToolButton::clicked, envelopes,
            &EnvelopeActions::printEnvelopesClicked);
    auto *advances = new AdvanceArchive(this, m_archive, ZakladkaMain, *m_issuingTab, actions,
                                        *m_storedLoader, this);
    // The RR invoices are bought in the invoicing editions only.
    auto *purchases = qobject_cast<DocumentRegisterPage *>(m_archive->subTabs()->widget(3));
    if (purchases && m_configuration && m_configuration->editionType() != 1)
        new RrCorrectionArchive(m_archive, purchases, ZakladkaMain, *m_issuingTab, actions,
                                *m_storedLoader, this);
    auto *stored = new StoredDocumentActions(this, *m_storedLoader, *m_storedOutput);
    connect(advances, &AdvanceArchive::goodsIssueRequested, stored,
            [stored](const QString &number) { stored->openGoodsIssue(number, 6); });
    connect(ZakladkaMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == PageFaktury)
            m_archive->enter();
    });
    connect(m_archive, &ArchivePage::visited, this, &TFormMain::archiveSubTabVisited);
}

// A register visited by the user is a step of the history; entering the page records
// the page with its sub-tab already, and a step back or forward records nothing.
void TFormMain::archiveSubTabVisited(int code)
{
    const int subPage = code - archiveHistoryCode(0);
    m_archiveSubPage = subPage;
    if (m_showingHistory || ZakladkaMain->currentIndex() != PageFaktury)
        return;
    if (m_history.current() == TabHistory::Entry{PageFaktury, subPage})
        return;
    m_history.record(PageFaktury, subPage);
}

void TFormMain::reproposeAfterDelete()
{
    if (m_issuingTab->numberStillProposed() && !m_issuingActions->storedDocumentLoaded())
        m_issuingActions->proposeDocumentNumber(*m_issuingTab, false);
}

// The seller, purchaser and goods registers, each on its page.
void TFormMain::createMasterDataPages()
{
    if (!m_issuingTab || page(PageSprzedawcy)->layout()->count() > 0)
        return;
    const std::pair<int, MasterRegister::Kind> registers[] = {
            {PageSprzedawcy, MasterRegister::Kind::Sellers},
            {PageNabywcy, MasterRegister::Kind::Purchasers},
            {PageTowary, MasterRegister::Kind::Goods}};
    for (const auto &[index, kind] : registers) {
        auto *content = new MasterRegisterPage(kind, m_configuration->editionType(), m_issuingTab,
                                               ZakladkaMain);
        content->setServices(m_colors, m_configuration, m_postCodes, m_iniFile);
        setPageContent(index, content);
        static const char *const layoutFiles[] = {"Sprzedawcy.col", "Kontrahenci.col",
                                                  "Towary2.col"};
        registerColumnLayout(QLatin1String(layoutFiles[int(kind)]), content->grid);
    }
}

IdocumentItems *TFormMain::issuingItems() const
{
    return m_issuingTab ? &m_issuingTab->items() : nullptr;
}

void TFormMain::loadWindowSize()
{
    debugLine(QStringLiteral("TFormMain::loadWindowSize"));
    const WindowPlacement placement = m_controller->windowPlacement();
    resize(placement.size);
    // Centred, and whole on the screen: a larger stored size shrinks to it.
    auto *fit = findChild<ScreenFit *>(QString(), Qt::FindDirectChildrenOnly);
    (fit ? fit : new ScreenFit(this))->centre();
    if (placement.maximised)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized
                                          | Qt::WindowFullScreen));
    ZakladkaMain->setCurrentIndex(PageWystaw);
    m_archiveSubPage = m_controller->archiveSubPage();
}

// The balloon tips belong to the toolbar buttons of the top-right corner.
void TFormMain::setBallonTips()
{
    debugLine(QStringLiteral("TFormMain::setBallonTips"));
    const struct
    {
        const char *name, *title, *text;
    } tips[] = {
        {"btnSklep", "Sklep internetowy Selvantor", "Korzysta z domyślnej przeglądarki w systemie"},
        {"btnSugestie", "Sugestie dotyczące programu", "Podziel się z nami swoimi uwagami"},
        {"btnWeb", "Harvona on-line", "Korzysta z domyślnej przeglądarki w systemie"},
        {"btnJpk", "Generator JPK", "Wersja beta"},
    };
    for (const auto &tip : tips) {
        if (QToolButton *button = m_corner->button(tip.name))
            button->setToolTip(QStringLiteral("<b>%1</b><br>%2")
                                   .arg(QString::fromUtf8(tip.title), QString::fromUtf8(tip.text)));
    }
}

void TFormMain::setTabsVisibility()
{
    debugLine(QStringLiteral("TFormMain::setTabsVisibility"));
    const QMap<int, QString> tabs = editionMainTabs(m_configuration->editionType());
    for (int index = 0; index < ZakladkaMain->count(); ++index)
        ZakladkaMain->setTabVisible(index, tabs.contains(index));
}

// Layouts load and save in this order, whichever grid was built first.
static const char *const s_columnLayoutOrder[] = {
        "MainPozycje.col", "Towary2.col",    "Kontrahenci.col", "Sprzedawcy.col",
        "Ksiega.col",      "Zakupowa.col",   "Faktury.col",     "Zlecenia.col",
        "ProForma.col",    "Korygujace.col", "Zaliczkowe.col",  "Eksportowe.col",
        "NotyK.col",       "KP.col",         "Zagraniczne.col", "KorygujaceRR.col",
        "WystPozycje.col"};

static int columnLayoutRank(const QString &fileName)
{
    int rank = 0;
    for (const char *name : s_columnLayoutOrder) {
        if (fileName == QLatin1String(name))
            return rank;
        ++rank;
    }
    return rank;
}

void TFormMain::registerColumnLayout(const QString &fileName, QTableView *grid)
{
    int position = int(m_columnLayouts.size());
    while (position > 0
           && columnLayoutRank(m_columnLayouts.at(position - 1).first) > columnLayoutRank(fileName))
        --position;
    m_columnLayouts.insert(position, qMakePair(fileName, QPointer<QTableView>(grid)));
    // The user arranges such a grid by dragging its column titles.
    grid->horizontalHeader()->setSectionsMovable(true);
}

static const char s_columnsMarkerKey[] = "Kolumny";
static const int s_columnsSaved = 10;

// Stored layouts count only once they were all saved by a close; a damaged file keeps the
// design layouts of its grid and of those after it.
void TFormMain::loadColumns()
{
    debugLine(QStringLiteral("TFormMain::loadColumns"));
    registerRegisterLayouts();
    if (!m_iniFile || !m_configuration
        || m_iniFile->getInt(QStringLiteral("Admin"), QLatin1String(s_columnsMarkerKey), 0)
                != s_columnsSaved)
        return;
    const QString folder = m_configuration->columnsFolder();
    for (const auto &[fileName, grid] : m_columnLayouts) {
        if (!grid)
            continue;
        QString error;
        if (!GridColumnLayout::load(grid, folder + fileName, &error)) {
            errorLine("loadColumns", __LINE__, fileName + QLatin1String(": ") + error);
            return;
        }
    }
    // The lines grid may keep only its optional columns hidden (by position: PKWiU,
    // discount, class, country, tariff code, description); the others are shown again.
    IssuingTab *page = findChild<IssuingTab *>();
    if (!page || !m_issuingTab)
        return;
    QTableView *grid = page->positionsGrid();
    QHeaderView *header = grid->horizontalHeader();
    const QList<int> optional = {2, 11, 12, 13, 14, 15};
    // Read first: every click of the column menu shows the grid the menu's states again.
    QList<bool> shown;
    for (int column = 0; column < header->count(); ++column)
        shown << (!header->isSectionHidden(column)
                  || !optional.contains(header->visualIndex(column)));
    for (int column = 0; column < shown.size(); ++column) {
        if (m_issuingTab->isColumnVisible(column) != shown.at(column))
            m_issuingTab->columnPopupClicked(
                    grid->model()->headerData(column, Qt::Horizontal).toString());
    }
    for (int column = 0; column < shown.size(); ++column)
        header->setSectionHidden(column, !m_issuingTab->isColumnVisible(column));
}

void TFormMain::loadSettings()
{
    debugLine(QStringLiteral("TFormMain::loadSettings"));
    // The VAT rates offered: the default-rate combo and the lines' VAT cell.
    if (!m_configuration)
        return;
    createSettingsPage();
    const ConfigurableListPtr rates(newConfigurableList(
            int(ConfigurableListKind::VatRate), m_configuration->settingsFolder()));
    if (!rates)
        return;
    m_settingsPage->showVatRates(rates->enabledTexts());
    if (m_issuingPage)
        PositionsGrid::setVatPickList(m_issuingPage->positionsGrid(), rates->enabledTexts());
}

// The edition's captions; the controls each tab relabels come with the tabs.
void TFormMain::setSpecialValuesForModul()
{
    debugLine(QStringLiteral("TFormMain::setSpecialValuesForModul"));
    try {
        const int edition = m_configuration->editionType();
        for (int index = 0; index < MainPageCount; ++index)
            ZakladkaMain->setTabText(index, editionPageCaption(edition, index));
        const int layouts =
            m_iniFile ? m_iniFile->getInt(QStringLiteral("Admin"), QStringLiteral("Kolumny"), 0)
                      : 0;
        const EditionSetup setup = editionSetup(edition, layouts);
        applyEditionSetup(setup);
    } catch (const std::exception &e) {
        setError(6, 0);
        errorLine("setSpecialValuesForModul", __LINE__, QString::fromUtf8(e.what()));
    }
}

void TFormMain::applyEditionSetup(const EditionSetup &setup)
{
    if (m_issuingTab) {
        m_issuingTab->setKindChoices(setup.kinds);
        if (!setup.kinds.contains(m_issuingTab->header().kind))
            m_issuingTab->setHeaderKind(setup.kinds.value(0));
        if (setup.netBasis)
            m_issuingTab->kindPanel().setCalculationBasis(0);
    }
    if (m_issuingPage)
        m_issuingPage->applyEditionSetup(setup);
    if (m_settingsPage) {
        applyNamedSettings(m_settingsPage, setup);
        // Ticked as a click would: the print settings follow, and the ini value read
        // afterwards may still untick it.
        if (setup.printSwift) {
            auto *swift = m_settingsPage->findChild<QCheckBox *>(QStringLiteral("checkSwift"));
            if (swift)
                swift->setChecked(true);
        }
    }
    applyNamedSettings(m_toolbar, setup);
    applyNamedSettings(m_corner, setup);
    if (setup.toolbarOnRight) {
        auto *layout = static_cast<QHBoxLayout *>(centralWidget()->layout());
        layout->removeWidget(m_toolbar);
        layout->addWidget(m_toolbar);
    }
    if (!setup.caption.isEmpty())
        setWindowTitle(setup.caption);
}

void TFormMain::loadIni()
{
    debugLine(QStringLiteral("TFormMain::loadIni"));
    try {
        loadSettingsTab();
        loadIssuingDefaults();
        if (m_iniFile && m_issuingActions) {
            const int remarks = m_iniFile->getInt(QStringLiteral("Admin"),
                                                  QStringLiteral("rgUwagiNaFakturze"), 0);
            m_issuingActions->setRemarksMode(remarks >= 0 && remarks <= 2 ? remarks : 0);
        }
        if (auto *goods = m_iniFile ? page(PageTowary)->findChild<MasterRegisterPage *>()
                                    : nullptr)
            goods->loadCaptions(*m_iniFile);
    } catch (const std::exception &e) {
        setError(6, 0);
        errorLine("loadIni", __LINE__, QString::fromUtf8(e.what()));
    }
}

// The page comes with its values: each control shows what the ini file kept and its
// target holds it before the window is shown.
void TFormMain::loadSettingsTab()
{
    createSettingsPage();
    if (!m_iniFile)
        return;
    // A box the edition ticked at start is only the default of its key.
    SettingsTabValues defaults;
    defaults.swift = m_settingsPage->values().swift;
    m_settingsPage->applyValues(m_settingsController->load(*m_iniFile, defaults));
}

void TFormMain::loadIssuingDefaults()
{
    if (!m_issuingTab || !m_iniFile)
        return;
    m_issuingDefaults = std::make_unique<IssuingDefaults>(*m_issuingTab, this,
                                                          m_configuration->editionType());
    m_issuingDefaults->load(*m_iniFile, m_settings);
}

void TFormMain::createSettingsPage()
{
    if (m_settingsController)
        return;
    CommonPrintSettings *print = m_commonPrintSettings ? m_commonPrintSettings
                                                       : getCommonPrintSettings();
    m_settingsController = std::make_unique<SettingsTabController>(
            print, m_startupPassword, m_configuration->dataFolder());
    m_settingsController->setEdition(m_configuration->editionType());
    m_settingsController->setColors(m_colors ? m_colors : getColors());
    m_settingsPage = new SettingsTab(m_settingsController.get());
    m_settingsPage->setSettingsFolder(m_configuration->settingsFolder());
    // The groups keep the height their controls need; a smaller window scrolls.
    m_settingsPage->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("SettingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_settingsPage);
    setPageContent(PageUstawienia, scroll);
    m_dataSafety->attachSettingsTab(m_settingsPage);
    connect(m_settingsPage, &SettingsTab::balanceFlagChanged, this, [this](bool on) {
        if (m_issuingActions && !getPrintSettings()->editingStored)
            m_issuingActions->setShowBalance(on);
    });
    connect(m_settingsPage, &SettingsTab::warehouseModeChanged, this,
            &TFormMain::applyWarehouseMode);
    connect(m_settingsPage, &SettingsTab::currencySummaryChanged, this, [this](bool on) {
        if (IdocumentItems *items = issuingItems())
            items->getCurrency().setConvert(on);
    });
    connect(m_settingsPage, &SettingsTab::vatRateChanged, this, [this](const QString &rate) {
        if (m_issuingTab)
            m_issuingTab->setDefaultVatRate(rate);
    });
    connect(m_settingsPage, &SettingsTab::vatRatesChanged, this,
            [this](const QStringList &rates) {
                if (m_issuingPage)
                    PositionsGrid::setVatPickList(m_issuingPage->positionsGrid(), rates);
            });
}

// The goods grid shows the stock only while stock is kept; the lines are checked again.
void TFormMain::applyWarehouseMode(bool on)
{
    if (auto *goods = page(PageTowary)->findChild<MasterRegisterPage *>())
        goods->grid->setColumnHidden(2, !on);
    if (m_issuingTab && m_issuingTab->positions().rowCount() > 0)
        m_issuingTab->confirmItems();
}

void TFormMain::sortInit()
{
    debugLine(QStringLiteral("sortInit"));
    if (m_iniFile)
        ::sortInit(*m_iniFile);
}

void TFormMain::loadSortConfiguration()
{
    debugLine(QStringLiteral("TFormMain::loadSortConfiguration"));
    if (m_settingsPage)
        m_settingsPage->showRowColouring(sortColorRows());
    if (m_archive)
        m_archive->basicRegister()->restoreFilterControls();
    restoreRegisterFilters();
}

void TFormMain::addTavrimoButton()
{
    debugLine(QStringLiteral("addTavrimoButton"));
    if (m_iniFile && m_issuingTab && m_issuingActions
        && m_iniFile->getBool(QStringLiteral("Tavrimo"), QStringLiteral("Tavrimo"), false))
        new OrderImportButton(*m_issuingTab, *m_issuingActions, m_iniFile, m_toolbar);
    connectPlanner();
}

void TFormMain::loadTextTable()
{
    debugLine(QStringLiteral("TFormMain::loadTextTable"));
}

void TFormMain::fillMainComboBoxes()
{
    debugLine(QStringLiteral("TFormMain::fillMainComboBoxes"));
}

// The group filters of the purchaser and goods registers as the last run left them.
void TFormMain::loadMainComboBoxes()
{
    debugLine(QStringLiteral("TFormMain::loadMainComboBoxes"));
    if (!m_iniFile || !isDatabaseUsable())
        return;
    try {
        for (const auto &[index, key] : groupFilterKeys()) {
            if (auto *content = page(index)->findChild<MasterRegisterPage *>())
                content->restoreGroupFilter(
                        m_iniFile->getInt(QStringLiteral("Main"), QLatin1String(key), 0));
        }
    } catch (const std::exception &e) {
        errorLine("loadMainComboBoxes", __LINE__, QString::fromUtf8(e.what()));
    }
}

QList<std::pair<int, const char *>> TFormMain::groupFilterKeys()
{
    return {{PageNabywcy, "GrupaNabywcy"}, {PageTowary, "GrupaTowary"}};
}

// The date of the previous start goes to the numbering's counter restart; today becomes
// the previous start only once the restart ran whole, so that no month's restart is lost
// to a start without a usable database or to a failed statement.
void TFormMain::loadDateCurrentNumeration()
{
    debugLine(QStringLiteral("TFormMain::loadDateCurrentNumeration"));
    if (!isDatabaseUsable() || !formDatabase())
        return;
    try {
        if (resetNumerationCounters(m_controller->previousStartDate()))
            m_controller->saveStartDate();
    } catch (const std::exception &e) {
        setError(6, 0);
        errorLine("loadDateCurrentNumeration", __LINE__, QString::fromUtf8(e.what()));
    }
}

void TFormMain::loadCurrencies()
{
    debugLine(QStringLiteral("TFormMain::loadCurrencies"));
    if (!m_issuingTab)
        return;
    try {
        IssuingCurrency &group = m_issuingTab->currencyGroup();
        if (m_configuration)
            group.tables().setFolders(m_configuration->dataFolder(),
                                      m_configuration->programFolder());
        group.tables().setSettingsFile(m_iniFile);
        group.loadCurrencies(m_iniFile ? *m_iniFile : *getIniFile());
    } catch (const std::exception &e) {
        errorLine("loadCurrencies", __LINE__, QString::fromUtf8(e.what()));
    }
}

void TFormMain::loadPrintSettings()
{
    debugLine(QStringLiteral("TFormMain::loadPrintSettings"));
    if (m_settingsPage)
        m_settingsPage->showFooter(RemarksStore::loadFooter());
    if (!m_iniFile)
        return;
    if (auto *copies = findChild<QComboBox *>(QStringLiteral("cbbWystawPrintCopy"))) {
        copies->setEditText(m_iniFile->getString(QStringLiteral("Main"),
                                                 QStringLiteral("IloscKopii2013"),
                                                 QStringLiteral("2")));
        if (m_issuingActions)
            m_issuingActions->copiesChanged(copies->currentText());
    }
    CommonPrintSettings *print = m_commonPrintSettings ? m_commonPrintSettings
                                                       : getCommonPrintSettings();
    if (m_configuration
        && m_iniFile->getBool(QStringLiteral("Admin"), QStringLiteral("SelvantorWydruk"), true))
        print->setProgramLine(m_configuration->displayName() + QStringLiteral(" • ")
                              + m_configuration->homePage());
}

bool TFormMain::checkProgramState()
{
    loadCaption();
    const ProgramState state = MainWindowController::programState();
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

// The issuing tab keeps its own texts and choices while a stored document is shown; it
// writes them back here.
void TFormMain::restoreIssuingState()
{
    if (!getPrintSettings()->editingStored)
        return;
    debugLine(QStringLiteral("TFormMain::restoreIssuingState"));
    if (m_issuingActions)
        m_issuingActions->restoreIssuingState();
}

void TFormMain::bringToFront()
{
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

bool TFormMain::confirmUnsavedDocument()
{
    // Ended by a signal (a logout, a kill) nobody is there to answer.
    if (!m_issuingActions || !m_issuingActions->hasUnsavedChanges()
        || TerminationSignals::instance()->requested())
        return true;
    MessageRequest request;
    request.icon = MessageIcon::Question;
    request.caption = QStringLiteral("Pytanie");
    request.text = QStringLiteral("Wystawiany dokument nie został zapisany.\n"
                                  "Czy zapisać go przed zamknięciem programu?");
    request.buttons = MessageButtons::YesNoCancel;
    request.defaultButton = MessageAnswer::Yes;
    switch (messagePresenter().present(request)) {
    case MessageAnswer::Yes:
        try {
            // A save that fails has told why; the window stays with the document.
            return m_issuingActions->output(ActionSave);
        } catch (const std::exception &e) {
            errorLine("confirmUnsavedDocument", __LINE__, QString::fromUtf8(e.what()));
            return false;
        }
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (!m_closed && !confirmUnsavedDocument()) {
        event->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    event->accept();
}

void TFormMain::FormClose()
{
    if (!m_controller)
        return;
    saveOnClose();
    if (m_startupPassword) {
        m_startupPassword->release();
        m_startupPassword = nullptr;
    }
    try {
        m_originalItems.reset();
    } catch (const std::exception &e) {
        errorLine("FormClose", __LINE__, QString::fromUtf8(e.what()));
    }
}

// Each step is guarded on its own: a file that cannot be written must not keep the
// others from saving.
void TFormMain::saveOnClose()
{
    const std::pair<const char *, void (TFormMain::*)()> steps[] = {
            {"restoreIssuingState", &TFormMain::restoreIssuingState},
            {"saveBackupSettings", &TFormMain::saveBackupSettings},
            {"saveColumn", &TFormMain::saveColumn},
            {"saveWindowSize", &TFormMain::saveWindowSize},
            {"saveIniSettings", &TFormMain::saveIniSettings}};
    bool iniFailed = false;
    for (const auto &step : steps) {
        try {
            // A local copy, for GCC 12's UndefinedBehaviorSanitizer (see IssuingLowerPages).
            void (TFormMain::*const run)() = step.second;
            (this->*run)();
        } catch (const IniWriteError &e) {
            errorLine(step.first, __LINE__, QString::fromUtf8(e.what()));
            iniFailed = true;
        } catch (const std::exception &e) {
            errorLine(step.first, __LINE__, QString::fromUtf8(e.what()));
        }
    }
    // The ini file kept its previous content; the user is told once.
    if (iniFailed)
        showNotice(80);
}

void TFormMain::saveBackupSettings()
{
    debugLine(QStringLiteral("TFormMain::saveBackupSettings"));
    m_dataSafety->saveBackupSettings();
}

void TFormMain::saveColumn()
{
    debugLine(QStringLiteral("TFormMain::saveColumn"));
    if (!m_iniFile || !m_configuration)
        return;
    const QString folder = m_configuration->columnsFolder();
    for (const auto &[fileName, grid] : m_columnLayouts) {
        if (grid && !GridColumnLayout::save(grid, folder + fileName)) {
            errorLine("saveColumn", __LINE__, QStringLiteral("cannot write ") + folder + fileName);
            return;
        }
    }
    m_iniFile->setInt(QStringLiteral("Admin"), QLatin1String(s_columnsMarkerKey), s_columnsSaved);
}

void TFormMain::saveWindowSize()
{
    debugLine(QStringLiteral("TFormMain::saveWindowSize"));
    const Qt::WindowStates state = windowState();
    const bool normal = !(state & (Qt::WindowMinimized | Qt::WindowMaximized
                                   | Qt::WindowFullScreen));
    m_controller->saveWindowPlacement(state & Qt::WindowMaximized, normal, size());
}

void TFormMain::saveIniSettings()
{
    debugLine(QStringLiteral("TFormMain::saveIniSettings"));
    // A failed write reaches the closing sequence, which logs it and shows notice 80.
    // The keys go to the file in one write: the closing waits for one disk write, not
    // for a couple of hundred.
    if (m_iniFile) {
        IniWriteBatch batch(*m_iniFile);
        if (m_settingsController)
            m_settingsController->save(batch, m_settingsPage->values());
        if (auto *copies = findChild<QComboBox *>(QStringLiteral("cbbWystawPrintCopy")))
            batch.setString(QStringLiteral("Main"), QStringLiteral("IloscKopii2013"),
                            copies->currentText());
        if (m_issuingTab)
            m_issuingTab->currencyGroup().saveSettings(batch);
        if (m_issuingDefaults)
            m_issuingDefaults->save(batch, m_settings);
        if (m_issuingActions)
            batch.setInt(QStringLiteral("Admin"), QStringLiteral("rgUwagiNaFakturze"),
                         m_issuingActions->remarksMode());
        if (const auto *goods = page(PageTowary)->findChild<MasterRegisterPage *>())
            goods->saveCaptions(batch);
        for (const auto &[index, key] : groupFilterKeys()) {
            const auto *content = page(index)->findChild<MasterRegisterPage *>();
            if (content && content->groupFilterIndex() >= 0)
                batch.setInt(QStringLiteral("Main"), QLatin1String(key),
                             content->groupFilterIndex());
        }
        saveTaxBookSettings(batch);
        sortSave(batch);
        batch.commit();
    } else if (m_issuingTab) {
        m_issuingTab->currencyGroup().saveSettings(*getIniFile());
    }
    // The bills edition always opens its registers on the first sub-tab.
    if (m_configuration->editionType() != 1)
        m_controller->saveArchiveSubPage(m_archiveSubPage);
}

void TFormMain::debugLine(const QString &name) const
{
    if (m_logging)
        m_logging->debug(QLatin1String(s_unit) + name);
}

void TFormMain::errorLine(const char *method, int line, const QString &message) const
{
    if (m_logging)
        m_logging->error(QLatin1String(s_unit) + QLatin1String("TFormMain::")
                         + QLatin1String(method) + QLatin1Char(' ') + QString::number(line)
                         + QLatin1Char(' ') + message);
}
