#include "taxbookpage.h"

#include <auxdocs/printouthelpers.h>
#include <auxdocs/ui/dialogparts.h>
#include <database/tformdatabase.h>
#include <frame/amounts.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <masterdata/ui/comboboxfill.h>
#include <frame/notices.h>
#include <frame/questions.h>
#include <frame/startuperrorstate.h>
#include <frame/ui/formhelpers.h>
#include <masterdata/purchaser.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>
#include <registers/ui/navigationbuttons.h>
#include <registers/ui/registergrid.h>
#include <registers/ui/registerperiod.h>
#include <registers/ui/registerwidgets.h>
#include <taxbook/economicevents.h>
#include <taxbook/ksiega.h>
#include <taxbook/taxbook.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString s_section = QStringLiteral("PKWIU");

QList<RegisterColumn> bookColumns()
{
    using Kind = RegisterColumn::Kind;
    return {
        {QStringLiteral("NR_KSIEGA"), QStringLiteral("Numer wpisu"), 120, Kind::Number},
        {QStringLiteral("DATA_WYST"), QStringLiteral("Data wystawienia"), 80, Kind::Date},
        {QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("Sprzedawca"), 120},
        {QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Nabywca"), 120},
        {QStringLiteral("NR_DOKUMENTU"), QStringLiteral("Dokument"), 120, Kind::Number},
        {QStringLiteral("KWOTA"), QStringLiteral("Kwota"), 100, Kind::Amount, true},
        {QStringLiteral("KOL"), QStringLiteral("Kolumna"), 50, Kind::Number},
        {QStringLiteral("ZDARZENIE"), QStringLiteral("Zdarzenie"), 150, Kind::Text, true},
    };
}

void logFailure(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::") + QLatin1String(method)
                       + QLatin1Char(' ') + text);
}

QComboBox *combo(const char *name, bool editable, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void selectText(QComboBox *box, const QString &text)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findText(text));
}

bool bookHasEntries()
{
    QSqlQuery query(auxDatabase());
    return runBound(query, QStringLiteral("SELECT FIRST 1 NR_KSIEGA FROM KSIEGA"), {})
           && query.next();
}

} // namespace

TaxBookPage::TaxBookPage(std::function<QDate()> issueDate, QWidget *parent)
    : QWidget(parent)
    , m_issueDate(std::move(issueDate))
{
    setObjectName(QStringLiteral("KsiegaPage"));
    m_model = new RegisterModel(formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase(),
                                this);
    m_model->setColumns(bookColumns());
    m_model->setUpdateRule({QStringLiteral("KSIEGA"), QStringLiteral("NR_KSIEGA"), {}});

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel2"));
    buildFilterBar(bar);
    left->addWidget(bar);

    auto *listGroup = new QGroupBox(QStringLiteral(" Archiwalne wpisy w księdze "), this);
    listGroup->setObjectName(QStringLiteral("GroupBoxPKPiR"));
    auto *listLayout = new QVBoxLayout(listGroup);
    m_grid = new RegisterGrid(m_model, listGroup);
    m_grid->setObjectName(QStringLiteral("dbgrdPKPiR"));
    // The Tab key passes the list by; a click still focuses it.
    m_grid->setFocusPolicy(Qt::ClickFocus);
    listLayout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    const NavigationButtons navigation =
            addNavigationButtons(buttons, QStringLiteral("btnPKPiR"), selection(), listGroup);
    static const char *const names[] = {"btnFirstPKPiR", "btnPriorPKPiR", "btnNextPKPiR",
                                        "btnLastPKPiR", "btnRemoveEntryPKPiR", "btnRefreshPKPiR"};
    for (int i = 0; i < buttons->count() && i < 6; ++i)
        buttons->itemAt(i)->widget()->setObjectName(QLatin1String(names[i]));
    buttons->addStretch();
    QPushButton *load = dialogButton("btnLoadEntryPKPiR", QStringLiteral("Wczytaj wpis do edycji"),
                               listGroup);
    buttons->addWidget(load);
    listLayout->addLayout(buttons);
    left->addWidget(listGroup, 1);
    layout->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    right->addWidget(buildEntryForm());
    right->addWidget(buildEventsGroup(), 1);
    layout->addLayout(right, 1);

    connect(navigation.remove, &QToolButton::clicked, this, &TaxBookPage::removeEntries);
    connect(navigation.refresh, &QToolButton::clicked, this, &TaxBookPage::refreshList);
    connect(load, &QPushButton::clicked, this, &TaxBookPage::loadEntry);
    connect(m_grid, &RegisterGrid::activated, this, [this](int row) {
        if (row >= 0 && row != m_model->currentRow()) {
            selection().clear();
            m_model->setCurrentRow(row);
        }
        loadEntry();
    });
    connect(m_grid, &RegisterGrid::deleteRequested, this, &TaxBookPage::removeEntries);
}

