#include "issuingactions.h"

#include "issuingcurrency.h"
#include "issuingkindpanel.h"
#include "issuingtabcontroller.h"
#include "issuingtabinternal.h"
#include "remarksstore.h"
#include "saveunit.h"

#include <database/connectionfailures.h>
#include <database/databasetransaction.h>
#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <documents/documentheader.h>
#include <documents/documenttypes.h>
#include <documents/iamendingdocument.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>
#include <documents/printtables.h>
#include <documents/signature.h>
#include <documents/storableamounts.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <issuing/workflows/mergedgoodsissue.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <platform/messagepresenter.h>
#include <printing/tformreports.h>

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <exception>
#include <optional>

static const QString s_allPurchasers = QStringLiteral("-- wszyscy --");

using IssuingTabInternal::logFailure;

static bool databaseUsable()
{
    return formDatabase() && formDatabase()->isConnected() && isDatabaseUsable();
}

IssuingActions::IssuingActions(IssuingTabController &tab, DocumentFactory &factory)
    : m_tab(tab)
    , m_factory(factory)
    , m_signature(new signature)
    , m_mail(*this, tab)
{
    m_tab.setHooks(this);
    if (formDatabase() && formDatabase()->isConnected()) {
        const RemarksStore::Texts texts = RemarksStore::loadTexts();
        m_remarksText = texts.remarks;
        m_additionalText = texts.additional;
        m_remarksRead = texts.remarks;
        m_additionalRead = texts.additional;
        m_remarksPicture = RemarksStore::loadPicture(&m_remarksPictureRead);
    }
    m_signature->remarksText = m_remarksText;
}

IssuingActions::~IssuingActions()
{
    m_tab.setHooks(nullptr);
    m_signature->setRemarksPicture(nullptr);
    m_signature->release();
}

bool IssuingActions::storedDocumentLoaded() const
{
    return getPrintSettings()->editingStored;
}

bool IssuingActions::hasUnsavedChanges() const
{
    return m_tab.isEdited() && m_tab.positions().rowCount() > 0;
}

QString IssuingActions::savedDocumentNumber() const
{
    if (m_savedNumber.isEmpty() || m_tab.isEdited()
        || m_tab.documentContent() != m_savedContent)
        return QString();
    return m_savedNumber;
}

void IssuingActions::rememberSavedDocument()
{
    m_tab.setEdited(false);
    m_savedNumber = m_tab.header().number.trimmed();
    m_savedContent = m_tab.documentContent();
}

void IssuingActions::forgetSavedDocument()
{
    m_savedNumber.clear();
    m_savedContent.clear();
}

void IssuingActions::rememberLoadedContent()
{
    m_loadedContent = m_tab.documentContent();
}

bool IssuingActions::showsCorrectedDocument() const
{
    if (!storedDocumentLoaded() || m_loadedNumber.isEmpty()
        || m_tab.header().number.trimmed() != m_loadedNumber
        || m_tab.documentContent() != m_loadedContent)
        return false;
    const int kind = m_tab.items().types().kind;
    // Where the corrections of the kind are stored: an advance invoice's, an
    // RR invoice's of the purchase register, or an invoice's.
    int target = 1;
    if (kind == 6)
        target = 2;
    else if (kind == 32 || kind == 33)
        target = 3;
    else if (kind == 11 || kind == 12 || kind == 13 || kind == 16 || kind == 31)
        return false;
    return !IAmendingDocument::correctionsOf(target, m_loadedNumber).isEmpty();
}

void IssuingActions::setLoadedDocument(const QString &number)
{
    forgetSavedDocument();
    m_tab.setEdited(false);
    m_tab.forgetLoadedPaidMark();
    m_loadedNumber = number;
    m_loadedContent.clear();
    m_partyVersions = StoredPartyVersions();
    getPrintSettings()->editingStored = !number.isEmpty();
    // A stored document's additional text is its own, shown and kept: the box
    // that prints it is ticked, or a save would drop the text it holds. The
    // tab's own box comes back with "Nowy".
    if (!number.isEmpty())
        m_additionalTextOn = true;
    // Back to a new document: it shows the balance as the settings say now.
    if (number.isEmpty())
        m_showBalance = getPrintSettings()->saldo;
}

bool IssuingActions::allPurchasers() const
{
    return m_tab.parties().purchaser == s_allPurchasers;
}

