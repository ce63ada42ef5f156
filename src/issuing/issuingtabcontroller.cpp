/*
 * Keeps the state of the document-issuing tab (parties, dates, positions, payment, currency) and
 * answers the edits made there. A handler writes the change to the members or to the positions
 * store, which m_items calculates on, and announces it by stateChanged or positionsChanged.
 * Changes to the lines lead through confirmItems() or onItemsChanged() to refreshTotals(), which
 * turns the sums into texts and works out the payment. EventsPause clears m_positionsEventsEnabled
 * during these steps, so that editCell() then starts no further calculation. Layout by document
 * kind is left to IssuingKindPanel, and numbering and similar follow-ups to the hooks, which may
 * be absent.
 */
#include "issuingtabcontroller.h"
#include "issuingcurrency.h"
#include "issuingkindpanel.h"
#include "issuinglookups.h"
#include "issuingtabhooks.h"
#include "positionscolumns.h"

#include <database/tformdatabase.h>
#include <documents/currency.h>
#include <documents/documentitems.h>
#include <documents/documentitemsdb.h>
#include <documents/goodssource.h>
#include <documents/idocumentitems.h>
#include <documents/iitem.h>
#include <documents/precision.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>
#include <frame/commonprintsettings.h>
#include <frame/configurablelist.h>
#include <frame/amounts.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <frame/textconversions.h>
#include <frame/validation.h>
#include <masterdata/choicelist.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <platform/messagepresenter.h>

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <exception>

namespace {

// POZYCJE in memory: a new row starts with the table's column defaults.
class PositionsStore : public MemoryRowStore
{
public:
    PositionsStore() : MemoryRowStore(MemoryRowStore::pozycjeColumns()) {}

    int appendRow() override
    {
        const int row = MemoryRowStore::appendRow();
        setDefaults(row);
        return row;
    }
    void insertRow(int row) override
    {
        MemoryRowStore::insertRow(row);
        setDefaults(row);
    }

private:
    // Both ways of adding a row end here, so a fresh line has quantity 1 and zero amounts before
    // anything calculates with it.
    void setDefaults(int row)
    {
        setValue(row, QStringLiteral("ILOSC"), 1.0);
        setValue(row, QStringLiteral("JM"), QStringLiteral("szt."));
        for (const char *column : {"NETTO_JEDN", "NETTO", "KWOTAVAT", "BRUTTO", "BRUTTO_JEDN",
                                   "RABATPR", "RABATOLD"})
            setValue(row, QLatin1String(column), 0.0);
    }
};

// Clears the change guard of the lines for one operation and sets it again
// when the operation ends, also when it ends by an exception.
class EventsPause
{
public:
    // The flag is held by reference and must outlive the guard. The destructor sets it to true
    // whatever it was before, so once a nested guard ends, the flag is already true for the rest
    // of the outer one.
    explicit EventsPause(bool &flag) : m_flag(flag) { m_flag = false; }
    ~EventsPause() { m_flag = true; }

private:
    bool &m_flag;
};

// Under these forms refreshTotals() sets the paid amount to the gross total again after each
// recalculation, so it follows the lines.
const QStringList &paidOnRefreshForms()
{
    static const QStringList forms = {
        QStringLiteral("zapłacono gotówką"), QStringLiteral("zapłacono przelewem"),
        QStringLiteral("kartą płatniczą"), QStringLiteral("kartą kredytową")};
    return forms;
}

// Used when a form is chosen in paymentFormChanged(). The last two are not in the list above, so
// their paid amount does not follow later changes: chosen at a gross of 100, a total raised to 150
// leaves 100 paid and 50 remaining.
const QStringList &paidOnChoiceForms()
{
    static const QStringList forms = {
        QStringLiteral("zapłacono gotówką"), QStringLiteral("zapłacono przelewem"),
        QStringLiteral("kartą płatniczą"), QStringLiteral("kartą kredytową"),
        QStringLiteral("bacs"), QStringLiteral("paypall")};
    return forms;
}

// A typed number: cleaned in decimal mode ("1.5" -> 1.5, "abc" -> 0).
double typedNumber(const QString &text)
{
    QString cleaned = sanitizeNumber(text, true);
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    return ok ? value : 0.0;
}

QString amountText(double value)
{
    return formatAmount(value, 2);
}

// The lines carry the currency the printouts name beside their amounts; a
// zloty document's rate is always 1.
void currencyOfLines(currency &money, const QString &code)
{
    money.setCode(code);
    // Any other code keeps the rate and multiplier found, so the caller has to set a foreign rate
    // afterwards, as setCurrency() does.
    if (code == QLatin1String("PLN")) {
        money.setRate(1);
        money.setMultiplier(1);
    }
}

void logFailure(const char *method, int line, const QString &message)
{
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::%1 %2 %3")
                           .arg(QLatin1String(method))
                           .arg(line)
                           .arg(message));
}

} // namespace

IssuingTabController::IssuingTabController(QObject *parent)
    : QObject(parent),
      m_positions(std::make_unique<PositionsStore>()),
      m_originalItems(newDocumentItems()),
      m_vendor(new Vendor),
      m_purchaser(new Purchaser),
      m_context(DbContext::main()),
      m_columnVisible(positionColumns().size(), true),
      m_columnAvailable(positionColumns().size(), true),
      m_kindPanel(std::make_unique<IssuingKindPanel>(*this))
{
    for (const PositionColumn &column : positionColumns())
        m_columnTitles.append(column.title);
    // The items object works directly on the rows of m_positions and gets the address of the guard
    // flag, so both must stay in place as long as it lives.
    auto items = std::make_unique<documentItemsDB>(m_positions.get(), &m_positionsEventsEnabled);
    // Taken before the move, which leaves the local pointer empty. m_items owns the object;
    // m_itemsDB only points at it and is used to place the row cursor.
    m_itemsDB = items.get();
    m_items = std::move(items);
    m_items->setDefaultVat(QStringLiteral("23"));
    m_positionsEventsEnabled = true;
    m_currencyChoices = {QStringLiteral("PLN")};
    m_currencyCode = QStringLiteral("PLN");
    currencyOfLines(m_items->getCurrency(), m_currencyCode);
    m_currencyGroup = new IssuingCurrency(*this);
    const QDate today = currentDate();
    m_header.issueDate = today;
    m_header.saleDate = today;
    m_header.paymentDate = today;
}

