/*
 * Turns stored documents into new ones inside the issuing tab. issueDuplicate loads one row and
 * cuts its tie to the stored number; issueAsNew uses it either for one row left open for editing
 * or for a batch that is saved, output or mailed. issueInvoice loads a single row or merges the
 * lines of several, and both routes then pass through renewHeader and makeInvoice. The tab and its
 * actions are state shared by all steps, so the header is renewed only after the stored data is
 * in.
 */
#include "documentsfromstored.h"

#include <database/serverroad.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/precision.h>
#include <documents/rowstore.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/money.h>
#include <frame/notices.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <platform/clock.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <QSqlRecord>

#include <exception>

namespace {

void logMergeError(const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnWystawFaktureClick ")
                       + text);
}

// Equal goods: name, VAT text and unit exactly, the unit net price as a number.
bool sameGoods(const RowStore &positions, int row, const QSqlRecord &line)
{
    // The price has no tolerance: 12.5 and 12.50 match, while 12.50 and 12.51 stay on separate
    // lines. A different unit or VAT text is enough to keep lines apart.
    return positions.value(row, QStringLiteral("NAZWA")).toString()
               == line.value(QStringLiteral("NAZWA")).toString()
           && positions.value(row, QStringLiteral("VAT")).toString()
                  == line.value(QStringLiteral("VAT")).toString()
           && positions.value(row, QStringLiteral("NETTO_JEDN")).toDouble()
                  == line.value(QStringLiteral("NETTO_JEDN")).toDouble()
           && positions.value(row, QStringLiteral("JM")).toString()
                  == line.value(QStringLiteral("JM")).toString();
}

QString mergedNumberColumnOf(ArchiveRoad road)
{
    // Every road but pro forma gets NR_FAKTURY; issueInvoice turns away all roads except the two
    // told apart here.
    return road == ArchiveRoad::ProForma ? QStringLiteral("NR_F_PROFORMA")
                                         : QStringLiteral("NR_FAKTURY");
}

} // namespace

DocumentsFromStored::DocumentsFromStored(IssuingTabController &tab, IssuingActions &actions,
                                         StoredDocumentLoader &loader)
    : m_tab(tab)
    , m_actions(actions)
    , m_loader(loader)
{
}

void DocumentsFromStored::renewHeader(bool dateLocked)
{
    // The dates go in first so that the payment date worked out from the term can start from them.
    // The number is marked as a proposal before the seller's handler runs, because that handler
    // brings in the seller's next number.
    if (!dateLocked)
        m_actions.setDocumentDates(QDateTime(currentDate(), currentTime()));
    m_tab.setNumberStillProposed(true);
    m_tab.vendorChanged(m_tab.parties().vendor);
    m_tab.paymentTermChanged(m_tab.header().paymentTerm);
}

bool DocumentsFromStored::issueDuplicate(const RegisterModel &model, int row, ArchiveRoad road)
{
    if (!mainServerAnswersForRoad())
        return false;
    // The load and the new document's header (its seller, number and term)
    // read in one transaction, and the tab shows the result once.
    const StoredReads reads;
    // Declared after reads and therefore destroyed before it, so the hold on the tab ends while
    // reads is still alive.
    const IssuingTabController::SignalHold hold(m_tab);
    // The lock is the user's setting and not part of the stored document, so it is remembered
    // before the load and put back even when the load fails.
    const bool dateLocked = m_actions.numberProposal().issueDateLocked();
    const bool loaded = m_loader.loadRow(model, row, road);
    m_actions.setIssueDateLock(dateLocked);
    if (!loaded)
        return false;
    // Saving now inserts a new document.
    m_actions.setLoadedDocument(QString());
    renewHeader(dateLocked);
    m_tab.refreshTotals();
    return true;
}

