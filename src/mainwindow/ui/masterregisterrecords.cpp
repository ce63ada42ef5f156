/*
 * Carries out what the user asks of the records: search, notes, delete, hide, add, edit, clone,
 * load into the issuing tab and copy between sellers and purchasers. Handlers that change records
 * check the selection or services first, then act, then read the list again or select the current
 * row. Changes that the issuing tab shows are passed to it by reloading its lists. Where the main
 * server is needed for a dialog or a party, it is asked first, and silence ends the handler.
 */
#include "masterregisterpage.h"

#include <database/serverroad.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/ui/tformvendor.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <registers/activelistguard.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/mainpages.h>
#include <masterdata/purchaser.h>
#include <masterdata/ui/tformpurchaser.h>
#include <masterdata/ui/tformware.h>
#include <masterdata/vendor.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registersearch.h>
#include <registers/ui/registergrid.h>
#include <registers/ui/registerwidgets.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <exception>

namespace {

using Kind = MasterRegister::Kind;

} // namespace

// Leaves no marks from before: after a new read or search, old marks could stand for other
// records.
void MasterRegisterPage::selectCurrent()
{
    grid->selection().clear();
    grid->selection().selectCurrent();
}

void MasterRegisterPage::refresh()
{
    m_register->refresh(edtWanted->text());
    selectCurrent();
    // The default combo offers the same records, so it is filled again with them. Sellers have
    // none.
    if (cbDefault)
        fillDefaultCombo();
}

void MasterRegisterPage::searchEdited()
{
    const int count = m_register->search(edtWanted->text());
    lblFound->setText(foundRecordsText(edtWanted->text(), count));
    selectCurrent();
}

void MasterRegisterPage::clearSearch()
{
    edtWanted->clear();
    searchEdited();
}

// Joins the characters typed within one window into a single prefix: "k" followed by "o" looks for
// "ko".
void MasterRegisterPage::typeAhead(const QString &text)
{
    m_typeAheadText += text;
    m_register->locate(m_typeAheadText, true);
    selectCurrent();
    // A running timer is not restarted. With "k" at 0 s and "o" at 1.5 s the text is still cleared
    // at 2 s, and a later character begins a new prefix.
    if (!m_typeAheadTimer->isActive())
        m_typeAheadTimer->start();
}

void MasterRegisterPage::editNote()
{
    static const char *const words[] = {"sprzedawcy", "nabywcy", "towaru"};
    GridSelection &selection = grid->selection();
    if (!editRowNote(this, selection, QStringLiteral("IDENT"),
                     QLatin1String(words[int(m_kind)]), int(listNotice())))
        return;
    // The row is found again by its IDENT, since its position may differ after the read. The
    // search text stays in force.
    refreshKeepingRow(selection, QStringLiteral("IDENT"),
                      [this] { m_register->refresh(edtWanted->text()); });
}

unsigned MasterRegisterPage::listNotice() const
{
    switch (m_kind) {
    case Kind::Sellers:
        return ActiveListGuard::sellerNotice;
    case Kind::Purchasers:
        return ActiveListGuard::purchaserNotice;
    case Kind::Goods:
        break;
    }
    // Goods leave the switch and end here, so the method returns a value on every path.
    return ActiveListGuard::goodsNotice;
}

// Goods, and callers that pass false, get the list's notice from the guard. Sellers and purchasers
// asked with true get message 50 or 51 instead.
bool MasterRegisterPage::requireSelection(bool asMessage)
{
    if (!asMessage || m_kind == Kind::Goods)
        return ActiveListGuard::passes(grid->selection(), listNotice(), false);
    if (grid->selection().selectedCount() > 0)
        return true;
    showMessage(m_kind == Kind::Sellers ? 50 : 51);
    return false;
}

// Logs a standard exception under the handler's name and returns normally, so the caller goes on.
// Results must be preset to the failure value, as changed is in deleteSelected.
void MasterRegisterPage::runGuarded(const char *handler, const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::")
                           + QLatin1String(handler) + QLatin1Char(' ')
                           + QString::fromUtf8(e.what()));
    }
}

