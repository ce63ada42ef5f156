/*
 * Carries the main window through its start: window placement, the edition's captions and columns,
 * then the ini file's values, the numbering's counter restart, currencies and print settings. The
 * methods are separate steps that share the window's fields (ini file, configuration, issuing tab,
 * settings page). Most of them skip a part whose object does not exist yet, so a step run too
 * early does nothing instead of failing. Order matters: the edition's set-up goes before loadIni,
 * which lets stored values override it, and sortInit goes before loadSortConfiguration, which puts
 * the register settings into the controls.
 */
#include "tformmain.h"

#include "orderimportbutton.h"
#include "settingstabcontroller.h"

#include <database/tformdatabase.h>
#include <documents/currencies.h>
#include <documents/numeration.h>
#include <frame/commonprintsettings.h>
#include <frame/configurablelist.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/ui/screenfit.h>
#include <frame/startuperrorstate.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingcurrency.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/remarksstore.h>
#include <mainwindow/mainpages.h>
#include <mainwindow/ui/issuingdefaults.h>
#include <mainwindow/ui/issuingtab.h>
#include <mainwindow/ui/issuingwidgets.h>
#include <mainwindow/ui/maintoolbar.h>
#include <mainwindow/ui/masterregisterpage.h>
#include <mainwindow/ui/positionsgrid.h>
#include <mainwindow/ui/settingstab.h>
#include <registers/registerstore.h>
#include <registers/ui/archivepage.h>
#include <registers/ui/invoiceregisterpage.h>
#include <registers/ui/registergrid.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTabWidget>

#include <exception>

void TFormMain::loadWindowSize()
{
    debugLine(QStringLiteral("TFormMain::loadWindowSize"));
    const WindowPlacement placement = m_controller->windowPlacement();
    // The stored size goes in first, because the fitting below starts from the size the window
    // has.
    resize(placement.size);
    // Centred, and whole on the screen: a larger stored size shrinks to it.
    auto *fit = findChild<ScreenFit *>(QString(), Qt::FindDirectChildrenOnly);
    // The ScreenFit is a direct child of the window, so a second call finds the first one again
    // instead of stacking another on top of it.
    if (!fit)
        fit = new ScreenFit(this);
    // The least size has to be known before centre() runs, as the fitting may shrink the window.
    fit->setLeastSize(QSize(MainWindowController::minimumWidth, MainWindowController::minimumHeight));
    fit->centre();
    // Only the state bits named here change. Maximising also drops the minimised bit, so that the
    // window cannot start hidden in the taskbar; the other branch clears maximised, minimised and
    // full screen together and leaves a normal window.
    if (placement.maximised)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized
                                          | Qt::WindowFullScreen));
    ZakladkaMain->setCurrentIndex(PageWystaw);
    // Only remembered here; this method does not switch the archive's sub-tab itself.
    m_archiveSubPage = m_controller->archiveSubPage();
}

void TFormMain::loadSettings()
{
    debugLine(QStringLiteral("TFormMain::loadSettings"));
    // The VAT rates offered: the default-rate combo and the lines' VAT cell.
    if (!m_configuration)
        return;
    // m_settingsPage is used below without a check, so the page has to exist after this call.
    // loadSettingsTab asks for it in the same way.
    createSettingsPage();
    const ConfigurableListPtr rates(newConfigurableList(
            int(ConfigurableListKind::VatRate), m_configuration->settingsFolder()));
    if (!rates)
        return;
    // The settings combo and the positions grid get the same enabled texts, so a rate offered as
    // the default can also be picked in a line.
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
        // Without an ini file the layout number is 0, the same as for a missing key.
        const int layouts =
            m_iniFile ? m_iniFile->getInt(QStringLiteral("Admin"), QStringLiteral("Kolumny"), 0)
                      : 0;
        const EditionSetup setup = editionSetup(edition, layouts);
        applyEditionSetup(setup);
    } catch (const std::exception &e) {
        // The exception ends here and the start goes on. Captions and set-up parts applied before
        // the throw stay as they are; nothing is rolled back.
        setError(6, 0);
        errorLine("setSpecialValuesForModul", __LINE__, QString::fromUtf8(e.what()));
    }
}