int DocumentsFromStored::issueAsNew(GridSelection &grid, ArchiveRoad road, int choice)
{
    const QList<int> rows = grid.selectedRows();
    if (rows.isEmpty()) {
        showNotice(39);
        return 0;
    }
    RegisterModel &model = *grid.model();
    if (choice == 7)
        return 0;
    if (choice == 6) {
        m_actions.setInteractiveMode(true);
        // A negative current row means there is none, and the first selected row stands in. The
        // answer is 0 in this branch because nothing is saved yet.
        const int row = model.currentRow() >= 0 ? model.currentRow() : rows.first();
        issueDuplicate(model, row, road);
        return 0;
    }
    int saved = 0;
    // Interactive mode is off for the whole batch and is switched on again after the catch block,
    // so an error caught there does not leave it off.
    m_actions.setInteractiveMode(false);
    // An exception ends the batch: the remaining rows are not tried and the count reached so far
    // is returned. A failed load or save without an exception only moves on to the next row.
    try {
        for (int row : rows) {
            model.setCurrentRow(row);
            if (!issueDuplicate(model, row, road))
                continue;
            // Mailed documents do not raise the count, so choice 3 answers 0. With choice 1 and
            // three rows of which the second fails to save, two are printed and the answer is 2.
            if (choice == 3) {
                m_actions.mail();
            } else if (m_actions.save(true)) {
                ++saved;
                // The dialog's codes 1 and 2 are passed on unchanged to choose printing or PDF;
                // code 4 stops after the save.
                if (choice == 1 || choice == 2)
                    m_actions.printIssued(choice);
            }
            m_actions.newDocument();
        }
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnWystawNowaClick ")
                           + QString::fromUtf8(e.what()));
    }
    m_actions.setInteractiveMode(true);
    return saved;
}

void DocumentsFromStored::mergeLines(const QString &sql, const QString &number)
{
    StoredRows lines(sql, number);
    RowStore &positions = m_tab.positions();
    int places = 2;
    while (lines.next()) {
        const QSqlRecord &line = lines.record();
        int found = -1;
        // The search covers all rows appended so far, including those of the same source document,
        // so goods repeated within one document merge as well. The first match ends it.
        for (int row = 0; row < positions.rowCount() && found < 0; ++row) {
            if (sameGoods(positions, row, line))
                found = row;
        }
        if (found >= 0) {
            // Both quantities are brought to 4 decimal places before they are added, so 0.1 and
            // 0.2 give 0.3 without a binary remainder. No other column of the found row is changed
            // here.
            positions.setValue(found, QStringLiteral("ILOSC"),
                               (Money::fromDouble(
                                                positions.value(found, QStringLiteral("ILOSC"))
                                                        .toDouble(),
                                                4)
                                        + Money::fromDouble(
                                                line.value(QStringLiteral("ILOSC")).toDouble(), 4))
                                       .toDouble());
            continue;
        }
        const int row = appendStoredPosition(m_tab, line, false, places);
        const double quantity = line.value(QStringLiteral("ILOSC")).toDouble();
        const double gross = line.value(QStringLiteral("BRUTTO")).toDouble();
        // The line's whole gross amount is the fallback, kept when no unit price is stored and the
        // quantity is 0, since no quotient exists then. Otherwise the price is divided out: a
        // gross of 24.60 for a quantity of 2 gives 12.30.
        double unitGross = gross;
        if (!storedGrossUnitPrice(line, &unitGross)) {
            if (quantity == 0)
                logMergeError(QStringLiteral("Division by zero"));
            else
                unitGross = Money::quotient(Money::fromDouble(gross, 4),
                                            Money::fromDouble(quantity, 4), getPrecision())
                                    .toDouble();
        }
        positions.setValue(row, QStringLiteral("BRUTTO_JEDN"), unitGross);
    }
}

