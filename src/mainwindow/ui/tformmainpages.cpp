/*
 * Builds the issuing, archive, master data and settings pages of the main window and wires them
 * together. The order matters: createIssuingItems makes the controller, createIssuingActions the
 * actions over it, and createArchivePage the loader and output that use both; each returns early
 * when its forerunner is absent or its own work is done. Stored documents travel from an archive
 * selection through m_storedLoader into the issuing tab, which then comes to the front. Changes on
 * the settings page reach the issuing tab, its lines and the goods grid through signals.
 */
#include "tformmain.h"

#include "settingstabcontroller.h"
#include "storeddocumentactions.h"

#include <auxdocs/ui/cashreceiptactions.h>
#include <auxdocs/ui/noteactions.h>
#include <auxdocs/ui/summaryactions.h>
#include <auxdocs/ui/vatregisteractions.h>
#include <documents/currencies.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/mailservicesenderdata.h>
#include <frame/ui/colors.h>
#include <frame/ui/tformannouncement.h>
#include <frame/ui/tformmailserviceconfig.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/stored/storeddocumentoutput.h>
#include <issuing/kinds/towargoodssource.h>
#include <mainwindow/ui/advancearchive.h>
#include <mainwindow/ui/correctionarchive.h>
#include <mainwindow/ui/datasafety.h>
#include <mainwindow/ui/envelopeactions.h>
#include <mainwindow/ui/issuingbuttons.h>
#include <mainwindow/ui/issuingtab.h>
#include <mainwindow/ui/maintoolbar.h>
#include <mainwindow/ui/masterregisterpage.h>
#include <mainwindow/ui/positionsgrid.h>
#include <mainwindow/ui/rrcorrectionarchive.h>
#include <mainwindow/ui/settingstab.h>
#include <registers/documentregisters.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/documentregisterpage.h>
#include <registers/ui/invoiceregisterpage.h>
#include <registers/ui/registergrid.h>

#include <QLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

// The issuing tab's lines over the scratch table POZYCJE come with the issuing tab.
void TFormMain::createIssuingItems()
{
    if (m_issuingTab)
        return;
    // Static because its address is handed to setGoodsSource; a local object would be gone when
    // this method returns.
    static TowarGoodsSource goods;
    setGoodsSource(&goods);
    m_issuingTab = new IssuingTabController(this);
    // The window's own configuration comes first and the global one is the fallback; with neither,
    // the tab keeps the edition and VAT rate it was constructed with.
    if (IConfiguration *configuration = m_configuration ? m_configuration : getConfiguration()) {
        m_issuingTab->loadPaymentChoices(configuration->settingsFolder());
        // Bills carry no VAT: their lines take the rate "0"; the other editions the
        // default rate of the settings.
        const int edition = configuration->editionType();
        // Edition 1 stops here. The others read DomyslnyVatWart and get "23" when the key is
        // absent.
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
    // This name has rank 0 in the layout order, so the lines grid is loaded and saved before the
    // other grids, whenever it is registered.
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
    // The window owns the actions; the page and the buttons below receive plain pointers and must
    // not use them after the window has dropped them.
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
    // The page must already have its layout and content from createIssuingItems, so that the
    // button row lands below the issuing form.
    page(PageWystaw)->layout()->addWidget(buttons);
    m_issuingPage->followLinesWith(buttons);
    // "Podgląd", "Druk", "PDF" and "E - mail" follow the kind's layout.
    const auto followLayout = [this, buttons] {
        // The flag is read from the panel at each call, so the buttons follow the kind chosen at
        // that moment. A name that is not found is skipped.
        const bool enabled = m_issuingTab->kindPanel().layout().outputButtonsEnabled;
        for (const char *name : {"btnPodglad", "btnDrukujSmall", "sbtnDrukujPDF", "sbtnMail"}) {
            if (QWidget *button = buttons->findChild<QWidget *>(QLatin1String(name)))
                button->setEnabled(enabled);
        }
    };
    connect(&m_issuingTab->kindPanel(), &IssuingKindPanel::layoutChanged, buttons, followLayout);
    // layoutChanged tells of later changes only, so the first state has to be set by hand.
    followLayout();
}

// The registers of stored documents; loading and output go through the issuing tab.
void TFormMain::createArchivePage()
{
    if (m_archive || !m_issuingActions)
        return;
    IssuingActions &actions = *m_issuingActions;
    // The output object is given a reference to the loader, so the loader is created first and has
    // to stay in place as long as the output is used. createOrderPages relies on this loader as
    // well.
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
    // Without a configuration the edition counts as 1, here and in the other objects built by this
    // method.
    m_archive = new ArchivePage(m_configuration ? m_configuration->editionType() : 1);
    setPageContent(PageFaktury, m_archive);
    registerColumnLayout(QStringLiteral("Faktury.col"), m_archive->basicRegister()->grid());
    // The handlers below capture this by reference, so they work on the rows selected at the time
    // of the click, not on those selected now.
    GridSelection &basic = m_archive->basicRegister()->selection();
    // Only sub-tab 0, the basic register, is served here; a request raised on another sub-tab
    // passes without effect. The issuing page comes forward only if loadSelected returns true, so
    // a failed load leaves the user in the archive.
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
    // This signal comes from the basic register itself, so the sub-tab needs no test. The action
    // is fixed to mailing the PDF, and mailKind takes the place of the 0 passed for the other
    // outputs.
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
    // The place of issue is passed as a function, so a receipt gets the place that stands in the
    // issuing header when it is asked for, not the one from start-up.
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
    // The purchase register is searched by object name below m_archive, and only after
    // createStorageRegisters has run. The summaries, the VAT registers and the notes each attach
    // their own part to that same page.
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
    // qobject_cast gives null when sub-tab 3 is absent or is another kind of page, and then no
    // correction archive is built. A missing configuration has the same effect as edition 1.
    if (purchases && m_configuration && m_configuration->editionType() != 1)
        new RrCorrectionArchive(m_archive, purchases, ZakladkaMain, *m_issuingTab, actions,
                                *m_storedLoader, this);
    // Uses the same loader and output as the basic register, so a goods issue opened from an
    // advance invoice takes the same path as one opened from the archive.
    auto *stored = new StoredDocumentActions(this, *m_storedLoader, *m_storedOutput);
    connect(advances, &AdvanceArchive::goodsIssueRequested, stored,
            [stored](const QString &number) { stored->openGoodsIssue(number, 6); });
    // The archive is told each time its tab becomes current, so it can react on every entry and
    // not just on the first.
    connect(ZakladkaMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == PageFaktury)
            m_archive->enter();
    });
    // Connected last, so visits signalled while the registers are being added do not reach the
    // history.
    connect(m_archive, &ArchivePage::visited, this, &TFormMain::archiveSubTabVisited);
}