IssuingTabController::~IssuingTabController()
{
    m_vendor->release();
    m_purchaser->release();
}

// Edition 1 gives new lines the VAT rate "0". Any other edition leaves the present default alone,
// which is "23" from the constructor unless it was changed since.
void IssuingTabController::setEdition(int edition)
{
    m_edition = edition;
    m_kindPanel->setEdition(edition);
    if (edition == 1)
        setDefaultVatRate(QStringLiteral("0"));
}

void IssuingTabController::setDefaultVatRate(const QString &rate)
{
    m_items->setDefaultVat(rate);
}

void IssuingTabController::setDbContext(const DbContext &context)
{
    m_context = context;
}

void IssuingTabController::setHooks(IssuingTabHooks *hooks)
{
    m_hooks = hooks;
}

void IssuingTabController::proposeDocumentNumber(bool scan)
{
    if (m_hooks)
        m_hooks->proposeDocumentNumber(*this, scan);
    announceStateChange();
}

// Holds may be nested, and only the first installs the callback. The callback sends what has
// gathered so far without ending the hold.
void IssuingTabController::holdSignals()
{
    if (m_signalHolds++ == 0)
        setBeforeMessage([this] { sendHeldSignals(); });
}

// Each hold needs its own release: after two holds the first release only lowers the count to 1,
// and the second removes the callback and sends. A release without a hold is ignored, so the count
// cannot go below zero.
void IssuingTabController::releaseSignals()
{
    if (m_signalHolds <= 0 || --m_signalHolds > 0)
        return;
    setBeforeMessage(nullptr);
    sendHeldSignals();
}

// The flag is cleared before the signal goes out, so a receiver that causes another change during
// a hold marks it anew instead of having it wiped afterwards.
void IssuingTabController::sendHeldSignals()
{
    m_kindPanel->sendHeldLayoutChange();
    if (m_stateChangeHeld) {
        m_stateChangeHeld = false;
        emit stateChanged();
    }
}

// During a hold any number of changes collapse into one stateChanged, sent when the hold ends or
// its callback runs.
void IssuingTabController::announceStateChange()
{
    if (signalsHeld())
        m_stateChangeHeld = true;
    else
        emit stateChanged();
}

// The flag also decides whether choosing a payment form touches the paid amount, and whether a
// change of purchaser may propose a new number for kind 16.
void IssuingTabController::setTabActive(bool active)
{
    m_tabActive = active;
    // Vehicles and devices may have been added on their pages meanwhile.
    if (active && (m_edition == 2 || m_edition == 3))
        fillRegistrationNumbers();
}

void IssuingTabController::setPurchaserAddOpener(PurchaserAddOpener opener)
{
    m_purchaserAddOpener = std::move(opener);
}

QString IssuingTabController::calculationBasisText() const
{
    return m_items->calculationBasis() == 1 ? QStringLiteral("brutto") : QStringLiteral("netto");
}

bool IssuingTabController::storedDocumentLoaded() const
{
    return getPrintSettings()->editingStored;
}

// ---- Grid state -------------------------------------------------------------

int IssuingTabController::currentRow() const
{
    // m_currentRow may point past the rows after a removal or be -1, so it is fitted to the range
    // on reading: a stored 5 with three rows gives 2. Without rows the answer is -1, which callers
    // have to test before using it as an index.
    if (m_positions->rowCount() == 0)
        return -1;
    return qBound(0, m_currentRow, m_positions->rowCount() - 1);
}

// Takes the row unchecked and leaves the range to currentRow(). The signal goes out only on a real
// change, so a view that answers it by setting the same row does not start a loop.
void IssuingTabController::setCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

void IssuingTabController::setSelectedRows(const QList<int> &rows)
{
    m_selectedRows = rows;
}

// A column outside the range, a negative one included, counts as hidden.
bool IssuingTabController::isColumnVisible(int column) const
{
    return m_columnVisible.value(column, false);
}

// Availability is cleared together with visibility. Otherwise columnPopupClicked() could bring a
// removed column back.
void IssuingTabController::removeColumns(const QList<int> &columns)
{
    for (int column : columns) {
        if (column < 0 || column >= m_columnVisible.size())
            continue;
        m_columnVisible[column] = false;
        m_columnAvailable[column] = false;
    }
    emit columnsChanged();
}

bool IssuingTabController::isColumnAvailable(int column) const
{
    return m_columnAvailable.value(column, false);
}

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
    if (column < 0 || column >= columns.size() || row < 0 || row >= m_positions->rowCount())
        return QString();
    const PositionColumn &def = columns[column];
    const QVariant value = m_positions->value(row, def.field);
    if (!def.numeric)
        return value.toString();
    // Up to 15 significant digits in the shortest form: 1.50 shows as "1,5" and 2.0 as "2".
    if (def.field == QLatin1String("ILOSC") || def.field == QLatin1String("RABATPR")) {
        // Quantities and discounts as typed: no fixed decimals, decimal comma.
        QString text = QString::number(value.toDouble(), 'g', 15);
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        return text;
    }
    return formatAmount(value.toDouble(), getPrecision());
}

// calculateCurrent() and discountCurrent() take no row argument and work on the cursor, so this
// has to run before them. With no rows the cursor is put at 0.
void IssuingTabController::placeCursor()
{
    const int row = currentRow();
    m_itemsDB->setCurrentRow(row < 0 ? 0 : row);
}

