/*
 * Assembles the issuing tab from its groups of fields, the positions grid and the lower pages, and
 * mirrors the controller's state in them. The widgets report the user's input to the controller or
 * its kind panel; their signals lead back to syncFromState(), syncColumns() and syncCurrentRow(),
 * which write the widgets anew. The record dialogs need the objects given to setServices(), and
 * once they close the controller reads the lists again. A cell editor holds text the model does
 * not know yet, so actions that work on the positions call commitGridEdit() first.
 */
#include "issuingtab.h"

#include <masterdata/ui/choicelistmodel.h>

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <frame/configurablelist.h>
#include <frame/configuration.h>
#include <frame/ui/configurablelistcontrols.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/controller/positionscolumns.h>
#include <issuing/controller/positionsmodel.h>
#include <mainwindow/ui/issuingcurrencygroup.h>
#include <mainwindow/ui/issuingkindgroup.h>
#include <mainwindow/ui/issuinglowerpages.h>
#include <mainwindow/ui/issuingnumberbox.h>
#include <mainwindow/ui/issuingwidgets.h>
#include <mainwindow/ui/positionsgrid.h>
#include <masterdata/ui/tformfindpurchaser.h>
#include <documents/ui/tformfindtowary.h>
#include <masterdata/ui/tformpurchaser.h>
#include <documents/ui/tformvendor.h>
#include <masterdata/ui/tformware.h>
#include <taxbook/economicevents.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Gives the tab's combos a common behaviour. The object name matters beyond this function:
// showControl() looks it up among the names the edition hides. NoInsert keeps Return in an
// editable combo from adding the typed text to a list that is filled from the controller's state.
QComboBox *makeCombo(const QString &name, bool editable)
{
    auto *combo = new ChoiceCombo;
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->setMaxVisibleItems(14);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Long entries do not widen the page; the combos share the free width.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(3);
    return combo;
}

} // namespace

IssuingTab::IssuingTab(IssuingTabController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("tsWystaw"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 0);
    layout->setSpacing(3);
    auto *top = new QHBoxLayout;
    m_kindGroup = new IssuingKindGroup(m_controller, &m_controller->kindPanel());
    m_printBillHeader = new QCheckBox(QStringLiteral("drukuj nagłówek \"Rachunek\""));
    m_printBillHeader->setObjectName(QStringLiteral("chkDrukujRachunek"));
    // clicked is emitted for the user's click but not for setChecked(), so syncFromState() can set
    // the box without calling this handler.
    connect(m_printBillHeader, &QCheckBox::clicked, m_controller,
            &IssuingTabController::printBillHeaderClicked);
    m_kindGroup->addPrintOption(m_printBillHeader);
    top->addWidget(m_kindGroup);
    m_numberBox = new IssuingNumberBox(m_controller);
    top->addWidget(m_numberBox, 1);
    layout->addLayout(top);
    auto *middle = new QHBoxLayout;
    middle->addWidget(buildParties(), 5);
    middle->addWidget(buildHeader(), 2);
    layout->addLayout(middle);
    // The one part with a stretch factor: it takes the height the window gains, while the lower
    // pages are capped at their design height.
    layout->addWidget(buildPositions(), 1);
    m_lower = new IssuingLowerPages(m_controller, &m_controller->kindPanel());
    m_lower->setMaximumHeight(IssuingLowerPages::designHeight);
    m_lower->addTab(IssuingCurrencyGroup::page(m_controller), QStringLiteral("Waluty"));
    layout->addWidget(m_lower);

    connect(m_controller, &IssuingTabController::stateChanged, this,
            &IssuingTab::syncFromState);
    connect(&m_controller->kindPanel(), &IssuingKindPanel::layoutChanged, this,
            &IssuingTab::syncFromState);
    // The number box subscribes to stateChanged by itself but not to layoutChanged, and
    // syncFromState() does not refresh it. Without this link its old number field and delivery
    // date caption would stay as they were when just the layout changes.
    connect(&m_controller->kindPanel(), &IssuingKindPanel::layoutChanged, m_numberBox,
            &IssuingNumberBox::sync);
    connect(m_controller, &IssuingTabController::columnsChanged, this, &IssuingTab::syncColumns);
    connect(m_controller, &IssuingTabController::currentRowChanged, this,
            &IssuingTab::syncCurrentRow);
    // The first fill has to wait until every part is built: syncFromState() uses widgets from all
    // the build functions as well as m_lower, and syncColumns() needs both the popup and the grid.
    syncFromState();
    syncColumns();
}