void MasterRegisterPage::refillIssuingLists()
{
    if (!m_issuing)
        return;
    switch (m_kind) {
    case Kind::Sellers:
        // The party now chosen is handed to the reload, so that the new list is built around the
        // present choice and not around the record just changed.
        m_issuing->reloadVendors(m_issuing->parties().vendor);
        break;
    case Kind::Purchasers:
        m_issuing->reloadPurchasers(m_issuing->parties().purchaser);
        break;
    case Kind::Goods:
        m_issuing->reloadWares(m_issuing->parties().goods);
        break;
    }
    if (cbDefault)
        fillDefaultCombo();
}

void MasterRegisterPage::deleteSelected()
{
    const int table = m_register->model()->rowCount();
    // An empty list of purchasers or goods ends silently; for sellers the guard below decides.
    if (m_kind != Kind::Sellers && table == 0)
        return;
    if (!ActiveListGuard::check(grid->selection(), listNotice(), false))
        return;
    // The rows are taken before the question and the removal, so the number asked about is the
    // number handed to remove.
    const QList<RowValues> chosen = m_register->selectedRows(grid->selection());
    if (!confirmAction(5, unsigned(chosen.size())))
        return;
    bool changed = false;
    runGuarded("deleteSelected", [&] { changed = m_register->remove(chosen); });
    selectCurrent();
    // Nothing removed (refused, or the server did not answer) changes no list.
    if (changed)
        refillIssuingLists();
}

void MasterRegisterPage::showHideSelected()
{
    if (!requireSelection(true))
        return;
    // A write that was refused (or a server that did not answer) changed nothing
    // the issuing tab's lists would show.
    if (toggleFieldOnSelected(grid->selection(), QStringLiteral("USUNIETY")))
        refillIssuingLists();
}

void MasterRegisterPage::addRecord()
{
    if (!hasServices())
        return;
    // The editor reads its lists and record as it opens: a silent server or a
    // lost connection is told first, once.
    if (!mainServerAnswersForRoad())
        return;
    QString ident;
    bool saved = false;
    switch (m_kind) {
    case Kind::Sellers:
        saved = showVendorAddDialog(this, m_colors, m_configuration, m_postCodes, m_iniFile,
                                    ident);
        break;
    case Kind::Purchasers:
        saved = showPurchaserAddDialog(this, m_colors, m_configuration, m_postCodes, ident,
                                       true);
        break;
    case Kind::Goods:
        saved = showWareAddDialog(this, m_colors, m_configuration,
                                  m_issuing ? m_issuing->items().calculationBasis() : 0, ident);
        break;
    }
    if (!saved)
        return;
    // The record is already saved here. An error while showing it is logged and does not reach the
    // event loop.
    runGuarded("addRecord", [&] {
        m_register->search(edtWanted->text());
        m_register->locate(ident, false);
        selectCurrent();
        if (m_issuing) {
            // A new seller does not displace the chosen one: with "A" chosen, adding "B" reloads
            // with "A", and only with none chosen is "B" passed. A new purchaser or new goods are
            // passed on as the choice.
            if (m_kind == Kind::Sellers)
                m_issuing->reloadVendors(m_issuing->parties().vendor.isEmpty()
                                                 ? ident
                                                 : m_issuing->parties().vendor);
            else if (m_kind == Kind::Purchasers)
                m_issuing->reloadPurchasers(ident);
            else
                m_issuing->reloadWares(ident);
        }
        if (cbDefault)
            fillDefaultCombo();
    });
}

void MasterRegisterPage::editRecord()
{
    if (!hasServices() || !requireSelection(false))
        return;
    // The editor reads its lists and record as it opens: a silent server or a
    // lost connection is told first, once.
    if (!mainServerAnswersForRoad())
        return;
    // Kept past the dialog: after the refresh the row is found again by this ident, as its place
    // may have changed.
    QString ident = m_register->currentIdent();
    bool saved = false;
    switch (m_kind) {
    case Kind::Sellers:
        saved = showVendorEditDialog(this, m_colors, m_configuration, m_postCodes, m_iniFile,
                                     ident);
        break;
    case Kind::Purchasers:
        saved = showPurchaserEditDialog(this, m_colors, m_configuration, m_postCodes, ident);
        break;
    case Kind::Goods:
        saved = showWareEditDialog(this, m_colors, m_configuration,
                                   m_issuing ? m_issuing->items().calculationBasis() : 0, ident);
        break;
    }
    if (!saved)
        return;
    m_register->refresh(edtWanted->text());
    m_register->locate(ident, false);
    selectCurrent();
    if (!m_issuing)
        return;
    if (m_kind == Kind::Sellers)
        m_issuing->reloadVendors(m_issuing->parties().vendor);
    else if (m_kind == Kind::Purchasers)
        m_issuing->reloadPurchasers(ident);
    else
        m_issuing->reloadWares(ident);
}