// ---- "Nowy" ----------------------------------------------------------------------

void IssuingActions::newDocument(bool afterSave)
{
    resetTab(afterSave, {});
}

void IssuingActions::resetTab(bool afterSave, const std::function<void()> &start)
{
    // "Nowy" is the tab's way back after a server restart or a cut: the connection is
    // opened again here; while it stays lost the composed document stays as it is.
    if (!afterSave && !m_tab.connectionReady())
        return;
    if (!databaseUsable())
        return;
    // A save of the tab whose answer was lost is looked for before the tab is
    // emptied: one not stored stays for the next "Zapisz".
    if (!afterSave && m_unanswered) {
        const QString number = m_unanswered->number;
        const ConnectionNotices notices(ConnectionNotices::genericLostText(),
                                        ConnectionNotices::genericSilentText());
        switch (settleUnansweredSave(false)) {
        case Settled::Stored:
            m_savedNumbers.insert(number);
            break;
        case Settled::NotStored:
            showMessageText(MessageType::Warning,
                            QStringLiteral("Dokument %1 nie został zapisany: połączenie z bazą "
                                           "danych zostało przerwane przed końcem zapisu.\n"
                                           "Pozostaje na zakładce; zapisz go ponownie albo "
                                           "naciśnij \"Nowy\" jeszcze raz.")
                                    .arg(number));
            return;
        case Settled::Unknown:
            return;
        }
    }
    restoreIssuingState();
    if (start)
        start();
    // The handlers below change the tab a dozen times: its widgets show the new
    // document once.
    const IssuingTabController::SignalHold hold(m_tab);
    m_tab.setNumberStillProposed(true);
    // The kind, pro-forma and seller handlers below each ask for a number; the new
    // document gets one, for the state they leave.
    m_proposalsHeld = true;
    m_proposalWanted = false;
    m_proposalScan = false;
    const auto release = qScopeGuard([this] { m_proposalsHeld = false; });
    QDateTime now;
    if (m_proposal.newDocumentDates(&now))
        setDocumentDates(now);
    m_tab.paymentTermChanged(m_tab.header().paymentTerm);
    m_tab.items().clear();
    m_tab.dropDocumentOnlyCurrency();
    m_tab.currencyChanged(m_tab.currencyCode());
    m_tab.originalItems().clear();
    m_tab.setCorrectionOpenedFrom(std::nullopt);
    setLoadedDocument(QString());
    m_tab.setAdvanceBaseNumber(QString());
    m_tab.setPaidAmount(0);
    m_tab.setPreviousAdvances(0);
    m_tab.setRemainingAmount(0);
    m_tab.items().types().advanceStage = 0;
    m_tab.items().clearCorrection();
    m_mergedWz.clear();
    IssuingKindPanel &kind = m_tab.kindPanel();
    kind.clearDocumentTexts();
    m_tab.setRegistration(QString());
    kind.applyKindHandlers();
    // The purchaser is chosen anew for every document; the refill reads the group's
    // purchasers again.
    m_tab.purchaserChanged(QString());
    // Nor is the person who received the last document the next one's.
    m_tab.setPurchaserSignature(QString(), false);
    m_tab.refillIssuingCombos(afterSave);
    // The refill has just read the seller it kept.
    const QString preferred = Vendor::getDefault();
    if (preferred != m_tab.parties().vendor && m_tab.parties().vendorChoices.contains(preferred))
        m_tab.setVendor(preferred);
    kind.clearDuplicate();
    kind.applyKindLayout();
    m_proposalsHeld = false;
    if (m_proposalWanted && !m_proposalSkipped)
        m_tab.proposeDocumentNumber(m_proposalScan);
    m_tab.refreshTotals();
}

void IssuingActions::newDocumentForStored(const QString &number)
{
    newDocumentOverOwnState(false, {});
    setLoadedDocument(number);
}

void IssuingActions::newDocumentMadeFromStored(const std::function<void()> &start)
{
    newDocumentOverOwnState(true, start);
}

void IssuingActions::newDocumentOverOwnState(bool proposeNumber,
                                             const std::function<void()> &start)
{
    // Before anything of the load changes the tab (its issue-date lock, "pro-forma").
    if (!m_ownState)
        m_ownState = IssuingOwnState::of(m_tab, *this);
    const IssuingOwnState own = *m_ownState;
    {
        const QScopedValueRollback<bool> skipped(m_proposalSkipped,
                                                 m_proposalSkipped || !proposeNumber);
        resetTab(false, start);
    }
    // The reset has put the own settings back, and a reset that could not run left them
    // set aside: either way they stay aside while the document is shown.
    m_ownState = own;
}

