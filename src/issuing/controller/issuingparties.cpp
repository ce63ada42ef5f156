// IssuingTabController: the seller, the purchaser, the recipient and the goods with
// their lists, and the persons printed on the document.

#include "issuingtabcontroller.h"

#include "issuingkindpanel.h"
#include "issuinglookups.h"
#include "issuingtabhooks.h"
#include "issuingtabinternal.h"

#include <database/connectionfailures.h>
#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/precision.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <frame/textconversions.h>
#include <frame/validation.h>
#include <masterdata/choicelist.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

#include <QSqlError>
#include <QSqlQuery>

#include <exception>

using namespace IssuingTabInternal;

// ---- Seller, purchaser, goods -----------------------------------------------

void IssuingTabController::vendorChanged(const QString &ident)
{
    // The ident is stored before the record is read. After a failed load it therefore differs from
    // m_vendor->getIdent(), and the refills compare the two to learn whether the record belongs to
    // the seller shown.
    m_parties.vendor = ident;
    try {
        // Read into a local record and copied over on success, so a load that fails or throws
        // leaves the former m_vendor whole.
        Vendor loaded;
        if (!loaded.load(ident, false, m_context)) {
            announceStateChange();
            return;
        }
        *m_vendor = loaded;
    } catch (const std::exception &e) {
        logFailure("cbbWystawSprzedawcaChange", __LINE__, QString::fromUtf8(e.what()));
        announceStateChange();
        return;
    }
    takeLoadedVendor(ident);
}

// The second half of a change of seller: takes over what the record proposes. m_vendor must
// already hold the record of ident; callers that know it does come here directly and save the
// reading.
void IssuingTabController::takeLoadedVendor(const QString &ident)
{
    try {
        // The seller taken becomes the default, which the refills fall back on when the seller
        // shown is no longer listed.
        Vendor::setDefault(ident);
        m_parties.vendorHint = m_vendor->getNameAndAddress();
        StringChoiceList issuers;
        // The present signature goes in before the issuers are filled, and whatever text the list
        // holds afterwards becomes the signature.
        issuers.setText(m_signatures.vendorSignature);
        m_vendor->fillIssuersComboBox(issuers);
        m_signatures.issuerChoices = issuers.items();
        vendorSignatureChanged(issuers.text());
        // A stored document keeps its own place, number and kind; the seller's proposals are for a
        // new one.
        if (!storedDocumentLoaded()) {
            m_header.placeOfIssue = m_vendor->getAddress()->getTown(true);
            // Limited to a number that still counts as proposed, so a change of seller does not
            // replace another one.
            if (m_numberStillProposed && m_hooks)
                m_hooks->proposeDocumentNumber(*this, false);
            const QString kind = m_vendor->getDefaultDocumentKind();
            if (!kind.isEmpty() && m_kindChoices.contains(kind))
                m_kindPanel->selectDocumentKind(kind);
        }
    } catch (const std::exception &e) {
        logFailure("cbbWystawSprzedawcaChange", __LINE__, QString::fromUtf8(e.what()));
    }
    announceStateChange();
}

void IssuingTabController::purchaserGroupChanged(const QString &group)
{
    // Without an answer neither the group nor the list is touched. The announcement is still made,
    // so that a view can go back to the group held here.
    if (!serverAnswers()) {
        announceStateChange();
        return;
    }
    m_parties.purchaserGroup = group;
    QString description;
    if (IssuingLookups::groupDescription(m_context, 1, group, &description))
        m_parties.purchaserGroupHint = description;
    m_parties.purchaserChoices = IssuingLookups::purchaserIdents(m_context, group);
    announceStateChange();
}

