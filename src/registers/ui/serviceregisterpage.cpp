/*
 * Runs a page that keeps either devices or vehicles: an entry panel, a filtered list of stored
 * records and the order history of the current one. The kind chosen at construction decides the
 * columns, the edits, the messages and whether Repair or Vehicle does the database work. Changes
 * made through the filters, the titles or a save all lead to reload(), which builds the statement
 * anew and makes a row current; the model's currentRowChanged then fills the history. The panel's
 * edits are known only by index, so fieldsOf(), saveEntry() and loadEntry() must agree on their
 * order. activate() fills the owner combos and reads the list for the first time.
 */
#include "serviceregisterpage.h"

#include "navigationbuttons.h"
#include "registergrid.h"
#include "registerwidgets.h"

#include <database/tformdatabase.h>
#include <frame/messages.h>
#include <frame/notices.h>
#include <frame/startuperrorstate.h>
#include <frame/ui/formhelpers.h>
#include <masterdata/purchaser.h>
#include <masterdata/repair.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/vehicle.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// One edit of the entry panel.
struct ServiceRegisterPage::Field
{
    QString column;
    QString caption;
    const char *name;
    int maxLength;
};

namespace {

// A speed button whose name is put together from the page's prefix.
QToolButton *namedButton(const QString &name, const QString &text, const QString &hint,
                         QWidget *parent)
{
    // registerSpeedButton() takes a const char *, while these names are QStrings, some put
    // together at run time, so the name is set afterwards.
    QToolButton *made = registerSpeedButton("", text, hint, parent);
    made->setObjectName(name);
    return made;
}

// The position of an entry is the column number that a title click hands to sortBy() and on to
// Repair or Vehicle. Moving an entry changes the number its title sends, so their sort columns
// have to move with it.
QList<RegisterColumn> listColumns(ServiceRegisterPage::Kind kind)
{
    // Factory, serial, registration and engine numbers read as other ones when cut.
    const auto number = RegisterColumn::Kind::Number;
    if (kind == ServiceRegisterPage::Kind::Repairs)
        return {{QStringLiteral("NR"), QStringLiteral("Numer fabryczny"), 120, number},
                {QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Właściciel"), 120},
                {QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 120},
                {QStringLiteral("PRODUCENT"), QStringLiteral("Producent"), 120},
                {QStringLiteral("MODEL"), QStringLiteral("Model"), 120},
                {QStringLiteral("NUMER_SERYJNY"), QStringLiteral("Numer seryjny"), 120, number},
                {QStringLiteral("ROK_PRODUKCJI"), QStringLiteral("Rok produkcji"), 120, number}};
    return {{QStringLiteral("NR_REJ"), QStringLiteral("Numer rejestracyjny"), 110, number},
            {QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Właściciel"), 110},
            {QStringLiteral("MARKA"), QStringLiteral("Marka/model"), 150},
            {QStringLiteral("ROCZNIK"), QStringLiteral("Rocznik"), 80, number},
            {QStringLiteral("POJEMNOSC"), QStringLiteral("Pojemność"), 80, number},
            {QStringLiteral("PRZEBIEG"), QStringLiteral("Przebieg"), 100, number},
            {QStringLiteral("SILNIK"), QStringLiteral("Numer silnika"), 100, number},
            {QStringLiteral("NADWOZIE"), QStringLiteral("Numer nadwozia"), 100, number}};
}

// The two information texts take 420 of the 840 units of design width. They are plain text
// columns, so they are the ones that give way when the grid needs room for numbers, dates and
// amounts.
QList<RegisterColumn> historyColumns()
{
    using Kind = RegisterColumn::Kind;
    return {{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer zlecenia"), 100, Kind::Number},
            {QStringLiteral("DATA_WYST"), QStringLiteral("Data wystawienia"), 100, Kind::Date},
            {QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Właściciel"), 120},
            {QStringLiteral("BRUTTO"), QStringLiteral("Wartość"), 100, Kind::Amount},
            {QStringLiteral("INFOKLIENT"), QStringLiteral("Informacje Klient"), 210},
            {QStringLiteral("INFOSPRZEDAWCA"), QStringLiteral("Informacje Sprzedawca"), 210}};
}

} // namespace

// The order is a contract: the index here is the index in m_edits, which saveEntry() reads by
// number and loadEntry() fills by number. Entry 0 must stay the record's number, since saveEntry()
// requires it. The owner is missing on purpose, as it is a combo outside this list.
QList<ServiceRegisterPage::Field> ServiceRegisterPage::fieldsOf(Kind kind)
{
    if (kind == Kind::Repairs)
        return {{QStringLiteral("NR"), QStringLiteral("Numer fabryczny"),
                 "edtRepairRegistrationNumber", 20},
                {QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), "edtRepairName", 100},
                {QStringLiteral("PRODUCENT"), QStringLiteral("Producent"), "edtRepairProducer",
                 20},
                {QStringLiteral("MODEL"), QStringLiteral("Model"), "edtRepairModel", 50},
                {QStringLiteral("NUMER_SERYJNY"), QStringLiteral("Numer seryjny"),
                 "edtRepairSerialNumber", 50},
                {QStringLiteral("ROK_PRODUKCJI"), QStringLiteral("Rok produkcji"),
                 "edtRepairProductionYear", 20}};
    return {{QStringLiteral("NR_REJ"), QStringLiteral("Numer rejestracyjny"), "edtVehicleNumber",
             20},
            {QStringLiteral("MARKA"), QStringLiteral("Marka/model"), "edtVehicleMark", 100},
            {QStringLiteral("POJEMNOSC"), QStringLiteral("Pojemność silnika"),
             "edtVehicleCapacity", 20},
            {QStringLiteral("ROCZNIK"), QStringLiteral("Rok produkcji"),
             "edtVehicleYearOfProduction", 10},
            {QStringLiteral("SILNIK"), QStringLiteral("Numer silnika"), "edtVehicleEngineNumber",
             50},
            {QStringLiteral("NADWOZIE"), QStringLiteral("Numer nadwozia"),
             "edtVehicleChassicNumber", 50},
            {QStringLiteral("PRZEBIEG"), QStringLiteral("Przebieg"), "edtVehicleCourse", 20}};
}

// Builds the same layout for both kinds and differs only in names, texts, columns and table.
// Without a form database both models get a default, invalid QSqlDatabase, so the page can still
// be built. No list is read here; that waits for activate().
ServiceRegisterPage::ServiceRegisterPage(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_model(new RegisterModel(formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase(),
                                this))
    , m_history(new RegisterModel(
              formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase(), this))
{
    const bool repairs = kind == Kind::Repairs;
    const QString prefix = repairs ? QStringLiteral("Repair") : QStringLiteral("Vehicle");
    setObjectName(repairs ? QStringLiteral("TabSheet21Content")
                          : QStringLiteral("TabSheet19Content"));
    const ServiceTable &table = repairs ? Repair::table() : Vehicle::table();
    m_model->setColumns(listColumns(kind));
    // The key column given here is more than the rule for writing: loadEntry(),
    // refreshKeepingCurrent() and showHistory() read it back to learn which column identifies a
    // row.
    m_model->setUpdateRule({table.table, table.numberColumn, {}});
    m_history->setColumns(historyColumns());
    auto *layout = new QVBoxLayout(this);

    // The entry panel.
    auto *entry = new QGroupBox(repairs ? QStringLiteral(" Dodaj urządzenie")
                                        : QStringLiteral(" Dodaj pojazd "),
                                this);
    auto *form = new QFormLayout(entry);
    const QList<Field> fields = fieldsOf(kind);
    for (int i = 0; i < fields.size(); ++i) {
        auto *line = new QLineEdit(entry);
        line->setObjectName(QLatin1String(fields.at(i).name));
        line->setMaxLength(fields.at(i).maxLength);
        // Appended in the order of fieldsOf(), which gives each edit the index used by edit().
        m_edits.append(line);
        form->addRow(fields.at(i).caption, line);
        // The owner's row goes in right after the number. It is not appended to m_edits, so the
        // next edit still has index 1.
        if (i == 0) {
            m_owner = new QComboBox(entry);
            // With the prefix "Repair" this gives "cbbRepairOwner", with "Vehicle"
            // "cbbVehicleOwner".
            m_owner->setObjectName(QStringLiteral("cbb%1Owner").arg(prefix));
            m_owner->setEditable(true);
            m_owner->setMaxVisibleItems(14);
            // lineEdit() is null until the combo is editable, so setEditable() has to come first.
            m_owner->lineEdit()->setMaxLength(100);
            form->addRow(QStringLiteral("Właściciel"), m_owner);
        }
    }
    auto *entryButtons = new QHBoxLayout;
    QToolButton *clear = namedButton(repairs ? QStringLiteral("btnRepairNew")
                                        : QStringLiteral("btnVehicleClear"),
                                repairs ? QStringLiteral("Nowy") : QStringLiteral("Wyczyść"),
                                repairs ? QStringLiteral("Rozpocznij dodawanie nowego urządzenia "
                                                         "do bazy")
                                        : QStringLiteral("Rozpocznij dodawanie nowego pojazdu "
                                                         "do bazy"),
                                entry);
    QToolButton *save = namedButton(QStringLiteral("btn%1Save").arg(prefix), QStringLiteral("Zapisz"),
                               repairs ? QStringLiteral("Zapisz urządzenie do bazy")
                                       : QStringLiteral("Zapisz pojazd do bazy"),
                               entry);
    entryButtons->addWidget(clear);
    entryButtons->addWidget(save);
    form->addRow(entryButtons);

    // The list with its buttons and filters.
    auto *list = new QGroupBox(repairs ? QStringLiteral(" Baza urządzeń ")
                                       : QStringLiteral(" Baza samochodów"),
                               this);
    auto *listLayout = new QVBoxLayout(list);
    m_grid = new RegisterGrid(m_model, list);
    m_grid->setObjectName(repairs ? QStringLiteral("dbgridRepair")
                                  : QStringLiteral("dbgridVehicle"));
    listLayout->addWidget(m_grid, 1);
    auto *navigation = new QHBoxLayout;
    // selection() reaches through m_grid, so the grid must exist before the navigation buttons are
    // made.
    const NavigationButtons buttons =
        addNavigationButtons(navigation, QStringLiteral("btn") + prefix, selection(), list);
    m_byOwner = new QCheckBox(repairs ? QStringLiteral("według własciciela")
                                      : QStringLiteral("według właściciela"),
                              list);
    m_byOwner->setObjectName(repairs ? QStringLiteral("CheckBox5")
                                     : QStringLiteral("chkRepairFilterByOwner"));
    m_ownerFilter = new QComboBox(list);
    m_ownerFilter->setObjectName(QStringLiteral("cbb%1OwnerFilter").arg(prefix));
    m_ownerFilter->setEditable(true);
    m_numberFilter = new QLineEdit(list);
    m_numberFilter->setObjectName(repairs ? QStringLiteral("edtRepairNrFilter")
                                          : QStringLiteral("edtRepairRegNrFilter"));
    auto *filterLabel = new QLabel(repairs ? QStringLiteral("Filtruj numery fabryczne")
                                           : QStringLiteral("Filtruj numery rejestracyjne"),
                                   list);
    filterLabel->setBuddy(m_numberFilter);
    QToolButton *load = namedButton(QStringLiteral("btn%1Load").arg(prefix),
                               QStringLiteral("Wczytaj do edycji"),
                               repairs ? QStringLiteral("Wczytaj urządzenie do edycji")
                                       : QStringLiteral("Wczytaj pojazd do edycji"),
                               list);
    load->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The filters below the buttons: beside the entry panel one row holds them whole
    // only on a wide window.
    navigation->addStretch();
    navigation->addWidget(load);
    listLayout->addLayout(navigation);
    auto *filters = new QHBoxLayout;
    filters->addWidget(m_byOwner);
    filters->addWidget(m_ownerFilter, 1);
    filters->addSpacing(8);
    filters->addWidget(filterLabel);
    filters->addWidget(m_numberFilter, 1);
    listLayout->addLayout(filters);

    auto *history = new QGroupBox(repairs ? QStringLiteral(" Historia zleceń")
                                          : QStringLiteral(" Historia zleceń "),
                                  this);
    auto *historyLayout = new QVBoxLayout(history);
    // A register's grid: its numbers, dates and amounts whole, its titles on two lines
    // where one is too narrow.
    m_historyGrid = new RegisterGrid(m_history, history);
    m_historyGrid->setObjectName(repairs ? QStringLiteral("dbgridRepairArchives")
                                         : QStringLiteral("dbgridVehicleArchives"));
    historyLayout->addWidget(m_historyGrid);

    auto *top = new QHBoxLayout;
    top->addWidget(entry);
    top->addWidget(list, 1);
    layout->addLayout(top, 2);
    layout->addWidget(history, 1);

    // Connected last, when the widgets and the combo's line edit exist and the set-up above can no
    // longer start a handler.
    connect(clear, &QToolButton::clicked, this, &ServiceRegisterPage::clearEntry);
    connect(save, &QToolButton::clicked, this, &ServiceRegisterPage::saveEntry);
    connect(load, &QToolButton::clicked, this, &ServiceRegisterPage::loadEntry);
    connect(buttons.remove, &QToolButton::clicked, this, &ServiceRegisterPage::deleteSelected);
    connect(buttons.refresh, &QToolButton::clicked, this,
            &ServiceRegisterPage::refreshKeepingCurrent);
    connect(m_grid, &RegisterGrid::activated, this, &ServiceRegisterPage::loadEntry);
    connect(m_grid, &RegisterGrid::deleteRequested, this, &ServiceRegisterPage::deleteSelected);
    connect(m_grid, &RegisterGrid::titleClicked, this, &ServiceRegisterPage::sortBy);
    // The filter signals used here, clicked, textActivated and textEdited, come from the user and
    // not from setEditText() or setChecked(). Each typed character therefore reads the list again,
    // while fillOwners() can set the combos without a reload.
    connect(m_byOwner, &QCheckBox::clicked, this, &ServiceRegisterPage::reload);
    connect(m_ownerFilter, &QComboBox::textActivated, this, &ServiceRegisterPage::reload);
    connect(m_ownerFilter->lineEdit(), &QLineEdit::textEdited, this,
            &ServiceRegisterPage::reload);
    connect(m_numberFilter, &QLineEdit::textEdited, this, &ServiceRegisterPage::reload);
    // The history follows the model's current row, not a click in the grid, so a row made current
    // by reload() or by the keyboard fills it too.
    connect(m_model, &RegisterModel::currentRowChanged, this, &ServiceRegisterPage::showHistory);
}

ServiceRegisterPage::~ServiceRegisterPage() = default;

GridSelection &ServiceRegisterPage::selection() const
{
    return m_grid->selection();
}

QLineEdit *ServiceRegisterPage::edit(int index) const
{
    // value() gives null for an index outside the list, and the callers use the result without a
    // test, so they must keep to the indexes of fieldsOf().
    return m_edits.value(index);
}

void ServiceRegisterPage::fillOwners()
{
    for (QComboBox *combo : {m_owner, m_ownerFilter}) {
        const QSignalBlocker blocker(combo);
        // Saved before the refill and put back after it, so a typed name survives even when the
        // list does not hold it. An empty combo gets the default purchaser instead, and that goes
        // for the filter combo as well as the entry panel.
        const QString text = combo->currentText();
        ComboChoiceList owners(combo);
        Purchaser::fillComboBox(owners, QString(), true);
        combo->setEditText(text.isEmpty() ? Purchaser::getDefault() : text);
    }
}

void ServiceRegisterPage::activate()
{
    // The owners come first because reload() reads the filter combo's text when the owner box is
    // ticked.
    fillOwners();
    reload();
}

// Empties the panel only; the list, its filters and the stored records stay as they are.
void ServiceRegisterPage::clearEntry()
{
    for (QLineEdit *line : std::as_const(m_edits))
        line->clear();
    // fillOwners() would not do here: it keeps a text that is already in the combo, while a
    // cleared panel must go back to the default owner.
    const QSignalBlocker blocker(m_owner);
    ComboChoiceList owners(m_owner);
    Purchaser::fillComboBox(owners, QString(), true);
    m_owner->setEditText(Purchaser::getDefault());
}

void ServiceRegisterPage::saveEntry()
{
    const bool repairs = m_kind == Kind::Repairs;
    // The checks run in turn and the first that fails ends the save, before anything is written
    // and with the panel left as typed.
    if (!requireEditText(edit(0), repairs ? 43 : 41))
        return;
    if (!requireControlText(m_owner, 42))
        return;
    const QString owner = m_owner->currentText();
    // Only for a device does the page itself ask whether the owner exists; for a vehicle the typed
    // name goes on to Vehicle as it stands.
    if (repairs && !Purchaser::exists(owner, true))
        return;
    // Index i means entry i of fieldsOf(). The constructors have their own order: the owner comes
    // second in both, and Vehicle takes the year, text(3), well before the capacity, text(2).
    const auto text = [this](int index) { return edit(index)->text(); };
    if (repairs) {
        Repair repair(text(0), owner, text(1), text(2), text(3), text(4), text(5));
        if (!repair.save())
            showMessageText(MessageType::Error, QStringLiteral("Błąd podczas zapisywania "
                                                               "urządzenia."));
    } else {
        // Panel: number, make, capacity, year, engine, body, mileage.
        Vehicle vehicle(text(0), owner, text(1), text(3), text(4), text(5), text(2), text(6));
        if (!vehicle.save())
            showNotice(2);
    }
    // Reached after a failed save too. The row that was current before the save is looked up
    // again, so a newly added record does not become current by itself unless the old row is gone
    // or there was none.
    refreshKeepingCurrent();
}

void ServiceRegisterPage::loadEntry()
{
    const int row = m_model->currentRow();
    if (row < 0)
        return;
    // Only the number is taken from the list; the other values come from the record that load()
    // reads for it.
    const QString number = m_model->value(row, m_model->updateRule().keyColumn).toString();
    if (m_kind == Kind::Repairs) {
        Repair repair;
        // When the record cannot be loaded the panel keeps what it held, since no edit has been
        // touched yet.
        if (!repair.load(number))
            return;
        // Same order as the device entries of fieldsOf(): six values for six edits. One value more
        // would make edit(i) null in the loop below.
        const QStringList values{repair.getNumber(), repair.getName(), repair.getProducer(),
                                 repair.getModel(), repair.getSerialNumber(),
                                 repair.getProductionYear()};
        for (int i = 0; i < values.size(); ++i)
            edit(i)->setText(values.at(i));
        m_owner->setEditText(repair.getCustomer());
    } else {
        Vehicle vehicle;
        if (!vehicle.load(number))
            return;
        // Capacity stands before year here, as in the panel and unlike the constructor call in
        // saveEntry().
        const QStringList values{vehicle.getNumber(), vehicle.getMake(), vehicle.getCapacity(),
                                 vehicle.getYear(),   vehicle.getEngine(), vehicle.getBody(),
                                 vehicle.getMileage()};
        for (int i = 0; i < values.size(); ++i)
            edit(i)->setText(values.at(i));
        m_owner->setEditText(vehicle.getCustomer());
    }
}

void ServiceRegisterPage::deleteSelected()
{
    // The current row may have been taken out of the selection with a Ctrl click, so it is
    // selected again before basicDelete() works on the selection.
    selection().selectCurrent();
    basicDelete(selection());
}

void ServiceRegisterPage::reload()
{
    // Without a usable database the list, the selection and the history are left untouched.
    if (!isDatabaseUsable())
        return;
    // An unticked box and a ticked box with an empty combo both pass an empty owner.
    const QString owner = m_byOwner->isChecked() ? m_ownerFilter->currentText() : QString();
    const ServiceStatement statement = m_kind == Kind::Repairs
                                               ? Repair::filter(m_numberFilter->text(), owner)
                                               : Vehicle::filter(m_numberFilter->text(), owner);
    // The selection refers to the rows about to be replaced, so it is cleared before the model
    // gets its new statement.
    selection().clear();
    m_model->setStatement(statement.sql, statement.values);
    m_model->open();
    // Makes the last row current: row 11 of 12. An empty list gives -1, no current row, which
    // showHistory() also understands.
    m_model->setCurrentRow(m_model->rowCount() - 1);
    selection().selectCurrent();
}

void ServiceRegisterPage::refreshKeepingCurrent()
{
    const int current = m_model->currentRow();
    const QString key = m_model->updateRule().keyColumn;
    // Read before reload(), which moves the current row to the last one. Without a current row the
    // number stays empty and the result of reload() stands.
    const QString number = current >= 0 ? m_model->value(current, key).toString() : QString();
    reload();
    if (number.isEmpty())
        return;
    const int found = m_model->locate(key, number);
    // When the record was deleted or no longer passes the filters, it is not found and the last
    // row stays current.
    if (found >= 0) {
        // reload() has selected the last row; that selection is dropped so that it does not stay
        // beside the row found.
        selection().clear();
        m_model->setCurrentRow(found);
        selection().selectCurrent();
    }
}

void ServiceRegisterPage::sortBy(int column)
{
    markSortedColumn(*m_model, column);
    // The column is handed over by a static call and must be set before reload(), which asks the
    // same class for its statement but passes no column. The current row is not kept: after
    // sorting the last row is current.
    if (m_kind == Kind::Repairs)
        Repair::setSortColumn(column);
    else
        Vehicle::setSortColumn(column);
    reload();
}

void ServiceRegisterPage::showHistory(int row)
{
    // Closed before the test, so that a list without a current row does not go on showing the
    // orders of the previous record.
    m_history->close();
    if (row < 0)
        return;
    // The orders are looked up by the record's number, the key column of the list, and the same
    // call serves devices and vehicles.
    const ServiceStatement statement =
        Service::filterArchive(m_model->value(row, m_model->updateRule().keyColumn).toString());
    m_history->setStatement(statement.sql, statement.values);
    m_history->open();
}