// ---- Other state ------------------------------------------------------------

void IssuingTabController::loadPaymentChoices(const QString &settingsFolder)
{
    m_settingsFolder = settingsFolder;
    const ConfigurableListPtr forms(newConfigurableList(0, settingsFolder));
    const ConfigurableListPtr terms(newConfigurableList(1, settingsFolder));
    m_paymentFormChoices = forms->enabledTexts();
    // The order of the enabled terms matters, because paymentFormChanged() picks one of them by
    // its position.
    m_paymentTermChoices = terms->enabledTexts();
    announceStateChange();
}

void IssuingTabController::setPaymentFormChoices(const QStringList &choices)
{
    m_paymentFormChoices = choices;
    announceStateChange();
}

void IssuingTabController::setPaymentTermChoices(const QStringList &choices)
{
    m_paymentTermChoices = choices;
    announceStateChange();
}

void IssuingTabController::setKindChoices(const QStringList &choices)
{
    m_kindChoices = choices;
    announceStateChange();
}

void IssuingTabController::setCurrencyChoices(const QStringList &codes)
{
    m_currencyChoices = codes;
    announceStateChange();
}

void IssuingTabController::setRateText(const QString &text)
{
    m_rateText = text;
    announceStateChange();
}

void IssuingTabController::setPlaceOfIssue(const QString &place)
{
    m_header.placeOfIssue = place;
    announceStateChange();
}

void IssuingTabController::setRegistration(const QString &number)
{
    m_parties.registration = number;
    announceStateChange();
}

void IssuingTabController::setHeaderNumber(const QString &number)
{
    m_header.number = number;
    announceStateChange();
}

void IssuingTabController::setHeaderDates(const QDate &issue, const QDate &sale,
                                          const QDate &payment)
{
    m_header.issueDate = issue;
    m_header.saleDate = sale;
    m_header.paymentDate = payment;
    announceStateChange();
}

void IssuingTabController::setHeaderKind(const QString &kind)
{
    m_header.kind = kind;
    announceStateChange();
}

// ---- Positions grid ---------------------------------------------------------

void IssuingTabController::confirmItems()
{
    // Works over the whole document after lines were added, removed or moved, while
    // onItemsChanged() recalculates only the current line. The paid text is parsed here too, so an
    // amount still being typed counts. An exception is logged and the totals are refreshed all the
    // same.
    if (!isDatabaseUsable())
        return;
    EventsPause pause(m_positionsEventsEnabled);
    try {
        setPaidAmount(roundTo(typedNumber(m_paidText), getPrecision()));
        m_items->renumber(storedDocumentLoaded());
        m_showsTaxExemption = m_items->hasExemptItem();
    } catch (const std::exception &e) {
        logFailure("confirmItems", __LINE__, QString::fromUtf8(e.what()));
    }
    refreshTotals();
}

void IssuingTabController::onItemsChanged()
{
    if (!isDatabaseUsable())
        return;
    EventsPause pause(m_positionsEventsEnabled);
    try {
        placeCursor();
        m_items->calculateCurrent();
        m_showsTaxExemption = m_items->hasExemptItem();
    } catch (const std::exception &e) {
        logFailure("onItemsChanged", __LINE__, QString::fromUtf8(e.what()));
    }
    refreshTotals();
}

// Joins the parties, header, payment, currency and each cell as shown into one text. The control
// character between the parts keeps "ab" and "c" apart from "a" and "bc". A recipient that is
// switched off counts as empty, the document number is not part of the text, and a difference too
// small to be displayed does not show up in it.
QString IssuingTabController::documentContent() const
{
    QStringList parts = {m_parties.vendor,
                         m_parties.purchaser,
                         m_parties.recipientEnabled ? m_parties.recipient : QString(),
                         m_header.kind,
                         m_header.placeOfIssue,
                         m_header.paymentForm,
                         m_header.paymentTerm,
                         m_header.issueDate.toString(Qt::ISODate),
                         m_header.saleDate.toString(Qt::ISODate),
                         m_header.paymentDate.toString(Qt::ISODate),
                         m_totals.paid,
                         m_currencyCode,
                         m_rateText};
    const int columns = positionColumns().size();
    for (int row = 0; row < m_positions->rowCount(); ++row) {
        for (int column = 0; column < columns; ++column)
            parts << cellText(row, column);
    }
    return parts.join(QChar(0x1f));
}

bool IssuingTabController::editCell(int row, int column, const QString &text)
{
    const QVector<PositionColumn> &columns = positionColumns();
    if (column < 0 || column >= columns.size() || columns[column].readOnly)
        return false;
    if (row < 0 || row >= m_positions->rowCount())
        return false;
    const PositionColumn &def = columns[column];
    // Has to come first, as placeCursor() in the calculation that follows goes by the current row
    // and not by the row passed here.
    setCurrentRow(row);
    try {
        if (def.numeric)
            m_positions->setValue(row, def.field, typedNumber(text));
        else
            m_positions->setValue(row, def.field, text);
    } catch (const std::exception &e) {
        logFailure("DBGrid_PozycjeSetText", __LINE__, QString::fromUtf8(e.what()));
        return false;
    }
    m_edited = true;
    // While a guard is active the value is stored and the views are told, but no calculation
    // starts.
    if (m_positionsEventsEnabled)
        positionDataChanged(row, def.field);
    else
        emit positionsChanged();
    return true;
}

