#include "tformmain.h"

#include "settingstabcontroller.h"

#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/ipassword.h>
#include <frame/iniwritebatch.h>
#include <frame/notices.h>
#include <issuing/kinds/documentfactory.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingcurrency.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/ui/datasafety.h>
#include <mainwindow/ui/issuingdefaults.h>
#include <mainwindow/ui/masterregisterpage.h>
#include <mainwindow/ui/settingstab.h>
#include <platform/messagepresenter.h>
#include <platform/terminationsignals.h>
#include <registers/registerstore.h>

#include <QCloseEvent>
#include <QComboBox>

#include <exception>

// The issuing tab keeps its own texts and choices aside while a stored document (or a
// new one made from it) is shown; it writes them back here.
void TFormMain::restoreIssuingState()
{
    if (!m_issuingActions)
        return;
    debugLine(QStringLiteral("TFormMain::restoreIssuingState"));
    m_issuingActions->restoreIssuingState();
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