GridSelection &TaxBookPage::selection() const
{
    return m_grid->selection();
}

void TaxBookPage::buildFilterBar(QWidget *bar)
{
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    auto *datesRow = new QHBoxLayout;
    auto *outputRow = new QHBoxLayout;
    rows->addLayout(row);
    rows->addLayout(datesRow);
    rows->addLayout(outputRow);
    m_filterSeller = combo("cbbFiltrationVendorPKPiR", false, bar);
    m_filterSeller->setMinimumContentsLength(12);
    m_period = combo("cbbFiltrationPeriodPKPiR", false, bar);
    m_period->addItems(RegisterPeriod::periodNames());
    m_from = datePicker("dtpBeginningPKPiR", bar);
    m_to = datePicker("dtpEndingPKPiR", bar);
    QPushButton *preview = dialogButton("btnPreviewPKPiR", QStringLiteral("Podgląd księgi"), bar);
    QPushButton *print = dialogButton("btnPrintPKPiR", QStringLiteral("Wydruk księgi"), bar);
    m_titlePage = new QCheckBox(QStringLiteral("Strona tytułowa"), bar);
    m_titlePage->setObjectName(QStringLiteral("chkTitlePagePKPiR"));
    // The dates have a row of their own: beside the entry form one row holds the four
    // filters whole only on a wide window.
    const std::pair<const char *, QWidget *> fields[] = {
            {"Sprzedawca", m_filterSeller}, {"Okres", m_period},
            {"Od kiedy", m_from},           {"Do kiedy", m_to}};
    for (const auto &[caption, field] : fields) {
        QHBoxLayout *line = field == m_from || field == m_to ? datesRow : row;
        auto *label = new QLabel(QString::fromUtf8(caption), bar);
        label->setBuddy(field);
        line->addWidget(label);
        line->addWidget(field);
    }
    row->addStretch();
    datesRow->addStretch();
    outputRow->addWidget(preview);
    outputRow->addWidget(print);
    outputRow->addWidget(m_titlePage);
    outputRow->addStretch();
    connect(m_filterSeller, &QComboBox::activated, this, &TaxBookPage::filter);
    connect(m_period, &QComboBox::activated, this, &TaxBookPage::periodChanged);
    connect(m_from, &QDateEdit::dateChanged, this, &TaxBookPage::datesChanged);
    connect(m_to, &QDateEdit::dateChanged, this, &TaxBookPage::datesChanged);
    connect(preview, &QPushButton::clicked, this, [this] { printBook(0); });
    connect(print, &QPushButton::clicked, this, [this] { printBook(1); });
}