// Brings the other fields of the line into agreement with the one just edited, then has the line
// calculated. An exception is logged; the calculation still runs if the change had been marked
// before it.
void IssuingTabController::positionDataChanged(int row, const QString &field)
{
    bool changed = false;
    {
        EventsPause pause(m_positionsEventsEnabled);
        try {
            placeCursor();
            // For a new document of a type that takes from stock, in warehouse mode, the quantity
            // is replaced by what checkStock() returns for the goods found. A new name is checked
            // as well, since it may point to other goods with another stock.
            if (field == QLatin1String("ILOSC") || field == QLatin1String("NAZWA")) {
                const GoodsSource &goods = goodsSource();
                if (goods.isWarehouseMode() && !storedDocumentLoaded()
                    && m_items->types().takesFromStock()) {
                    const QString ident =
                        m_positions->value(row, QStringLiteral("IDENT")).toString();
                    const QString name =
                        m_positions->value(row, QStringLiteral("NAZWA")).toString();
                    if (const auto record = goods.find(ident, name)) {
                        const double quantity =
                            m_positions->value(row, QStringLiteral("ILOSC")).toDouble();
                        m_positions->setValue(row, QStringLiteral("ILOSC"),
                                              checkStock(*record, quantity, false));
                    }
                }
                changed = true;
            } else if (field == QLatin1String("NETTO") || field == QLatin1String("BRUTTO")) {
                // A typed line value is turned back into a unit price, from which the line can be
                // calculated again: BRUTTO 246 with ILOSC 2 sets BRUTTO_JEDN to 123.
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
                m_items->discountCurrent();
                changed = true;
            }
        } catch (const std::exception &e) {
            logFailure("DS_pozycjeDataChange", __LINE__, QString::fromUtf8(e.what()));
        }
    }
    // Fields such as the unit of measure affect no amount, so the views are only redrawn. In the
    // other case refreshTotals() sends positionsChanged at its end.
    if (changed)
        onItemsChanged();
    else
        emit positionsChanged();
}

// Only switches the basis and leaves the amounts as they are; calculationBasisChanged() is the way
// that also recalculates. Any value but 1 means net.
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

// True means that the caller must stop; the user has been told by then.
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
            setCurrentRow(m_positions->rowCount() - 1);
            m_edited = true;
        } catch (const std::exception &e) {
            logFailure("btnDodajPozClick", __LINE__, QString::fromUtf8(e.what()));
        }
    }
    // Runs after a logged failure too, so numbering and totals match whatever rows are there now.
    confirmItems();
}

