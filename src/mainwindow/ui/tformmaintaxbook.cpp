/*
 * Builds the tax book page once and ties it to the issuing tab in both directions: the page asks
 * for the issue date, and its default events go back to the kind panel. The issuing tab has to
 * exist first, or no page is made, and saving then writes nothing.
 */
#include "tformmain.h"

#include <frame/configuration.h>
#include <frame/inifile.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <registers/ui/registergrid.h>
#include <taxbook/ui/taxbookpage.h>

#include <QTabWidget>

#include <exception>

// "Księga" is built in every edition and shown by the edition's tabs. The issuing tab
// proposes the page's default events for new documents.
void TFormMain::createTaxBookPage()
{
    if (m_taxBookPage || !m_issuingTab)
        return;
    IssuingTabController *tab = m_issuingTab;
    // A function instead of a date, so the page gets the header's issue date as it is at the
    // moment of asking.
    m_taxBookPage = new TaxBookPage([tab] { return tab->header().issueDate; });
    setPageContent(PageKsiega, m_taxBookPage);
    registerColumnLayout(QStringLiteral("Ksiega.col"), m_taxBookPage->grid());
    // Connected before loadSettings below, so that default events announced while loading would
    // also reach the panel.
    connect(m_taxBookPage, &TaxBookPage::defaultEventsChanged, this,
            [tab](const QString &sales, const QString &purchase) {
                tab->kindPanel().setDefaultEvents(sales, purchase);
            });
    connect(ZakladkaMain, &QTabWidget::currentChanged, this, [this](int index) {
        // The index alone is not enough: the page is built even where the edition hides its tab.
        if (index == PageKsiega && ZakladkaMain->isTabVisible(PageKsiega))
            m_taxBookPage->enterPage();
    });
    try {
        if (m_iniFile)
            m_taxBookPage->loadSettings(*m_iniFile);
        m_taxBookPage->clearEntry();
    } catch (const std::exception &e) {
        errorLine("createTaxBookPage", __LINE__, QString::fromUtf8(e.what()));
    }
}

void TFormMain::saveTaxBookSettings(IIniFile &ini) const
{
    if (m_taxBookPage)
        m_taxBookPage->saveSettings(ini);
}
