/*
 * Shows the cash receipts of KP in a grid with navigation, notes, deletion, a summary, printing
 * and mailing. The filter and sort settings live in the record given by sortGetKasa(), not in the
 * widgets: each handler writes its value there and then calls reload(), which fills the model
 * again. showRecord() goes the other way and copies the record into the widgets. The owner calls
 * activate() when the page is entered, which shows the record if that is still due and loads the
 * rows. Deleting and output work on the rows of the grid's selection and read what they need
 * through the model.
 */
#include "cashreceiptregisterpage.h"

#include <auxdocs/kasa.h>
#include <auxdocs/printouthelpers.h>
#include <auxdocs/zestawieniekasa.h>
#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <documents/numeration.h>
#include <frame/amounts.h>
#include <frame/dateconversions.h>
#include <frame/imailservice.h>
#include <frame/imemobox.h>
#include <frame/logging.h>
#include <frame/mailsendreport.h>
#include <frame/mailservicesenderdata.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <frame/ui/formhelpers.h>
#include <frame/ui/tformmailservicesend.h>
#include <frame/ui/tformmemobox.h>
#include <masterdata/purchaser.h>
#include <masterdata/recordremoval.h>
#include <masterdata/vendor.h>
#include <registers/activelistguard.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registerbinding.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>
#include <registers/ui/registergrid.h>
#include <registers/ui/registerwidgets.h>
#include <registers/ui/registerperiod.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

// sortBy() finds the field of a clicked title by its position in this list, so the order here must
// match the grid's columns.
QList<RegisterColumn> receiptColumns(int edition)
{
    using Kind = RegisterColumn::Kind;
    return {
        {QStringLiteral("ID"), QStringLiteral("Numer KP"), 150, Kind::Number},
        {QStringLiteral("FAKTURA"),
         edition == 1 ? QStringLiteral("Numer rachunku") : QStringLiteral("Numer Faktury"), 150,
         Kind::Number},
        {QStringLiteral("KWOTA"), QStringLiteral("Kwota"), 150, Kind::Amount, true},
        {QStringLiteral("DATA"), QStringLiteral("Data"), 150, Kind::Date},
        {QStringLiteral("MIEJSCE"), QStringLiteral("Miejsce wystawienia"), 150},
        {QString(), QString(), 20},
    };
}

// The log line is the fixed prefix, the method name, one space and the text. The name is passed by
// hand and need not match the C++ method that calls.
void logError(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::") + QLatin1String(method)
                       + QLatin1Char(' ') + text);
}

// The receipt and what it paid off its document, in one transaction, only
// where the receipt's row still holds what the register read: the document's
// KP total is summed again over the receipts left (capped at what remained),
// so that a total once capped does not go below what was paid. Every way it
// ends short is told.
bool deleteReceipt(const RowValues &chosen, const QString &invoice)
{
    // The removal gets the whole row as read earlier, besides its key, so that a receipt changed
    // in the meantime can be told from the one the user chose.
    RecordRemoval removal(QStringLiteral("KP"), QStringLiteral("ID"),
                          chosen.value(QStringLiteral("ID")).toString(), chosen,
                          QStringLiteral("dokumentu"));
    removal.missingMessage = 61;
    // Both captures are references, which holds because removal and invoice outlive the remove()
    // call below. With POZOSTALO 100 and receipts of 80, 50 and 30, deleting the 50 leaves 110,
    // capped to 100; deleting the 30 next leaves 80. With no receipt left SUM is null and COALESCE
    // makes it 0. MINVALUE would give null for a null argument, hence the second COALESCE. The ID
    // <> ? test leaves the receipt out of the sum even while its row still exists.
    removal.alongside = [&removal, &invoice](const DbContext &joined, QString *error) {
        return joined.exec(
                QStringLiteral("UPDATE FAKTURY SET WPLACONO_KP = MINVALUE(COALESCE((SELECT "
                               "SUM(KWOTA) FROM KP WHERE FAKTURA = ? AND ID <> ?), 0), "
                               "COALESCE(POZOSTALO, 0)) WHERE NR_FAKTURY = ?"),
                {invoice, removal.key, invoice}, error);
    };
    removal.log = [](const QString &text) { logError("btnWplatyKPDeleteClick", text); };
    // Anything but Deleted is false, which makes deleteSelected() stop.
    return removal.remove(DbContext(auxDatabase())) == RecordRemoval::Outcome::Deleted;
}

} // namespace

