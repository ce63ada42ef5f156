// IssuingTabController: the lines of the document, their grid and columns, the totals,
// the paid and remaining amounts and the precision of amounts.

#include "issuingtabcontroller.h"
#include "linevatrate.h"

#include "issuingtabinternal.h"
#include "positionscolumns.h"

#include <database/tformdatabase.h>
#include <documents/documentitemsdb.h>
#include <documents/documenttypes.h>
#include <documents/goodssource.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/precision.h>
#include <frame/amounts.h>
#include <frame/messages.h>
#include <frame/money.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace IssuingTabInternal;

namespace {

// An amount as the stored NUMERIC(18,4) columns hold it: 12.34565 -> 123457.
qint64 tenThousandths(double value)
{
    // Amounts are compared as whole ten-thousandths, so two doubles that differ only by binary
    // noise count as equal when recalculatePayment() checks the loaded paid mark.
    return std::llround(value * 10000.0);
}

// Payment forms for which refreshTotals() sets the paid amount to the gross total. The match is on
// the exact text, so a form spelled otherwise leaves the paid amount as it was entered.
const QStringList &paidOnRefreshForms()
{
    static const QStringList forms = {
        QStringLiteral("zapłacono gotówką"), QStringLiteral("zapłacono przelewem"),
        QStringLiteral("kartą płatniczą"), QStringLiteral("kartą kredytową")};
    return forms;
}

// The paid amount as typed: cleaned in decimal mode ("1.5" -> 1,5, "abc" -> 0), then
// read as every typed amount is ("599,09499" -> 599,09).
double typedPaid(const QString &text, int places)
{
    return typedAmount(sanitizeNumber(text, true), places);
}

// A number typed or pasted into a cell of the lines: digits with one decimal separator
// ("," or "."), a leading sign, spaces between thousands ("1 300,50") and, in the
// discount cell, a closing "%". Anything else ("12abc", "1e300", "1.234,50") is no
// number and is not read as one; an empty cell is 0.
bool readCellNumber(const QString &text, bool percent, double *value)
{
    // Ordinary, no-break (00A0) and narrow no-break (202F) spaces are dropped wherever they stand,
    // since numbers pasted from other programs often group thousands with them.
    QString kept = text;
    kept.remove(QLatin1Char(' '));
    kept.remove(QChar(0x00A0));
    kept.remove(QChar(0x202F));
    kept = kept.trimmed();
    // One closing sign is dropped: "5%" reads as 5, while "5%%" still holds a sign and fails the
    // pattern below. A lone "%" becomes empty and reads as 0.
    if (percent && kept.endsWith(QLatin1Char('%')))
        kept.chop(1);
    if (kept.isEmpty()) {
        *value = 0;
        return true;
    }
    // At least one digit is required, so "-" and "," are refused while "5," and ",5" pass. The
    // expression is static and therefore built once.
    static const QRegularExpression number(
            QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    if (!number.match(kept).hasMatch())
        return false;
    // The line's columns keep four places: the number is rounded once from its text,
    // before anything is computed from it (2,00005 pieces are 2,0001).
    if (readTypedAmount(kept, 4, value))
        return true;
    // Beyond the range of amounts: read as it is, so that the limit is told.
    kept.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *value = kept.toDouble(&ok);
    return ok;
}

// The text shown when readCellNumber() refuses an entry. Line breaks and runs of spaces in pasted
// text shrink to single spaces, and anything longer than 40 characters is cut there and closed
// with an ellipsis, so the message stays short.
QString notANumberText(const QString &text)
{
    QString shown = text.simplified();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    return QStringLiteral("„%1” nie jest liczbą. Proszę wpisać liczbę, np. 1234,50.")
            .arg(shown);
}

// Totals, paid and remaining amounts have two places whatever getPrecision() says; the chosen
// precision applies to the cells, in cellText().
QString amountText(double value)
{
    return formatAmount(value, 2);
}

} // namespace

// ---- Grid state -------------------------------------------------------------

int IssuingTabController::currentRow() const
{
    if (m_positions->rowCount() == 0)
        return -1;
    // The stored row can lie outside the list, for example after lines were removed, so it is
    // clamped on reading: with 3 lines a stored 5 gives 2 and a stored -1 gives 0.
    return qBound(0, m_currentRow, m_positions->rowCount() - 1);
}

// The row is stored without a range check, because currentRow() clamps it when it is read. An
// unchanged row emits nothing, so a view that answers the signal by setting the same row does not
// start a loop.
void IssuingTabController::setCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

// Rows are kept as given, in any order and possibly repeated or out of range; removePositions()
// sorts and filters them before use.
void IssuingTabController::setSelectedRows(const QList<int> &rows)
{
    m_selectedRows = rows;
}

bool IssuingTabController::isColumnVisible(int column) const
{
    return m_columnVisible.value(column, false);
}

void IssuingTabController::removeColumns(const QList<int> &columns)
{
    for (int column : columns) {
        if (column < 0 || column >= m_columnVisible.size())
            continue;
        m_columnVisible[column] = false;
        // Clearing availability as well keeps columnPopupClicked() from bringing the column back;
        // hiding alone could be undone from the menu.
        m_columnAvailable[column] = false;
    }
    emit columnsChanged();
}

bool IssuingTabController::isColumnAvailable(int column) const
{
    return m_columnAvailable.value(column, false);
}

// The title is also the key by which columnPopupClicked() finds columns, so renaming one changes
// which menu entry switches it and which columns switch together.
void IssuingTabController::setColumnTitle(int column, const QString &title)
{
    if (column < 0 || column >= m_columnTitles.size())
        return;
    m_columnTitles[column] = title;
    emit columnsChanged();
}

QString IssuingTabController::columnTitle(int column) const
{
    return m_columnTitles.value(column);
}

QString IssuingTabController::cellText(int row, int column) const
{
    const QVector<PositionColumn> &columns = positionColumns();
    // A cell outside the columns or the lines gives an empty text, so a view may ask during a
    // change of the row count.
    if (column < 0 || column >= columns.size() || row < 0 || row >= m_positions->rowCount())
        return QString();
    const PositionColumn &def = columns[column];
    const QVariant value = m_positions->value(row, def.field);
    if (!def.numeric)
        return value.toString();
    if (def.field == QLatin1String("ILOSC") || def.field == QLatin1String("RABATPR")) {
        // Quantities and discounts as typed: no fixed decimals, decimal comma.
        QString text = QString::number(value.toDouble(), 'g', 15);
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        return text;
    }
    return formatAmount(value.toDouble(), getPrecision());
}

// Brings the cursor of the items data to the grid's current row. calculateCurrent() and
// discountCurrent() are given no row, so this has to run before them. With no lines the cursor
// goes to 0.
void IssuingTabController::placeCursor()
{
    const int row = currentRow();
    m_itemsDB->setCurrentRow(row < 0 ? 0 : row);
}

// ---- Positions grid ---------------------------------------------------------

void IssuingTabController::confirmItems()
{
    if (!isDatabaseUsable())
        return;
    // While the pause lasts, a cell written through editCell() does not start another
    // recalculation from inside this one.
    EventsPause pause(m_positionsEventsEnabled);
    try {
        // The paid text may still be raw, because paidTextEdited() only stores what is typed. It
        // is read here, before refreshTotals(), so that the payment is worked out from the latest
        // entry.
        setPaidAmount(typedPaid(m_paidText, getPrecision()));
        m_items->renumber(storedDocumentLoaded());
        m_showsTaxExemption = m_items->hasExemptItem();
    } catch (const std::exception &e) {
        logFailure("confirmItems", __LINE__, QString::fromUtf8(e.what()));
    }
    // Runs after a failure too, so the totals and the views follow whatever state the lines were
    // left in.
    refreshTotals();
}

void IssuingTabController::onItemsChanged()
{
    if (!isDatabaseUsable())
        return;
    EventsPause pause(m_positionsEventsEnabled);
    try {
        // The cursor must be on the edited line first, or another line would be calculated.
        placeCursor();
        m_items->calculateCurrent();
        m_showsTaxExemption = m_items->hasExemptItem();
    } catch (const std::exception &e) {
        logFailure("onItemsChanged", __LINE__, QString::fromUtf8(e.what()));
    }
    refreshTotals();
}

// Takes a typed text into a cell and returns whether it was stored. Every check comes before the
// first write, so a refused entry changes neither the line nor the edited mark. A stored value
// then goes to positionDataChanged(), which recalculates what depends on it.
bool IssuingTabController::editCell(int row, int column, const QString &text)
{
    const QVector<PositionColumn> &columns = positionColumns();
    if (column < 0 || column >= columns.size() || columns[column].readOnly)
        return false;
    if (row < 0 || row >= m_positions->rowCount())
        return false;
    const PositionColumn &def = columns[column];
    double number = 0.0;
    // Refused as typed: the cell keeps what it held.
    if (def.numeric
        && !readCellNumber(text, def.field == QLatin1String("RABATPR"), &number)) {
        showMessageText(MessageType::Warning, notANumberText(text));
        return false;
    }
    // For a text column the number is still the initial 0, so the limit concerns numeric cells
    // only.
    if (!isStorableAmount(number)) {
        showMessageText(MessageType::Warning, amountLimitText());
        return false;
    }
    // A rate is stored as the rate list writes it ("23 %" as "23"); a text that names
    // no rate would be computed as 0 % and is refused. An emptied cell takes the
    // default rate when the line is computed.
    QString stored = text;
    if (def.field == QLatin1String("VAT")) {
        QString refusal;
        if (!acceptLineVatRate(m_edition, text, &stored, &refusal)) {
            showMessageText(MessageType::Warning, refusal);
            return false;
        }
    }
    // The stock check reads the goods: a server that does not answer is told,
    // and the line stays as it was.
    if (checksStockOn(def.field) && !serverAnswers())
        return false;
    // The row has to be current before the recalculation, because the discount and the line's
    // amounts are worked out for the current row and not for the row passed along.
    setCurrentRow(row);
    try {
        if (def.numeric)
            m_positions->setValue(row, def.field, number);
        else
            m_positions->setValue(row, def.field, stored);
    } catch (const std::exception &e) {
        logFailure("DBGrid_PozycjeSetText", __LINE__, QString::fromUtf8(e.what()));
        return false;
    }
    // Set only once the value has been stored; a failed write returns above and leaves the
    // document's edited state alone.
    m_edited = true;
    if (m_positionsEventsEnabled)
        positionDataChanged(row, def.field);
    else
        emit positionsChanged();
    return true;
}

// Decides from the changed field what must be worked out again. Values that the line calculation
// starts from are prepared here, and then onItemsChanged() calculates the line and the totals. A
// field not listed here only makes the views refresh.
void IssuingTabController::positionDataChanged(int row, const QString &field)
{
    bool changed = false;
    {
        // This pause covers the writes below, which would otherwise count as new edits. It ends
        // with the block, before onItemsChanged() opens its own.
        EventsPause pause(m_positionsEventsEnabled);
        try {
            placeCursor();
            if (field == QLatin1String("ILOSC") || field == QLatin1String("NAZWA")) {
                if (checksStockOn(field)) {
                    const GoodsSource &goods = goodsSource();
                    const QString ident =
                        m_positions->value(row, QStringLiteral("IDENT")).toString();
                    const QString name =
                        m_positions->value(row, QStringLiteral("NAZWA")).toString();
                    // The goods are looked up by both identifier and name. When no record is
                    // found, the quantity stays as typed.
                    if (const auto record = goods.find(ident, name)) {
                        const double quantity =
                            m_positions->value(row, QStringLiteral("ILOSC")).toDouble();
                        m_positions->setValue(row, QStringLiteral("ILOSC"),
                                              checkStock(*record, quantity, false));
                    }
                }
                changed = true;
            } else if (field == QLatin1String("NETTO") || field == QLatin1String("BRUTTO")) {
                // A typed line amount is turned back into a unit price, from which the line is
                // then calculated: a NETTO of 100 with an ILOSC of 4 stores 25 in NETTO_JEDN.
                const QString unit = field + QStringLiteral("_JEDN");
                const double quantity =
                    m_positions->value(row, QStringLiteral("ILOSC")).toDouble();
                m_positions->setValue(
                    row, unit, safeDivide(m_positions->value(row, field).toDouble(), quantity));
                changed = true;
            } else if (field == QLatin1String("VAT") || field == QLatin1String("NETTO_JEDN")
                       || field == QLatin1String("BRUTTO_JEDN")) {
                changed = true;
            } else if (field == QLatin1String("RABATPR")) {
                // The discount is applied to the current line first; the calculation in
                // onItemsChanged() then works from the discounted values.
                m_items->discountCurrent();
                changed = true;
            }
        } catch (const std::exception &e) {
            logFailure("DS_pozycjeDataChange", __LINE__, QString::fromUtf8(e.what()));
        }
    }
    if (changed)
        onItemsChanged();
    else
        emit positionsChanged();
}

// Tells whether a change of this field is checked against the stock: only for the quantity or
// name, in warehouse mode, on a document not loaded from storage and of a type that takes from
// stock. editCell() asks the same question to decide whether the server must answer before
// anything is written.
bool IssuingTabController::checksStockOn(const QString &field) const
{
    return (field == QLatin1String("ILOSC") || field == QLatin1String("NAZWA"))
        && goodsSource().isWarehouseMode() && !storedDocumentLoaded()
        && m_items->types().takesFromStock();
}

QString IssuingTabController::calculationBasisText() const
{
    return m_items->calculationBasis() == 1 ? QStringLiteral("brutto") : QStringLiteral("netto");
}

// Any value other than 1 means net. The lines are not recalculated here; calculationBasisChanged()
// is the way that also brings the totals up to date.
void IssuingTabController::setCalculationBasis(int basis)
{
    m_items->setCalculationBasis(basis == 1 ? 1 : 0);
    announceStateChange();
}

void IssuingTabController::calculationBasisChanged(const QString &text)
{
    m_items->setCalculationBasis(isGrossBasis(text) ? 1 : 0);
    confirmItems();
}

// Returns true when the document type does not let its lines be edited, after telling the user.
// Callers must then leave before they change anything.
bool IssuingTabController::refuseLockedItems()
{
    if (m_items->types().itemsEditable())
        return false;
    showMessage(60);
    return true;
}

void IssuingTabController::addPosition()
{
    if (refuseLockedItems())
        return;
    {
        EventsPause pause(m_positionsEventsEnabled);
        try {
            m_items->addEmptyLine();
            // The new line is taken to be the last one and becomes current, so the steps that
            // follow work on it.
            setCurrentRow(m_positions->rowCount() - 1);
            m_edited = true;
        } catch (const std::exception &e) {
            logFailure("btnDodajPozClick", __LINE__, QString::fromUtf8(e.what()));
        }
    }
    // Called after the pause has ended, and also when adding failed, so numbering and totals match
    // the lines that are really there.
    confirmItems();
}

void IssuingTabController::addGoods()
{
    if (refuseLockedItems())
        return;
    {
        EventsPause pause(m_positionsEventsEnabled);
        try {
            m_items->addFromGoods(m_parties.goods);
            setCurrentRow(m_positions->rowCount() - 1);
            m_edited = true;
        } catch (const std::exception &e) {
            logFailure("btnDodajTowarClick", __LINE__, QString::fromUtf8(e.what()));
        }
    }
    confirmItems();
}

void IssuingTabController::removePositions()
{
    if (refuseLockedItems())
        return;
    QList<int> selected = m_selectedRows;
    // Sorting comes first because std::unique drops only neighbouring repeats. With 5 lines, a
    // selection of 3, 1, 3, 9 becomes 1, 3; a repeated index would otherwise delete a second,
    // unselected line.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [this](int row) {
                                      return row < 0 || row >= m_positions->rowCount();
                                  }),
                   selected.end());
    const bool correction = m_items->types().correctionTarget != 0;
    if (!correction && m_positions->rowCount() == 0)
        return;
    {
        EventsPause pause(m_positionsEventsEnabled);
        if (correction) {
            // Lines of a correction are never deleted.
            showNotice(9);
            // Only the current line is set to quantity 0; the selection plays no part for a
            // correction.
            const int row = currentRow();
            if (row >= 0) {
                m_positions->setValue(row, QStringLiteral("ILOSC"), 0.0);
                m_edited = true;
            }
        } else {
            if (confirmAction(5, unsigned(selected.size()))) {
                m_edited = true;
                try {
                    if (selected.size() == 1) {
                        m_positions->removeRow(selected.first());
                    } else {
                        // From the last, so the rows still to go keep their indexes.
                        for (auto it = selected.crbegin(); it != selected.crend(); ++it)
                            m_positions->removeRow(*it);
                    }
                } catch (const std::exception &e) {
                    logFailure("btnUsunPozClick", __LINE__, QString::fromUtf8(e.what()));
                }
                // The selected indexes refer to the list before the removal and would now point at
                // other lines.
                m_selectedRows.clear();
                // Keeps the cursor within the shorter list: row 4 with 3 lines left becomes 2, and
                // with none left it becomes -1.
                setCurrentRow(qMin(m_currentRow, m_positions->rowCount() - 1));
            }
        }
    }
    confirmItems();
}