QWidget *TaxBookPage::buildEntryForm()
{
    auto *group = new QGroupBox(QStringLiteral(" Nowy wpis do księgi "), this);
    group->setObjectName(QStringLiteral("gbNewEntryPKPiR"));
    auto *form = new QFormLayout(group);
    m_number = new QLineEdit(group);
    m_number->setObjectName(QStringLiteral("edtNumberPKPiR"));
    m_number->setMaxLength(25);
    m_seller = combo("cbbVendorPKPiR", false, group);
    m_purchaser = combo("cbbPurchaserPKPiR", false, group);
    m_documentNumber = new QLineEdit(group);
    m_documentNumber->setObjectName(QStringLiteral("edtDocumentNumberPKPiR"));
    m_documentNumber->setMaxLength(30);
    m_amount = new QLineEdit(QStringLiteral("0"), group);
    m_amount->setObjectName(QStringLiteral("edtAmountPKPiR"));
    m_amount->setAlignment(Qt::AlignRight);
    m_date = datePicker("dtpIssueDatePKPiR", group);
    m_date->setDate(currentDate());
    m_event = combo("cbbEconomicEventPKPiR", true, group);
    m_event->lineEdit()->setMaxLength(50);
    m_column = combo("cbbPkwiuKolumna", false, group);
    m_column->addItems({QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("10"),
                        QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                        QStringLiteral("14")});
    const std::pair<const char *, QWidget *> fields[] = {
            {"Numer wpisu", m_number},
            {"Sprzedawca", m_seller},
            {"Nabywca", m_purchaser},
            {"Numer dokumentu", m_documentNumber},
            {"Kwota", m_amount},
            {"Data wystawienia", m_date},
            {"Zdarzenie gospodarcze", m_event},
            {"Kol.", m_column}};
    for (const auto &[caption, field] : fields)
        form->addRow(QString::fromUtf8(caption), field);
    auto *row = new QHBoxLayout;
    QPushButton *newButton = dialogButton("btnNewEntryPKPiR", QStringLiteral("Nowy"), group);
    QPushButton *save = dialogButton("btnSaveEntryPKPiR", QStringLiteral("Zapisz"), group);
    row->addStretch();
    row->addWidget(newButton);
    row->addWidget(save);
    form->addRow(row);
    connect(m_seller, &QComboBox::activated, this, &TaxBookPage::proposeNumber);
    connect(m_amount, &QLineEdit::editingFinished, this, &TaxBookPage::normaliseAmount);
    connect(newButton, &QPushButton::clicked, this, &TaxBookPage::newEntry);
    connect(save, &QPushButton::clicked, this, &TaxBookPage::saveEntry);
    return group;
}

QWidget *TaxBookPage::buildEventsGroup()
{
    auto *group = new QGroupBox(QStringLiteral(" Identyfikatory zdarzeń gospodarczych "), this);
    group->setObjectName(QStringLiteral("GroupBox17"));
    auto *layout = new QVBoxLayout(group);
    m_events = new QStandardItemModel(0, 1, this);
    m_events->setHorizontalHeaderLabels({QStringLiteral("Identyfikator")});
    m_eventsGrid = new QTableView(group);
    m_eventsGrid->setObjectName(QStringLiteral("dbgrdEconomicEvents"));
    m_eventsGrid->setModel(m_events);
    m_eventsGrid->horizontalHeader()->setStretchLastSection(true);
    m_eventsGrid->verticalHeader()->hide();
    m_eventsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_eventsGrid, 1);
    auto *row = new QHBoxLayout;
    QToolButton *add = registerSpeedButton("btnAddEconomicEvent", QStringLiteral("+"),
                                           QStringLiteral("Dodaj pozycję"), group);
    QToolButton *remove = registerSpeedButton("btnRemoveEconomicEvent", QStringLiteral("−"),
                                              QStringLiteral("Usuń pozycję"), group);
    QToolButton *refresh = registerSpeedButton("btnRefreshEconomicEvents", QStringLiteral("↻"),
                                               QStringLiteral("Odśwież zmiany"), group);
    row->addWidget(add);
    row->addWidget(remove);
    row->addWidget(refresh);
    row->addStretch();
    layout->addLayout(row);
    m_defaultSales = combo("cbbDefaultSalesEconomicEvent", false, group);
    m_defaultPurchase = combo("cbbDefaultPurchaseEconomicEvent", false, group);
    auto *defaults = new QFormLayout;
    defaults->setRowWrapPolicy(QFormLayout::WrapAllRows);
    defaults->addRow(QStringLiteral("Domyślne zdarzenie dla faktur sprzedażowych"),
                     m_defaultSales);
    defaults->addRow(QStringLiteral("Domyślne zdarzenie dla faktur zakupowych"),
                     m_defaultPurchase);
    layout->addLayout(defaults);
    connect(add, &QToolButton::clicked, this, &TaxBookPage::addEconomicEventRow);
    connect(remove, &QToolButton::clicked, this, &TaxBookPage::removeEconomicEventRow);
    connect(refresh, &QToolButton::clicked, this, &TaxBookPage::refreshEconomicEvents);
    connect(m_events, &QStandardItemModel::itemChanged, this, &TaxBookPage::eventEdited);
    connect(m_defaultSales, &QComboBox::textActivated, this, [this](const QString &text) {
        setDefaultSalesEvent(text);
        emit defaultEventsChanged(getDefaultSalesEvent(), getDefaultPurchaseEvent());
    });
    connect(m_defaultPurchase, &QComboBox::textActivated, this, [this](const QString &text) {
        setDefaultPurchaseEvent(text);
        emit defaultEventsChanged(getDefaultSalesEvent(), getDefaultPurchaseEvent());
    });
    return group;
}