void IssuingActions::setDocumentDates(const QDateTime &moment)
{
    m_tab.setHeaderDates(moment.date(), moment.date(), moment.date());
}

// ---- Validation --------------------------------------------------------------------

bool IssuingActions::writeScratchTables()
{
    QSqlDatabase scratch = formDatabase()->tempDatabase();
    const RowStore &rows = m_tab.positions();
    // The scratch table's structure never changes once the file exists: its
    // columns are read once per scratch file and set of line columns.
    const QStringList lineColumns = rows.columns();
    if (m_scratchColumns.isEmpty() || m_scratchFile != scratch.databaseName()
        || m_scratchLineColumns != lineColumns) {
        const QSqlRecord record = scratch.record(QStringLiteral("POZYCJE"));
        m_scratchColumns.clear();
        for (const QString &column : lineColumns) {
            if (record.indexOf(column) >= 0)
                m_scratchColumns.append(column);
        }
        m_scratchFile = scratch.databaseName();
        m_scratchLineColumns = lineColumns;
    }
    const QStringList columns = m_scratchColumns;
    DatabaseTransaction transaction(scratch);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(scratch);
    if (!query.exec(QStringLiteral("DELETE FROM POZYCJE"))) {
        logFailure("validateIssuingTab", __LINE__, query.lastError().text());
        return false;
    }
    // Column names come from the scratch table's own record.
    const QString insert = QStringLiteral("INSERT INTO POZYCJE (%1) VALUES (%2)")
                               .arg(columns.join(QLatin1Char(',')),
                                    QStringList(columns.size(), QStringLiteral("?"))
                                        .join(QLatin1Char(',')));
    if (rows.rowCount() > 0 && !query.prepare(insert)) {
        logFailure("validateIssuingTab", __LINE__, query.lastError().text());
        return false;
    }
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (int i = 0; i < columns.size(); ++i)
            query.bindValue(i, rows.value(row, columns.at(i)));
        if (!query.exec()) {
            logFailure("validateIssuingTab", __LINE__, query.lastError().text());
            return false;
        }
    }
    query.finish();
    // The VAT summary joins the lines' transaction.
    IdocumentItems &items = m_tab.items();
    if (items.types().hasVatSummary()) {
        QString error;
        if (!writeVatRates(items.vatRates(), scratch, &error)) {
            logFailure("validateIssuingTab", __LINE__, error);
            return false;
        }
    }
    return transaction.commit();
}

// ---- Documents -----------------------------------------------------------------------

namespace {

// The party as a stored document was issued with: the version it keeps of the
// party, where that is still stored; else the party itself. Answers a
// reference the caller releases.
template <typename Record>
Record *partyAsIssued(Record &party, const StoredPartyVersions::Version &version)
{
    const QVariant kept = version.keptFor(party.getIdent());
    if (!kept.isNull()) {
        // Loading looks the version up itself, silently.
        auto *issued = new Record;
        if (issued->load(kept.toString(), false))
            return issued;
        issued->release();
    }
    return shareRef(&party);
}

} // namespace