void DocumentsFromStored::makeInvoice(bool fromGoodsIssue, const QStringList &goodsIssueNumbers)
{
    IssuingKindPanel &kind = m_tab.kindPanel();
    if (kind.state().proforma)
        kind.proformaClicked(false);
    const QString invoice = documentKindName(0);
    // Where the tab does not offer this kind, the header keeps the one it has. The items' kind is
    // then derived from the header, so the two agree before the kind's handlers run.
    if (m_tab.kindChoices().contains(invoice))
        m_tab.setHeaderKind(invoice);
    m_tab.items().types().kind = documentKindOf(m_tab.header().kind);
    m_actions.setLoadedDocument(QString());
    kind.applyKindHandlers();
    if (fromGoodsIssue)
        m_tab.items().setLoadedFromDocuments(true);
    m_tab.confirmItems();
    // For pro forma documents the list is empty, so no goods-issue numbers are offered for
    // deletion.
    m_actions.setMergedGoodsIssueNumbers(goodsIssueNumbers);
}

bool DocumentsFromStored::issueInvoice(GridSelection &grid, ArchiveRoad road)
{
    // Read before the tab is reset and loaded, so that the later steps follow the user's own
    // setting.
    const bool dateLocked = m_actions.numberProposal().issueDateLocked();
    if (!mainServerAnswersForRoad())
        return false;
    // The tab is reset before the road and the selection are checked, so a refusal below leaves a
    // new document there, not the earlier one.
    m_actions.newDocument();
    if (road != ArchiveRoad::GoodsIssue && road != ArchiveRoad::ProForma)
        return false;
    const bool fromGoodsIssue = road == ArchiveRoad::GoodsIssue;
    const QList<int> rows = grid.selectedRows();
    if (rows.isEmpty()) {
        showNotice(39);
        return false;
    }
    RegisterModel &model = *grid.model();
    const QString numberColumn = mergedNumberColumnOf(road);
    QStringList goodsIssueNumbers;
    try {
        if (rows.size() == 1) {
            const int row = model.currentRow() >= 0 ? model.currentRow() : rows.first();
            if (!m_loader.loadRow(model, row, road)) {
                m_actions.setIssueDateLock(dateLocked);
                return false;
            }
            m_actions.setIssueDateLock(dateLocked);
            m_actions.setLoadedDocument(QString());
            renewHeader(dateLocked);
            if (fromGoodsIssue)
                goodsIssueNumbers.append(model.value(row, numberColumn).toString());
            m_tab.purchaserChanged(m_tab.parties().purchaser);
            makeInvoice(fromGoodsIssue, goodsIssueNumbers);
            return true;
        }

        // All rows are compared before any line is read, so a mixed selection adds no positions.
        // The identifiers are compared as text, and rows that all have an empty one count as the
        // same purchaser.
        const QString purchaser = model.value(rows.first(), QStringLiteral("ID_KONTRAHENTA")).toString();
        for (int row : rows) {
            if (model.value(row, QStringLiteral("ID_KONTRAHENTA")).toString() != purchaser) {
                showNotice(37);
                return false;
            }
        }
        // LP keeps the line order within each source document; the documents themselves follow the
        // order of the selected rows.
        const QString sql = fromGoodsIssue
            ? QStringLiteral("SELECT * FROM POZYCJE_ZBIORCZE WHERE NR_FAKTURY = ? ORDER BY LP")
            : QStringLiteral("SELECT * FROM WYST_POZYCJE_PROFORMA WHERE NR_F_PROFORMA = ? "
                             "ORDER BY LP");
        const StoredReads reads;
        // The tab shows the document once, when it is read whole.
        const IssuingTabController::SignalHold hold(m_tab);
        // Three pieces in one document and two in the next, equal in name, VAT, unit and net
        // price, end up as one line of 5.
        for (int row : rows) {
            model.setCurrentRow(row);
            const QString number = model.value(row, numberColumn).toString();
            if (fromGoodsIssue)
                goodsIssueNumbers.append(number);
            mergeLines(sql, number);
        }
        // Only the purchaser is taken over from the source documents' headers; the dates and the
        // number are those of a new document.
        renewHeader(dateLocked);
        m_tab.setPurchaser(purchaser);
        makeInvoice(fromGoodsIssue, goodsIssueNumbers);
    } catch (const std::exception &e) {
        logMergeError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}