void IssuingTabController::moveUp()
{
    moveCurrent(-1);
}

void IssuingTabController::moveDown()
{
    moveCurrent(1);
}

// Moves the current line by one place, with step -1 for up and 1 for down. Corrections are
// refused.
void IssuingTabController::moveCurrent(int step)
{
    if (refuseLockedItems())
        return;
    if (m_items->types().correctionTarget != 0) {
        showNotice(53);
        return;
    }
    const int row = currentRow();
    if (row < 0)
        return;
    // The line's own number stops it at either end; the index check below also keeps the neighbour
    // within the list.
    const int lp = m_positions->value(row, QStringLiteral("LP")).toInt();
    if ((step < 0 && lp == 1) || (step > 0 && lp == m_positions->rowCount()))
        return;
    const int neighbour = row + step;
    if (neighbour < 0 || neighbour >= m_positions->rowCount())
        return;
    m_edited = true;
    {
        EventsPause pause(m_positionsEventsEnabled);
        try {
            // Exchanging every value (LP included) keeps the rows where they are.
            for (const QString &column : m_positions->columns()) {
                const QVariant mine = m_positions->value(row, column);
                m_positions->setValue(row, column, m_positions->value(neighbour, column));
                m_positions->setValue(neighbour, column, mine);
            }
            // Selection and cursor follow the moved line, so pressing the button again moves the
            // same line further.
            m_selectedRows = {neighbour};
            setCurrentRow(neighbour);
        } catch (const std::exception &e) {
            logFailure(step < 0 ? "btnMoveUpClick" : "btnMoveDownClick", __LINE__,
                       QString::fromUtf8(e.what()));
        }
    }
    confirmItems();
}