// Builds the page without loading rows; that waits for activate(). The model exists before the
// grid and the binding, which both take it.
CashReceiptRegisterPage::CashReceiptRegisterPage(int edition, QWidget *parent)
    : QWidget(parent)
    , m_edition(edition)
    , m_model(new RegisterModel(auxDatabase(), this))
{
    setObjectName(QStringLiteral("ArchiwumWplaty"));
    m_model->setColumns(receiptColumns(edition));
    m_model->setUpdateRule({QStringLiteral("KP"), QStringLiteral("ID"),
                            {QStringLiteral("NOTATKA")}});
    m_grid = new RegisterGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("dbgrdFaktury6"));
    m_binding = new RegisterBinding(QStringLiteral("Q_KP"), m_model, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnBackground18"));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    QToolButton *first = registerSpeedButton("btnWplatyKPFirst", QStringLiteral("|<"),
                                     QStringLiteral("Pierwsza pozycja"), panel);
    QToolButton *prior = registerSpeedButton("btnWplatyKPPrior", QStringLiteral("<"),
                                     QStringLiteral("Poprzednia pozycja"), panel);
    QToolButton *next = registerSpeedButton("btnWplatyKPNext", QStringLiteral(">"),
                                    QStringLiteral("Następna pozycja"), panel);
    QToolButton *last = registerSpeedButton("btnWplatyKPLast", QStringLiteral(">|"),
                                    QStringLiteral("Ostatnia pozycja"), panel);
    QToolButton *remove = registerSpeedButton("btnWplatyKPDelete", QStringLiteral("−"),
                                      QStringLiteral("Usuń pozycję"), panel);
    QToolButton *refresh = registerSpeedButton("btnWplatyKPRefresh", QStringLiteral("↻"),
                                       QStringLiteral("Odśwież dane"), panel);
    QToolButton *note = registerSpeedButton("sbtnNotatka9", QStringLiteral("Notatka"),
                                    QStringLiteral("Notatka do faktury"), panel);
    auto *buttons = new QHBoxLayout;
    for (QToolButton *button : {first, prior, next, last, remove, refresh, note})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(buttons);
    auto *summary = new QPushButton(QStringLiteral("Zestawienie"), panel);
    summary->setObjectName(QStringLiteral("Panel6"));
    summary->setAutoDefault(false);
    left->addWidget(summary, 0, Qt::AlignLeft);
    left->addStretch();
    panelLayout->addLayout(left);
    // Called only once the panel has its layout and the left column is in it: the group adds
    // itself to that layout and so lands to the right of the buttons.
    buildFilterGroup(panel);
    layout->addWidget(panel);
    buildPopupMenu();

    connect(first, &QToolButton::clicked, this, [this] { gridFirst(selection()); });
    connect(prior, &QToolButton::clicked, this, [this] { gridPrior(selection()); });
    connect(next, &QToolButton::clicked, this, [this] { gridNext(selection()); });
    connect(last, &QToolButton::clicked, this, [this] { gridLast(selection()); });
    // The button and the grid's delete request share one slot, so both go through the same check
    // and question.
    connect(remove, &QToolButton::clicked, this, &CashReceiptRegisterPage::deleteSelected);
    connect(refresh, &QToolButton::clicked, this,
            &CashReceiptRegisterPage::refreshKeepingCurrent);
    connect(note, &QToolButton::clicked, this, &CashReceiptRegisterPage::editNote);
    connect(summary, &QPushButton::clicked, this, &CashReceiptRegisterPage::showSummary);
    // Enter selects the row; nothing is loaded from this register.
    connect(m_grid, &RegisterGrid::activated, this, [this] { selection().selectCurrent(); });
    connect(m_grid, &RegisterGrid::deleteRequested, this,
            &CashReceiptRegisterPage::deleteSelected);
    connect(m_grid, &RegisterGrid::titleClicked, this, &CashReceiptRegisterPage::sortBy);
    connect(m_grid, &RegisterGrid::noteClicked, this, [this] { editNote(); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // For a scroll area the requested point is in viewport coordinates, so it is mapped from
        // the viewport and not from the grid, which would shift the menu by the headers.
        m_popup->popup(m_grid->viewport()->mapToGlobal(point));
    });
}