void TaxBookPage::loadSettings(const IIniFile &ini)
{
    setDefaultSalesEvent(ini.getString(s_section, QStringLiteral("sDomysle1"), QString()));
    setDefaultPurchaseEvent(ini.getString(s_section, QStringLiteral("sDomysle2"), QString()));
    {
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        const QSignalBlocker blockPeriod(m_period);
        m_from->setDate(ini.getDate(s_section, QStringLiteral("Poczatek"), QDate(2000, 1, 1)));
        m_to->setDate(ini.getDate(s_section, QStringLiteral("Koniec"),
                                  currentDate().addDays(365)));
        const int period = ini.getInt(s_section, QStringLiteral("Okres"), 3);
        m_period->setCurrentIndex(period >= 0 && period < m_period->count() ? period : 0);
    }
    m_storedFilterSeller = ini.getString(s_section, QStringLiteral("Sprzedawca"), QString());
    selectText(m_filterSeller, m_storedFilterSeller);
    emit defaultEventsChanged(getDefaultSalesEvent(), getDefaultPurchaseEvent());
    periodChanged();
}

void TaxBookPage::saveSettings(IIniFile &ini) const
{
    ini.setString(s_section, QStringLiteral("sDomysle1"), getDefaultSalesEvent());
    ini.setString(s_section, QStringLiteral("sDomysle2"), getDefaultPurchaseEvent());
    ini.setDate(s_section, QStringLiteral("Poczatek"), m_from->date());
    ini.setDate(s_section, QStringLiteral("Koniec"), m_to->date());
    ini.setInt(s_section, QStringLiteral("Okres"), std::max(0, m_period->currentIndex()));
    ini.setString(s_section, QStringLiteral("Sprzedawca"), m_filterSeller->currentText());
}

void TaxBookPage::fillSellerCombo(QComboBox *box)
{
    const QString kept = box->currentText();
    const QSignalBlocker block(box);
    ComboChoiceList list(box);
    Vendor::fillComboBox(list, false);
    if (!kept.isEmpty() && box->findText(kept) >= 0)
        box->setCurrentIndex(box->findText(kept));
}

void TaxBookPage::enterPage()
{
    if (!isDatabaseUsable())
        return;
    try {
        if (m_filterSeller->count() == 0 && !m_storedFilterSeller.isEmpty())
            m_filterSeller->addItem(m_storedFilterSeller);
        selectText(m_filterSeller, m_filterSeller->currentText().isEmpty()
                                           ? m_storedFilterSeller
                                           : m_filterSeller->currentText());
        fillSellerCombo(m_filterSeller);
        fillSellerCombo(m_seller);
        {
            const QSignalBlocker block(m_purchaser);
            ComboChoiceList purchasers(m_purchaser);
            Purchaser::fillComboBox(purchasers, QStringLiteral("-- wszyscy --"), true);
        }
        refreshEconomicEvents();
        filter();
        showDefaultEvents();
    } catch (const std::exception &e) {
        logFailure("ZakladkaMainChange", QString::fromUtf8(e.what()));
    }
}

void TaxBookPage::showDefaultEvents()
{
    selectText(m_defaultSales, getDefaultSalesEvent());
    selectText(m_defaultPurchase, getDefaultPurchaseEvent());
}

