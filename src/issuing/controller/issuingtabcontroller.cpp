/*
 * Sets up the issuing tab's state and handles its signals, choice lists, kind and currency. The
 * constructor creates the row store first and then the item list that works on it, both sharing
 * one flag that guards line changes. Setters store their value and end in announceStateChange,
 * which emits at once or, while a hold is on, only remembers that something changed. A currency
 * passes from setCurrency through currencyChanged to the currency group and the lines, and the
 * rate is put in last.
 */
#include "issuingtabcontroller.h"

#include "issuingcurrency.h"
#include "issuingkindpanel.h"
#include "issuingtabhooks.h"
#include "issuingtabinternal.h"
#include "positionscolumns.h"

#include <documents/currency.h>
#include <documents/documentitems.h>
#include <documents/documentitemsdb.h>
#include <documents/idocumentitems.h>
#include <documents/printsettings.h>
#include <frame/configurablelist.h>
#include <frame/logging.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <platform/messagepresenter.h>

using namespace IssuingTabInternal;

namespace {

// POZYCJE in memory: a new row starts with the table's column defaults. A
// line read back from a stored document carries that row (STORED_ROW, never
// shown nor written to the scratch table) wherever it moves.
class PositionsStore : public MemoryRowStore
{
public:
    PositionsStore()
        : MemoryRowStore(MemoryRowStore::pozycjeColumns() << QStringLiteral("STORED_ROW"))
    {
    }

    // The base class creates the row and the defaults follow, here and in insertRow, so a line
    // starts out the same whether it is appended or inserted.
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
    // Amounts and discounts start at 0.0 and the quantity at 1, so a fresh line holds numbers in
    // these columns before the user types anything.
    void setDefaults(int row)
    {
        setValue(row, QStringLiteral("ILOSC"), 1.0);
        setValue(row, QStringLiteral("JM"), QStringLiteral("szt."));
        for (const char *column : {"NETTO_JEDN", "NETTO", "KWOTAVAT", "BRUTTO", "BRUTTO_JEDN",
                                   "RABATPR", "RABATOLD"})
            setValue(row, QLatin1String(column), 0.0);
    }
};

// The lines carry the currency the printouts name beside their amounts; a
// zloty document's rate is always 1.
void currencyOfLines(currency &money, const QString &code)
{
    // For a code other than PLN the rate and multiplier stay as they were; the caller has to
    // supply them.
    money.setCode(code);
    if (code == QLatin1String("PLN")) {
        money.setRate(1);
        money.setMultiplier(1);
    }
}

} // namespace

void IssuingTabInternal::logFailure(const char *method, int line, const QString &message)
{
    // The message is filled in last, so a "%2" inside user text is not taken for a placeholder.
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::%1 %2 %3")
                           .arg(QLatin1String(method))
                           .arg(line)
                           .arg(message));
}

// The kind panel receives this object while m_items is still null, because the item list is only
// made in the body. Its constructor must therefore not touch the lines.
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
    // The item list gets plain pointers to the row store and the guard flag, both members of this
    // object. m_itemsDB keeps the concrete type for later use and owns nothing; m_items is the
    // owner.
    auto items = std::make_unique<documentItemsDB>(m_positions.get(), &m_positionsEventsEnabled);
    m_itemsDB = items.get();
    m_items = std::move(items);
    m_items->setDefaultVat(QStringLiteral("23"));
    m_positionsEventsEnabled = true;
    m_currencyChoices = {QStringLiteral("PLN")};
    m_currencyCode = QStringLiteral("PLN");
    // Set directly and not through currencyChanged, which would use m_currencyGroup while it is
    // still null.
    currencyOfLines(m_items->getCurrency(), m_currencyCode);
    m_currencyGroup = new IssuingCurrency(*this);
    const QDate today = currentDate();
    m_header.issueDate = today;
    m_header.saleDate = today;
    m_header.paymentDate = today;
}

IssuingTabController::~IssuingTabController()
{
    // Both are raw pointers that no smart pointer frees, so they are given up here through
    // release().
    m_vendor->release();
    m_purchaser->release();
}

// Edition 1 overwrites the default VAT rate, so a different rate has to be set after this call,
// not before it.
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

// Holds nest, and only the first one installs the callback that sends pending signals ahead of a
// message box.
void IssuingTabController::holdSignals()
{
    if (m_signalHolds++ == 0)
        setBeforeMessage([this] { sendHeldSignals(); });
}

void IssuingTabController::releaseSignals()
{
    // A release without a hold is ignored, so the count cannot fall below zero. With two holds the
    // first release takes it from 2 to 1 and returns; the second reaches 0 and sends.
    if (m_signalHolds <= 0 || --m_signalHolds > 0)
        return;
    setBeforeMessage(nullptr);
    sendHeldSignals();
}

void IssuingTabController::sendHeldSignals()
{
    m_kindPanel->sendHeldLayoutChange();
    if (m_stateChangeHeld) {
        // Cleared before the emit, so that a change made by a receiver during a hold is noted anew
        // and not lost.
        m_stateChangeHeld = false;
        emit stateChanged();
    }
}

void IssuingTabController::announceStateChange()
{
    if (signalsHeld())
        m_stateChangeHeld = true;
    else
        emit stateChanged();
}