// Loads the purchaser's record and lets it fill the document: signature and hint first, then
// payment form, term, currency and kind, then the discount of the lines. An exception is logged,
// and the steps done before it stay done.
void IssuingTabController::purchaserChanged(const QString &ident)
{
    m_parties.purchaser = ident;
    try {
        Purchaser loaded;
        if (!loaded.load(ident, false, m_context)) {
            // No purchaser chosen is no purchaser saved: the one shown before goes.
            *m_purchaser = Purchaser();
            m_parties.purchaserHint.clear();
            announceStateChange();
            return;
        }
        *m_purchaser = loaded;
        // False leaves the print tick as it is; just the name follows the purchaser.
        setPurchaserSignature(m_purchaser->getPersonName(), false);
        m_parties.purchaserHint = m_purchaser->getNameAndAddress();
        // With an advance base number set, the purchaser's form, term, currency and kind are not
        // taken over.
        if (m_advanceBaseNumber.isEmpty()) {
            const QString form = m_purchaser->getPaymentForm();
            if (!form.isEmpty())
                paymentFormChanged(form);
            // Must follow the form: "gotówką" proposes a term of its own, which the purchaser's
            // term then replaces.
            const QString term = m_purchaser->getPaymentTerm();
            if (!term.isEmpty())
                paymentTermChanged(term);
            const QString code = m_purchaser->getCurrency();
            if (!code.isEmpty()) {
                // A code the list lacks leaves no entry selected.
                m_currencyCode = m_currencyChoices.contains(code) ? code : QString();
                currencyChanged(m_currencyCode);
            }
            const QString kind = m_purchaser->getDocumentKind();
            if (!storedDocumentLoaded() && !kind.isEmpty() && m_kindChoices.contains(kind))
                m_kindPanel->selectDocumentKind(kind);
        }
        {
            // The braces end the pause before confirmItems() runs, so the line events are held
            // back just while the discount is spread over the lines.
            EventsPause pause(m_positionsEventsEnabled);
            m_items->setDiscountForAll(m_purchaser->getDiscount());
        }
        // Both editions refill the list for the new purchaser, but edition 2 alone also takes the
        // number from the purchaser's record.
        if (m_edition == 2 || m_edition == 3) {
            fillRegistrationNumbers();
            if (m_edition == 2)
                m_parties.registration = m_purchaser->getRegistrationNumber();
        }
        confirmItems();
    } catch (const std::exception &e) {
        logFailure("cbbWystawNabywcaChange", __LINE__, QString::fromUtf8(e.what()));
    }
    // For kind 16 a change of purchaser asks for a new number. This stands outside the try block,
    // so it is reached even after a logged failure, though not when no purchaser was found.
    if (m_items->types().kind == 16 && m_numberStillProposed && !storedDocumentLoaded()
        && m_tabActive && m_hooks)
        m_hooks->proposeDocumentNumber(*this, false);
    announceStateChange();
}

// Asks for the server's answer before reading, which vendorChanged() does not do itself. Without
// an answer the chosen ident is not stored, and the former seller stays.
void IssuingTabController::vendorChosen(const QString &ident)
{
    if (serverAnswersForRoad(m_context.database()))
        vendorChanged(ident);
    else
        announceStateChange();
}

void IssuingTabController::purchaserChosen(const QString &ident)
{
    if (serverAnswersForRoad(m_context.database()))
        purchaserChanged(ident);
    else
        announceStateChange();
}

// Settles a text typed into the purchaser combo. It is tried as an ident, then as a NIP in three
// spellings, and at last the user may add a new purchaser under it.
void IssuingTabController::purchaserTextLeft(const QString &text)
{
    // Left unchanged, the text needs no look-up (and a silent server no second box).
    if (text == m_parties.purchaser && text == m_purchaser->getIdent())
        return;
    if (!serverAnswersForRoad(m_context.database())) {
        announceStateChange();
        return;
    }
    m_parties.purchaser = text;
    // The record follows the text: a save stores the purchaser the combo shows.
    if (text != m_purchaser->getIdent())
        purchaserChanged(text);
    // Kind 11 accepts a text that matches no purchaser; for the other kinds the search goes on
    // unless the text is a known ident.
    if (m_items->types().kind == 11 || Purchaser::exists(text, false, m_context))
        return;
    const QString t = text.trimmed();
    // locateNip() compares the text exactly, so the trimmed text and both forms that formatNip()
    // makes of it are tried in turn. The first purchaser found is taken.
    for (const QString &spelling : {t, formatNip(t, 0), formatNip(t, 1)}) {
        const QString found = IssuingLookups::locateNip(m_context, spelling);
        if (!found.isEmpty()) {
            setPurchaser(found);
            return;
        }
    }
    // The conditions run from left to right, so the question is put just for a text that passes as
    // a NIP.
    if (!isValidNip(t) || !askConfirmation(12) || !m_purchaserAddOpener)
        return;
    const std::optional<QString> added = m_purchaserAddOpener(t);
    // An empty optional means that nobody was added; the typed text then stays in the combo.
    if (!added)
        return;
    // The list is renewed before the new purchaser is made current, so that the choices are fresh
    // when the change is announced.
    m_parties.purchaserChoices =
        IssuingLookups::purchaserIdents(m_context, m_parties.purchaserGroup);
    purchaserChanged(*added);
}