// Spreads one EditionSetup over the window. The issuing and settings parts are skipped while their
// pages are missing; the toolbar and the corner must already exist.
void TFormMain::applyEditionSetup(const EditionSetup &setup)
{
    if (m_issuingTab) {
        // The choices are replaced before the header is checked against them. If the new list is
        // A, B and the header still holds C, the header becomes A; a header holding B is kept. For
        // an empty list value(0) yields an empty kind rather than reading past the end.
        m_issuingTab->setKindChoices(setup.kinds);
        if (!setup.kinds.contains(m_issuingTab->header().kind))
            m_issuingTab->setHeaderKind(setup.kinds.value(0));
        // Only an edition with a net basis forces the choice; in the others the panel keeps the
        // basis it has.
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
    applyRegisterColumns(setup);
    // Removing the toolbar and adding it again makes it the last item of the row, which is the
    // right edge in a left-to-right layout. The cast is unchecked, so the central widget's layout
    // must remain a QHBoxLayout.
    if (setup.toolbarOnRight) {
        auto *layout = static_cast<QHBoxLayout *>(centralWidget()->layout());
        layout->removeWidget(m_toolbar);
        layout->addWidget(m_toolbar);
    }
    // An empty caption means that the edition keeps the title already set.
    if (!setup.caption.isEmpty())
        setWindowTitle(setup.caption);
}

// After the saved layouts, which show and hide columns too. The goods and the
// corrections registers are built with the edition's own columns (no VAT or gross
// column at all), so the design's column numbers do not name their columns.
void TFormMain::applyRegisterColumns(const EditionSetup &setup)
{
    static const QStringList builtForEdition = {QStringLiteral("DBGrid_Towary"),
                                                QStringLiteral("dbgrdFaktury4")};
    for (RegisterGrid *grid : findChildren<RegisterGrid *>()) {
        const QString name = grid->objectName();
        if (builtForEdition.contains(name))
            continue;
        // value() gives an empty map for a grid the set-up does not name, so such a grid passes
        // both loops unchanged.
        const QMap<int, QString> titles = setup.gridColumnTitles.value(name);
        for (auto title = titles.cbegin(); title != titles.cend(); ++title)
            grid->setColumnTitle(title.key(), title.value());
        // Columns are only hidden here, never shown: one that the saved layout hid stays hidden
        // even if the edition does not list it.
        for (int column : setup.gridHiddenColumns.value(name))
            grid->setColumnHidden(column, true);
    }
}

// One try block covers all the parts, so a throw in the settings tab also skips the issuing
// defaults, the remarks mode and the goods captions.
void TFormMain::loadIni()
{
    debugLine(QStringLiteral("TFormMain::loadIni"));
    try {
        loadSettingsTab();
        loadIssuingDefaults();
        if (m_iniFile && m_issuingActions) {
            const int remarks = m_iniFile->getInt(QStringLiteral("Admin"),
                                                  QStringLiteral("rgUwagiNaFakturze"), 0);
            // Modes 0, 1 and 2 pass through; anything else in the file, such as -1 or 3, falls
            // back to 0.
            m_issuingActions->setRemarksMode(remarks >= 0 && remarks <= 2 ? remarks : 0);
        }
        // The page is searched only when there is an ini file to read from, so goods is null if
        // either is missing.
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
    // Has to be read before applyValues overwrites the box. It also means that applyEditionSetup
    // must have run earlier, or the edition's tick would not reach the defaults.
    defaults.swift = m_settingsPage->values().swift;
    m_settingsPage->applyValues(m_settingsController->load(*m_iniFile, defaults));
}

void TFormMain::loadIssuingDefaults()
{
    if (!m_issuingTab || !m_iniFile)
        return;
    // A repeated call destroys the previous IssuingDefaults and starts with a new one.
    m_issuingDefaults = std::make_unique<IssuingDefaults>(*m_issuingTab, this,
                                                          m_configuration->editionType());
    m_issuingDefaults->load(*m_iniFile, m_settings);
}

void TFormMain::sortInit()
{
    debugLine(QStringLiteral("sortInit"));
    // The leading :: is needed: without it the name would find this method, which takes no
    // argument, and the call would not compile.
    if (m_iniFile)
        ::sortInit(*m_iniFile);
}

void TFormMain::loadSortConfiguration()
{
    debugLine(QStringLiteral("TFormMain::loadSortConfiguration"));
    if (m_settingsPage)
        m_settingsPage->showRowColouring(sortColorRows());
    // restoreRegisterFilters goes through the document, correction and orders pages; the archive's
    // basic register is restored on its own here.
    if (m_archive)
        m_archive->basicRegister()->restoreFilterControls();
    restoreRegisterFilters();
}

void TFormMain::addTavrimoButton()
{
    debugLine(QStringLiteral("addTavrimoButton"));
    // The import button is opt-in: a missing key reads as false. The planner is connected
    // afterwards whether or not the button was made.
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
        // A filter without a stored key is restored to index 0. A throw ends the loop, so the
        // registers after it keep the filter they have; it is logged without setting the start
        // error.
        for (const auto &[index, key] : groupFilterKeys()) {
            if (auto *content = page(index)->findChild<MasterRegisterPage *>())
                content->restoreGroupFilter(
                        m_iniFile->getInt(QStringLiteral("Main"), QLatin1String(key), 0));
        }
    } catch (const std::exception &e) {
        errorLine("loadMainComboBoxes", __LINE__, QString::fromUtf8(e.what()));
    }
}

// Pairs each register's page with its key in the "Main" section. The keys are string literals, so
// the pointers stay valid after the list is gone.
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
        // Example: the last start was on 31 January and today is 1 February. If the restart
        // returns false or throws, the stored date stays 31 January and the next start tries
        // February's restart again.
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
        // The folders and the settings file are given to the tables before loadCurrencies, so that
        // the load finds its sources in place.
        if (m_configuration)
            group.tables().setFolders(m_configuration->dataFolder(),
                                      m_configuration->programFolder());
        group.tables().setSettingsFile(m_iniFile);
        // The tables take the pointer as it is, even null, but this call needs a real object,
        // hence the fallback to getIniFile().
        group.loadCurrencies(m_iniFile ? *m_iniFile : *getIniFile());
    } catch (const std::exception &e) {
        errorLine("loadCurrencies", __LINE__, QString::fromUtf8(e.what()));
    }
}