void IssuingTabController::setTabActive(bool active)
{
    m_tabActive = active;
    // Lists a lost connection left unread are read on the way back into the tab.
    if (active && m_listsUnread)
        refillIssuingCombos();
    else if (active && listsStale())
        readPartiesAgain();
    // Vehicles and devices may have been added on their pages meanwhile.
    if (active && (m_edition == 2 || m_edition == 3))
        fillRegistrationNumbers();
}

void IssuingTabController::setPurchaserAddOpener(PurchaserAddOpener opener)
{
    m_purchaserAddOpener = std::move(opener);
}

bool IssuingTabController::storedDocumentLoaded() const
{
    return getPrintSettings()->editingStored;
}

// ---- Other state ------------------------------------------------------------

void IssuingTabController::loadPaymentChoices(const QString &settingsFolder)
{
    m_settingsFolder = settingsFolder;
    // List 0 holds the payment forms and list 1 the terms; only their enabled texts are offered.
    const ConfigurableListPtr forms(newConfigurableList(0, settingsFolder));
    const ConfigurableListPtr terms(newConfigurableList(1, settingsFolder));
    m_paymentFormChoices = forms->enabledTexts();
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

// The loaded document's extra code survives a new list: with "CHF" as the extra, PLN and EUR
// become PLN, EUR, CHF. Once the new list contains CHF itself, it is an ordinary entry and the
// extra is forgotten.
void IssuingTabController::setCurrencyChoices(const QStringList &codes)
{
    m_currencyChoices = codes;
    if (codes.contains(m_documentOnlyCurrency))
        m_documentOnlyCurrency.clear();
    else if (!m_documentOnlyCurrency.isEmpty())
        m_currencyChoices.append(m_documentOnlyCurrency);
    announceStateChange();
}

void IssuingTabController::dropDocumentOnlyCurrency()
{
    if (m_documentOnlyCurrency.isEmpty())
        return;
    m_currencyChoices.removeAll(m_documentOnlyCurrency);
    // Only the chosen code is emptied here; the lines keep their currency until currencyChanged
    // runs, which reads an empty code as the list's first entry.
    if (m_currencyCode == m_documentOnlyCurrency)
        m_currencyCode.clear();
    m_documentOnlyCurrency.clear();
    announceStateChange();
}

void IssuingTabController::setRateText(const QString &text)
{
    m_rateText = text;
    announceStateChange();
}

// ---- Kind and currency ------------------------------------------------------

void IssuingTabController::setHeaderKind(const QString &kind)
{
    m_header.kind = kind;
    announceStateChange();
}

// Unlike setHeaderKind, this also runs the kind panel's handler, after the new text is stored so
// that the handler can already see it.
void IssuingTabController::documentKindChanged(const QString &text)
{
    m_header.kind = text;
    m_kindPanel->comboRodzajChange();
    announceStateChange();
}

void IssuingTabController::setCurrency(const QString &code, const QString &rateText)
{
    if (rateText.isEmpty() || code.isEmpty())
        return;
    // The document keeps its own currency: a code the rate tables no longer
    // list (or never listed on this desk) is offered for it alone, never
    // replaced by the list's first one at the document's rate.
    const QString own = code == QStringLiteral("zł") ? QStringLiteral("PLN") : code;
    // At most one extra code is offered, so the previous document's goes before this one is added.
    if (!m_currencyChoices.contains(own)) {
        if (!m_documentOnlyCurrency.isEmpty())
            m_currencyChoices.removeAll(m_documentOnlyCurrency);
        m_documentOnlyCurrency = own;
        m_currencyChoices.append(own);
    }
    m_currencyCode = own;
    currencyChanged(m_currencyCode);
    // A złoty document is at rate 1, whatever rate the row it comes from holds.
    const QString taken = own == QLatin1String("PLN") ? QStringLiteral("1") : rateText;
    // The rate follows currencyChanged so that it replaces whatever rate that call left in the
    // lines. The field keeps the text as given while the lines get the number: "4,25" is read as
    // 4.25. Text that does not parse is logged and leaves the lines' rate alone.
    m_rateText = taken;
    QString number = taken.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double rate = number.toDouble(&ok);
    if (ok)
        m_items->getCurrency().setRate(rate);
    else
        logFailure("setCurrency", __LINE__,
                   QStringLiteral("'%1' is not a valid floating point value").arg(taken));
    // currencyChanged has already announced once, but before the rate text was set, so a second
    // announcement is needed.
    announceStateChange();
}

void IssuingTabController::currencyChanged(const QString &code)
{
    m_currencyCode = code;
    // A code the list lacks falls back to the list's first entry.
    QString listed = code;
    // m_currencyCode stays empty in this case; only the lines take the first entry, or PLN when
    // the list is empty.
    if (listed.isEmpty())
        listed = m_currencyChoices.value(0, QStringLiteral("PLN"));
    // The lines are set here only if the currency group did not apply the choice itself. When the
    // code is already theirs nothing is written, so their rate stays.
    if (!m_currencyGroup->applyChosen() && m_items->getCurrency().getCode() != listed)
        currencyOfLines(m_items->getCurrency(), listed);
    if (m_hooks)
        m_hooks->currencyChanged(*this);
    announceStateChange();
}