void IssuingTabController::removePositions()
{
    if (refuseLockedItems())
        return;
    // A working copy is sorted first, because std::unique drops only neighbouring duplicates. Rows
    // that no longer exist go last: 3, 1, 3, 9 in a grid of five rows becomes 1, 3.
    QList<int> selected = m_selectedRows;
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [this](int row) {
                                      return row < 0 || row >= m_positions->rowCount();
                                  }),
                   selected.end());
    // A correction goes on even with an empty grid, so that its notice is shown in any case.
    const bool correction = m_items->types().correctionTarget != 0;
    if (!correction && m_positions->rowCount() == 0)
        return;
    {
        EventsPause pause(m_positionsEventsEnabled);
        if (correction) {
            // Lines of a correction are never deleted.
            showNotice(9);
            const int row = currentRow();
            if (row >= 0) {
                // Applies to the current line only; the selection plays no part for a correction.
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
                m_selectedRows.clear();
                // Removing rows at the end can leave the current row behind them: row 4 of five
                // rows becomes 3 after one removal. When no row is left it becomes -1.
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
    const int lp = m_positions->value(row, QStringLiteral("LP")).toInt();
    // The line number stops the move at the ends of the document's numbering, and the index check
    // below stops it at the ends of the store, where a neighbour would not exist.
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
            // Selection and current row follow the moved line, so repeated clicks carry the same
            // line further.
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
    // Menu captions may carry "&" before their shortcut letter while the column titles are
    // compared without it, so "Ne&tto" has to become "Netto".
    const int amp = title.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        title.remove(amp, 1);
    const QVector<PositionColumn> &columns = positionColumns();
    int tick = -1;
    // The first available popup column with this title decides the new state. Titles can be
    // changed at run time, so the current ones are compared and not those of the column
    // definitions.
    for (int i = 0; i < columns.size(); ++i) {
        if (m_columnTitles[i] == title && columns[i].inPopup && m_columnAvailable[i]) {
            tick = i;
            break;
        }
    }
    if (tick < 0)
        return;
    const bool visible = !m_columnVisible[tick];
    // Every available column sharing the title takes the same state, also one that is not in the
    // popup, so columns of one name appear and vanish together.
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
    // Put back directly into the member at the end, not through setCurrentRow(), so the views get
    // no currentRowChanged for a row that did not move.
    const int bookmark = m_currentRow;
    try {
        m_items->buildVatRates(false);
        m_totals.net = amountText(m_items->netTotal(false));
        m_totals.vat = amountText(m_items->vatTotal(false));
        m_totals.gross = amountText(m_items->grossTotal(false));
        // The amounts of a correction are the new sums less those of the original lines: 100 gross
        // in place of 123 gives -23.
        if (m_items->types().correctionTarget != 0) {
            m_totals.correctionNet =
                amountText(m_items->netTotal(false) - m_originalItems->netTotal(false));
            m_totals.correctionVat =
                amountText(m_items->vatTotal(false) - m_originalItems->vatTotal(false));
            m_totals.correctionGross =
                amountText(m_items->grossTotal(false) - m_originalItems->grossTotal(false));
        }
        // The full gross is entered here and recalculatePayment() then cuts it to what is due.
        // With a gross of 200 and earlier advances of 50, paid becomes 200, then 150, and nothing
        // remains.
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

// The field text and the shown text are set alike, so a later difference between them means that
// the user typed. confirmItems() reads the amount back from this text, which keeps it to two
// decimals.
void IssuingTabController::setPaidAmount(double value)
{
    m_paidText = amountText(value);
    m_totals.paid = m_paidText;
    m_items->setPaid(value);
}

// Does not work out the payment again; the new value counts from the next recalculatePayment().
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

// Derives the paid and remaining amounts from the present totals, so the totals have to be up to
// date before the call. The base is the net total under VAT procedure 7 and the gross total
// otherwise, less the advances paid before.
void IssuingTabController::recalculatePayment()
{
    const documentTypes &types = m_items->types();
    const double base =
        types.vatProcedure == 7 ? m_items->netTotal(false) : m_items->grossTotal(false);
    const double due = base - m_previousAdvancesPaid;
    double paid = m_items->paid();
    if (paid > 0) {
        // Nobody pays more than is due: 500 entered against 300 due becomes 300. Correction target
        // 2 is left out of this limit and keeps the amount as entered.
        if (types.correctionTarget != 2)
            paid = qMin(paid, due);
    } else {
        paid = 0;
    }
    setPaidAmount(paid);
    // Four decimals, the last one rounded to nearest with ties to even.
    const double remaining = std::nearbyint((due - paid) * 10000.0) / 10000.0;
    setRemainingAmount(remaining);
    // Judged by the rounded value, so a leftover of binary arithmetic such as 0.00001 does not
    // make a settled document look unpaid.
    m_unpaid = remaining > 0;
    m_items->setZaplacona(m_unpaid);
    announceStateChange();
}

// The raw text is kept without parsing, so a half-typed number is not reformatted under the user's
// hands; paidEditFinished() turns it into an amount.
void IssuingTabController::paidTextEdited(const QString &text)
{
    m_paidText = text;
}

void IssuingTabController::paidEditFinished()
{
    // Texts are compared, so passing through the field without typing does not mark the document
    // as edited.
    if (m_paidText != m_totals.paid)
        m_edited = true;
    setPaidAmount(roundTo(typedNumber(m_paidText), getPrecision()));
    recalculatePayment();
}

void IssuingTabController::printPaidClicked(bool checked)
{
    m_totals.printPaid = checked;
    getPrintSettings()->wplacono = checked;
    announceStateChange();
}

// ---- Payment form and term ----------------------------------------------------

void IssuingTabController::paymentFormChanged(const QString &text)
{
    m_header.paymentForm = text;
    // Brings the totals up to date before the gross total is taken as the paid amount below.
    confirmItems();
    // Cash takes the ninth entry of the term list by position, provided the list is that long.
    // Only the text is set here; the payment date follows when the term handler runs.
    if (text == QStringLiteral("gotówką") && m_paymentTermChoices.size() > 8)
        m_header.paymentTerm = m_paymentTermChoices.at(8);
    const documentTypes &types = m_items->types();
    // Outside the active tab a new form leaves the paid amount as confirmItems() left it. On it, a
    // form that means "paid" enters the gross total and any other form clears the amount, except
    // at advance stage 2, which keeps it.
    if (m_tabActive) {
        if (paidOnChoiceForms().contains(text) && types.kind != 6)
            setPaidAmount(m_items->grossTotal(false));
        else if (types.advanceStage != 2)
            setPaidAmount(0);
        recalculatePayment();
    }
    announceStateChange();
    if (types.kind == 6)
        return;
    // The kind handler lays the tab out again and runs the term handler.
    if (types.kind != 31)
        m_kindPanel->comboRodzajChange();
}

void IssuingTabController::paymentTermChanged(const QString &text)
{
    m_header.paymentTerm = text;
    QString term = text.trimmed().toLower();
    // Closed first and opened again only for the two terms that let the user pick a date; for the
    // rest the date follows from the term.
    m_header.paymentDateEnabled = false;
    if (term == QStringLiteral("wybierz datę") || term == QLatin1String("inne")) {
        m_header.paymentDateEnabled = true;
    } else if (term == QLatin1String("dzisiaj")) {
        m_header.paymentDate = currentDate();
    } else if (term == QStringLiteral("w dniu wystawienia")
               || term == QStringLiteral("zgodnie z umową")
               || term == QLatin1String("w dniu dostawy")) {
        // Counts from the issue date as it is at this moment.
        m_header.paymentDate = m_header.issueDate;
    } else if (term.contains(QLatin1String("dni"))) {
        // "14 dni" becomes "14dni", and the part before "dni" gives 14 days to add to the issue
        // date.
        term.remove(QLatin1Char(' '));
        bool ok = false;
        const QString days = term.left(term.indexOf(QLatin1String("dni")));
        // Only a bare number is accepted. "do 14 dni" leaves "do14", which is logged, and the
        // payment date stays as it was.
        const int n = days.toInt(&ok);
        if (ok)
            m_header.paymentDate = m_header.issueDate.addDays(n);
        else
            logFailure("cbbWystawPaymentDateChange", __LINE__,
                       QStringLiteral("'%1' is not a valid integer value").arg(days));
    }
    announceStateChange();
}

void IssuingTabController::paymentDatePicked(const QDate &date)
{
    m_header.paymentDate = date;
    announceStateChange();
}

// ---- Seller, purchaser, goods -------------------------------------------------

void IssuingTabController::vendorChanged(const QString &ident)
{
    // The ident is taken at once, but the record is loaded into a temporary and copied to m_vendor
    // only after success. A seller that cannot be loaded thus leaves the earlier record whole
    // instead of half overwritten.
    m_parties.vendor = ident;
    try {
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

// Expects m_vendor to hold the record of this ident already. It is separate from vendorChanged()
// so that refillIssuingCombos() can refresh the dependent fields without loading the seller again.
void IssuingTabController::takeLoadedVendor(const QString &ident)
{
    try {
        Vendor::setDefault(ident);
        m_parties.vendorHint = m_vendor->getNameAndAddress();
        // The list starts out with the present signature as its text, is filled by the seller, and
        // its resulting text then goes through the usual signature handler.
        StringChoiceList issuers;
        issuers.setText(m_signatures.vendorSignature);
        m_vendor->fillIssuersComboBox(issuers);
        m_signatures.issuerChoices = issuers.items();
        vendorSignatureChanged(issuers.text());
        // A stored document keeps its own place, number and kind. For a new one the number is
        // proposed again only while it is still a proposal, and the seller's kind is used only if
        // the tab offers it.
        if (!storedDocumentLoaded()) {
            m_header.placeOfIssue = m_vendor->getAddress()->getTown(true);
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
    m_parties.purchaserGroup = group;
    QString description;
    // The 1 asks for purchaser groups; goodsGroupChanged() passes 0 for goods groups. If no
    // description is found, the earlier hint stays.
    if (IssuingLookups::groupDescription(m_context, 1, group, &description))
        m_parties.purchaserGroupHint = description;
    m_parties.purchaserChoices = IssuingLookups::purchaserIdents(m_context, group);
    announceStateChange();
}

void IssuingTabController::purchaserChanged(const QString &ident)
{
    m_parties.purchaser = ident;
    try {
        Purchaser loaded;
        if (!loaded.load(ident, false, m_context)) {
            announceStateChange();
            return;
        }
        *m_purchaser = loaded;
        // Passing false fills in the name without touching the user's choice of whether it is
        // printed.
        setPurchaserSignature(m_purchaser->getPersonName(), false);
        m_parties.purchaserHint = m_purchaser->getNameAndAddress();
        // With a base advance number set, the purchaser's own payment form, term, currency and
        // kind are not applied. Otherwise the form goes before the term, because choosing cash may
        // set a term itself and the purchaser's own term has to win.
        if (m_advanceBaseNumber.isEmpty()) {
            const QString form = m_purchaser->getPaymentForm();
            if (!form.isEmpty())
                paymentFormChanged(form);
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
            EventsPause pause(m_positionsEventsEnabled);
            m_items->setDiscountForAll(m_purchaser->getDiscount());
        }
        if (m_edition == 2 || m_edition == 3) {
            fillRegistrationNumbers();
            if (m_edition == 2)
                m_parties.registration = m_purchaser->getRegistrationNumber();
        }
        // Comes after the discount was put on the lines, so the totals and the payment already
        // include it.
        confirmItems();
    } catch (const std::exception &e) {
        logFailure("cbbWystawNabywcaChange", __LINE__, QString::fromUtf8(e.what()));
    }
    // Reached after a logged exception as well, but not when the purchaser could not be loaded,
    // since that returns earlier. A number the user typed is kept, as is that of a stored
    // document.
    if (m_items->types().kind == 16 && m_numberStillProposed && !storedDocumentLoaded()
        && m_tabActive && m_hooks)
        m_hooks->proposeDocumentNumber(*this, false);
    announceStateChange();
}

void IssuingTabController::purchaserTextLeft(const QString &text)
{
    // The typed text is taken over first, so it stays as the purchaser even if nothing is found.
    // Kind 11 accepts it without any lookup.
    m_parties.purchaser = text;
    if (m_items->types().kind == 11 || Purchaser::exists(text, false, m_context))
        return;
    const QString t = text.trimmed();
    // A tax number may be stored with or without separators, so it is looked for as typed and then
    // in the two forms of formatNip(). The first hit is chosen as if picked from the list.
    for (const QString &spelling : {t, formatNip(t, 0), formatNip(t, 1)}) {
        const QString found = IssuingLookups::locateNip(m_context, spelling);
        if (!found.isEmpty()) {
            setPurchaser(found);
            return;
        }
    }
    // The conditions are tested in this order so that the user is asked only about a valid tax
    // number, and the purchaser page is opened only after a yes.
    if (!isValidNip(t) || !askConfirmation(12) || !m_purchaserAddOpener)
        return;
    const std::optional<QString> added = m_purchaserAddOpener(t);
    if (!added)
        return;
    // The list is read again before the new purchaser is chosen, so that it can contain the entry
    // just added.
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
    // With an empty ident, or goods that cannot be loaded, the earlier hint stays.
    if (!ident.isEmpty() && goods.load(ident, false, m_context))
        m_parties.goodsHint = goods.getListText(getPrecision());
    announceStateChange();
}

void IssuingTabController::addGoods()
{
    if (refuseLockedItems())
        return;
    {
        EventsPause pause(m_positionsEventsEnabled);
        try {
            // Takes the goods last given to goodsChanged(), so that has to run before. The last
            // row then becomes the current one.
            m_items->addFromGoods(m_parties.goods);
            setCurrentRow(m_positions->rowCount() - 1);
            m_edited = true;
        } catch (const std::exception &e) {
            logFailure("btnDodajTowarClick", __LINE__, QString::fromUtf8(e.what()));
        }
    }
    confirmItems();
}

// The list is read before the seller is chosen from it. An empty ident refreshes the list and
// leaves the chosen seller alone, because setVendor() ignores it.
void IssuingTabController::reloadVendors(const QString &ident)
{
    m_parties.vendorChoices = IssuingLookups::vendorIdents(m_context);
    setVendor(ident);
}

void IssuingTabController::reloadPurchasers(const QString &ident)
{
    m_parties.purchaserChoices =
        IssuingLookups::purchaserIdents(m_context, m_parties.purchaserGroup);
    m_parties.recipientChoices = LazyIdentList::withLeadingEmpty(m_parties.purchaserChoices);
    setPurchaser(ident);
}

// Unlike reloadPurchasers(), leaves the chosen purchaser untouched, so neither the payment terms
// nor the discount on the lines change.
void IssuingTabController::refreshPurchaserLists()
{
    m_parties.purchaserChoices =
        IssuingLookups::purchaserIdents(m_context, m_parties.purchaserGroup);
    m_parties.recipientChoices = LazyIdentList::withLeadingEmpty(m_parties.purchaserChoices);
    announceStateChange();
}

void IssuingTabController::reloadWares(const QString &ident)
{
    m_parties.goodsChoices = IssuingLookups::goodsIdents(m_context, m_parties.goodsGroup);
    goodsChanged(ident);
}

// Fills the lists again and repairs choices that are no longer in them. With keepPartyLists, lists
// already read are reused and a group is read again only if its choice had to change; without it
// everything is read anew.
void IssuingTabController::refillIssuingCombos(bool keepPartyLists)
{
    // The state before the refill, kept to tell below which choices and lists were replaced on the
    // way.
    const QString purchaserGroup = m_parties.purchaserGroup;
    const QString goodsGroup = m_parties.goodsGroup;
    const LazyIdentList purchasers = m_parties.purchaserChoices;
    // A save changes no seller: the sellers read before stay, and so does the
    // row of the seller shown.
    if (!keepPartyLists || m_parties.vendorChoices.isEmpty())
        m_parties.vendorChoices = IssuingLookups::vendorIdents(m_context);
    // A seller missing from the list gives way to the default one, then to the first of the list;
    // an empty list leaves the choice empty.
    if (!m_parties.vendorChoices.contains(m_parties.vendor)) {
        const QString preferred = Vendor::getDefault();
        m_parties.vendor = m_parties.vendorChoices.contains(preferred)
            ? preferred
            : m_parties.vendorChoices.value(0);
    }
    // If m_vendor already holds this seller, only the fields that depend on it are refreshed and
    // the record is not read from the database again.
    if (keepPartyLists && !m_parties.vendor.isEmpty() && m_vendor->getIdent() == m_parties.vendor)
        takeLoadedVendor(m_parties.vendor);
    else
        vendorChanged(m_parties.vendor);

    // Nor does it change a group.
    if (!keepPartyLists || m_parties.purchaserGroupChoices.isEmpty())
        m_parties.purchaserGroupChoices = IssuingLookups::groupChoices(m_context, 1);
    if (!m_parties.purchaserGroupChoices.contains(m_parties.purchaserGroup))
        m_parties.purchaserGroup = m_parties.purchaserGroupChoices.value(0);
    if (!keepPartyLists || m_parties.purchaserGroup != purchaserGroup)
        purchaserGroupChanged(m_parties.purchaserGroup);

    if (!keepPartyLists || m_parties.goodsGroupChoices.isEmpty())
        m_parties.goodsGroupChoices = IssuingLookups::groupChoices(m_context, 0);
    if (!m_parties.goodsGroupChoices.contains(m_parties.goodsGroup))
        m_parties.goodsGroup = m_parties.goodsGroupChoices.value(0);
    if (!keepPartyLists || m_parties.goodsGroup != goodsGroup)
        goodsGroupChanged(m_parties.goodsGroup);

    // The recipients are the purchasers with an empty entry in front, so their list is rebuilt
    // only when the purchaser list was replaced above or a full refill was asked for.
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
    // The alias gives both queries the column name NR, so the same ORDER BY serves either table.
    if (m_edition == 2)
        sql = QStringLiteral("SELECT NR_REJ AS NR FROM SAMOCHODY");
    else if (m_edition == 3)
        sql = QStringLiteral("SELECT NR FROM SERWIS");
    if (!sql.isEmpty()) {
        const QString purchaser = m_parties.purchaser;
        // The condition is added only together with its bound value below; the two tests must
        // agree, or the placeholder and the value would not match in number.
        if (!purchaser.isEmpty())
            sql += QStringLiteral(" WHERE ID_KONTRAHENTA = ?");
        sql += QStringLiteral(" ORDER BY NR");
        QSqlQuery query(formDatabase()->mainDatabase());
        // The rows are read once from first to last, so Qt need not keep them for going back.
        query.setForwardOnly(true);
        query.prepare(sql);
        if (!purchaser.isEmpty())
            query.addBindValue(purchaser);
        if (!query.exec()) {
            logFailure("fillRegistrationNumbers", __LINE__, query.lastError().text());
        } else {
            while (query.next()) {
                // Records without a number are passed over, as an empty entry could not be told
                // from no choice.
                const QString number = query.value(0).toString().trimmed();
                if (!number.isEmpty())
                    m_parties.registrationChoices.append(number);
            }
        }
    }
    announceStateChange();
}

// ---- Value setters --------------------------------------------------------------

void IssuingTabController::setVendorSignature(const QString &text)
{
    m_signatures.vendorSignature = text;
    vendorSignatureChanged(text);
}

// With setPrintFlag the print choice follows the text, on for a name and off for an empty one.
// Without it the present choice stays.
void IssuingTabController::setPurchaserSignature(const QString &text, bool setPrintFlag)
{
    m_signatures.purchaserSignature = text;
    purchaserSignatureChanged(text);
    if (setPrintFlag) {
        m_signatures.printPurchaserName = !text.isEmpty();
        printPurchaserNameClicked(m_signatures.printPurchaserName);
    }
}

void IssuingTabController::setVendor(const QString &ident)
{
    if (ident.isEmpty())
        return;
    m_parties.vendor = ident;
    vendorChanged(ident);
}

// True means only that the ident was not empty and was handed on; it does not tell whether the
// purchaser could be loaded.
bool IssuingTabController::setPurchaser(const QString &ident)
{
    if (ident.isEmpty())
        return false;
    m_parties.purchaser = ident;
    purchaserChanged(ident);
    return true;
}

// An empty ident switches the recipient off but keeps the one chosen before, which
// documentContent() then leaves out.
void IssuingTabController::setRecipient(const QString &ident)
{
    if (ident.isEmpty()) {
        if (m_parties.recipientEnabled)
            recipientToggled(false);
        return;
    }
    m_parties.recipient = ident;
    if (!m_parties.recipientEnabled)
        recipientToggled(true);
    announceStateChange();
}

void IssuingTabController::setHeaderStyle(int index)
{
    m_signatures.headerStyle = index;
    headerStyleChanged(index);
}

void IssuingTabController::setFontSize(const QString &text)
{
    static const QStringList sizes = {"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "14"};
    m_signatures.fontSize = text;
    // The position in the list of sizes, or -1 for a size not offered: "14" gives 10 because 13 is
    // missing, and "13" gives -1 though it is still used as a size.
    m_signatures.fontSizeIndex = int(sizes.indexOf(text));
    fontSizeChanged(text);
}

void IssuingTabController::setCurrency(const QString &code, const QString &rateText)
{
    // Code and rate belong together; if either is missing, neither is taken.
    if (rateText.isEmpty() || code.isEmpty())
        return;
    // "zł" is not looked up as a code but stands for the first entry of the currency list. A code
    // the list lacks leaves the present currency in place.
    if (code == QStringLiteral("zł")) {
        if (!m_currencyChoices.isEmpty())
            m_currencyCode = m_currencyChoices.first();
    } else if (m_currencyChoices.contains(code)) {
        m_currencyCode = code;
    }
    // Comes before the rate is set, because taking over a currency may set a rate of its own, such
    // as 1 for PLN, and the rate passed in has to be the one that lasts.
    currencyChanged(m_currencyCode);
    m_rateText = rateText;
    // "4,25" has to become "4.25" before parsing. If parsing fails, the text is still shown, but
    // the lines keep the rate they have.
    QString number = rateText.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double rate = number.toDouble(&ok);
    if (ok)
        m_items->getCurrency().setRate(rate);
    else
        logFailure("setCurrency", __LINE__,
                   QStringLiteral("'%1' is not a valid floating point value").arg(rateText));
    announceStateChange();
}

// The leading :: calls the free function that keeps the number of places for other code as well;
// without it the method would call itself without end.
void IssuingTabController::setPrecision(int places)
{
    ::setPrecision(places);
    // The data module's price fields show 0 to 4 places, two for any other count.
    if (TFormDatabase *data = formDatabase())
        data->setDecimals(places);
    emit precisionChanged(places);
    emit positionsChanged();
}

// Raises the number of decimal places to the longest fraction among the three values and never
// lowers it: with maxPlaces 2 and a gross of "12,345" it becomes 3. Without a comma in the gross
// value, net and VAT are not looked at.
void IssuingTabController::raisePrecisionToValues(const QString &gross, const QString &net,
                                                  const QString &vat, int &maxPlaces)
{
    const int entry = maxPlaces;
    const auto places = [](const QString &text) {
        // Valid only for a text with a comma, which is why each use is guarded: "100" has none,
        // indexOf() gives -1, and the result would be 3.
        return int(text.size() - text.indexOf(QLatin1Char(',')) - 1);
    };
    if (!gross.contains(QLatin1Char(',')))
        return;
    maxPlaces = qMax(maxPlaces, places(gross));
    if (net.contains(QLatin1Char(',')))
        maxPlaces = qMax(maxPlaces, places(net));
    if (vat.contains(QLatin1Char(',')))
        maxPlaces = qMax(maxPlaces, places(vat));
    // Compared with the value on entry, so the precision signals go out only when more places are
    // needed.
    if (maxPlaces > entry)
        setPrecision(maxPlaces);
}

// ---- Handed on to the hooks ------------------------------------------------------

void IssuingTabController::numberEdited(const QString &text)
{
    // The header is written before the hook is called, because the hook gets only the controller
    // and reads the new value from it. The other handlers below that have a hook keep the same
    // order.
    m_header.number = text;
    if (m_hooks)
        m_hooks->numberEdited(*this);
    announceStateChange();
}

void IssuingTabController::issueDateChanged(const QDate &date)
{
    m_header.issueDate = date;
    if (m_hooks)
        m_hooks->issueDateChanged(*this);
    announceStateChange();
}

void IssuingTabController::saleDateChanged(const QDate &date)
{
    m_header.saleDate = date;
    if (m_hooks)
        m_hooks->saleDateChanged(*this);
    announceStateChange();
}

void IssuingTabController::documentKindChanged(const QString &text)
{
    m_header.kind = text;
    // The kind has to be in the header before this call, which is given no argument.
    m_kindPanel->comboRodzajChange();
    announceStateChange();
}

void IssuingTabController::currencyChanged(const QString &code)
{
    m_currencyCode = code;
    // A code the list lacks falls back to the list's first entry.
    QString listed = code;
    if (listed.isEmpty())
        listed = m_currencyChoices.value(0, QStringLiteral("PLN"));
    // The lines are given the code here only if the currency group did not apply the choice
    // itself. A code they already have is not set again, so their rate is not touched.
    if (!m_currencyGroup->applyChosen() && m_items->getCurrency().getCode() != listed)
        currencyOfLines(m_items->getCurrency(), listed);
    if (m_hooks)
        m_hooks->currencyChanged(*this);
    announceStateChange();
}

void IssuingTabController::printBillHeaderClicked(bool checked)
{
    // The kind group keeps the box, so the choice survives "Nowy".
    m_kindPanel->printBillHeaderClicked(checked);
    announceStateChange();
}

void IssuingTabController::vendorSignatureChanged(const QString &text)
{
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

void IssuingTabController::headerStyleChanged(int index)
{
    m_signatures.headerStyle = index;
    // Only index 1 means the mirrored header; any other index, a negative one included, gives the
    // normal layout.
    getCommonPrintSettings()->setMirroredHeader(index == 1);
    announceStateChange();
}

void IssuingTabController::fontSizeChanged(const QString &text)
{
    m_signatures.fontSize = text;
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // A text that is no whole number is replaced by "9". setFontSize() calls this method again
    // with that valid text, so the nesting ends after one round.
    if (!ok) {
        setFontSize(QStringLiteral("9"));
        return;
    }
    getCommonPrintSettings()->setFontSize(size);
    announceStateChange();
}