std::unique_ptr<IMainDocument> IssuingActions::createDocument(int action)
{
    const IssuingHeader &header = m_tab.header();
    const IssuingParties &parties = m_tab.parties();
    const bool loadedNumber =
        !m_loadedNumber.isEmpty() && header.number.trimmed() == m_loadedNumber;
    // Stored documents output in a batch show their parties as they were issued.
    const bool asIssued = loadedNumber && !m_interactive;
    const StoredPartyVersions versions = asIssued ? m_partyVersions : StoredPartyVersions();
    Purchaser *recipient = new Purchaser;
    if (parties.recipientEnabled && !parties.recipient.isEmpty())
        recipient->load(parties.recipient, true);
    Vendor *seller = partyAsIssued(m_tab.currentVendor(), versions.seller);
    Purchaser *buyer = partyAsIssued(m_tab.currentPurchaser(), versions.buyer);
    Purchaser *shownRecipient = partyAsIssued(*recipient, versions.receiver);
    recipient->release();
    recipient = shownRecipient;

    DocumentParts parts;
    parts.number = header.number;
    parts.items = &m_tab.items();
    parts.originalItems = &m_tab.originalItems();
    parts.correctionOpenedFrom = m_tab.correctionOpenedFrom();
    parts.seller = seller;
    parts.buyer = buyer;
    parts.recipient = recipient;
    parts.documentSignature = m_signature;
    parts.showBalance = m_showBalance;
    parts.advanceBaseNumber = m_tab.advanceBaseNumber();
    parts.previousAdvancesPaid = m_tab.previousAdvancesPaid();
    parts.placeOfIssue = header.placeOfIssue;
    parts.paymentForm = header.paymentForm;
    parts.paymentTerm = header.paymentTerm;
    parts.issueDate = QDateTime(header.issueDate, QTime(0, 0));
    parts.paymentDate = QDateTime(header.paymentDate, QTime(0, 0));
    parts.saleDate = QDateTime(header.saleDate, QTime(0, 0));
    parts.additionalText = m_additionalTextOn ? m_additionalText : QString();
    parts.registration = parties.registration;
    const IssuingKindState &kind = m_tab.kindPanel().state();
    parts.orderNumber = kind.orderNumber;
    parts.economicEvent = kind.economicEvent;
    parts.taxBookColumn = kind.taxBookColumn;
    parts.correctedNumber = kind.correctedNumber;
    parts.correctionReason = kind.correctionReason;
    parts.parcelWeight = kind.parcelWeight;
    parts.deliveryTerms = kind.deliveryTerms;
    parts.orderRemarks = kind.orderRemarks;
    parts.sellerInformation = kind.sellerInformation;
    parts.orderTitle = kind.orderTitle;
    parts.goodsIssueTitle = kind.goodsIssueTitle;
    parts.goodsIssuePrices = kind.prices;

    const documentTypes &types = m_tab.items().types();
    std::unique_ptr<IMainDocument> document = m_factory.create(types, action, parts);
    recipient->release();
    buyer->release();
    seller->release();
    if (document && loadedNumber)
        document->setStoredPartyVersions(m_partyVersions);
    if (!document) {
        showMessageText(MessageType::Information,
                        QStringLiteral("Dokumentu rodzaju \"%1\" nie można jeszcze zapisać ani "
                                       "wydrukować.")
                            .arg(documentKindName(types.kind)));
    }
    return document;
}

bool IssuingActions::runDocumentAction(int action)
{
    std::unique_ptr<IMainDocument> document = createDocument(action);
    if (!document)
        return false;
    return document->print(action).first;
}

bool IssuingActions::save(bool validateFirst)
{
    const ConnectionNotices notices(lostConnectionText(), serverSilentText());
    if (!settleBeforeSave())
        return false;
    // The checks ask the server themselves, after the tab's own.
    if (validateFirst ? !validate() : !checkConnection())
        return false;
    return saveChecked(false);
}

bool IssuingActions::saveDocument(bool partiesChecked)
{
    const QString number = m_tab.header().number.trimmed();
    // A stored document under the number is replaced only when this desk
    // loaded it or saved it itself. Found under the number this desk proposed,
    // it was saved meanwhile by another desk: it stays, and the caller offers
    // the next free number.
    const bool own = (storedDocumentLoaded() && number == m_loadedNumber)
            || m_savedNumbers.contains(number);
    const bool takenMeanwhile = !own && number == m_proposal.lastProposedNumber().trimmed();
    const bool confirmed = !m_overwriteAllowed.isEmpty() && number == m_overwriteAllowed;
    m_numberTaken = false;
    m_overwriteWanted = false;
    m_overwriteAllowed.clear();
    // The save holds the numbering lock here: the question waits until it has
    // let go, and the save then runs again with the answer.
    const OverwriteAnswer answer([this, takenMeanwhile, confirmed]() {
        if (confirmed)
            return true;
        if (takenMeanwhile)
            m_numberTaken = true;
        else
            m_overwriteWanted = true;
        return false;
    });
    try {
        std::unique_ptr<IMainDocument> document = createDocument(ActionSave);
        if (!document)
            return false;
        // The seller and buyer that the checks before found, in the transaction
        // the save joins, need no second look.
        if (partiesChecked)
            document->setPartiesChecked(m_checkedVendor, m_checkedPurchaser);
        bool ask = true;
        if (storedDocumentLoaded())
            ask = m_tab.header().number.trimmed() != m_loadedNumber;
        const bool saved = document->save(ask);
        document.reset();
        if (!saved)
            return false;
    } catch (const std::exception &e) {
        logFailure("ZapiszWystaw", __LINE__, QString::fromUtf8(e.what()));
        showNotice(28);
        return false;
    }
    return true;
}

