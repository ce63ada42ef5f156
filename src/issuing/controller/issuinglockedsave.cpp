// IssuingActions: the save of a checked document, which asks nothing while it
// holds the seller's numbering lock.

#include "issuingactions.h"

#include "deferredmessages.h"
#include "issuingtabcontroller.h"
#include "saveunit.h"

#include <database/connectionfailures.h>
#include <database/databasetransaction.h>
#include <database/serveranswer.h>
#include <database/tformdatabase.h>
#include <frame/messages.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/messagepresenter.h>
#include <platform/waitcursor.h>

// A save runs in its unit also over a connection found lost before: the unit
// opens it again.
static bool saveUnitWanted()
{
    TFormDatabase *module = formDatabase();
    return module && ((module->isConnected() && isDatabaseUsable()) || module->connectionLost());
}

// The party rows the document names, locked with the numbering: a change of
// one of them is committed either before the document or after it, never
// beside it.
static QList<SaveUnit::PartyRow> savedParties(IssuingTabController &tab)
{
    QList<SaveUnit::PartyRow> rows{{QStringLiteral("SPRZEDAWCY"), tab.currentVendor().getIdent()},
                                   {QStringLiteral("KONTRAHENCI"),
                                    tab.currentPurchaser().getIdent()}};
    if (tab.parties().recipientEnabled && tab.parties().recipient != rows.last().ident)
        rows.append({QStringLiteral("KONTRAHENCI"), tab.parties().recipient});
    return rows;
}

bool IssuingActions::checkConnection()
{
    if (!saveUnitWanted() || !formDatabase())
        return true;
    const QSqlDatabase database = formDatabase()->mainDatabase();
    // A server that has stopped would keep every statement waiting without
    // end: it is asked first, for a few seconds at most.
    QSqlError error;
    switch (askServer(database, serverAnswerSeconds, &error)) {
    case ServerAnswer::Silent:
        tellServerSilent();
        return false;
    case ServerAnswer::Failed:
        if (isConnectionLost(error)) {
            tellLostConnection();
            return false;
        }
        // Any other refusal is the connection's own to tell.
        break;
    case ServerAnswer::Answers:
        break;
    }
    return SaveUnit::reconnectIfLost(database);
}

bool IssuingActions::saveChecked(bool partiesChecked)
{
    // Once the user has taken the next free number, it is read again under the
    // lock, where no other desk can take it before this save does: offered
    // outside the lock, it could be taken by a busy desk every time.
    bool nextFreeTaken = false;
    // The user answers at most a few questions between the attempts.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The server may have stopped while the user answered: it is asked
        // again before the save locks and writes.
        if (attempt > 0 && !checkConnection())
            return false;
        bool ok = false;
        bool inUnit = false;
        bool answerLost = false;
        {
            // The boxes of the locked span come up once the unit has let go.
            const DeferredMessages deferred;
            // Ends before the held boxes come up.
            const WaitCursor busy;
            SaveUnit unit(formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase());
            if (saveUnitWanted()
                && !unit.begin(m_tab.currentVendor().getNumerationId(), savedParties(m_tab)))
                return false;
            inUnit = unit.isActive();
            if (nextFreeTaken && inUnit) {
                m_savedNumeration.reset();
                proposeDocumentNumber(m_tab, false);
            }
            Numeration::takeLastIncremented();
            ok = saveDocument(partiesChecked && inUnit);
            if (!ok) {
                if (!m_numberTaken && !m_overwriteWanted)
                    unit.reportLostConnection();
                unit.rollback();
            } else if (inUnit && !unit.commit()) {
                if (!unit.answerLost())
                    return false;
                m_unanswered = UnansweredSave{unit.mark(), m_tab.header().number.trimmed(),
                                              m_tab.documentContent()};
                answerLost = true;
            }
        }
        // The server may have stored the document before its answer was lost:
        // what it holds tells, once it answers again.
        if (answerLost && settleUnansweredSave(true) != Settled::Stored)
            return false;
        if (ok) {
            const QString number = m_tab.header().number.trimmed();
            m_savedNumbers.insert(number);
            rememberSavedDocument();
            if (inUnit && !answerLost)
                m_savedNumeration = Numeration::takeLastIncremented();
            // The document is stored: a connection lost from here on is told so.
            if (ConnectionNotices *notices = ConnectionNotices::current())
                notices->reword(storedLostConnectionText(number),
                                storedServerSilentText(number));
            // The merged goods-issue documents are asked about once the bill is stored.
            removeMergedGoodsIssue();
            return true;
        }
        if (m_overwriteWanted) {
            // A document of the number is stored; the save runs again with the answer.
            if (!askQuestion(8))
                return false;
            m_overwriteAllowed = m_tab.header().number.trimmed();
        } else if (m_numberTaken) {
            // The proposal was stored meanwhile by another desk: the next free
            // number, when the user takes it. Whether that one is still free
            // is seen again under the lock.
            if (!offerFreeNumber(&nextFreeTaken))
                return false;
        } else {
            return false;
        }
    }
    // Every number taken in turn by other desks: the user hears it and the
    // document stays for the next press.
    if (m_numberTaken)
        showMessageText(MessageType::Warning,
                        QStringLiteral("Dokumentu nie zapisano: kolejne wolne numery zostały "
                                       "w międzyczasie nadane dokumentom zapisanym na innych "
                                       "stanowiskach. Naciśnij \"Zapisz\" ponownie."));
    return false;
}

