/*
 * Mails the issuing tab's document and reports what became of it. mail() validates, loads the
 * parties, asks the dialog for sender and recipient, then takes one of four ways: a document for
 * each purchaser, a corrected document as stored, the document saved just before, or a fresh save.
 * All of them send through sendTabDocument(), which gathers the outcomes in one MailSendReport.
 * The service is disconnected after the last sending of a run, and the report is shown at the end.
 */
#include "issuingmail.h"

#include "issuingactions.h"
#include "issuingtabcontroller.h"

#include <frame/imailservice.h>
#include <frame/mailsendreport.h>
#include <frame/mailservicesenderdata.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

IssuingMail::IssuingMail(IssuingActions &actions, IssuingTabController &tab)
    : m_actions(actions)
    , m_tab(tab)
{
}

void IssuingMail::sendTabDocument(MailSendReport &report, const QString &recipient,
                                  const QString &name)
{
    std::unique_ptr<IMainDocument> document = m_actions.createDocument(ActionMailPdf);
    if (!document || !m_service) {
        report.recordNotSent(m_tab.header().number, recipient,
                             QStringLiteral("Nie udało się przygotować dokumentu do "
                                            "wysłania."));
        return;
    }
    report.record(*m_service, m_service->sendDocument(document.get(), recipient, name, true),
                  document->number());
}

void IssuingMail::mail()
{
    if (!m_actions.validate())
        return;
    // With all purchasers there is no single buyer to load, and the dialog is opened without a
    // proposed recipient.
    const bool all = m_actions.allPurchasers();
    Vendor seller;
    if (!seller.load(m_tab.parties().vendor, true))
        return;
    Purchaser buyer;
    if (!all && !buyer.load(m_tab.parties().purchaser, true))
        return;
    MailServiceSenderData sender;
    seller.fillMailSenderData(sender, 0);
    if (!m_dialog || !m_dialog(sender, all, all ? QString() : buyer.getEmail2()))
        return;
    MailSendReport report;
    bool saved = true;
    if (all) {
        // The list is taken once, before setPurchaser() and save() touch the tab, so the run keeps
        // its length and order.
        const QStringList purchasers = m_tab.parties().purchaserChoices;
        // Entry 0 is passed over: a list of three entries gives two documents.
        for (int i = 1; i < purchasers.size(); ++i) {
            m_tab.setPurchaser(purchasers.at(i));
            Purchaser recipient;
            recipient.load(purchasers.at(i), true);
            saved = m_actions.save(true);
            if (!saved) {
                report.recordNotSent(purchasers.at(i), recipient.getEmail2(),
                                     QStringLiteral("Dokumentu nie zapisano."));
                // One failed save does not end the run; the next purchaser is tried without a new
                // number being proposed here.
                continue;
            }
            sendTabDocument(report, recipient.getEmail2(), recipient.getIdent());
            // The next purchaser's document takes the next free number, as printing does.
            if (i < purchasers.size() - 1)
                m_actions.proposeNextAfterOutput();
        }
    } else if (m_actions.showsCorrectedDocument()) {
        // A stored document that has corrections goes out as it is stored.
        sendTabDocument(report, QString(), QString());
        // Nothing was saved on this way, so it ends here, before the steps that propose a number
        // or start a new document.
        if (m_service)
            m_service->disconnect();
        report.show();
        return;
    } else if (!m_actions.savedDocumentNumber().isEmpty()) {
        // The document saved just before goes out under its number, not again.
        m_actions.withSavedDocument([this, &report] {
            sendTabDocument(report, QString(), QString());
            return true;
        });
        if (m_service)
            m_service->disconnect();
        report.show();
        return;
    } else {
        saved = m_actions.save(true);
        if (saved) {
            // Done before the sending, because the document is saved by now even if the mail does
            // not go.
            m_actions.rememberSavedDocument();
            sendTabDocument(report, QString(), QString());
        }
    }
    // After a save one of two things follows: without refreshAfterSave() the next number is
    // proposed here, with it a new document is started below, once the service is disconnected.
    if (saved && !m_actions.refreshAfterSave())
        m_actions.proposeNextAfterOutput();
    if (m_service)
        m_service->disconnect();
    if (saved && m_actions.refreshAfterSave())
        m_actions.newDocument(true);
    report.show();
}