void IssuingActions::removeMergedGoodsIssue()
{
    if (!m_tab.items().loadedFromDocuments())
        return;
    MessageRequest request;
    request.icon = MessageIcon::Question;
    request.caption = QStringLiteral("Pytanie");
    request.text = MergedGoodsIssue::questionText(m_mergedWz);
    request.buttons = MessageButtons::YesNo;
    request.defaultButton = MessageAnswer::No;
    if (messagePresenter().present(request) == MessageAnswer::Yes) {
        // The bill is stored: a silent server is told in words of their own.
        const ConnectionNotices notices(ConnectionNotices::genericLostText(),
                                        ConnectionNotices::genericSilentText());
        if (mainServerAnswersForRoad())
            MergedGoodsIssue::deleteDocuments(m_mergedWz);
    }
    m_mergedWz.clear();
}

void IssuingActions::proposeNextAfterOutput()
{
    if (storedDocumentLoaded())
        return;
    m_tab.setNumberStillProposed(true);
    // The scheme and the number's look-up read in one transaction.
    std::optional<DatabaseTransaction> reads;
    if (databaseUsable())
        reads.emplace(formDatabase()->mainDatabase());
    proposeDocumentNumber(m_tab, false);
    if (reads)
        reads->commit();
}

void IssuingActions::newDocumentAfterSave()
{
    std::optional<DatabaseTransaction> reads;
    if (databaseUsable())
        reads.emplace(formDatabase()->mainDatabase());
    newDocument(true);
    if (reads)
        reads->commit();
}

bool IssuingActions::printIssued(int action, bool proposeNext)
{
    bool ok = true;
    // A stored document that has corrections prints as it is stored; its
    // "Zapisz" is refused by the save, with a box.
    const bool saveFirst = action != ActionPreview && m_interactive
            && (action == ActionSave || !showsCorrectedDocument());
    // The checks and their messages (the server's answer among them) come
    // before the save takes any lock.
    // A save alone prints nothing: the lines need no copy for a printout.
    if (!check(action != ActionSave))
        return false;
    if (saveFirst)
        ok = saveChecked(true);
    if (ok && action != ActionSave) {
        // The preview or printout's windows stand over a tab that shows the document.
        m_tab.sendHeldSignals();
        // A print or PDF that fails after the save tells the user what failed and that the
        // document itself is stored.
        QString failure;
        try {
            ok = runDocumentAction(action);
            if (!ok && getFormReports())
                failure = getFormReports()->outputError();
        } catch (const std::exception &e) {
            logFailure("DrukujWystaw", __LINE__, QString::fromUtf8(e.what()));
            failure = QStringLiteral("Błąd podczas przygotowania wydruku.");
        }
        if (!failure.isEmpty()) {
            if (saveFirst)
                failure += QStringLiteral("\n\nDokument został zapisany.");
            showMessageText(MessageType::Error, failure);
        }
    }
    if (ok && proposeNext)
        proposeNextAfterOutput();
    return ok;
}

bool IssuingActions::withSavedDocument(const std::function<bool()> &work)
{
    const IssuingTabController::SignalHold hold(m_tab);
    const QString proposed = m_tab.header().number;
    const bool stillProposed = m_tab.numberStillProposed();
    const QString loaded = m_loadedNumber;
    const bool interactive = m_interactive;
    m_tab.setHeaderNumber(m_savedNumber);
    m_loadedNumber = m_savedNumber;
    getPrintSettings()->editingStored = true;
    m_interactive = false;
    const auto restore = qScopeGuard([&] {
        m_interactive = interactive;
        getPrintSettings()->editingStored = !loaded.isEmpty();
        m_loadedNumber = loaded;
        m_tab.setHeaderNumber(proposed);
        m_tab.setNumberStillProposed(stillProposed);
    });
    return work();
}