// Lays the fields out in two blocks of one grid: columns 0 to 2 hold the seller, purchaser and
// recipient, columns 3 to 5 the goods, place of issue, order and registration number. Each block
// has its caption, its field and its buttons side by side. The box is returned without a parent;
// the layout it is added to gives it one.
QWidget *IssuingTab::buildParties()
{
    auto *box = new QGroupBox;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(4);
    // Kept so that moveOrderToRecipientPlace() can put fields into other cells later.
    m_partiesGrid = grid;

    m_vendor = makeCombo(QStringLiteral("cbbWystawSprzedawca"), true);
    auto *editVendor = makeFieldButton(QStringLiteral("btnEdytujSprzedawceWystaw"),
                                  QStringLiteral("..."), QStringLiteral("Edytuj wpis"));
    m_vendorLabel = new QLabel(QStringLiteral("Sprzedawca"));
    m_vendorLabel->setObjectName(QStringLiteral("Label1"));
    m_vendorLabel->setBuddy(m_vendor);
    grid->addWidget(m_vendorLabel, 0, 0);
    grid->addWidget(m_vendor, 0, 1);
    grid->addWidget(editVendor, 0, 2);
    // textActivated is emitted when the user picks an entry, not when code changes the combo, so
    // filling it in syncFromState() does not look like a choice.
    connect(m_vendor, &QComboBox::textActivated, m_controller,
            &IssuingTabController::vendorChosen);
    connect(editVendor, &QToolButton::clicked, this, &IssuingTab::editVendor);

    m_purchaserGroup = makeCombo(QStringLiteral("cbbWystawGrupyNabywcow"), false);
    auto *groupLabel = new QLabel(QStringLiteral("Gr. nabywców"));
    groupLabel->setBuddy(m_purchaserGroup);
    grid->addWidget(groupLabel, 1, 0);
    grid->addWidget(m_purchaserGroup, 1, 1);
    connect(m_purchaserGroup, &QComboBox::textActivated, m_controller,
            &IssuingTabController::purchaserGroupChanged);

    m_purchaser = makeCombo(QStringLiteral("cbbWystawNabywca"), true);
    // The model is kept beside the combo because showChoiceItems() needs both of them at each
    // refill.
    m_purchaserChoices = installChoiceModel(m_purchaser);
    auto *addPurchaser = makeFieldButton(QStringLiteral("btnDodajNabywce"), QStringLiteral("+"),
                                    QStringLiteral("Dodaj nowy wpis"));
    auto *findPurchaser = makeFieldButton(QStringLiteral("btnSzukajNabywcyWystaw"),
                                     QStringLiteral("?"), QStringLiteral("Szukaj"));
    auto *editPurchaser = makeFieldButton(QStringLiteral("btnEdytujKontrahentaWystaw"),
                                     QStringLiteral("..."), QStringLiteral("Edytuj wpis"));
    auto *purchaserButtons = new QHBoxLayout;
    purchaserButtons->setSpacing(0);
    purchaserButtons->setContentsMargins(0, 0, 6, 0);
    purchaserButtons->addWidget(addPurchaser);
    purchaserButtons->addWidget(findPurchaser);
    purchaserButtons->addWidget(editPurchaser);
    m_purchaserLabel = new QLabel(QStringLiteral("Nabywca / NIP"));
    m_purchaserLabel->setObjectName(QStringLiteral("Label2"));
    m_purchaserLabel->setBuddy(m_purchaser);
    grid->addWidget(m_purchaserLabel, 2, 0);
    grid->addWidget(m_purchaser, 2, 1);
    grid->addLayout(purchaserButtons, 2, 2);
    connect(m_purchaser, &QComboBox::textActivated, m_controller,
            &IssuingTabController::purchaserChosen);
    // A name typed without being picked from the list may not be reported by textActivated, so the
    // text is also handed over when editing ends, by Return or by leaving the field. After a pick
    // both signals can come, so the controller's handlers must bear hearing the same name twice.
    connect(m_purchaser->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        m_controller->purchaserTextLeft(m_purchaser->currentText());
    });
    connect(addPurchaser, &QToolButton::clicked, this, &IssuingTab::addPurchaser);
    connect(findPurchaser, &QToolButton::clicked, this, &IssuingTab::findPurchaser);
    connect(editPurchaser, &QToolButton::clicked, this, &IssuingTab::editPurchaser);

    m_recipientEnabled = new QCheckBox(QStringLiteral("Odbiorca"));
    m_recipientEnabled->setObjectName(QStringLiteral("checkOdbiorca"));
    m_recipient = makeCombo(QStringLiteral("cbbWystawOdbiorca"), true);
    m_recipientChoices = installChoiceModel(m_recipient);
    m_recipient->setEnabled(false);
    grid->addWidget(m_recipientEnabled, 3, 0);
    grid->addWidget(m_recipient, 3, 1);
    connect(m_recipientEnabled, &QCheckBox::clicked, m_controller,
            &IssuingTabController::recipientToggled);
    connect(m_recipient, &QComboBox::textActivated, m_controller,
            &IssuingTabController::recipientChanged);

    m_goodsGroup = makeCombo(QStringLiteral("cbbWystawGrupyTowarow"), false);
    auto *goodsGroupLabel = new QLabel(QStringLiteral("Gr. towarów"));
    goodsGroupLabel->setBuddy(m_goodsGroup);
    grid->addWidget(goodsGroupLabel, 0, 3);
    grid->addWidget(m_goodsGroup, 0, 4);
    connect(m_goodsGroup, &QComboBox::textActivated, m_controller,
            &IssuingTabController::goodsGroupChanged);

    m_goods = makeCombo(QStringLiteral("cbbWystawTowary"), true);
    m_goodsChoices = installChoiceModel(m_goods);
    auto *addGoods = makeFieldButton(QStringLiteral("btnDodajTowar"), QStringLiteral("+"),
                                QStringLiteral("Dodaj wpis"));
    auto *findGoods = makeFieldButton(QStringLiteral("btnSzukajTowaryWystaw"), QStringLiteral("?"),
                                 QStringLiteral("Szukaj"));
    auto *editGoods = makeFieldButton(QStringLiteral("btnEdytujTowarWystaw"), QStringLiteral("..."),
                                 QStringLiteral("Edytuj wpis"));
    auto *goodsButtons = new QHBoxLayout;
    goodsButtons->setSpacing(0);
    goodsButtons->addWidget(addGoods);
    goodsButtons->addWidget(findGoods);
    goodsButtons->addWidget(editGoods);
    auto *goodsLabel = new QLabel(QStringLiteral("Towary i usługi"));
    goodsLabel->setBuddy(m_goods);
    grid->addWidget(goodsLabel, 1, 3);
    grid->addWidget(m_goods, 1, 4);
    grid->addLayout(goodsButtons, 1, 5);
    connect(m_goods, &QComboBox::textActivated, m_controller,
            &IssuingTabController::goodsChosen);
    // Takes the combo's text, whether typed or picked. Unlike Return in the goods field, the
    // button does not go on to the quantity cell.
    connect(addGoods, &QToolButton::clicked, this,
            [this] { m_controller->addChosenGoods(m_goods->currentText()); });
    connect(findGoods, &QToolButton::clicked, this, &IssuingTab::findGoods);
    connect(editGoods, &QToolButton::clicked, this, &IssuingTab::editGoods);
    // An editable combo receives the key events itself and passes them on to its line edit, so a
    // filter on the combo is enough for eventFilter() to see Return, Enter and Insert first.
    m_goods->installEventFilter(this);

    m_placeOfIssue = new QLineEdit;
    m_placeOfIssue->setObjectName(QStringLiteral("ED_MiejscWyst"));
    m_placeLabel = new QLabel(QStringLiteral("Miejsce wystawienia"));
    m_placeLabel->setObjectName(QStringLiteral("Label8"));
    m_placeLabel->setBuddy(m_placeOfIssue);
    grid->addWidget(m_placeLabel, 2, 3);
    grid->addWidget(m_placeOfIssue, 2, 4);
    connect(m_placeOfIssue, &QLineEdit::textEdited, m_controller,
            &IssuingTabController::setPlaceOfIssue);

    m_order = new QLineEdit;
    m_order->setObjectName(QStringLiteral("ED_Zamowienie"));
    m_orderLabel = new QLabel(QStringLiteral("Zlecenie"));
    m_orderLabel->setObjectName(QStringLiteral("Label25"));
    m_orderLabel->setBuddy(m_order);
    grid->addWidget(m_orderLabel, 3, 3);
    grid->addWidget(m_order, 3, 4);
    // The order number belongs to the kind panel, not to the controller's header; syncFromState()
    // reads it back from the panel's state.
    connect(m_order, &QLineEdit::textEdited, &m_controller->kindPanel(),
            &IssuingKindPanel::setOrderNumber);

    m_registration = makeCombo(QStringLiteral("cbRejestracja"), true);
    m_registrationLabel = new QLabel(QStringLiteral("Numer rejestracyjny pojazdu"));
    m_registrationLabel->setObjectName(QStringLiteral("Label19"));
    m_registrationLabel->setBuddy(m_registration);
    grid->addWidget(m_registrationLabel, 4, 3);
    grid->addWidget(m_registration, 4, 4);
    m_registration->hide();
    m_registrationLabel->hide();
    // Typing and picking arrive by different signals: a pick sets the line edit's text by code,
    // which does not emit textEdited. Both are connected so that neither way of entering the
    // number is missed.
    connect(m_registration->lineEdit(), &QLineEdit::textEdited, m_controller,
            &IssuingTabController::setRegistration);
    connect(m_registration, &QComboBox::textActivated, m_controller,
            &IssuingTabController::setRegistration);
    // The two field columns share the spare width 3 to 2, so of 100 spare pixels the seller's side
    // gets about 60.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(4, 2);
    // Captions are never cut; the combos give way first. A caption's least width follows its
    // text (the kind renames the order's), so none is fixed here.
    return box;
}