CashReceiptRegisterPage::~CashReceiptRegisterPage() = default;

// The selection belongs to the grid; a const page still hands out a reference through which it can
// be changed.
GridSelection &CashReceiptRegisterPage::selection() const
{
    return m_grid->selection();
}

// Needs no page, so the owner can ask at any time. One row is enough for the answer, and FIRST 1
// keeps the server from returning the whole table. A query that fails counts as no receipts.
bool CashReceiptRegisterPage::hasReceipts()
{
    QSqlQuery query(auxDatabase());
    return runBound(query, QStringLiteral("SELECT FIRST 1 ID FROM KP"), {}) && query.next();
}

// Creates the widgets, fills them from the record and only then connects them, so that filling
// them here starts no reload.
void CashReceiptRegisterPage::buildFilterGroup(QWidget *panel)
{
    m_filterGroup = new QGroupBox(QStringLiteral("       Filtruj wpłaty "), panel);
    m_filterGroup->setObjectName(QStringLiteral("GroupBox20"));
    auto *grid = new QGridLayout(m_filterGroup);
    m_filterOn = new QCheckBox(m_filterGroup);
    m_filterOn->setObjectName(QStringLiteral("checkFiltruj8"));
    m_period = new QComboBox(m_filterGroup);
    m_period->setObjectName(QStringLiteral("cbbOkres8"));
    m_period->addItems(RegisterPeriod::periodNames());
    m_from = new QDateEdit(m_filterGroup);
    m_from->setObjectName(QStringLiteral("sortDateOd8"));
    m_from->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_to = new QDateEdit(m_filterGroup);
    m_to->setObjectName(QStringLiteral("sortDateDo8"));
    m_to->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *amountGroup = new QGroupBox(QStringLiteral(" Kwota "), m_filterGroup);
    amountGroup->setObjectName(QStringLiteral("rgSortKwota8"));
    auto *amountRow = new QHBoxLayout(amountGroup);
    m_amountCmp = new QButtonGroup(this);
    const QString cmpTexts[] = {QStringLiteral("Mniejsza    "), QStringLiteral("Równa"),
                                QStringLiteral("Większa")};
    // The button ids 0, 1 and 2 stand for smaller, equal and larger and are stored as amountCmp.
    // Reordering the texts would change what a stored id means.
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(cmpTexts[i], amountGroup);
        radio->setObjectName(QStringLiteral("rgSortKwota8_%1").arg(i));
        m_amountCmp->addButton(radio, i);
        amountRow->addWidget(radio);
    }
    m_amount = new QLineEdit(m_filterGroup);
    m_amount->setObjectName(QStringLiteral("edtKwotaKasa"));
    m_amount->setAlignment(Qt::AlignRight);
    // Digits only: "120" can be typed, the comma of "12,50" cannot. An empty field also matches,
    // so editingFinished is still emitted for it and amountLeft() can fill in the zero.
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_amount));
    // The filter catches Escape in this field; the invoice field below is watched for key
    // releases.
    m_amount->installEventFilter(this);
    m_invoiceText = new QLineEdit(m_filterGroup);
    m_invoiceText->setObjectName(QStringLiteral("edtKasaSzukajPoNumerzeFaktury"));
    m_invoiceText->installEventFilter(this);

    grid->addWidget(m_filterOn, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Okres"), m_filterGroup), 0, 1);
    grid->addWidget(m_period, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Od kiedy"), m_filterGroup), 1, 1);
    grid->addWidget(m_from, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Do kiedy"), m_filterGroup), 2, 1);
    grid->addWidget(m_to, 2, 2);
    grid->addWidget(amountGroup, 0, 3, 1, 2);
    grid->addWidget(m_amount, 1, 4);
    grid->addWidget(new QLabel(m_edition == 1 ? QStringLiteral("Szukany numer rachunku")
                                              : QStringLiteral("Szukany numer faktury"),
                               m_filterGroup),
                    2, 3);
    grid->addWidget(m_invoiceText, 2, 4);
    // Must be filled before showRecord(), which enables or disables these controls. The switch
    // itself is left out, or a filter turned off could not be turned on again.
    m_filterControls = {amountGroup, m_amount, m_invoiceText, m_from, m_to, m_period};
    showRecord();
    // Built before start-up reads the record: the first activation shows it again.
    m_recordShown = false;

    // clicked comes from the user only, unlike toggled, so setChecked() in showRecord() does not
    // run the switch.
    connect(m_filterOn, &QCheckBox::clicked, this, &CashReceiptRegisterPage::applyFilterSwitch);
    connect(m_period, &QComboBox::activated, this, &CashReceiptRegisterPage::periodChosen);
    // dateChanged also fires when code sets a date, which is why the methods that set dates block
    // these two signals.
    connect(m_from, &QDateEdit::dateChanged, this, &CashReceiptRegisterPage::datesChanged);
    connect(m_to, &QDateEdit::dateChanged, this, &CashReceiptRegisterPage::datesChanged);
    connect(m_amountCmp, &QButtonGroup::idClicked, this, [this](int id) {
        sortGetKasa().amountCmp = id;
        reload();
    });
    connect(m_amount, &QLineEdit::editingFinished, this, &CashReceiptRegisterPage::amountLeft);
    // The cast relies on the constructor having given the panel a QHBoxLayout.
    static_cast<QHBoxLayout *>(panel->layout())->addWidget(m_filterGroup);
}

void CashReceiptRegisterPage::showRecord()
{
    const sortKasa &record = sortGetKasa();
    const QSignalBlocker blockPeriod(m_period);
    // The record is a reference, so the blocks guard it too. Without them, setting the first date
    // would run datesChanged(), which would store the old second date in the record before the
    // line that reads it, and the saved one would be lost.
    const QSignalBlocker blockFrom(m_from);
    const QSignalBlocker blockTo(m_to);
    m_filterOn->setChecked(record.filterOn);
    m_period->setCurrentIndex(record.period);
    m_from->setDate(record.dateFrom);
    m_to->setDate(record.dateTo);
    // button() gives null for an id outside 0 to 2; the radio buttons then stay as they are.
    if (QAbstractButton *chosen = m_amountCmp->button(record.amountCmp))
        chosen->setChecked(true);
    m_amount->setText(record.amount);
    m_invoiceText->setText(record.invoiceText);
    for (QWidget *control : std::as_const(m_filterControls))
        control->setEnabled(record.filterOn);
    m_recordShown = true;
}

void CashReceiptRegisterPage::buildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupKP"));
    const std::pair<const char *, QString> outputs[] = {
        {"PodgladKP", QStringLiteral("Podgląd")},
        {"DrukujKP", QStringLiteral("Drukuj")},
        {"ZapiszDoPDFKP", QStringLiteral("Zapisz do PDF")},
        {"WyslijEmailKP", QStringLiteral("Wyślij e-mail")}};
    // The position in the list is the mode outputReceipts() expects: 0 preview, 1 print, 2 PDF, 3
    // e-mail. A new entry must keep these numbers.
    for (int mode = 0; mode < 4; ++mode) {
        QAction *action = m_popup->addAction(outputs[mode].second);
        action->setObjectName(QLatin1String(outputs[mode].first));
        // The mode is captured by value, because the loop variable is gone by the time the action
        // is triggered.
        connect(action, &QAction::triggered, this, [this, mode] { outputReceipts(mode); });
    }
    QAction *note = m_popup->addAction(QStringLiteral("Dodaj notatkę"));
    note->setObjectName(QStringLiteral("DodajNotatkeKP"));
    connect(note, &QAction::triggered, this, &CashReceiptRegisterPage::editNote);
}

// Makes the invoice field search while typing and gives Escape a meaning in the amount field.
// Other events go on to QWidget.
bool CashReceiptRegisterPage::eventFilter(QObject *watched, QEvent *event)
{
    // On release the field already holds the new text. Repeats are skipped, so a key held down
    // causes one reload when it is let go, not one for each repeated letter.
    if (watched == m_invoiceText && event->type() == QEvent::KeyRelease
        && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        sortGetKasa().invoiceText = m_invoiceText->text();
        reload();
    } else if (watched == m_amount && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape takes the amount over just as leaving the field does. Returning true consumes the
        // key, so it does not travel on to the field or its parents.
        amountLeft();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The widgets are not passed on, so a handler has to write its change to the record before calling
// this.
void CashReceiptRegisterPage::reload()
{
    sortRefresh(kasaListId, *m_model, &selection());
}

// The record is copied into the widgets only while m_recordShown is false; the rows are loaded on
// every call. Focus goes to the grid last, so the keyboard works on the rows at once.
void CashReceiptRegisterPage::activate()
{
    if (!m_recordShown)
        showRecord();
    applyFilterSwitch();
    m_grid->setFocus();
}

// Stores the switch and reloads exactly once: through periodChosen() when on, which first sets the
// dates from the chosen period, or directly when off.
void CashReceiptRegisterPage::applyFilterSwitch()
{
    const bool on = m_filterOn->isChecked();
    sortGetKasa().filterOn = on;
    for (QWidget *control : std::as_const(m_filterControls))
        control->setEnabled(on);
    if (on)
        periodChosen();
    else
        reload();
    // Comes after the reload, since the rows selected before it may no longer be there.
    selection().selectCurrent();
}

void CashReceiptRegisterPage::periodChosen()
{
    {
        // Two changed dates would otherwise call datesChanged() twice, each with its own reload,
        // on top of the one at the end. The inner block lifts the signal blocks as soon as the
        // dates are set.
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        setDatePeriod(m_period->currentIndex(), m_from, m_to);
    }
    sortKasa &record = sortGetKasa();
    // A combo box without a choice reports -1, which is stored as 0; an index such as 3 is stored
    // unchanged.
    record.period = std::max(0, m_period->currentIndex());
    record.dateFrom = m_from->date();
    record.dateTo = m_to->date();
    reload();
}

void CashReceiptRegisterPage::datesChanged()
{
    {
        // fixDateRange() may set either date, which would enter this method again while it runs.
        // The record below is written from the widgets afterwards, so it gets the corrected range.
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        fixDateRange(m_from, m_to);
    }
    sortKasa &record = sortGetKasa();
    record.dateFrom = m_from->date();
    record.dateTo = m_to->date();
    reload();
}

// Reached when editing ends and on Escape. An emptied field is shown and stored as "0", so the
// record does not get an empty amount. setText() emits no editingFinished, so this does not call
// itself.
void CashReceiptRegisterPage::amountLeft()
{
    if (m_amount->text().isEmpty())
        m_amount->setText(QStringLiteral("0"));
    sortGetKasa().amount = m_amount->text();
    reload();
}

void CashReceiptRegisterPage::sortBy(int column)
{
    markSortedColumn(*m_model, column);
    // The order goes into the record and so stays in force for later filter changes. value() gives
    // a default column for an index out of range where operator[] would not be allowed.
    sortSetOrder(sortGetKasa(), m_model->columns().value(column).field);
    reload();
}

void CashReceiptRegisterPage::refreshKeepingCurrent()
{
    // Rows are matched by ID because a reload may change their positions.
    refreshKeepingRow(selection(), QStringLiteral("ID"), [this] { reload(); });
}

void CashReceiptRegisterPage::editNote()
{
    // The rows are read again only when the edit reports a change.
    if (editRowNote(this, selection(), QStringLiteral("ID")))
        refreshKeepingCurrent();
}

void CashReceiptRegisterPage::showSummary()
{
    QList<QVariantMap> receipts;
    // Takes every row the model holds, in the order shown and whatever is selected, so the summary
    // follows the current filter and sorting.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QVariantMap receipt;
        for (const char *field : {"ID", "FAKTURA", "MIEJSCE", "KWOTA", "DATA"})
            receipt.insert(QLatin1String(field), m_model->value(row, QLatin1String(field)));
        receipts.append(receipt);
    }
    zestawienieKasa summary(formatDatePl(m_from->date()), formatDatePl(m_to->date()), receipts);
    summary.prepare(0);
}

// Checks the list, asks once for all chosen rows, deletes them one by one and then brings the grid
// and the document counters up to date.
void CashReceiptRegisterPage::deleteSelected()
{
    if (!ActiveListGuard::check(selection(), ActiveListGuard::documentNotice, false))
        return;
    const QList<int> rows = selection().selectedRows();
    if (!confirmAction(5, unsigned(rows.size())))
        return;
    // The values are copied out before anything is deleted, because row numbers stop being valid
    // once the selection and the model change. deleteReceipt() also needs the row as it was read.
    QList<QPair<RowValues, QString>> receipts;
    for (int row : rows)
        receipts.append({m_model->chosenRow(row),
                         m_model->value(row, QStringLiteral("FAKTURA")).toString()});
    selection().clear();
    // Each receipt has its own transaction, so what is already deleted stays so. If the second of
    // three fails, the first is gone and the third is not tried.
    for (const auto &receipt : std::as_const(receipts)) {
        if (!deleteReceipt(receipt.first, receipt.second))
            break;
    }
    // Refreshed after an early stop too, since some receipts may be gone. The selection is cleared
    // again so that it starts from the new rows.
    m_model->refresh();
    selection().clear();
    selection().selectCurrent();
    // A server that did not answer (told once) takes no rewind either.
    if (mainServerAnswersForRoad())
        Numeration::rewindCounters(QList<int>{20});
    // Sent even if nothing was deleted; the listener asks the table itself and does not rely on a
    // count.
    emit receiptsDeleted();
}

// Compares each receipt's invoice with that of the first one. The flag is only ever set to true,
// so the caller must start it at false, and it may be null. It is meaningful only when the result
// is true, because a different vendor ends the loop early.
bool CashReceiptRegisterPage::isOneVendorSelected(bool *differentBuyers) const
{
    const QList<int> rows = selection().selectedRows();
    // With no row or one there is nothing to compare, so no query is made.
    if (rows.size() < 2)
        return true;
    // An invoice that cannot be read gives two empty strings, so beside an invoice that has a
    // vendor it counts as a different one.
    const auto partiesOf = [this](int row) {
        QSqlQuery query(auxDatabase());
        if (runBound(query,
                 QStringLiteral("SELECT ID_SPRZEDAWCY, ID_KONTRAHENTA FROM FAKTURY WHERE "
                                "NR_FAKTURY = ?"),
                 {m_model->value(row, QStringLiteral("FAKTURA"))})
            && query.next())
            return qMakePair(query.value(0).toString(), query.value(1).toString());
        return qMakePair(QString(), QString());
    };
    const auto first = partiesOf(rows.first());
    for (int i = 1; i < rows.size(); ++i) {
        const auto parties = partiesOf(rows.at(i));
        if (parties.first != first.first)
            return false;
        if (parties.second != first.second && differentBuyers)
            *differentBuyers = true;
    }
    return true;
}

// Entry point for the popup menu and for the page's output buttons, with the modes numbered as in
// buildPopupMenu().
void CashReceiptRegisterPage::outputReceipts(int mode)
{
    try {
        selection().selectCurrent();
        const QList<int> rows = selection().selectedRows();
        // Gives null when the receipt does not load, and both callers then skip it.
        const auto receiptOf = [this](int row) {
            auto receipt = std::make_unique<kasa>();
            if (!receipt->load(m_model->value(row, QStringLiteral("ID")).toString(), true))
                receipt.reset();
            return receipt;
        };
        // Must stand before the single-row branch, or mailing one receipt would end up in
        // prepare().
        if (mode == 3) {
            mailReceipts(rows);
            return;
        }
        // Preview shows the current receipt only, however many are selected: with three chosen,
        // mode 0 opens one, while mode 1 asks and then prints all three.
        if (mode == 0 || rows.size() == 1) {
            if (m_model->currentRow() < 0) {
                showNotice(49);
                return;
            }
            if (auto receipt = receiptOf(m_model->currentRow()))
                receipt->prepare(mode);
            return;
        }
        if (rows.isEmpty()) {
            showNotice(49);
            return;
        }
        // Only modes 1 and 2 get this far, and the mode doubles as the number of the question.
        if (!confirmAction(mode, unsigned(rows.size())))
            return;
        for (int row : rows) {
            // The current row moves along, so the grid follows the receipt being output.
            m_model->setCurrentRow(row);
            if (auto receipt = receiptOf(row))
                receipt->prepare(mode);
        }
    } catch (const std::exception &e) {
        logError("outputCashReceipts", QString::fromUtf8(e.what()));
    }
}

// All checks and the mail dialog come before the first send, so a refusal at any of them leaves
// nothing sent. Exceptions are caught by outputReceipts().
void CashReceiptRegisterPage::mailReceipts(const QList<int> &rows)
{
    if (rows.isEmpty()) {
        showNotice(49);
        return;
    }
    bool differentBuyers = false;
    // One sender serves the whole batch, so receipts of several vendors are refused. Different
    // buyers are allowed, and the dialog is told of them.
    if (!isOneVendorSelected(&differentBuyers)) {
        showNotice(44);
        return;
    }
    m_model->setCurrentRow(rows.first());
    // The first receipt supplies the sender's data and the address offered in the dialog; if it
    // does not load, the mailing ends here.
    kasa first;
    if (!first.load(m_model->value(rows.first(), QStringLiteral("ID")).toString(), true))
        return;
    MailServiceSenderData sender;
    first.getVendor()->fillMailSenderData(sender, 0);
    // Mailing needs the dialog: without one, or when it returns false, nothing is sent.
    if (!m_mailDialog
        || !m_mailDialog(sender, differentBuyers, first.getPurchaser()->getEmail2()))
        return;
    // Held by a unique_ptr, so the progress window also goes away if a send throws.
    auto progress = std::make_unique<TFormMailServiceSend>(window());
    progress->show();
    MailSendReport report;
    if (m_mailService) {
        // A single receipt reuses the one already loaded and passes empty strings for address and
        // ident. In a batch each receipt passes its own purchaser's address and ident.
        if (rows.size() <= 1) {
            report.record(*m_mailService,
                          m_mailService->sendReport(&first, QString(), QString(), true),
                          first.number());
        } else {
            for (int row : rows) {
                m_model->setCurrentRow(row);
                kasa receipt;
                const QString id = m_model->value(row, QStringLiteral("ID")).toString();
                if (!receipt.load(id, true)) {
                    // One receipt that cannot be loaded does not stop the batch. It is entered
                    // under its ID from the grid, as there is no loaded document to ask for a
                    // number.
                    report.recordNotSent(id, QString(),
                                         QStringLiteral("Nie udało się wczytać dokumentu."));
                    continue;
                }
                report.record(*m_mailService,
                              m_mailService->sendReport(&receipt,
                                                        receipt.getPurchaser()->getEmail2(),
                                                        receipt.getPurchaser()->getIdent(),
                                                        true),
                              receipt.number());
            }
        }
        // Called once after the last send, not between the receipts of a batch.
        m_mailService->disconnect();
    }
    // The progress window is hidden before the report appears, so that it does not stay beside it.
    progress->hide();
    report.show();
}
