// IssuingActions: the checks of the tab before a save or an output; the
// tab's own come first, then the server's answer, then the reads.

#include "issuingactions.h"

#include "issuingcurrency.h"
#include "issuingkindpanel.h"
#include "issuingtabcontroller.h"

#include <database/connectionfailures.h>
#include <documents/idocumentitems.h>
#include <documents/storableamounts.h>
#include <frame/amounts.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>

bool IssuingActions::validate()
{
    return check(true);
}

bool IssuingActions::check(bool copyForPrintout)
{
    const IssuingHeader &header = m_tab.header();
    const IssuingParties &parties = m_tab.parties();
    IdocumentItems &items = m_tab.items();
    // Lists a lost connection left unread (the seller among them) are read first: a
    // seller missing for that reason is told as the lost connection it is.
    if (m_tab.listsUnread()) {
        m_tab.refillIssuingCombos(true);
        if (m_tab.listsUnread())
            return false;
    } else if (m_tab.listsStale() && !m_tab.readPartiesAgain()) {
        // Read before the connection was opened again (a server restarted):
        // the seller and the lists are read anew, the document kept as it is.
        return false;
    }
    // The number proposed after this desk's last save could not be read then
    // (the connection lost after the commit): the tab still shows the stored
    // document's number, which is proposed anew now, never saved over.
    if (!storedDocumentLoaded() && m_tab.numberStillProposed()
        && m_savedNumbers.contains(header.number.trimmed())) {
        m_savedNumeration.reset();
        proposeDocumentNumber(m_tab, false);
    }
    if (header.kind.trimmed().isEmpty()) {
        showMessage(49);
        return false;
    }
    if (parties.vendor.trimmed().isEmpty()) {
        showMessage(50);
        return false;
    }
    const int kind = items.types().kind;
    if (kind != 7 && parties.purchaser.trimmed().isEmpty()) {
        showMessage(51);
        return false;
    }
    // The tab's own checks come before any wait on the server.
    if (m_tab.positions().rowCount() == 0) {
        showNotice(32);
        return false;
    }
    if (!checkConnection())
        return false;
    m_checkedVendor.clear();
    m_checkedPurchaser.clear();
    // The seller and the purchaser are looked up together.
    const bool purchaserNeeded = (kind != 7 || items.types().printBuyerNip) && !allPurchasers();
    QList<std::pair<const PartyKind *, QString>> lookups = {{&Vendor::kind(), parties.vendor}};
    if (purchaserNeeded)
        lookups.append({&Purchaser::kind(), parties.purchaser});
    QSqlError failure;
    const QList<bool> found = Party::existing(lookups, DbContext::main(), &failure);
    if (failure.isValid()) {
        tellFailedRead(failure, Vendor::kind().loadFailed);
        return false;
    }
    if (!found.value(0)) {
        showMessage(Vendor::kind().notFound);
        return false;
    }
    m_checkedVendor = parties.vendor;
    if (m_tab.currentVendor().getIdent() != parties.vendor)
        m_tab.vendorChanged(parties.vendor);
    if (purchaserNeeded) {
        if (!found.value(1)) {
            // No identifier at all is no purchaser to report.
            if (!parties.purchaser.isEmpty())
                showMessage(Purchaser::kind().notFound);
            return false;
        }
        m_checkedPurchaser = parties.purchaser;
    }
    // What is saved and printed is the purchaser the tab shows, also where the
    // kind needs none: a text emptied or not in the list is no purchaser.
    if (!allPurchasers() && m_tab.currentPurchaser().getIdent() != parties.purchaser)
        m_tab.purchaserChanged(parties.purchaser);
    m_tab.confirmItems();
    if (!storedDocumentLoaded() && kind == 6 && items.types().correctionTarget == 0
        && items.types().advanceStage != 2) {
        m_tab.paidEditFinished();
        if (items.paid() == 0 && items.types().advanceStage == 0) {
            showMessage(56);
            return false;
        }
    }
    m_tab.currencyGroup().takeRateIntoLines(storedDocumentLoaded());
    // The engine would keep a wrapped number in place of an amount it cannot hold.
    if (!documentAmountsStorable(items)) {
        showMessageText(MessageType::Warning, amountLimitText());
        return false;
    }
    const IssuingKindState &kindState = m_tab.kindPanel().state();
    if (items.hasExemptItem() && kindState.exemptionShown) {
        items.setExemption(qint16(kindState.exemptionType), kindState.exemptionBasis);
        if (m_interactive && items.exemptionBasis().isEmpty()) {
            m_tab.kindPanel().showPage(LowerExemption);
            showMessage(88);
            return false;
        }
    } else {
        items.setExemption(0, QString());
    }
    return !copyForPrintout || writeScratchTables();
}