void IssuingTabController::recipientToggled(bool checked)
{
    m_parties.recipientEnabled = checked;
    announceStateChange();
}

void IssuingTabController::recipientChanged(const QString &ident)
{
    m_parties.recipient = ident;
    announceStateChange();
}

void IssuingTabController::goodsGroupChanged(const QString &group)
{
    if (!serverAnswers()) {
        announceStateChange();
        return;
    }
    m_parties.goodsGroup = group;
    QString description;
    if (IssuingLookups::groupDescription(m_context, 0, group, &description))
        m_parties.goodsGroupHint = description;
    m_parties.goodsChoices = IssuingLookups::goodsIdents(m_context, group);
    announceStateChange();
}

void IssuingTabController::goodsChanged(const QString &ident)
{
    m_parties.goods = ident;
    towar goods;
    if (!ident.isEmpty() && goods.load(ident, false, m_context))
        m_parties.goodsHint = goods.getListText(getPrecision());
    announceStateChange();
}

void IssuingTabController::goodsChosen(const QString &ident)
{
    if (serverAnswers())
        goodsChanged(ident);
    else
        announceStateChange();
}

// False means the server gave no answer and nothing was done. True says that the goods went to
// addGoods(), not that a line came of it.
bool IssuingTabController::addChosenGoods(const QString &ident)
{
    if (!serverAnswers()) {
        announceStateChange();
        return false;
    }
    goodsChanged(ident);
    addGoods();
    return true;
}

bool IssuingTabController::serverAnswers() const
{
    return serverAnswersForRoad(m_context.database());
}

void IssuingTabController::reloadVendors(const QString &ident)
{
    // The list is renewed before the seller is selected. An empty ident is ignored by setVendor()
    // and leaves the seller as he is.
    m_parties.vendorChoices = IssuingLookups::vendorIdents(m_context);
    setVendor(ident);
}

void IssuingTabController::reloadPurchasers(const QString &ident)
{
    m_parties.purchaserChoices =
        IssuingLookups::purchaserIdents(m_context, m_parties.purchaserGroup);
    // The recipients are the purchasers with an empty entry in front, so this list has to be made
    // anew whenever the purchasers are read again.
    m_parties.recipientChoices = LazyIdentList::withLeadingEmpty(m_parties.purchaserChoices);
    setPurchaser(ident);
}

void IssuingTabController::refreshPurchaserLists()
{
    m_parties.purchaserChoices =
        IssuingLookups::purchaserIdents(m_context, m_parties.purchaserGroup);
    m_parties.recipientChoices = LazyIdentList::withLeadingEmpty(m_parties.purchaserChoices);
    announceStateChange();
}

// Other than in reloadPurchasers(), an empty ident is taken too: goodsChanged() stores it as no
// goods chosen.
void IssuingTabController::reloadWares(const QString &ident)
{
    m_parties.goodsChoices = IssuingLookups::goodsIdents(m_context, m_parties.goodsGroup);
    goodsChanged(ident);
}

bool IssuingTabController::connectionReady() const
{
    // The server is asked within the limit, and a connection found lost is
    // opened again once; a silence or a loss is told.
    return serverAnswersAnew(m_context.database());
}

namespace {

// The count of reopenings dates the lists: it is noted when they are read and compared later.
// Without a main database it is 0.
int mainReopenings()
{
    return formDatabase() ? formDatabase()->reopenings() : 0;
}

} // namespace

bool IssuingTabController::listsStale() const
{
    // Lists read at count 2 are stale once the connection has been opened again and the count is
    // 3. A negative mark does not count as stale.
    return m_listsReadAt >= 0 && m_listsReadAt != mainReopenings();
}