// Adding a widget that already sits in the grid takes it out of its old cell first. The order goes
// from columns 3 and 4 of row 3 to columns 0 and 1, and the registration number moves up from row
// 4 into the freed cells. The recipient's controls are not taken out of row 3, so an edition that
// uses this arrangement has to hide them, or the two would overlap.
void IssuingTab::moveOrderToRecipientPlace()
{
    // The workshop editions: the order number where the recipient was, the
    // registration number where the order was.
    m_partiesGrid->addWidget(m_orderLabel, 3, 0);
    m_partiesGrid->addWidget(m_order, 3, 1);
    m_partiesGrid->addWidget(m_registrationLabel, 3, 3);
    m_partiesGrid->addWidget(m_registration, 3, 4);
}

QWidget *IssuingTab::buildHeader()
{
    auto *box = new QGroupBox;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    m_paymentForm = makeCombo(QStringLiteral("cbbWystawPaymentForm"), true);
    // lineEdit() is null for a combo that is not editable, so the combos treated this way must be
    // made with true as the second argument.
    m_paymentForm->lineEdit()->setMaxLength(20);
    m_paymentForm->setMinimumContentsLength(14);
    auto *configForms = makeFieldButton(QStringLiteral("btnConfigPaymentForm"), QStringLiteral("..."),
                                   QStringLiteral("Ustawienia form płatności"));
    grid->addWidget(new QLabel(QStringLiteral("Forma płatności")), 0, 0);
    grid->addWidget(m_paymentForm, 0, 1);
    grid->addWidget(configForms, 0, 2);
    // Free text is allowed here, so each keystroke is reported as well as each pick from the list.
    // The payment term below works the same way.
    connect(m_paymentForm, &QComboBox::textActivated, m_controller,
            &IssuingTabController::paymentFormChanged);
    connect(m_paymentForm->lineEdit(), &QLineEdit::textEdited, m_controller,
            &IssuingTabController::paymentFormChanged);
    connect(configForms, &QToolButton::clicked, this, [this] { configurePaymentList(0); });

    m_paymentTerm = makeCombo(QStringLiteral("cbbWystawPaymentDate"), true);
    m_paymentTerm->lineEdit()->setMaxLength(20);
    m_paymentTerm->setMinimumContentsLength(14);
    auto *configTerms = makeFieldButton(QStringLiteral("btnConfigPaymentDate"), QStringLiteral("..."),
                                   QStringLiteral("Ustawienia terminów płatności"));
    grid->addWidget(new QLabel(QStringLiteral("Termin płatności")), 1, 0);
    grid->addWidget(m_paymentTerm, 1, 1);
    grid->addWidget(configTerms, 1, 2);
    connect(m_paymentTerm, &QComboBox::textActivated, m_controller,
            &IssuingTabController::paymentTermChanged);
    connect(m_paymentTerm->lineEdit(), &QLineEdit::textEdited, m_controller,
            &IssuingTabController::paymentTermChanged);
    connect(configTerms, &QToolButton::clicked, this, [this] { configurePaymentList(1); });

    m_paymentDate = new QDateEdit;
    m_paymentDate->setObjectName(QStringLiteral("dtpPaymentDate"));
    m_paymentDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_paymentDate->setCalendarPopup(true);
    m_paymentDate->setEnabled(false);
    grid->addWidget(m_paymentDate, 2, 1);
    // Emitted for setDate() too, which is why syncFromState() blocks the field's signals while it
    // writes the date.
    connect(m_paymentDate, &QDateEdit::userDateChanged, m_controller,
            &IssuingTabController::paymentDatePicked);

    m_taxBook = new QGroupBox(QStringLiteral(" Księga "));
    m_taxBook->setObjectName(QStringLiteral("GroupBox9"));
    auto *book = new QHBoxLayout(m_taxBook);
    book->setContentsMargins(4, 2, 4, 2);
    m_event = makeCombo(QStringLiteral("Zdarzenie"), true);
    m_eventChoices = installChoiceModel(m_event);
    // Filled before currentTextChanged is connected below, so this first fill does not reach the
    // kind panel as a chosen event.
    refillEconomicEvents();
    m_column = makeCombo(QStringLiteral("Kolumna"), false);
    m_column->addItems(IssuingKindPanel::taxBookColumns());
    book->addWidget(m_event, 1);
    book->addWidget(m_column);
    // currentTextChanged covers both typing and picking, but it is also emitted for changes made
    // by code. Code that writes this combo must either block its signals or accept that the kind
    // panel is given the text again.
    connect(m_event, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        m_controller->kindPanel().setEconomicEvent(text);
    });
    connect(m_column, &QComboBox::textActivated, &m_controller->kindPanel(),
            &IssuingKindPanel::setTaxBookColumn);
    grid->addWidget(m_taxBook, 3, 0, 1, 3);
    m_rateNote = new QLabel(QStringLiteral(
        "Kursy walut pobierane są z serwera NBP w dni robocze między 11:45 a 12:15."));
    m_rateNote->setObjectName(QStringLiteral("RichEdit2"));
    m_rateNote->setWordWrap(true);
    // The note wraps to the column's width instead of widening it.
    m_rateNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont small = m_rateNote->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_rateNote->setFont(small);
    // Measured with the reduced font, so it has to follow the change of size. It reserves two
    // lines, because the label's width is left to the column and the text may have to wrap.
    m_rateNote->setMinimumHeight(2 * QFontMetrics(small).lineSpacing());
    m_rateNote->hide();
    grid->addWidget(m_rateNote, 4, 0, 1, 3);
    // Row 5 is empty; its stretch takes the spare height and keeps the rows above together at the
    // top.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget *IssuingTab::buildPositions()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);

    // A named container for the caption and the combo, so that showControl() can hide both with
    // one name.
    m_basisBox = new QWidget;
    m_basisBox->setObjectName(QStringLiteral("GroupBox29"));
    auto *basisLayout = new QHBoxLayout(m_basisBox);
    basisLayout->setContentsMargins(0, 0, 0, 0);
    m_basis = makeCombo(QStringLiteral("Liczod"), false);
    m_basis->addItems({QStringLiteral("netto"), QStringLiteral("brutto")});
    auto *basisLabel = new QLabel(QStringLiteral("Licz od"));
    basisLabel->setBuddy(m_basis);
    basisLayout->addWidget(basisLabel);
    basisLayout->addWidget(m_basis);
    // The open cell is committed first, so that the change of basis finds its value in the
    // positions. The new basis is taken from the signal's argument and not read from the combo
    // again, because a sync caused by the commit could have set the combo back to the old basis by
    // then.
    connect(m_basis, &QComboBox::textActivated, this, [this](const QString &text) {
        commitGridEdit();
        m_controller->calculationBasisChanged(text);
    });

    m_grid = new PositionsGrid(m_controller);
    // Holds as long as PositionsGrid uses a PositionsModel directly as its model; with a proxy
    // model in between this cast would be invalid.
    m_model = static_cast<PositionsModel *>(m_grid->model());
    m_grid->installEventFilter(this);
    // The grid must already have its model and keep it: setModel() brings a new selection model,
    // and these two connections would stay behind with the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &IssuingTab::onSelectionChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The current index is invalid when the grid has no current cell, for instance
                // after its last row has gone; the controller is not given a row of -1 then.
                if (current.isValid())
                    m_controller->setCurrentRow(current.row());
            });
    layout->addWidget(m_grid, 1);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("Popup_Pozycje"));
    // One action is made for each column, in the order of positionColumns(), even for those kept
    // out of the menu. syncColumns() relies on this: it uses the same number for an action and its
    // column, so skipping a column here would shift all the later ones.
    for (const PositionColumn &column : positionColumns()) {
        QAction *action = m_popup->addAction(column.title);
        action->setCheckable(true);
        action->setChecked(true);
        action->setVisible(column.inPopup);
        // The controller is given the title now on the action, which may differ from column.title
        // after applyEditionSetup(). That is why syncColumns() keeps the action's text equal to
        // the controller's title.
        connect(action, &QAction::triggered, this, [this, action] {
            m_controller->columnPopupClicked(action->text());
        });
    }
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal's position is relative to the widget that sent it; the cursor's global position
    // serves the grid and its header alike.
    const auto showPopup = [this](const QPoint &) { m_popup->popup(QCursor::pos()); };
    connect(m_grid, &QWidget::customContextMenuRequested, this, showPopup);
    connect(m_grid->horizontalHeader(), &QWidget::customContextMenuRequested, this, showPopup);

    auto *buttons = new QHBoxLayout;
    const struct
    {
        const char *name, *text, *hint;
        void (IssuingTabController::*handler)();
    } actions[] = {
        {"btnDodajPoz", "+", "Dodaj pozycję", &IssuingTabController::addPosition},
        {"btnUsunPoz", "-", "Usuń pozycję", &IssuingTabController::removePositions},
        {"btnPotwierdzPoz", "✓", "Potwierdź zmianę", &IssuingTabController::confirmItems},
        {"btnMoveUp", "▲", "Przenieś w górę", &IssuingTabController::moveUp},
        {"btnMoveDown", "▼", "Przenieś w dół", &IssuingTabController::moveDown},
    };
    for (const auto &action : actions) {
        // The names are plain ASCII, but the texts and hints hold characters outside Latin-1, such
        // as the arrows and Polish letters, and must be decoded as UTF-8.
        QToolButton *button = makeFieldButton(QLatin1String(action.name),
                                         QString::fromUtf8(action.text),
                                         QString::fromUtf8(action.hint));
        // The table is local and gone when this function returns, so the lambda keeps a copy of
        // the pointer and no reference to the entry.
        const auto handler = action.handler;
        connect(button, &QToolButton::clicked, this, [this, handler] {
            // A click on a tool button need not take the focus from the grid, so a cell editor may
            // still be open. Its text is stored before rows are added, moved or removed under it.
            commitGridEdit();
            // A local copy, for GCC 12's UndefinedBehaviorSanitizer (see IssuingLowerPages).
            void (IssuingTabController::*const call)() = handler;
            IssuingTabController *controller = m_controller;
            (controller->*call)();
        });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_basisBox);
    layout->addLayout(buttons);
    return box;
}