bool IssuingActions::output(int action)
{
    // A save of an earlier press whose answer was lost is settled first: the
    // document is never stored twice.
    if (m_unanswered && action != ActionPreview) {
        const ConnectionNotices notices(lostConnectionText(), serverSilentText());
        if (!settleBeforeSave())
            return false;
    }
    // "Zapisz" and then "Druk" or "PDF" with nothing changed between: the
    // document is out already and is printed, not issued a second time.
    if ((action == ActionPrint || action == ActionPdf) && m_interactive && !allPurchasers()
        && !savedDocumentNumber().isEmpty())
        return withSavedDocument([this, action] { return printIssued(action, false); });
    bool result = true;
    // A lost connection or a silent server is told once for the press.
    const ConnectionNotices notices(lostConnectionText(), serverSilentText());
    // The checks, the save and the next document change the tab many times: its
    // widgets show the outcome once.
    const IssuingTabController::SignalHold hold(m_tab);
    // "Nowy" after a successful run proposes the next number itself.
    const bool refresh = m_refreshAfterSave && action != ActionPreview;
    if (allPurchasers()) {
        const QStringList purchasers = m_tab.parties().purchaserChoices;
        for (int i = 1; i < purchasers.size(); ++i) {
            // Each purchaser's document is told in words of its own.
            const ConnectionNotices own(lostConnectionText(), serverSilentText());
            m_tab.setPurchaser(purchasers.at(i));
            const bool last = i == purchasers.size() - 1;
            if (!printIssued(action, !(refresh && last && result))) {
                // Every purchaser's document counts, not only the last one.
                logFailure("outputIssuedDocument", __LINE__,
                           QStringLiteral("failed for ") + purchasers.at(i));
                result = false;
            }
        }
    } else {
        result = printIssued(action, !refresh);
    }
    if (result && refresh) {
        SaveUnit::reach(SaveUnit::Stage::NextDocument);
        newDocumentAfterSave();
    }
    m_savedNumeration.reset();
    return result;
}

// ---- Number and dates ----------------------------------------------------------------------

void IssuingActions::proposeDocumentNumber(IssuingTabController &tab, bool scan)
{
    if (m_proposalsHeld && &tab == &m_tab) {
        m_proposalWanted = true;
        m_proposalScan = m_proposalScan || scan;
        return;
    }
    const QString numerationId = tab.currentVendor().getNumerationId();
    if (tab.currentVendor().getIdent().isEmpty() || numerationId.isEmpty())
        return;
    // The proposal reads the numbering and the stored numbers: a silent server
    // is told (once for the action) and the number shown stays.
    if (!tab.serverAnswers())
        return;
    if (m_savedNumeration && m_savedNumeration->getIdent() == numerationId)
        m_numeration = *m_savedNumeration;
    else if (!m_numeration.load(numerationId))
        return;
    m_savedNumeration.reset();
    const QString number =
        m_proposal.propose(m_numeration, tab.items().types(), tab.header().issueDate,
                           tab.parties().purchaser, tab.parties().vendor, scan);
    tab.setHeaderNumber(number);
}

void IssuingActions::numberEdited(IssuingTabController &tab)
{
    tab.setNumberStillProposed(m_proposal.stillProposedAfterLeaving(tab.header().number));
}

void IssuingActions::numberFieldLeft()
{
    numberEdited(m_tab);
}

void IssuingActions::refreshNumber()
{
    if (!storedDocumentLoaded() && m_tab.isTabActive())
        proposeDocumentNumber(m_tab, true);
}

void IssuingActions::issueDateChanged(IssuingTabController &tab)
{
    const IssuingHeader &header = tab.header();
    tab.setHeaderDates(header.issueDate, header.issueDate, header.paymentDate);
    if (NumberProposal::reproposes(tab.numberStillProposed(), storedDocumentLoaded(),
                                   tab.isTabActive()))
        proposeDocumentNumber(tab, false);
    tab.paymentTermChanged(tab.header().paymentTerm);
}

// ---- Signature, remarks and texts --------------------------------------------------------------

void IssuingActions::vendorSignatureChanged(IssuingTabController &tab)
{
    m_signature->sellerPerson = tab.signatures().vendorSignature;
}

void IssuingActions::purchaserSignatureChanged(IssuingTabController &tab)
{
    m_signature->buyerPerson = tab.signatures().purchaserSignature;
}

void IssuingActions::printPurchaserNameClicked(IssuingTabController &tab)
{
    m_signature->buyerSignature = tab.signatures().printPurchaserName;
}