void IssuingTabController::columnPopupClicked(const QString &caption)
{
    QString title = caption;
    // A menu caption may carry an "&" that marks its shortcut key; it is removed so that "Net&to"
    // matches the title "Netto".
    const int amp = title.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        title.remove(amp, 1);
    const QVector<PositionColumn> &columns = positionColumns();
    int tick = -1;
    // The titles and the availability flags are read by the index of positionColumns(), so these
    // lists must hold at least as many entries as it does.
    for (int i = 0; i < columns.size(); ++i) {
        if (m_columnTitles[i] == title && columns[i].inPopup && m_columnAvailable[i]) {
            tick = i;
            break;
        }
    }
    if (tick < 0)
        return;
    // The first matching menu column decides the new state, and every available column with the
    // same title takes it, including those not in the menu. Columns sharing a title therefore end
    // up alike even if they differed before.
    const bool visible = !m_columnVisible[tick];
    for (int i = 0; i < columns.size(); ++i) {
        if (m_columnTitles[i] == title && m_columnAvailable[i])
            m_columnVisible[i] = visible;
    }
    emit columnsChanged();
}

// ---- Totals, paid and remaining ---------------------------------------------

void IssuingTabController::refreshTotals()
{
    EventsPause pause(m_positionsEventsEnabled);
    // The row is put back directly at the end, without currentRowChanged(), since for the user the
    // current line has not moved.
    const int bookmark = m_currentRow;
    try {
        m_items->buildVatRates(false);
        m_totals.net = amountText(m_items->netTotal(false));
        m_totals.vat = amountText(m_items->vatTotal(false));
        m_totals.gross = amountText(m_items->grossTotal(false));
        // A correction also shows the difference from the original lines: 80 now against 100
        // before gives -20. Other documents get empty texts, so no earlier difference stays on
        // view.
        if (m_items->types().correctionTarget != 0) {
            m_totals.correctionNet =
                amountText(m_items->netTotal(false) - m_originalItems->netTotal(false));
            m_totals.correctionVat =
                amountText(m_items->vatTotal(false) - m_originalItems->vatTotal(false));
            m_totals.correctionGross =
                amountText(m_items->grossTotal(false) - m_originalItems->grossTotal(false));
        } else {
            m_totals.correctionNet.clear();
            m_totals.correctionVat.clear();
            m_totals.correctionGross.clear();
        }
        // These forms count as paid at once, so the paid amount follows the gross total at each
        // refresh, except for kind 6. It must be set before recalculatePayment(), which lowers it
        // to what is due: gross 100 with 30 of earlier advances ends as 70 paid.
        if (paidOnRefreshForms().contains(m_header.paymentForm) && m_items->types().kind != 6)
            setPaidAmount(m_items->grossTotal(false));
        recalculatePayment();
    } catch (const std::exception &e) {
        logFailure("refreshTotals", __LINE__, QString::fromUtf8(e.what()));
    }
    m_currentRow = bookmark;
    placeCursor();
    emit positionsChanged();
    announceStateChange();
}