// Reads the event names again and passes the present text along, so that a refill does not lose
// what the field shows.
void IssuingTab::refillEconomicEvents()
{
    showChoiceItems(m_event, m_eventChoices, LazyIdentList([] { return economicEventNames(); }),
                    m_event->currentText());
}

// Writes the controller's whole state into the widgets, whichever part of it has changed, so a
// handler need not know what to refresh. It runs often, also while the user is typing, so it must
// not report its own writing back as input. Values come first; applyLayout() follows, because the
// kind's layout has the last word on what is enabled and visible.
void IssuingTab::syncFromState()
{
    const IssuingParties &parties = m_controller->parties();
    showComboItems(m_vendor, parties.vendorChoices, parties.vendor);
    m_vendor->setToolTip(parties.vendorHint);
    showComboItems(m_purchaserGroup, parties.purchaserGroupChoices, parties.purchaserGroup);
    m_purchaserGroup->setToolTip(parties.purchaserGroupHint);
    showChoiceItems(m_purchaser, m_purchaserChoices, parties.purchaserChoices, parties.purchaser);
    m_purchaser->setToolTip(parties.purchaserHint);
    {
        const QSignalBlocker block(m_recipientEnabled);
        m_recipientEnabled->setChecked(parties.recipientEnabled);
    }
    // Provisional: applyLayout() sets this again further down and also requires the kind's layout
    // to allow the combo.
    m_recipient->setEnabled(parties.recipientEnabled);
    showChoiceItems(m_recipient, m_recipientChoices, parties.recipientChoices,
                    parties.recipient);
    showComboItems(m_goodsGroup, parties.goodsGroupChoices, parties.goodsGroup);
    m_goodsGroup->setToolTip(parties.goodsGroupHint);
    showChoiceItems(m_goods, m_goodsChoices, parties.goodsChoices, parties.goods);
    m_goods->setToolTip(parties.goodsHint);

    const IssuingHeader &header = m_controller->header();
    {
        // Only a bill has the choice between the titles "Rachunek" and "Faktura".
        const QSignalBlocker block(m_printBillHeader);
        m_printBillHeader->setChecked(m_controller->items().types().printBillHeader);
        m_printBillHeader->setVisible(
            m_controller->kindPanel().layout().printBillHeaderVisible);
    }
    const IssuingKindState &kind = m_controller->kindPanel().state();
    showLineText(m_order, kind.orderNumber);
    showComboItems(m_registration, parties.registrationChoices, parties.registration);
    showComboItems(m_column, IssuingKindPanel::taxBookColumns(), kind.taxBookColumn);
    // While the user types, the state has just been taken from this very field and the texts are
    // equal. Leaving the field alone then keeps the cursor where it is.
    if (m_event->currentText() != kind.economicEvent)
        showChoiceItems(m_event, m_eventChoices, m_eventChoices->choices(), kind.economicEvent);
    showLineText(m_placeOfIssue, header.placeOfIssue);
    showComboItems(m_paymentForm, m_controller->paymentFormChoices(), header.paymentForm);
    showComboItems(m_paymentTerm, m_controller->paymentTermChoices(), header.paymentTerm);
    if (m_paymentDate->date() != header.paymentDate) {
        // Without the blocker a date coming from the controller would return to
        // paymentDatePicked() as if the user had picked it.
        const QSignalBlocker block(m_paymentDate);
        m_paymentDate->setDate(header.paymentDate);
    }
    m_paymentDate->setEnabled(header.paymentDateEnabled);

    {
        const QSignalBlocker block(m_basis);
        // The combo is not editable, so this selects the entry with the given text; a text other
        // than "netto" or "brutto" would leave the choice as it was.
        m_basis->setCurrentText(m_controller->calculationBasisText());
    }

    applyLayout();
    m_lower->sync();
    syncCurrentRow(m_controller->currentRow());
}