// For goods only. It uses the goods dialog and list without testing the kind, and only the goods
// button and menu lead here.
void MasterRegisterPage::cloneRecord()
{
    if (!hasServices() || !requireSelection(false))
        return;
    // The editor reads its lists and record as it opens: a silent server or a
    // lost connection is told first, once.
    if (!mainServerAnswersForRoad())
        return;
    QString ident = m_register->currentIdent();
    if (!showWareCloneDialog(this, m_colors, m_configuration,
                             m_issuing ? m_issuing->items().calculationBasis() : 0, ident))
        return;
    m_register->refresh(edtWanted->text());
    m_register->locate(ident, false);
    selectCurrent();
    if (m_issuing)
        m_issuing->reloadWares(ident);
}

void MasterRegisterPage::loadRecord()
{
    const int row = m_register->model()->currentRow();
    // Sellers are asked for a selection before the hidden test, so an empty selection gives its
    // notice first. For purchasers the hidden test comes first.
    if (m_kind == Kind::Sellers && !requireSelection(false))
        return;
    if (row >= 0 && m_register->isHidden(row)) {
        showMessage(m_kind == Kind::Sellers ? 57 : 58);
        return;
    }
    if (!requireSelection(false) || !m_issuing)
        return;
    // The party is read into the issuing tab.
    if (!mainServerAnswersForRoad())
        return;
    const QString ident = m_register->currentIdent();
    if (m_kind == Kind::Sellers)
        m_issuing->setVendor(ident);
    else if (!m_issuing->parties().purchaserChoices.contains(ident))
        m_issuing->setPurchaser(QString());
    else
        m_issuing->setPurchaser(ident);
    // The page is changed last, so a refused load leaves the user in the register.
    if (m_pages)
        m_pages->setCurrentIndex(PageWystaw);
}

void MasterRegisterPage::addGoodsToDocument()
{
    if (!m_issuing)
        return;
    if (!m_issuing->items().types().itemsEditable()) {
        showMessage(60);
        return;
    }
    const int count = grid->selection().selectedCount();
    if (count < 1 || m_register->model()->rowCount() == 0) {
        showNotice(67);
        return;
    }
    grid->selection().selectCurrent();
    // The idents are collected before anything is added. Of rows 2, 4 and 7 with 4 hidden, message
    // 59 appears once and the other two are added.
    QStringList idents;
    for (int row : grid->selection().selectedRows()) {
        if (m_register->isHidden(row))
            showMessage(59);
        else
            idents.append(m_register->identAt(row));
    }
    runGuarded("btnDoFakturyClick", [&] {
        for (const QString &ident : idents) {
            // The first goods not added end the loop; those added before stay.
            if (!m_issuing->addChosenGoods(ident))
                break;
        }
    });
}

void MasterRegisterPage::copyToOtherRegister()
{
    const QStringList idents = m_register->selectedIdents(grid->selection());
    if (idents.isEmpty() || m_register->model()->rowCount() == 0) {
        showMessage(m_kind == Kind::Sellers ? 50 : 51);
        return;
    }
    // The parties are read and written: a silent server or a lost connection is told first.
    if (!mainServerAnswersForRoad())
        return;
    // One failure does not stop the others. If the second of three idents fails, message 54 names
    // it, the third is still copied, and message 55 is left out.
    bool allCopied = true;
    for (const QString &ident : idents) {
        bool copied = false;
        if (m_kind == Kind::Sellers) {
            Vendor vendor;
            Purchaser copy;
            if (vendor.load(ident, false)) {
                copy.copyFromVendor(vendor);
                copied = copy.save(2, Purchaser());
            }
        } else {
            Purchaser purchaser;
            Vendor copy;
            // Each step runs only if the one before succeeded, so nothing is saved from a
            // purchaser that could not be loaded or copied.
            copied = purchaser.load(ident, false) && copy.copyFromPurchaser(purchaser)
                     && copy.save(2, Vendor());
        }
        if (!copied) {
            showMessage(54, ident);
            allCopied = false;
        }
    }
    if (allCopied)
        showMessage(55);
}