// Deleting documents can change which number is next. A new one is proposed only while the form
// still shows a proposed number and holds no stored document, so a number typed by the user or
// belonging to a loaded document is kept. The signal is connected in createArchivePage, when both
// the tab and the actions exist.
void TFormMain::reproposeAfterDelete()
{
    if (m_issuingTab->numberStillProposed() && !m_issuingActions->storedDocumentLoaded())
        m_issuingActions->proposeDocumentNumber(*m_issuingTab, false);
}

// The seller, purchaser and goods registers, each on its page.
void TFormMain::createMasterDataPages()
{
    // There is no member to test, so a filled layout on the sellers page is the sign that all
    // three registers were built. The pages need their layouts before this call.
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
        // The file is picked by the numeric value of the kind, so this list must keep the order of
        // the MasterRegister::Kind values.
        static const char *const layoutFiles[] = {"Sprzedawcy.col", "Kontrahenci.col",
                                                  "Towary2.col"};
        // Registration sorts by rank: Sprzedawcy.col has 3, Kontrahenci.col 2 and Towary2.col 1,
        // so although the sellers come first in this loop, the goods layout ends up first of the
        // three.
        registerColumnLayout(QLatin1String(layoutFiles[int(kind)]), content->grid);
    }
}

// Builds the settings controller, puts its page in a scroll area and passes the page's changes on
// to the rest of the window. m_configuration is used without a fallback, so it has to be set, and
// connectToolbar must have made m_dataSafety.
void TFormMain::createSettingsPage()
{
    if (m_settingsController)
        return;
    // The window's own print settings win; the shared ones are used when none were given.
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
    // With a resizable widget the page stretches to fill a larger window, while the minimum size
    // set above makes the bars appear in a smaller one.
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_settingsPage);
    setPageContent(PageUstawienia, scroll);
    m_dataSafety->attachSettingsTab(m_settingsPage);
    // While a stored document is being edited the change is not passed on, so the balance setting
    // of that document's output stays as it was.
    connect(m_settingsPage, &SettingsTab::balanceFlagChanged, this, [this](bool on) {
        if (m_issuingActions && !getPrintSettings()->editingStored)
            m_issuingActions->setShowBalance(on);
    });
    connect(m_settingsPage, &SettingsTab::warehouseModeChanged, this,
            &TFormMain::applyWarehouseMode);
    // The items object is fetched at each change, because it may not exist when the page is built;
    // without one the change is not applied here.
    connect(m_settingsPage, &SettingsTab::currencySummaryChanged, this, [this](bool on) {
        if (IdocumentItems *items = issuingItems())
            items->getCurrency().setConvert(on);
    });
    // The default rate goes to the controller, whereas the list of rates handled below goes to the
    // pick list of the lines grid. Changing one does not touch the other.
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
    // Column 2 is a logical index, so the right column is hidden even after the user has dragged
    // the columns into another order.
    if (auto *goods = page(PageTowary)->findChild<MasterRegisterPage *>())
        goods->grid->setColumnHidden(2, !on);
    // With no lines there is nothing to check, so confirmItems is called only for a document that
    // has at least one.
    if (m_issuingTab && m_issuingTab->positions().rowCount() > 0)
        m_issuingTab->confirmItems();
}