void TaxBookPage::proposeNumber()
{
    Vendor *seller = new Vendor;
    const bool found = seller->load(m_seller->currentText(), false);
    const QString schemeId = seller->getNumerationId();
    seller->release();
    if (!found)
        return;
    Numeration scheme;
    if (!scheme.load(schemeId))
        return;
    m_scheme = scheme;
    m_number->setText(m_scheme.nextNumber(documentTypes(19), m_issueDate ? m_issueDate()
                                                                         : currentDate(),
                                          m_purchaser->currentText(), m_seller->currentText(),
                                          false));
}

void TaxBookPage::normaliseAmount()
{
    m_amount->setText(formatMoneyText(sanitizeNumber(m_amount->text(), true), 2));
}

void TaxBookPage::newEntry()
{
    if (!isDatabaseUsable())
        return;
    {
        const QSignalBlocker block(m_purchaser);
        m_purchaser->setCurrentIndex(-1);
        m_purchaser->clear();
        ComboChoiceList purchasers(m_purchaser);
        Purchaser::fillComboBox(purchasers, QStringLiteral("-- wszyscy --"), true);
    }
    clearEntry();
}

void TaxBookPage::clearEntry()
{
    if (!isDatabaseUsable())
        return;
    {
        const QSignalBlocker block(m_seller);
        m_seller->clear();
        ComboChoiceList sellers(m_seller);
        Vendor::fillComboBox(sellers, false);
    }
    proposeNumber();
    m_documentNumber->clear();
    m_amount->setText(QStringLiteral("0"));
    m_date->setDate(currentDate());
}

void TaxBookPage::saveEntry()
{
    // The typed amount counts as it would after leaving the field.
    const double amount = typedAmount(sanitizeNumber(m_amount->text(), true), 2);
    taxBook entry(m_seller->currentText(), m_purchaser->currentText(), m_number->text(),
                  m_documentNumber->text(), m_event->currentText(), m_column->currentText(),
                  amount, m_date->date());
    const bool overwrite = taxBook::exists(m_number->text());
    const bool saved = entry.save(m_scheme);
    refreshList();
    // A new entry stored, the form starts the next one under the next number; an
    // overwritten entry stays shown.
    if (saved && !overwrite)
        newEntry();
}

void TaxBookPage::loadEntry()
{
    try {
        selection().selectCurrent();
        if (selection().selectedCount() == 0) {
            showNotice(0);
            return;
        }
        const int row = m_model->currentRow();
        taxBook entry;
        if (!entry.load(m_model->value(row, QStringLiteral("NR_KSIEGA")).toString()))
            return;
        m_number->setText(entry.getNumber());
        selectText(m_seller, entry.getSellerId());
        selectText(m_purchaser, entry.getBuyerId());
        m_documentNumber->setText(entry.getDocumentNumber());
        m_amount->setText(QString::number(entry.getAmount(), 'g', 15));
        normaliseAmount();
        m_date->setDate(entry.getDate());
        {
            const QSignalBlocker block(m_event);
            const int index = m_event->findText(entry.getEvent());
            m_event->setCurrentIndex(index);
            if (index < 0)
                m_event->setEditText(entry.getEvent());
        }
        selectText(m_column, entry.getColumn());
    } catch (const std::exception &e) {
        logFailure("btnLoadEntryPKPiRClick", QString::fromUtf8(e.what()));
    }
}

void TaxBookPage::removeEntries()
{
    if (!bookHasEntries())
        return;
    selection().selectCurrent();
    const QList<int> rows = selection().selectedRows();
    if (rows.isEmpty() || !confirmAction(5, unsigned(rows.size())))
        return;
    // Rows that come from documents have no entry number: they are deleted with their
    // documents on the registers' page.
    QList<int> entries;
    for (int row : rows) {
        if (m_model->value(row, QStringLiteral("NR_KSIEGA")).toString().isEmpty())
            showMessage(63);
        else
            entries.append(row);
    }
    selection().clear();
    if (!entries.isEmpty() && !m_model->deleteRows(entries) && !m_model->writeTold()) {
        logFailure("btnRemoveEntryPKPiRClick", m_model->errorText());
        showMessage(40);
    }
    if (m_model->isOpen() && entries.isEmpty())
        m_model->refresh();
    selection().clear();
    selection().selectCurrent();
}

