/*
 * Builds the order page on top of the shared filter page and keeps its lower half in step with the
 * current row. Moving through the list makes the binding send a row state, from which the paid
 * box, the seller's text and the positions grid are filled. Filter changes are written to the
 * shared record of list 8 before the list is read again. The constructor creates the widgets first
 * and connects the common handlers last, because those connections take the finished grid, buttons
 * and menu.
 */
#include "ordersregisterpage.h"

#include "navigationbuttons.h"
#include "registergrid.h"
#include "registerperiod.h"
#include "registerwidgets.h"

#include <database/tformdatabase.h>
#include <registers/activelistguard.h>
#include <masterdata/ui/choicelistmodel.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/vendor.h>
#include <registers/documentdelete.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registerbinding.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int s_ordersListId = 8;

// Positions and field names both matter here. Titles and hidden columns are set by index, 0 being
// the document number, so a column inserted in the middle shifts the later ones. Sorting and
// reading a value go by field name instead. The last entry has neither field nor title, just a
// width.
QList<RegisterColumn> orderColumns()
{
    using Kind = RegisterColumn::Kind;
    return {
        {QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer dokumentu"), 100, Kind::Number},
        {QStringLiteral("TYTUL"), QStringLiteral("Nagłówek"), 100},
        {QStringLiteral("DATA_WYST"), QStringLiteral("Data wyst."), 80, Kind::Date},
        {QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("Sprzedawca"), 100},
        {QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Nabywca"), 100},
        {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80, Kind::Amount, true},
        {QStringLiteral("WPLACONO"), QStringLiteral("Wpłacono"), 70, Kind::Amount, true},
        {QStringLiteral("POZOSTALO"), QStringLiteral("Pozostało"), 70, Kind::Amount, true},
        {QStringLiteral("INFOSPRZEDAWCA"), QStringLiteral("Uwagi dla sprzedawcy"), 130},
        {QString(), QString(), 20},
    };
}

// The fields must be columns of POZYCJE_ZLECENIA, which showRowState reads with SELECT *. As with
// the orders, setColumnTitle and hideColumn count these from 0, so index 2 is PKWIU.
QList<RegisterColumn> positionColumns()
{
    using Kind = RegisterColumn::Kind;
    return {
        {QStringLiteral("LP"), QStringLiteral("Lp."), 40, Kind::Number},
        {QStringLiteral("NAZWA"), QStringLiteral("Nazwa (rodzaj) towaru lub usługi"), 200},
        {QStringLiteral("PKWIU"), QStringLiteral("PKWiU "), 70, Kind::Number},
        {QStringLiteral("ILOSC"), QStringLiteral("Ilość/Zakres"), 70, Kind::Number},
        {QStringLiteral("JM"), QStringLiteral("Miara"), 50},
        {QStringLiteral("NETTO_JEDN"), QStringLiteral("Netto jedn."), 80, Kind::Amount},
        {QStringLiteral("NETTO"), QStringLiteral("Netto "), 80, Kind::Amount},
        {QStringLiteral("VAT"), QStringLiteral("VAT [%]"), 60, Kind::Number},
        {QStringLiteral("KWOTAVAT"), QStringLiteral("Kwota VAT"), 80, Kind::Amount},
        {QStringLiteral("BRUTTO"), QStringLiteral("Brutto "), 90, Kind::Amount},
    };
}

// The rules are built at the first call and live until the program ends, so the reference may be
// kept.
const DocumentDeleteRules &orderDeleteRules()
{
    // No document refers to an order and orders give back no numbers.
    static const DocumentDeleteRules rules{QStringLiteral("ZLECENIA"),
                                           QStringLiteral("NR_FAKTURY"),
                                           QStringLiteral("POZYCJE_ZLECENIA"),
                                           QStringLiteral("NR_FAKTURY"),
                                           {},
                                           QString(),
                                           {},
                                           10};
    return rules;
}

} // namespace

// The base constructor has already made the model, the grid and the binding, so the body can lay
// them out at once. Without a form database the positions model gets a default QSqlDatabase, which
// is an invalid connection, instead of a null pointer being followed.
OrdersRegisterPage::OrdersRegisterPage(QWidget *parent)
    : PartyFilterRegisterPage(s_ordersListId, QStringLiteral("ZLECENIA"), orderColumns(),
                              QStringLiteral("dbgrdArchiwum20"), QStringLiteral("Q_Zlecenia"),
                              parent)
    , m_positions(new RegisterModel(
              formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase(), this))
{
    setObjectName(QStringLiteral("ArchiwumZlecenia"));
    m_positions->setColumns(positionColumns());

    auto *layout = new QVBoxLayout(this);
    // The stretch factors share the height between the two grids about 3 to 1: of 400 pixels the
    // orders get some 300 and the positions 100, as long as minimum sizes allow. The panels added
    // later have no stretch.
    layout->addWidget(m_grid, 3);
    // A register's grid: the amounts whole and the edition's titles too.
    m_positionsGrid = new RegisterGrid(m_positions, this);
    m_positionsGrid->setObjectName(QStringLiteral("dbgrdWystawionePozycjeZlecenia"));
    layout->addWidget(m_positionsGrid, 1);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel15"));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    auto *buttons = new QHBoxLayout;
    // selection() is that of the order grid, so these buttons move through the orders; the
    // positions follow through the row state.
    const NavigationButtons navigation =
        addNavigationButtons(buttons, QStringLiteral("btnZlecenia"), selection(), panel);
    QToolButton *note = registerSpeedButton("sbtnNotatkaZlecenia", QStringLiteral("Notatka"),
                                    QStringLiteral("Notatka do zlecenia"), panel);
    buttons->addStretch();
    left->addLayout(buttons);
    // The note button under the others: in one row they would leave the filter group too
    // little room for the names at the window's default size.
    left->addWidget(note, 0, Qt::AlignLeft);
    // This call also sets m_paid, which showRowState uses, so it has to come before the binding is
    // connected.
    left->addWidget(addPaidBox(QStringLiteral("Zrealizowane"), QStringLiteral("checkZaplacona20"),
                               panel),
                    0, Qt::AlignLeft);
    panelLayout->addLayout(left);
    // The group adds itself to the panel's layout, so the place of this call decides where it
    // stands: right of the buttons and left of the seller's information.
    buildFilterGroup(panel);
    auto *infoGroup = new QGroupBox(QStringLiteral("Informacje dla sprzedawcy"), panel);
    infoGroup->setObjectName(QStringLiteral("GroupBoxInfoSprzedawca"));
    auto *infoLayout = new QVBoxLayout(infoGroup);
    m_sellerInfo = new QPlainTextEdit(infoGroup);
    m_sellerInfo->setObjectName(QStringLiteral("memoInfoSprzedawca"));
    m_sellerInfo->setReadOnly(true);
    infoLayout->addWidget(m_sellerInfo);
    panelLayout->addWidget(infoGroup, 1);
    layout->addWidget(panel);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel14"));
    buildButtons(bottom);
    layout->addWidget(bottom);
    // The menu must exist before connectRegisterPage below, which is given m_popup.
    buildPopupMenu();

    connectRegisterPage(this, navigation, note, m_grid, m_popup,
                        {[this] { deleteSelected(); }, [this] { refreshKeepingCurrent(); },
                         [this] { editNote(); }, [this] { emit loadRequested(); },
                         [this](int column) { sortBy(column); }});
    connect(m_binding, &RegisterBinding::rowChanged, this, &OrdersRegisterPage::showRowState);
}

OrdersRegisterPage::~OrdersRegisterPage() = default;

// A negative current row stands for no order and gives an empty string, so the model is not asked
// for a row it does not have.
QString OrdersRegisterPage::currentNumber() const
{
    const int row = m_model->currentRow();
    return row >= 0 ? m_model->value(row, QStringLiteral("NR_FAKTURY")).toString() : QString();
}

void OrdersRegisterPage::buildButtons(QWidget *panel)
{
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    const auto add = [this, panel, row](const char *name, const QString &text,
                                        const QString &hint) {
        QToolButton *button = registerSpeedButton(name, text, hint, panel);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(button);
        return button;
    };
    QToolButton *newOrder = add("SpeedButton1", QStringLiteral("Nowe zlecenie"),
                                QStringLiteral("Wystaw nowe zlecenie"));
    // The index in this table is the action number sent with outputRequested: 0 preview, 1 print,
    // 2 PDF, 3 e-mail. The pop-up menu sends the same numbers, so reordering the rows here would
    // make button and menu item disagree.
    const std::pair<const char *, std::pair<QString, QString>> outputs[] = {
        {"SpeedButton99", {QStringLiteral("Podgląd"), QStringLiteral("Podgląd zlecenia")}},
        {"SpeedButton100", {QStringLiteral("Druk"), QStringLiteral("Wydrukuj zlecenie")}},
        {"SpeedButton101",
         {QStringLiteral("PDF"), QStringLiteral("Zapisz zlecenie do pliku pdf")}},
        {"SpeedButton102",
         {QStringLiteral("E - mail"), QStringLiteral("Wysyłanie zlecenia na adres e-mail")}}};
    for (int action = 0; action < 4; ++action) {
        QToolButton *button = add(outputs[action].first, outputs[action].second.first,
                                  outputs[action].second.second);
        // The action is captured by value, so each button keeps its own number after the loop
        // ends. selectCurrent runs before the signal, so a directly connected receiver meets the
        // selection as that call left it; the pop-up items send the signal without this step.
        connect(button, &QToolButton::clicked, this, [this, action] {
            selection().selectCurrent();
            emit outputRequested(action);
        });
    }
    QToolButton *asInvoice =
        add("SpeedButton112", QStringLiteral("Wczytaj jako fakturę"),
            QStringLiteral("Wystaw nową fakturę na podstawie już wystawionej"));
    QToolButton *load = add("btnLoadZlecenie", QStringLiteral("Popraw"),
                            QStringLiteral("Popraw wybrane zlecenie"));
    row->addStretch();
    connect(newOrder, &QToolButton::clicked, this, [this] { emit newOrderRequested(); });
    connect(asInvoice, &QToolButton::clicked, this, [this] { emit loadAsInvoiceRequested(); });
    connect(load, &QToolButton::clicked, this, [this] { emit loadRequested(); });
}

// The steps depend on each other: the period controls and both party combos must exist before they
// are laid out, listed in m_filterControls and handed to connectFilterControls.
void OrdersRegisterPage::buildFilterGroup(QWidget *panel)
{
    const sortConfig &record = sortGetConfig(s_ordersListId);
    auto *group = new QGroupBox(QStringLiteral("      Filtruj zlecenia "), panel);
    group->setObjectName(QStringLiteral("GroupBox21"));
    auto *grid = new QGridLayout(group);
    addPeriodControls(group, grid, QStringLiteral("20"));
    m_seller = addPartyCombo(group, QStringLiteral("cbbSprzedawca20"));
    m_purchaser = addPartyCombo(group, QStringLiteral("cbbNabywca20"));
    m_purchaserChoices = installChoiceModel(m_purchaser);
    // Puts the caption in the given column and its control in the next one: column 3 gives the
    // caption column 3 and the combo column 4. Column 0 stays with the filter switch that
    // addPeriodControls has placed there.
    const auto label = [group, grid](const QString &text, QWidget *buddy, int row, int column) {
        auto *caption = new QLabel(text, group);
        caption->setBuddy(buddy);
        grid->addWidget(caption, row, column);
        grid->addWidget(buddy, row, column + 1);
    };
    label(QStringLiteral("Okres"), m_periodCombo, 0, 1);
    label(QStringLiteral("Od"), m_from, 1, 1);
    label(QStringLiteral("Do"), m_to, 2, 1);
    label(QStringLiteral("Sprzedawca"), m_seller, 0, 3);
    label(QStringLiteral("Nabywca"), m_purchaser, 1, 3);
    // The filter switch itself is left out of this list; disabled along with the others, it could
    // not be turned on again.
    m_filterControls = {m_periodCombo, m_seller, m_purchaser, m_from, m_to};
    // Either combo takes effect at once; a text that names nobody filters nothing.
    connectFilterControls();
    for (QWidget *control : std::as_const(m_filterControls))
        control->setEnabled(record.filterOn);
    // The cast is unchecked: the caller must have given the panel a QHBoxLayout before this point,
    // as the constructor does.
    static_cast<QHBoxLayout *>(panel->layout())->addWidget(group);
}

// createPopupMenu comes first because each item is added to the menu it makes; the items appear in
// the order of the calls.
void OrdersRegisterPage::buildPopupMenu()
{
    createPopupMenu(QStringLiteral("PopupMenu2"));
    connect(addPopupItem("MenuItem1", QStringLiteral("Popraw")), &QAction::triggered, this,
            [this] { emit loadRequested(); });
    connect(addPopupItem("WczytajjaknowfakturVAT1",
                         QStringLiteral("Wystaw jako nową fakturę  VAT")),
            &QAction::triggered, this, [this] { emit loadAsInvoiceRequested(); });
    connect(addPopupItem("WczytajtowarydozakadkiWystaw1",
                         QStringLiteral("Dodaj towary do zakładki \"Wystaw\"")),
            &QAction::triggered, this, [this] { emit addGoodsRequested(); });
    addOutputItems({"MenuItem2", "MenuItem3", "MenuItem4", "MenuItem5"});
    connect(addPopupItem("Dodajnotatk9", QStringLiteral("Dodaj notatkę")), &QAction::triggered,
            this, &OrdersRegisterPage::editNote);
}

void OrdersRegisterPage::fillPartyCombos()
{
    // The blockers last until the function returns, so clearing and filling the combos sends no
    // index or text changes to listeners.
    const QSignalBlocker sellerBlocker(m_seller);
    const QSignalBlocker purchaserBlocker(m_purchaser);
    // Both names come from the record and not from the combos, whose current text may change
    // during the refill.
    const QString seller = sortGetConfig(s_ordersListId).seller;
    const QString purchaser = sortGetConfig(s_ordersListId).purchaser;
    ComboChoiceList sellers(m_seller);
    Vendor::fillComboBox(sellers, true);
    // findText gives -1 for a name that is not in the list; max raises it to 0, so the first entry
    // is shown instead of an empty combo.
    m_seller->setCurrentIndex(std::max(0, int(m_seller->findText(seller))));
    showPurchaserFilter(m_purchaser, m_purchaserChoices, QString(), purchaser);
}

// The state is read from the box and not passed in, so the same method serves the user's click,
// activate and restoreFilterControls. The record must be written before reload, which hands over
// just the list's number.
void OrdersRegisterPage::applyFilterSwitch()
{
    const bool on = m_filterOn->isChecked();
    sortGetConfig(s_ordersListId).filterOn = on;
    for (QWidget *control : std::as_const(m_filterControls))
        control->setEnabled(on);
    // The stored period's dates apply as they are.
    reload();
    // Comes after the reload, because the rows and the current one may have changed with it.
    selection().selectCurrent();
}

// The list is read again just when box and record differ. If the box was built unticked and the
// record now says on, the box is ticked and applyFilterSwitch enables the controls and reloads; if
// both agree, period and parties are shown and nothing is loaded.
void OrdersRegisterPage::restoreFilterControls()
{
    const sortConfig record = sortGetConfig(s_ordersListId);
    m_period->showRecord();
    fillPartyCombos();
    if (m_filterOn->isChecked() != record.filterOn) {
        // setChecked does not send clicked, so the switch has to be applied by the explicit call
        // below; the blocker also holds back toggled.
        const QSignalBlocker blocker(m_filterOn);
        m_filterOn->setChecked(record.filterOn);
        applyFilterSwitch();
    }
}

void OrdersRegisterPage::deleteSelected()
{
    // Selecting first means that the guard and the delete work on the same selection. If the guard
    // refuses, nothing is deleted.
    selection().selectCurrent();
    if (!ActiveListGuard::check(selection(), ActiveListGuard::orderNotice, false))
        return;
    deleteDocuments(selection(), orderDeleteRules(), "btnZleceniaDeleteClick");
}

// The grid is found by its object name; an unknown name or an index outside the columns is
// ignored. Both lists have ten columns, so 0 to 9 are accepted and 10 is not.
void OrdersRegisterPage::setColumnTitle(const QString &gridName, int column,
                                        const QString &title)
{
    RegisterModel *model = gridName == m_grid->objectName() ? m_model
                           : gridName == m_positionsGrid->objectName() ? m_positions
                                                                        : nullptr;
    if (!model || column < 0 || column >= model->columns().size())
        return;
    // The list is changed as a copy and set back whole, so the model learns of the new title
    // through setColumns. Just the title changes; the field stays, and with it sorting and
    // reading.
    QList<RegisterColumn> columns = model->columns();
    columns[column].title = title;
    model->setColumns(columns);
}

// The column is hidden in the view and stays in the model, so the indexes of the others do not
// shift and its values can still be read.
void OrdersRegisterPage::hideColumn(const QString &gridName, int column)
{
    if (gridName == m_grid->objectName())
        m_grid->setColumnHidden(column, true);
    else if (gridName == m_positionsGrid->objectName())
        m_positionsGrid->setColumnHidden(column, true);
}

void OrdersRegisterPage::showRowState(const RegisterRowState &state)
{
    {
        // Without the blocker, showing another row would send toggled as if the user had changed
        // the box. The braces end the block as soon as the state is set. A row without a paid
        // value shows an unticked box.
        const QSignalBlocker blocker(m_paid);
        m_paid->setChecked(state.paid.value_or(false));
    }
    m_sellerInfo->setPlainText(state.sellerInfo);
    // Closing comes before the row test, so an empty list does not keep showing the positions of
    // the order that was current before.
    m_positions->close();
    if (state.row >= 0) {
        // The number is bound to the placeholder, so quotes or slashes in it cannot disturb the
        // statement. It is read from the order model at state.row, so the state must belong to the
        // rows now loaded.
        m_positions->setStatement(
                QStringLiteral("SELECT * FROM POZYCJE_ZLECENIA WHERE NR_FAKTURY = ? ORDER BY LP"),
                {m_model->value(state.row, QStringLiteral("NR_FAKTURY"))});
        m_positions->open();
    }
}