bool IssuingActions::offerFreeNumber(bool *nextFreeTaken)
{
    const QString taken = m_tab.header().number.trimmed();
    // Read the scheme anew: the other desk's save advanced its counter.
    m_savedNumeration.reset();
    proposeDocumentNumber(m_tab, false);
    const QString next = m_tab.header().number.trimmed();
    if (next.isEmpty() || next == taken) {
        // The counter did not move on: no other desk's save took the number,
        // the stored document is an old one and the usual question decides.
        m_tab.setHeaderNumber(taken);
        if (!askQuestion(8))
            return false;
        m_overwriteAllowed = taken;
        return true;
    }
    MessageRequest request;
    request.icon = MessageIcon::Question;
    request.caption = QStringLiteral("Pytanie");
    request.text = QStringLiteral("Numer %1 został w międzyczasie nadany dokumentowi zapisanemu "
                                  "na innym stanowisku.\nCzy zapisać ten dokument pod następnym "
                                  "wolnym numerem %2?")
                           .arg(taken, next);
    request.buttons = MessageButtons::YesNo;
    request.defaultButton = MessageAnswer::Yes;
    if (messagePresenter().present(request) != MessageAnswer::Yes)
        return false;
    *nextFreeTaken = true;
    return true;
}

IssuingActions::Settled IssuingActions::settleUnansweredSave(bool tellNotStored)
{
    if (!m_unanswered)
        return Settled::NotStored;
    const QString number = m_unanswered->number;
    const QSqlDatabase database = formDatabase() ? formDatabase()->mainDatabase()
                                                 : QSqlDatabase();
    ConnectionNotices *notices = ConnectionNotices::current();
    switch (SaveUnit::findMark(database, m_unanswered->mark)) {
    case SaveUnit::MarkFound::Stored:
        m_unanswered.reset();
        if (notices && !tellNotStored) {
            // An earlier press stored it; this one found the server back.
            showMessageText(MessageType::Information,
                            QStringLiteral("Dokument %1 został zapisany, zanim połączenie z "
                                           "bazą danych zostało przerwane.\nNie zapisano go "
                                           "drugi raz.")
                                    .arg(number));
        } else if (notices) {
            notices->reword(storedLostConnectionText(number), storedServerSilentText(number));
            tellLostConnection();
        } else {
            showMessageText(MessageType::Error, storedLostConnectionText(number));
        }
        return Settled::Stored;
    case SaveUnit::MarkFound::NotStored:
        m_unanswered.reset();
        if (tellNotStored) {
            if (notices)
                notices->reword(lostConnectionText(), serverSilentText());
            tellLostConnection();
        }
        return Settled::NotStored;
    case SaveUnit::MarkFound::Unknown:
        break;
    }
    if (notices) {
        notices->reword(unknownSaveText(number), unknownSaveText(number));
        tellLostConnection();
    } else {
        showMessageText(MessageType::Error, unknownSaveText(number));
    }
    return Settled::Unknown;
}

bool IssuingActions::settleBeforeSave()
{
    if (!m_unanswered)
        return true;
    const QString content = m_unanswered->content;
    const QString number = m_unanswered->number;
    switch (settleUnansweredSave(false)) {
    case Settled::NotStored:
        // Not stored: this press saves it.
        return true;
    case Settled::Unknown:
        return false;
    case Settled::Stored:
        break;
    }
    m_savedNumbers.insert(number);
    // The tab still shows what was stored: it goes on as after that save.
    if (m_tab.header().number.trimmed() == number && m_tab.documentContent() == content)
        finishSettledSave();
    return false;
}

void IssuingActions::finishSettledSave()
{
    rememberSavedDocument();
    m_savedNumeration.reset();
    if (m_refreshAfterSave)
        newDocumentAfterSave();
    else
        proposeNextAfterOutput();
}