// Sets the edited text, the shown total and the document's value together; paidEditFinished()
// relies on the two texts being equal until someone types. The texts have two places, while the
// document gets the value as passed.
void IssuingTabController::setPaidAmount(double value)
{
    m_paidText = amountText(value);
    m_totals.paid = m_paidText;
    m_items->setPaid(value);
}

// Nothing is recalculated here; the advances count from the next recalculatePayment().
void IssuingTabController::setPreviousAdvances(double value)
{
    m_previousAdvancesPaid = value;
    m_totals.previousAdvances = amountText(value);
}

void IssuingTabController::setRemainingAmount(double value)
{
    m_totals.remaining = amountText(value);
    m_items->setRemaining(value);
}

// Works out the amount due, the paid amount, the remainder and the unpaid mark. With a gross total
// of 123 and advances of 23, 100 is due: 40 paid leaves 60 and the document unpaid, while 150
// entered is cut to 100 and leaves 0.
void IssuingTabController::recalculatePayment()
{
    const documentTypes &types = m_items->types();
    // With VAT procedure 7 the payment is counted from the net total instead of the gross.
    const double base =
        types.vatProcedure == 7 ? m_items->netTotal(false) : m_items->grossTotal(false);
    // The amounts carry four places at most: their differences are exact.
    const Money dueMoney =
            Money::fromDouble(base, 4) - Money::fromDouble(m_previousAdvancesPaid, 4);
    const double due = dueMoney.toDouble();
    double paid = m_items->paid();
    if (paid > 0) {
        // For correction target 2 the paid amount is not cut to the amount due, so the remainder
        // can fall below zero; such a document counts as not unpaid.
        if (types.correctionTarget != 2)
            paid = qMin(paid, due);
    } else {
        paid = 0;
    }
    setPaidAmount(paid);
    const double remaining = (dueMoney - Money::fromDouble(paid, 4)).toDouble();
    setRemainingAmount(remaining);
    m_unpaid = remaining > 0;
    // If a document was loaded with 100 paid of 100 but marked unpaid, it stays unpaid here
    // although nothing remains. Once its total grows to 120 with 100 still paid, the mark is
    // dropped and the remainder of 20 decides from then on.
    if (m_loadedPaidMark) {
        // A stored document keeps the mark it was loaded with (a register's paid
        // box, a cash receipt) until its amounts change.
        if (!m_loadedPaidMark->remaining)
            m_loadedPaidMark->remaining = tenThousandths(remaining);
        if (m_loadedPaidMark->paid == tenThousandths(paid)
            && *m_loadedPaidMark->remaining == tenThousandths(remaining))
            m_unpaid = m_loadedPaidMark->unpaid;
        else
            m_loadedPaidMark.reset();
    }
    // The flag passed here is true for an unpaid document, the same sense in which
    // keepLoadedPaidMark() reads the stored one.
    m_items->setZaplacona(m_unpaid);
    // Kept also where nothing remains: a document paid in full and unticked in
    // its register stays unticked until its amounts change.
    m_items->setZaplaconaKept(m_loadedPaidMark.has_value());
    announceStateChange();
}