// A control is visible when both the kind and the edition allow it. With orderVisible true but
// "ED_Zamowienie" among the hidden names, the order field stays hidden. A caption and its field
// have separate names, so an edition that hides one has to list the other as well.
void IssuingTab::showControl(QWidget *widget, bool visible)
{
    widget->setVisible(visible && !m_editionHidden.contains(widget->objectName()));
}

// Applies the kind's layout. The captions of seller, purchaser and order are written on each run,
// so a text given to them elsewhere does not last beyond the next sync; the registration number's
// caption is not touched here, which lets applyEditionSetup() rename it for good.
void IssuingTab::applyLayout()
{
    const KindLayout &l = m_controller->kindPanel().layout();
    m_vendorLabel->setText(l.vendorLabel);
    m_purchaserLabel->setText(l.purchaserLabel);
    m_orderLabel->setText(l.orderLabel);
    m_vendor->setEnabled(l.vendorEnabled);
    m_purchaserGroup->setEnabled(l.purchaserGroupEnabled);
    m_purchaser->setEnabled(l.purchaserEnabled);
    showControl(m_recipientEnabled, l.recipientVisible);
    showControl(m_recipient, l.recipientVisible);
    m_recipientEnabled->setEnabled(l.recipientCheckEnabled);
    // Two conditions meet here: the kind must allow the combo, and the recipient must be switched
    // on. Either one alone leaves it disabled.
    m_recipient->setEnabled(l.recipientComboEnabled
                            && m_controller->parties().recipientEnabled);
    showControl(m_registration, l.registrationVisible);
    showControl(m_registrationLabel, l.registrationVisible);
    showControl(m_placeOfIssue, l.placeOfIssueVisible);
    showControl(m_placeLabel, l.placeOfIssueVisible);
    showControl(m_order, l.orderVisible);
    showControl(m_orderLabel, l.orderVisible);
    m_grid->setEnabled(l.gridEnabled);
    m_basis->setEnabled(l.basisEnabled);
    // The kind has no say in this box's visibility. The call with true is still needed, because it
    // applies the edition's hidden names; the tax book is treated likewise below.
    showControl(m_basisBox, true);
    m_taxBook->setEnabled(l.taxBookEnabled);
    showControl(m_taxBook, true);
    m_event->setEnabled(l.eventEnabled);
    m_column->setEnabled(l.columnEnabled);
}