void TaxBookPage::refreshList()
{
    if (!m_model->isOpen())
        return;
    refreshKeepingRow(selection(), QStringLiteral("NR_KSIEGA"), [this] { m_model->refresh(); });
}

void TaxBookPage::filter()
{
    if (!isDatabaseUsable())
        return;
    const RegisterStatement statement =
            taxBook::filter(m_from->date(), m_to->date(), m_filterSeller->currentText());
    m_model->setStatement(statement.sql, statement.values);
    if (!m_model->open())
        logFailure("filter", m_model->errorText());
    selection().clear();
    m_model->setCurrentRow(m_model->rowCount() - 1);
    selection().selectCurrent();
}

void TaxBookPage::periodChanged()
{
    {
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        setDatePeriod(m_period->currentIndex(), m_from, m_to);
    }
    filter();
}

void TaxBookPage::datesChanged()
{
    {
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        fixDateRange(m_from, m_to);
    }
    filter();
}

void TaxBookPage::printBook(int mode)
{
    try {
        ksiega book(m_filterSeller->currentText(), m_from->date(), m_to->date(),
                    m_titlePage->isChecked());
        book.prepare(mode);
    } catch (const std::exception &e) {
        logFailure(mode == 0 ? "btnPreviewPKPiRClick" : "btnPrintPKPiRClick",
                   QString::fromUtf8(e.what()));
    }
}

void TaxBookPage::fillEventCombo(QComboBox *box, bool keepText)
{
    const QString kept = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    fillListFromTable(box, QStringLiteral("ZDARZENIA"), QStringLiteral("IDENT"), kept);
    if (keepText && box->isEditable() && box->findText(kept, Qt::MatchFixedString) < 0)
        box->setEditText(kept);
}

void TaxBookPage::refreshEconomicEvents()
{
    if (!isDatabaseUsable())
        return;
    m_fillingEvents = true;
    m_events->removeRows(0, m_events->rowCount());
    for (const QString &name : economicEventNames()) {
        auto *item = new QStandardItem(name);
        item->setData(name, Qt::UserRole);
        m_events->appendRow(item);
    }
    m_fillingEvents = false;
    fillEventCombo(m_defaultSales, false);
    fillEventCombo(m_defaultPurchase, false);
    fillEventCombo(m_event, true);
    showDefaultEvents();
}

void TaxBookPage::addEconomicEventRow()
{
    auto *item = new QStandardItem;
    m_fillingEvents = true;
    m_events->appendRow(item);
    m_fillingEvents = false;
    const QModelIndex index = m_events->indexFromItem(item);
    m_eventsGrid->setCurrentIndex(index);
    m_eventsGrid->setFocus();
    m_eventsGrid->edit(index);
}

void TaxBookPage::eventEdited(QStandardItem *item)
{
    if (m_fillingEvents)
        return;
    const QVariant stored = item->data(Qt::UserRole);
    const QString name = item->text().trimmed();
    QString error;
    const bool written = stored.isValid() ? renameEconomicEvent(stored.toString(), name, &error)
                                          : addEconomicEvent(name, &error);
    if (!written) {
        showMessageText(MessageType::Error, error);
        return;
    }
    m_fillingEvents = true;
    if (name.isEmpty())
        item->setData(QVariant(), Qt::UserRole);
    else
        item->setData(name, Qt::UserRole);
    m_fillingEvents = false;
    fillEventCombo(m_defaultSales, false);
    fillEventCombo(m_defaultPurchase, false);
    fillEventCombo(m_event, true);
    showDefaultEvents();
}

void TaxBookPage::removeEconomicEventRow()
{
    const QModelIndex current = m_eventsGrid->currentIndex();
    if (!current.isValid() || !askConfirmation(9))
        return;
    const QVariant stored = m_events->item(current.row())->data(Qt::UserRole);
    if (stored.isValid() && !removeEconomicEvent(stored.toString())) {
        showMessage(40);
        return;
    }
    m_events->removeRow(current.row());
    fillEventCombo(m_defaultSales, false);
    fillEventCombo(m_defaultPurchase, false);
    fillEventCombo(m_event, true);
    showDefaultEvents();
}