// Reads the lists and the shown parties' records again while keeping what the user chose, as far
// as it still exists. On a failed connection it returns false and sets m_listsUnread, which makes
// the next refill ask for the connection first.
bool IssuingTabController::readPartiesAgain()
{
    if (!connectionReady()) {
        m_listsUnread = true;
        announceStateChange();
        return false;
    }
    // Noted after connectionReady(), which may itself reopen the connection, and before the
    // reading. If the count goes from 3 to 4 in between, the mark stays 3 and listsStale() asks
    // for another reading.
    const int readAt = mainReopenings();
    const QStringList vendors = IssuingLookups::vendorIdents(m_context);
    QSqlError error;
    // An empty list can mean no sellers or a lost connection, so just an empty one is followed by
    // a second question to the server. On a loss the method leaves before any list has been
    // replaced.
    if (vendors.isEmpty() && m_context.isOpen() && !connectionAnswers(m_context.database(), &error)
        && isConnectionLost(error)) {
        m_listsUnread = true;
        tellLostConnection();
        announceStateChange();
        return false;
    }
    m_parties.vendorChoices = vendors;
    // True when no seller is shown, when he is gone from the list, or when the record held is not
    // his.
    if (m_parties.vendor.isEmpty() || !vendors.contains(m_parties.vendor)
        || m_vendor->getIdent() != m_parties.vendor) {
        // No seller shown: one is chosen as a refill chooses it.
        const QString preferred = Vendor::getDefault();
        // The order is the seller shown, then the default, then the first of the list. value(0)
        // gives an empty ident for an empty list, where at(0) would not be allowed.
        m_parties.vendor = vendors.contains(m_parties.vendor) ? m_parties.vendor
                : vendors.contains(preferred)                ? preferred
                                                             : vendors.value(0);
        vendorChanged(m_parties.vendor);
    } else {
        // The document keeps what the user chose for it; only the record is fresh.
        Vendor loaded;
        // The record is exchanged without takeLoadedVendor(), which could set place, number and
        // kind anew.
        if (loaded.load(m_parties.vendor, false, m_context))
            *m_vendor = loaded;
    }
    // The groups come before the idents, because the idents are read for the group. A group that
    // is gone gives way to the first entry.
    m_parties.purchaserGroupChoices = IssuingLookups::groupChoices(m_context, 1);
    if (!m_parties.purchaserGroupChoices.contains(m_parties.purchaserGroup))
        m_parties.purchaserGroup = m_parties.purchaserGroupChoices.value(0);
    m_parties.purchaserChoices =
        IssuingLookups::purchaserIdents(m_context, m_parties.purchaserGroup);
    m_parties.recipientChoices = LazyIdentList::withLeadingEmpty(m_parties.purchaserChoices);
    m_parties.goodsGroupChoices = IssuingLookups::groupChoices(m_context, 0);
    if (!m_parties.goodsGroupChoices.contains(m_parties.goodsGroup))
        m_parties.goodsGroup = m_parties.goodsGroupChoices.value(0);
    m_parties.goodsChoices = IssuingLookups::goodsIdents(m_context, m_parties.goodsGroup);
    // Refreshed just when the record belongs to the purchaser shown, and without
    // purchaserChanged(), which would bring back his payment terms and discount over the user's
    // own.
    if (!m_parties.purchaser.isEmpty() && m_purchaser->getIdent() == m_parties.purchaser) {
        Purchaser loaded;
        if (loaded.load(m_parties.purchaser, false, m_context))
            *m_purchaser = loaded;
    }
    // Marked as read at the very end, so none of the early returns leaves the lists looking fresh.
    m_listsUnread = false;
    m_listsReadAt = readAt;
    announceStateChange();
    return true;
}