// Only the mark goes; m_unpaid keeps its value until the next recalculatePayment() derives it from
// the remainder.
void IssuingTabController::forgetLoadedPaidMark()
{
    m_loadedPaidMark.reset();
    m_items->setZaplaconaKept(false);
}

void IssuingTabController::keepLoadedPaidMark(const QVariant &storedFlag, double storedPaid,
                                              std::optional<double> storedRemaining)
{
    // A row written without the flag was never marked paid.
    const bool unpaid = storedFlag.isNull() || storedFlag.toInt() != 0;
    // Without a stored remainder this stays empty, and the first recalculatePayment() fills in the
    // one it finds as the basis for later comparison.
    std::optional<qint64> remaining;
    if (storedRemaining)
        remaining = tenThousandths(*storedRemaining);
    m_loadedPaidMark = LoadedPaidMark{unpaid, tenThousandths(storedPaid), remaining};
    m_unpaid = unpaid;
    m_items->setZaplacona(unpaid);
    m_items->setZaplaconaKept(true);
}

// Keeps the raw text while typing goes on. The shown total is left alone on purpose of comparison:
// paidEditFinished() detects a change by the difference between the two.
void IssuingTabController::paidTextEdited(const QString &text)
{
    m_paidText = text;
}

void IssuingTabController::paidEditFinished()
{
    // This comparison must come before setPaidAmount(), which makes both texts equal and would
    // hide the edit.
    if (m_paidText != m_totals.paid)
        m_edited = true;
    setPaidAmount(typedPaid(m_paidText, getPrecision()));
    recalculatePayment();
}

