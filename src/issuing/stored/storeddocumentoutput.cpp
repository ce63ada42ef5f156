#include "storeddocumentoutput.h"

#include "storeddocumentloader.h"

#include <database/serverroad.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <frame/imailservice.h>
#include <frame/logging.h>
#include <frame/mailsendreport.h>
#include <frame/mailservicesenderdata.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/remarksstore.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <exception>
#include <optional>

struct StoredDocumentOutput::SavedState
{
    bool proForma = false;
};

StoredDocumentOutput::StoredDocumentOutput(IssuingTabController &tab, IssuingActions &actions,
                                           StoredDocumentLoader &loader)
    : m_tab(tab)
    , m_actions(actions)
    , m_loader(loader)
{
}

StoredDocumentOutput::SavedState StoredDocumentOutput::saveState() const
{
    return {m_tab.kindPanel().state().proforma};
}

void StoredDocumentOutput::restore(const SavedState &state)
{
    // The tab's own state, which the batch's first load set aside, goes back over the
    // last stored document, and one new document is built over it; the tab shows the
    // result once.
    const IssuingTabController::SignalHold hold(m_tab);
    m_actions.setInteractiveMode(true);
    m_actions.setLoadedDocument(QString());
    m_actions.restoreIssuingState();
    // A pro forma of the batch does not make the next document one.
    if (m_tab.kindPanel().state().proforma != state.proForma)
        m_tab.kindPanel().proformaClicked(state.proForma);
    m_tab.setPrecision(2);
    m_actions.newDocument();
}

void StoredDocumentOutput::setDocumentLoad(DocumentLoad load, const QString &numberColumn)
{
    m_load = std::move(load);
    m_numberColumn = numberColumn;
}

bool StoredDocumentOutput::loadRow(RegisterModel &model, int row)
{
    const QString number = model.value(row, m_numberColumn).toString();
    return m_load ? m_load(number) : m_loader.loadRow(model, row, m_road);
}

void StoredDocumentOutput::loadArchiveDocument(GridSelection &grid, int action, int mailKind,
                                               ArchiveRoad road)
{
    m_road = road;
    const QList<int> rows = grid.selectedRows();
    if (rows.isEmpty()) {
        showNotice(39);
        return;
    }
    // Nothing is loaded or written while the server does not answer.
    if (!mainServerAnswersForRoad())
        return;
    RegisterModel &model = *grid.model();
    const SavedState state = saveState();
    m_actions.setInteractiveMode(false);
    // A preview, printout or PDF reads its documents and the tab's new document
    // after them in one transaction of the main database; a mail's sends keep
    // none open.
    std::optional<StoredReads> reads;
    if (action != ActionMailPdf)
        reads.emplace();
    try {
        if (action == ActionPreview) {
            if (loadRow(model, model.currentRow()))
                m_actions.printIssued(ActionPreview);
        } else if (confirmAction(action, unsigned(rows.size()))) {
            if (action == 3) {
                mailBatch(grid, rows, mailKind);
            } else {
                for (int i = 0; i < rows.size(); ++i) {
                    model.setCurrentRow(rows.at(i));
                    const bool ok = loadRow(model, rows.at(i))
                                    && m_actions.printIssued(action);
                    if (!ok && i < rows.size() - 1 && action == ActionPdf
                        && askConfirmation(11))
                        break;
                }
            }
        }
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::loadArchiveDocument ")
                           + QString::fromUtf8(e.what()));
    }
    try {
        restore(state);
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::loadArchiveDocument ")
                           + QString::fromUtf8(e.what()));
    }
}

void StoredDocumentOutput::mailBatch(GridSelection &grid, const QList<int> &rows, int mailKind)
{
    RegisterModel &model = *grid.model();
    const auto parties = [this, &model](int row) {
        return documentParties(model, row, m_correctedTables);
    };
    bool differentPurchasers = false;
    const int first = rows.first();
    if (rows.size() >= 2) {
        model.setCurrentRow(first);
        const DocumentParties firstParties = parties(first);
        for (int i = 1; i < rows.size(); ++i) {
            model.setCurrentRow(rows.at(i));
            const DocumentParties other = parties(rows.at(i));
            if (other.seller != firstParties.seller) {
                showNotice(44);
                return;
            }
            if (other.purchaser != firstParties.purchaser)
                differentPurchasers = true;
        }
    }
    const int current = model.currentRow();
    const DocumentParties currentParties = parties(current);
    Vendor seller;
    Purchaser purchaser;
    if (!seller.load(currentParties.seller, true))
        return;
    purchaser.load(currentParties.purchaser, true);
    MailServiceSenderData sender;
    seller.fillMailSenderData(sender, mailKind);
    // A register without a mail road of its own mails as the issuing tab does.
    const IssuingActions::MailDialog &dialog = m_mailDialog ? m_mailDialog : m_actions.mailDialog();
    IMailService *service = m_mailService ? m_mailService : m_actions.mailService();
    if (!dialog || !dialog(sender, differentPurchasers, purchaser.getEmail2()))
        return;
    // The server may have stopped while the user wrote the mail: it is asked
    // again before the documents are read, and a silence is told with nothing sent.
    if (!mainServerAnswersForRoad())
        return;
    const bool attach = mailKind == 0;
    MailSendReport report;
    for (int row : rows) {
        if (rows.size() == 1)
            row = current;
        model.setCurrentRow(row);
        Purchaser recipient;
        if (rows.size() >= 2)
            recipient.load(parties(row).purchaser, true);
        const QString number = model.value(row, m_numberColumn).toString();
        const QString address = differentPurchasers ? recipient.getEmail2()
                : service ? service->recipients() : QString();
        if (!loadRow(model, row) || !m_actions.validate()) {
            // The loader or the check has said why; a batch's summary counts it too.
            if (rows.size() >= 2) {
                report.recordNotSent(number, address,
                                     QStringLiteral("Nie udało się wczytać dokumentu."));
            }
            continue;
        }
        std::unique_ptr<IMainDocument> document = m_actions.createDocument(ActionMailPdf);
        if (!document || !service) {
            report.recordNotSent(number, address,
                                 QStringLiteral("Nie udało się przygotować dokumentu do "
                                                "wysłania."));
            continue;
        }
        report.record(*service,
                      service->sendDocument(document.get(), recipient.getEmail2(),
                                            recipient.getIdent(), attach),
                      document->number());
    }
    if (service)
        service->disconnect();
    report.show();
}