// Hands the actions on before the sync, because syncFromState() also refreshes the lower pages,
// which should know them by then.
void IssuingTab::setActions(IssuingActions *actions)
{
    m_actions = actions;
    m_numberBox->setActions(actions);
    m_lower->setActions(actions);
    syncFromState();
}

// Adapts the finished tab to one edition. Names, places and columns are changed first, and the two
// syncs at the end make the changes visible.
void IssuingTab::applyEditionSetup(const EditionSetup &setup)
{
    // Hidden names are added before the shown ones are removed, so a name found in both lists ends
    // up visible. The set outlasts the call: a second setup builds on the first and does not start
    // afresh.
    for (const QString &name : setup.hidden)
        m_editionHidden.insert(name);
    for (const QString &name : setup.shown)
        m_editionHidden.remove(name);
    if (setup.orderInRecipientPlace) {
        moveOrderToRecipientPlace();
        m_order->setMaximumWidth(155);
    }
    if (setup.edition == 3)
        m_registrationLabel->setText(QStringLiteral("Numer fabryczny"));
    applyNamedSettings(this, setup);
    if (setup.billsSummary)
        m_lower->arrangeBillsSummary();
    m_controller->removeColumns(setup.hiddenPositionColumns);
    for (auto it = setup.positionColumnTitles.cbegin(); it != setup.positionColumnTitles.cend();
         ++it)
        m_controller->setColumnTitle(it.key(), it.value());
    for (auto it = setup.positionColumnWidths.cbegin(); it != setup.positionColumnWidths.cend();
         ++it)
        m_grid->setColumnWidth(it.key(), it.value());
    // Runs after columns were removed and renamed, since it copies availability, titles and
    // visibility to the popup and the grid.
    syncColumns();
    // Applies the enlarged or reduced set of hidden names through showControl(), and lets the
    // kind's layout settle the controls it governs after the named settings.
    syncFromState();
}

