// The main window's small frame windows: "Info", "Kalkulacje", "Sugestie" and the
// version check of the settings page.
#include "tformmain.h"

#include "maintoolbar.h"

#include <documents/precision.h>
#include <frame/mailservicesenderdata.h>
#include <frame/ui/colors.h>
#include <frame/ui/tformabout.h>
#include <frame/ui/tformcalculate.h>
#include <frame/ui/tformsuggestions.h>
#include <frame/ui/versioncheckpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <masterdata/choicelist.h>
#include <masterdata/vendor.h>

#include <QLayout>
#include <QMetaObject>
#include <QToolButton>

#include <exception>

void TFormMain::connectFrameDialogs()
{
    const auto connectButton = [this](QToolButton *button, void (TFormMain::*handler)(),
                                      const char *name) {
        connect(button, &QToolButton::clicked, this, [this, handler, name] {
            try {
                (this->*handler)();
            } catch (const std::exception &e) {
                errorLine(name, __LINE__, QString::fromUtf8(e.what()));
            }
        });
    };
    connectButton(m_toolbar->button("btnMainInfo"), &TFormMain::btnMainInfoClick,
                  "btnMainInfoClick");
    connectButton(m_toolbar->button("btnMainKalkulacje"), &TFormMain::btnMainKalkulacjeClick,
                  "btnMainKalkulacjeClick");
    connectButton(m_corner->button("btnSugestie"), &TFormMain::btnSugestieClick,
                  "btnSugestieClick");
}

void TFormMain::btnMainInfoClick()
{
    if (m_configuration)
        showAbout(this, m_configuration);
}

void TFormMain::btnMainKalkulacjeClick()
{
    if (m_iniFile)
        showCalculator(this, m_iniFile, m_logging, m_colors ? m_colors : getColors(),
                       getPrecision());
}

// The reply address offers the sellers' addresses, the current seller's first; the mail
// goes through the current seller's account unless the user changes it.
void TFormMain::btnSugestieClick()
{
    if (!m_configuration || !m_iniFile)
        return;
    TFormSuggestions form(this, m_logging, m_configuration, m_iniFile, m_colors);
    MailServiceSenderData sender;
    QString current;
    if (m_issuingTab) {
        Vendor seller;
        if (!m_issuingTab->parties().vendor.isEmpty()
                && seller.load(m_issuingTab->parties().vendor, true)) {
            seller.fillMailSenderData(sender, -1);
            current = seller.getEmail();
        }
    }
    StringChoiceList addresses;
    Vendor::fillEmailComboBox(addresses, current);
    form.setMailAddresses(addresses.items(), current.isEmpty() ? addresses.text() : current);
    form.setSender(sender);
    form.exec();
}

// The version check sits on the settings page; when the user chose to update, the
// download page is open and the program closes.
void TFormMain::createVersionCheck()
{
    if (!m_versionPanel && m_configuration && m_iniFile) {
        m_versionPanel = new VersionCheckPanel(m_configuration, m_iniFile, m_logging);
        page(PageUstawienia)->layout()->addWidget(m_versionPanel);
        connect(m_versionPanel, &VersionCheckPanel::updateChosen, this, [this] {
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        });
    }
    if (m_versionPanel)
        m_versionPanel->checkVersion();
}