// ---- Precision --------------------------------------------------------------

void IssuingTabController::setPrecision(int places)
{
    ::setPrecision(places);
    // The data module's price fields show 0 to 4 places, two for any other count.
    if (TFormDatabase *data = formDatabase())
        data->setDecimals(places);
    // Cells are formatted with the current precision, so the lines are announced as changed
    // although their values are not.
    emit precisionChanged(places);
    emit positionsChanged();
}

// Raises the precision to the longest fraction among the three texts and never lowers it.
// maxPlaces also carries the result back, so a caller can pass it on from one line to the next and
// collect the highest count.
void IssuingTabController::raisePrecisionToValues(const QString &gross, const QString &net,
                                                  const QString &vat, int &maxPlaces)
{
    const int entry = maxPlaces;
    const auto places = [](const QString &text) {
        // Counts the characters after the comma: "12,345" has 6 with the comma at index 2, which
        // gives 3. Without a comma the whole length would be returned, so each text is tested for
        // one first.
        return int(text.size() - text.indexOf(QLatin1Char(',')) - 1);
    };
    if (!gross.contains(QLatin1Char(',')))
        return;
    maxPlaces = qMax(maxPlaces, places(gross));
    if (net.contains(QLatin1Char(',')))
        maxPlaces = qMax(maxPlaces, places(net));
    if (vat.contains(QLatin1Char(',')))
        maxPlaces = qMax(maxPlaces, places(vat));
    // The precision is set, and the views are told, only when this call really raised it.
    if (maxPlaces > entry)
        setPrecision(maxPlaces);
}