// Fills the tab's combos and runs the handlers of what they show. With keepPartyLists, meant for
// the time after a save, lists already read are kept and just the seller's proposals are made
// again; otherwise everything is read anew.
void IssuingTabController::refillIssuingCombos(bool keepPartyLists)
{
    // Lists read before the connection was opened again are read anew whole.
    if (listsStale())
        keepPartyLists = false;
    // After a save the connection has just answered.
    if ((!keepPartyLists || m_listsUnread) && !connectionReady()) {
        m_listsUnread = true;
        announceStateChange();
        return;
    }
    // Groups and purchaser list as they were, to be compared below: a handler that reads from the
    // server is spared when its group has not changed.
    const QString purchaserGroup = m_parties.purchaserGroup;
    const QString goodsGroup = m_parties.goodsGroup;
    const LazyIdentList purchasers = m_parties.purchaserChoices;
    // A save changes no seller: the sellers read before stay, and so does the
    // row of the seller shown.
    if (!keepPartyLists || m_parties.vendorChoices.isEmpty()) {
        const QStringList before = m_parties.vendorChoices;
        m_parties.vendorChoices = IssuingLookups::vendorIdents(m_context);
        // A read cut by the connection is no empty list: what was read before stays.
        QSqlError error;
        if (m_parties.vendorChoices.isEmpty() && m_context.isOpen()
            && !connectionAnswers(m_context.database(), &error) && isConnectionLost(error)) {
            m_parties.vendorChoices = before;
            m_listsUnread = true;
            tellLostConnection();
            announceStateChange();
            return;
        }
    }
    m_listsUnread = false;
    m_listsReadAt = mainReopenings();
    if (!m_parties.vendorChoices.contains(m_parties.vendor)) {
        const QString preferred = Vendor::getDefault();
        m_parties.vendor = m_parties.vendorChoices.contains(preferred)
            ? preferred
            : m_parties.vendorChoices.value(0);
    }
    // When the record held is that of the seller shown, his proposals are taken from it without
    // another reading. In the other cases vendorChanged() loads him first.
    if (keepPartyLists && !m_parties.vendor.isEmpty() && m_vendor->getIdent() == m_parties.vendor)
        takeLoadedVendor(m_parties.vendor);
    else
        vendorChanged(m_parties.vendor);

    // Nor does it change a group.
    if (!keepPartyLists || m_parties.purchaserGroupChoices.isEmpty())
        m_parties.purchaserGroupChoices = IssuingLookups::groupChoices(m_context, 1);
    if (!m_parties.purchaserGroupChoices.contains(m_parties.purchaserGroup))
        m_parties.purchaserGroup = m_parties.purchaserGroupChoices.value(0);
    // A group that fell back to the first entry needs its purchasers read again even when the
    // lists are otherwise kept.
    if (!keepPartyLists || m_parties.purchaserGroup != purchaserGroup)
        purchaserGroupChanged(m_parties.purchaserGroup);

    if (!keepPartyLists || m_parties.goodsGroupChoices.isEmpty())
        m_parties.goodsGroupChoices = IssuingLookups::groupChoices(m_context, 0);
    if (!m_parties.goodsGroupChoices.contains(m_parties.goodsGroup))
        m_parties.goodsGroup = m_parties.goodsGroupChoices.value(0);
    if (!keepPartyLists || m_parties.goodsGroup != goodsGroup)
        goodsGroupChanged(m_parties.goodsGroup);

    // Kept recipients remain valid as long as the purchaser list is still the one noted at the
    // start; if the group handler replaced it, they are derived again.
    if (!m_parties.purchaserChoices.sharesWith(purchasers) || !keepPartyLists)
        m_parties.recipientChoices = LazyIdentList::withLeadingEmpty(m_parties.purchaserChoices);
    announceStateChange();
}

