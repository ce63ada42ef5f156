/*
 * Connects the toolbar and corner buttons to their actions and keeps the browsing history of the
 * main tabs. ZakladkaMainChange handles a tab change: it may redirect to the settings page, then
 * records the visit and widens the window if the page needs it. Back and Next move within
 * m_history, and showHistoryEntry restores the page with its archive sub-tab. m_archiveSubPage
 * carries the latest archive sub-tab between these paths, while m_showingHistory marks switches
 * made by the program. connectToolbar has to run before createSettingsPage, which uses the
 * DataSafety object made here.
 */
#include "tformmain.h"

#include <database/serverroad.h>
#include <frame/configuration.h>
#include <frame/messages.h>
#include <frame/shellhelpers.h>
#include <frame/startuperrorstate.h>
#include <frame/ui/screenfit.h>
#include <jpk/ui/tformjpk.h>
#include <mainwindow/ui/datasafety.h>
#include <masterdata/ui/comboboxfill.h>
#include <mainwindow/ui/issuingtab.h>
#include <mainwindow/ui/maintoolbar.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <registers/archivetoolbar.h>
#include <registers/ui/archivepage.h>

#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <exception>
#include <functional>

// The buttons whose windows this build has run them; the others stay disabled.
void TFormMain::connectToolbar()
{
    // The try block sits inside the slot because Qt does not support exceptions that leave a slot;
    // a std::exception ends as a line in the log.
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
    // close() sends a close event, as the button of the window frame does, so closing here takes
    // the same path.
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
        // The generator reads the sellers as it opens.
        if (!mainServerAnswersForRoad())
            return;
        showJpkDialog(this, m_colors, m_configuration, m_postCodes, m_iniFile);
    });
    connectFrameDialogs();
}

void TFormMain::ZakladkaMainChange()
{
    try {
        // Without a usable database the settings page is the one page that may stay current. The
        // flag is raised around the switch so that archiveSubTabVisited records no step for it.
        if (!isDatabaseUsable() && ZakladkaMain->currentIndex() != PageUstawienia) {
            m_showingHistory = true;
            ZakladkaMain->setCurrentIndex(PageUstawienia);
            m_showingHistory = false;
        }
        // Read again after the possible redirect, so the history and the issuing tab get the page
        // that is really shown.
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
    // Runs after a caught exception too, so the page is repainted and fitted even when refilling
    // its data failed.
    ZakladkaMain->update();
    growToCurrentPage();
    // Once more when the page's registers have measured the values they show.
    QTimer::singleShot(0, this, &TFormMain::growToCurrentPage);
}

void TFormMain::growToCurrentPage()
{
    QWidget *host = page(ZakladkaMain->currentIndex());
    // Direct children only, so a scroll area nested deeper inside the page is not measured in
    // place of the page's own.
    auto *scroll = host ? host->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly)
                        : nullptr;
    if (!scroll || !scroll->widget() || !isVisible() || isMaximized() || isFullScreen())
        return;
    // A page wider than the window would scroll sideways: where the screen has room, the
    // window grows to show it whole.
    const int missing = scroll->widget()->minimumSizeHint().width() - scroll->viewport()->width();
    // Only the width grows. Content that needs 1200 pixels in a viewport of 1000 gives missing =
    // 200, and the window asks for 200 more; zero or less means the page already fits.
    if (missing > 0)
        growWithinScreen(this, size() + QSize(missing, 0));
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
    // A copy, so the entry stays the same while the switches below raise signals that may reach
    // the history.
    const TabHistory::Entry entry = m_history.current();
    m_showingHistory = true;
    ZakladkaMain->setCurrentIndex(entry.page);
    if (entry.page == PageFaktury && m_archive
        && m_archive->subTabs()->currentIndex() != entry.subPage)
        m_archive->subTabs()->setCurrentIndex(entry.subPage);
    // For the archive page the sub-tab is read back from the widget, because QTabWidget ignores an
    // index it does not have; the remembered value then matches what is shown.
    m_archiveSubPage = entry.page == PageFaktury && m_archive
                               ? m_archive->subTabs()->currentIndex()
                               : entry.subPage;
    m_showingHistory = false;
    if (m_issuingTab)
        m_issuingTab->setTabActive(entry.page == PageWystaw);
}

// A register visited by the user is a step of the history; entering the page records
// the page with its sub-tab already, and a step back or forward records nothing.
void TFormMain::archiveSubTabVisited(int code)
{
    // Sub-tab codes count up from archiveHistoryCode(0), so a code three above it gives sub-page
    // 3. The number is remembered before the checks below, even when no step is recorded.
    const int subPage = code - archiveHistoryCode(0);
    m_archiveSubPage = subPage;
    if (m_showingHistory || ZakladkaMain->currentIndex() != PageFaktury)
        return;
    // Entering the page on sub-tab 2 has already recorded that pair, so a visit to 2 adds nothing,
    // while moving on to 4 adds a step.
    if (m_history.current() == TabHistory::Entry{PageFaktury, subPage})
        return;
    m_history.record(PageFaktury, subPage);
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
    // The texts hold Polish letters in UTF-8, hence fromUtf8; a name without a button is passed
    // over.
    for (const auto &tip : tips) {
        if (QToolButton *button = m_corner->button(tip.name))
            showBalloonTip(button, QString::fromUtf8(tip.title), QString::fromUtf8(tip.text));
    }
}

// Tabs outside the edition are hidden, not removed, so the indexes of the others, and with them
// the Page constants, stay valid. The configuration must be set before the call.
void TFormMain::setTabsVisibility()
{
    debugLine(QStringLiteral("TFormMain::setTabsVisibility"));
    const QMap<int, QString> tabs = editionMainTabs(m_configuration->editionType());
    for (int index = 0; index < ZakladkaMain->count(); ++index)
        ZakladkaMain->setTabVisible(index, tabs.contains(index));
}