// Carries the controller's view of the columns over to the popup and the grid. The index i means
// the same column in all three: with column 3 switched off, action 3 loses its check mark and grid
// column 3 is hidden.
void IssuingTab::syncColumns()
{
    const QList<QAction *> actions = m_popup->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const bool visible = m_controller->isColumnVisible(i);
        const QSignalBlocker block(actions[i]);
        actions[i]->setChecked(visible);
        actions[i]->setText(m_controller->columnTitle(i));
        // This can hide an entry but does not show one again. An available column keeps the
        // setting from buildPositions(), so a column meant to stay out of the menu is not brought
        // into it.
        if (!m_controller->isColumnAvailable(i))
            actions[i]->setVisible(false);
        m_grid->setColumnHidden(i, !visible);
    }
}

// The way back of the grid's currentRowChanged connection. A row outside the model, such as -1 for
// none, is ignored. With a cell editor open the current cell stays put, because commitGridEdit()
// finds the delegate through it.
void IssuingTab::syncCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount() || openEditor())
        return;
    const QModelIndex current = m_grid->currentIndex();
    // Ends the circle from grid to controller and back. It also preserves a selection of several
    // rows, which ClearAndSelect below would reduce to one at each sync.
    if (current.isValid() && current.row() == row)
        return;
    // The column is kept, so that a position moved up or down leaves the cursor in the same field;
    // column 1 is used when there is no current cell.
    const int column = current.isValid() ? current.column() : 1;
    m_grid->selectionModel()->setCurrentIndex(
        m_model->index(row, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Passes on the numbers of the rows selected across their whole width. They come in the order of
// the selection, which need not be ascending.
void IssuingTab::onSelectionChanged()
{
    QList<int> rows;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
        rows.append(index.row());
    m_controller->setSelectedRows(rows);
}

void IssuingTab::setServices(IColors *colors, IConfiguration *configuration,
                             IPostCodes *postCodes, IIniFile *iniFile)
{
    m_colors = colors;
    m_configuration = configuration;
    m_postCodes = postCodes;
    m_iniFile = iniFile;
    // Without a configuration the edition is -1, and the number box then does not open its
    // numbering dialog.
    m_numberBox->setServices(colors, configuration ? configuration->editionType() : -1);
    // Lets the controller ask for a new purchaser without knowing the dialog. The name starts as
    // the preset and is returned as the dialog leaves it; nullopt stands for missing services or a
    // dialog that was not accepted. The function holds a pointer to this tab, so it must not be
    // called once the tab is gone.
    m_controller->setPurchaserAddOpener([this](const QString &preset) -> std::optional<QString> {
        QString ident = preset;
        if (!hasServices()
            || !showPurchaserAddDialog(this, m_colors, m_configuration, m_postCodes, ident,
                                       false))
            return std::nullopt;
        return ident;
    });
}

// The editors read their record as they open, and the lists are read again
// after them: a server that does not answer is told before either, and the
// editor does not open.
void IssuingTab::editVendor()
{
    // Goes in as the name shown and may come back changed by the editor, so the list is reloaded
    // with this variable and not with the combo's text. The other editors below work alike.
    QString ident = m_vendor->currentText();
    if (hasServices() && m_controller->serverAnswers()
        && showVendorEditDialog(this, m_colors, m_configuration, m_postCodes, m_iniFile, ident)
        && m_controller->serverAnswers())
        m_controller->reloadVendors(ident);
}

void IssuingTab::addPurchaser()
{
    QString ident;
    if (hasServices() && m_controller->serverAnswers()
        && showPurchaserAddDialog(this, m_colors, m_configuration, m_postCodes, ident, false)
        && m_controller->serverAnswers())
        m_controller->reloadPurchasers(ident);
}

void IssuingTab::findPurchaser()
{
    if (!hasServices() || !m_controller->serverAnswers())
        return;
    // The choice arrives through the callback, and the dialog's result is not consulted. The lists
    // are refreshed afterwards however the dialog ended.
    showFindPurchaserDialog(this, m_colors, m_configuration, m_postCodes,
                            [this](const QString &ident) { m_controller->setPurchaser(ident); });
    if (m_controller->serverAnswers())
        m_controller->refreshPurchaserLists();
}

void IssuingTab::editPurchaser()
{
    QString ident = m_purchaser->currentText();
    if (hasServices() && m_controller->serverAnswers()
        && showPurchaserEditDialog(this, m_colors, m_configuration, m_postCodes, ident)
        && m_controller->serverAnswers())
        m_controller->reloadPurchasers(ident);
}

void IssuingTab::findGoods()
{
    if (!hasServices())
        return;
    // The dialog is given the items themselves, so the value in an open cell has to be stored
    // before it starts.
    commitGridEdit();
    if (!m_controller->serverAnswers())
        return;
    const int priceMode = m_controller->items().calculationBasis();
    if (showFindGoodsDialog(this, &m_controller->items(), priceMode, m_configuration, m_colors)
        && m_controller->serverAnswers())
        m_controller->reloadWares(m_goods->currentText());
    // Reached whatever the dialog returned and even if the server stopped answering, because the
    // dialog worked directly on the items and may have changed them.
    m_controller->confirmItems();
}

void IssuingTab::editGoods()
{
    QString ident = m_goods->currentText();
    if (hasServices() && m_controller->serverAnswers()
        && showWareEditDialog(this, m_colors, m_configuration,
                              m_controller->items().calculationBasis(), ident)
        && m_controller->serverAnswers())
        m_controller->reloadWares(ident);
}

// Kind 0 stands for the payment forms and 1 for the payment terms, as the two buttons in
// buildHeader() pass them. If no list is created or its dialog is not accepted, the choices stay
// as they are; otherwise the enabled texts replace them.
void IssuingTab::configurePaymentList(int kind)
{
    const ConfigurableListPtr list(newConfigurableList(kind, m_controller->settingsFolder()));
    if (!list || !showCheckListBox(this, *list))
        return;
    if (kind == 0)
        m_controller->setPaymentFormChoices(list->enabledTexts());
    else
        m_controller->setPaymentTermChoices(list->enabledTexts());
}

// Returns the open cell editor, or null if there is none. Hidden children are skipped because an
// editor that has been closed can linger until Qt deletes it. Another visible widget placed
// directly on the viewport would be taken for an editor, and while the tab itself is not shown the
// result is null.
QWidget *IssuingTab::openEditor() const
{
    // Cell editors are the visible direct children of the viewport.
    const QWidgetList children =
        m_grid->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// Finishes a cell edit from outside the grid by sending the signals the delegate would send.
// commitData has to come before closeEditor, since the view lets go of the editor on closing and
// its text would be lost. NoHint keeps the view from opening a neighbouring cell.
void IssuingTab::commitGridEdit()
{
    QWidget *editor = openEditor();
    if (!editor)
        return;
    QAbstractItemDelegate *delegate = m_grid->itemDelegateForIndex(m_grid->currentIndex());
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Catches keys on the grid and the goods combo before they handle them; returning true stops the
// event there.
bool IssuingTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // While a cell editor is open the keys go to the editor, not here.
        if (key->key() == Qt::Key_Delete) {
            m_controller->removePositions();
            return true;
        }
    }
    // The cast is valid for key events alone. Other events get 0, which matches none of the keys
    // tested below.
    const int key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
        ? static_cast<QKeyEvent *>(event)->key()
        : 0;
    if (watched == m_goods && event->type() == QEvent::KeyPress
        && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Swallowing the key keeps the combo from acting on Return itself and reporting the same
        // goods through textActivated as well.
        addGoodsAndEditQuantity();
        return true;
    }
    // Insert acts on release, Return on press. In the goods field both add the goods and open the
    // quantity; in the grid Insert adds the goods named in the combo and leaves the focus where it
    // is.
    if (event->type() == QEvent::KeyRelease && key == Qt::Key_Insert
        && (watched == m_grid || watched == m_goods)) {
        if (watched == m_goods) {
            addGoodsAndEditQuantity();
            return true;
        }
        m_controller->addChosenGoods(m_goods->currentText());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Adds the goods in the combo and takes the user straight to the new line's quantity.
void IssuingTab::addGoodsAndEditQuantity()
{
    const int before = m_controller->positions().rowCount();
    if (!m_controller->addChosenGoods(m_goods->currentText()))
        return;
    const int rows = m_controller->positions().rowCount();
    // Success alone does not prove that a line was added, so the row counts are compared; without
    // a new row there is no quantity cell to open.
    if (rows <= before)
        return;
    // The new line is taken to be the last one: growing from 3 rows to 4, its row number is 3. The
    // column is looked up by name and so does not depend on the order of the columns.
    const QModelIndex quantity =
            m_grid->model()->index(rows - 1, positionColumnOf(QStringLiteral("ILOSC")));
    m_grid->setFocus(Qt::TabFocusReason);
    m_grid->setCurrentIndex(quantity);
    m_grid->edit(quantity);
}

// Chains the Tab key from the grid to the paid amount and on to the focusable buttons, linking
// each control to the one before it. With two buttons the order is grid, amount, first button,
// second button; if the amount field is not found, the buttons follow the grid directly. Qt links
// widgets of the same window only, so the buttons must already have been placed in it.
void IssuingTab::followLinesWith(QWidget *buttons)
{
    QWidget *previous = m_grid;
    if (auto *paid = m_lower->findChild<QLineEdit *>(QStringLiteral("edtWystawWplacono"))) {
        setTabOrder(previous, paid);
        previous = paid;
    }
    // Direct children come in the order in which they were added to their parent, not by their
    // place on the screen, so that order decides the Tab sequence.
    for (QWidget *control : buttons->findChildren<QWidget *>(QString(),
                                                              Qt::FindDirectChildrenOnly)) {
        if (control->focusPolicy() & Qt::TabFocus) {
            setTabOrder(previous, control);
            previous = control;
        }
    }
}