void TFormMain::loadPrintSettings()
{
    debugLine(QStringLiteral("TFormMain::loadPrintSettings"));
    // The footer does not come from the ini file, so it is shown before the check that may end the
    // method.
    if (m_settingsPage)
        m_settingsPage->showFooter(RemarksStore::loadFooter());
    if (!m_iniFile)
        return;
    if (auto *copies = findChild<QComboBox *>(QStringLiteral("cbbWystawPrintCopy"))) {
        copies->setEditText(m_iniFile->getString(QStringLiteral("Main"),
                                                 QStringLiteral("IloscKopii2013"),
                                                 QStringLiteral("2")));
        // Read back from the combo, so the issuing actions hold exactly the number of copies the
        // user sees.
        if (m_issuingActions)
            m_issuingActions->copiesChanged(copies->currentText());
    }
    // The window's own print settings take precedence; getCommonPrintSettings() is asked only when
    // there are none.
    CommonPrintSettings *print = m_commonPrintSettings ? m_commonPrintSettings
                                                       : getCommonPrintSettings();
    // On unless the key says otherwise. With the key off, the program line is left as it was, not
    // cleared. The line is the display name and the home page joined by a bullet.
    if (m_configuration
        && m_iniFile->getBool(QStringLiteral("Admin"), QStringLiteral("SelvantorWydruk"), true))
        print->setProgramLine(m_configuration->displayName() + QStringLiteral(" • ")
                              + m_configuration->homePage());
}