void IssuingTabController::fillRegistrationNumbers()
{
    // A window started without its data module (tests of the window alone)
    // has no vehicles or devices to offer.
    if (!isDatabaseUsable() || !formDatabase())
        return;
    m_parties.registrationChoices.clear();
    // The vehicles of the workshop edition, the devices of the service edition: those of
    // the chosen purchaser, all of them without one. Other editions keep the list empty.
    QString sql;
    // The alias NR lets both queries share the ordering added below and the reading of column 0.
    if (m_edition == 2)
        sql = QStringLiteral("SELECT NR_REJ AS NR FROM SAMOCHODY");
    else if (m_edition == 3)
        sql = QStringLiteral("SELECT NR FROM SERWIS");
    if (!sql.isEmpty()) {
        const QString purchaser = m_parties.purchaser;
        // The placeholder is added under the same condition as its value is bound further down;
        // the two must stay in step, or the query would not match its bindings.
        if (!purchaser.isEmpty())
            sql += QStringLiteral(" WHERE ID_KONTRAHENTA = ?");
        sql += QStringLiteral(" ORDER BY NR");
        QSqlQuery query(formDatabase()->mainDatabase());
        // The rows are read once from first to last, so the query need not keep them for going
        // back.
        query.setForwardOnly(true);
        query.prepare(sql);
        if (!purchaser.isEmpty())
            query.addBindValue(purchaser);
        if (!query.exec()) {
            // A failed query is logged and leaves the list empty, since it was cleared above.
            logFailure("fillRegistrationNumbers", __LINE__, query.lastError().text());
        } else {
            while (query.next()) {
                // Padding is cut off, and numbers that are blank after that are not offered.
                const QString number = query.value(0).toString().trimmed();
                if (!number.isEmpty())
                    m_parties.registrationChoices.append(number);
            }
        }
    }
    announceStateChange();
}

// ---- Value setters ----------------------------------------------------------

void IssuingTabController::setRegistration(const QString &number)
{
    m_parties.registration = number;
    announceStateChange();
}

void IssuingTabController::setVendor(const QString &ident)
{
    if (ident.isEmpty())
        return;
    m_parties.vendor = ident;
    vendorChanged(ident);
}

// Shows the seller of a stored document. If his record is already held it is used again, otherwise
// setVendor() loads it.
void IssuingTabController::setStoredVendor(const QString &ident)
{
    if (ident.isEmpty())
        return;
    if (m_vendor->getIdent() != ident) {
        setVendor(ident);
        return;
    }
    m_parties.vendor = ident;
    takeLoadedVendor(ident);
}

// False means just that the ident was empty. True does not promise a record: purchaserChanged()
// empties m_purchaser when the ident is not found.
bool IssuingTabController::setPurchaser(const QString &ident)
{
    if (ident.isEmpty())
        return false;
    m_parties.purchaser = ident;
    purchaserChanged(ident);
    return true;
}

// Ties the tick to the ident: a given ident ticks the box, an empty one unticks it and leaves the
// stored ident in place.
void IssuingTabController::setRecipient(const QString &ident)
{
    if (ident.isEmpty()) {
        if (m_parties.recipientEnabled)
            recipientToggled(false);
        return;
    }
    // Stored before the tick, so the announcement made by recipientToggled() already shows the new
    // recipient.
    m_parties.recipient = ident;
    if (!m_parties.recipientEnabled)
        recipientToggled(true);
    announceStateChange();
}

void IssuingTabController::setVendorSignature(const QString &text)
{
    m_signatures.vendorSignature = text;
    vendorSignatureChanged(text);
}

void IssuingTabController::setPurchaserSignature(const QString &text, bool setPrintFlag)
{
    m_signatures.purchaserSignature = text;
    purchaserSignatureChanged(text);
    // On request the print tick follows the text: a name sets it, an empty text takes it off.
    // purchaserChanged() passes false and leaves it alone.
    if (setPrintFlag) {
        m_signatures.printPurchaserName = !text.isEmpty();
        printPurchaserNameClicked(m_signatures.printPurchaserName);
    }
}

// ---- Handed on to the hooks -------------------------------------------------

void IssuingTabController::vendorSignatureChanged(const QString &text)
{
    // Stored before the hook is called, since the hook receives just the controller and must find
    // the new text in it; the two handlers below keep the same order.
    m_signatures.vendorSignature = text;
    if (m_hooks)
        m_hooks->vendorSignatureChanged(*this);
    announceStateChange();
}

void IssuingTabController::purchaserSignatureChanged(const QString &text)
{
    m_signatures.purchaserSignature = text;
    if (m_hooks)
        m_hooks->purchaserSignatureChanged(*this);
    announceStateChange();
}

void IssuingTabController::printPurchaserNameClicked(bool checked)
{
    m_signatures.printPurchaserName = checked;
    if (m_hooks)
        m_hooks->printPurchaserNameClicked(*this);
    announceStateChange();
}
