#include "issuingtab.h"

#include <frame/configurablelist.h>
#include <frame/ui/configurablelistcontrols.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <mainwindow/issuingtabcontroller.h>
#include <masterdata/ui/tformfindpurchaser.h>
#include <masterdata/ui/tformfindtowary.h>
#include <masterdata/ui/tformpurchaser.h>
#include <masterdata/ui/tformvendor.h>
#include <masterdata/ui/tformware.h>
#include <mainwindow/positionscolumns.h>
#include <mainwindow/positionsmodel.h>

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
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The VAT cell offers the pick list and still takes any typed text.
class VatDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *editor = new QComboBox(parent);
        editor->setEditable(true);
        editor->addItems(vatPickList());
        editor->lineEdit()->setMaxLength(5);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }
};

QComboBox *makeCombo(const QString &name, bool editable)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->setMaxVisibleItems(14);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QLineEdit *makeAmount(const QString &name, bool editable)
{
    auto *edit = new QLineEdit(QStringLiteral("0"));
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setReadOnly(!editable);
    if (!editable)
        edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QToolButton *makeButton(const QString &name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Taking the focus ends an open cell editor before the click runs.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Replaces a combo's items and text without announcing anything.
void fillCombo(QComboBox *combo, const QStringList &items, const QString &text)
{
    const QSignalBlocker block(combo);
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current.append(combo->itemText(i));
    if (current != items) {
        combo->clear();
        combo->addItems(items);
    }
    const int index = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (combo->isEditable()) {
        combo->setCurrentIndex(index);
        if (combo->currentText() != text)
            combo->setEditText(text);
    } else {
        combo->setCurrentIndex(index);
    }
}

void setText(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    const QSignalBlocker block(edit);
    edit->setText(text);
}

} // namespace

IssuingTab::IssuingTab(IssuingTabController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("tsWystaw"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildDocumentRow());
    auto *top = new QHBoxLayout;
    top->addWidget(buildParties(), 3);
    top->addWidget(buildHeader(), 2);
    layout->addLayout(top);
    layout->addWidget(buildPositions(), 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(buildSummary());
    bottom->addWidget(buildSignatures());
    bottom->addStretch(1);
    layout->addLayout(bottom);

    connect(m_controller, &IssuingTabController::stateChanged, this,
            &IssuingTab::syncFromState);
    connect(m_controller, &IssuingTabController::columnsChanged, this, &IssuingTab::syncColumns);
    connect(m_controller, &IssuingTabController::currentRowChanged, this,
            &IssuingTab::syncCurrentRow);
    syncFromState();
    syncColumns();
}

static QDateEdit *makeDateEdit(const QString &name)
{
    auto *edit = new QDateEdit;
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QWidget *IssuingTab::buildDocumentRow()
{
    auto *box = new QGroupBox;
    auto *row = new QHBoxLayout(box);

    m_kind = makeCombo(QStringLiteral("comboRodzaj"), false);
    row->addWidget(new QLabel(QStringLiteral("Rodzaj dokumentu")));
    row->addWidget(m_kind);
    connect(m_kind, &QComboBox::textActivated, m_controller,
            &IssuingTabController::documentKindChanged);

    m_printBillHeader = new QCheckBox(QStringLiteral("drukuj nagłówek \"Rachunek\""));
    m_printBillHeader->setObjectName(QStringLiteral("chkDrukujRachunek"));
    row->addWidget(m_printBillHeader);
    connect(m_printBillHeader, &QCheckBox::clicked, m_controller,
            &IssuingTabController::printBillHeaderClicked);

    m_number = new QLineEdit;
    m_number->setObjectName(QStringLiteral("edtWystawNumerDokumentu"));
    m_number->setMaxLength(25);
    row->addWidget(new QLabel(QStringLiteral("Numer dokumentu")));
    row->addWidget(m_number, 1);
    connect(m_number, &QLineEdit::textEdited, m_controller,
            &IssuingTabController::numberEdited);

    m_issueDate = makeDateEdit(QStringLiteral("dtWystawDataWystawienia"));
    row->addWidget(new QLabel(QStringLiteral("Data wystawienia")));
    row->addWidget(m_issueDate);
    connect(m_issueDate, &QDateEdit::userDateChanged, m_controller,
            &IssuingTabController::issueDateChanged);

    m_saleDate = makeDateEdit(QStringLiteral("DateTimePicker3"));
    row->addWidget(new QLabel(QStringLiteral("Data dostawy/wyk. usługi")));
    row->addWidget(m_saleDate);
    connect(m_saleDate, &QDateEdit::userDateChanged, m_controller,
            &IssuingTabController::saleDateChanged);
    return box;
}

QWidget *IssuingTab::buildParties()
{
    auto *box = new QGroupBox;
    auto *grid = new QGridLayout(box);

    m_vendor = makeCombo(QStringLiteral("cbbWystawSprzedawca"), true);
    auto *editVendor = makeButton(QStringLiteral("btnEdytujSprzedawceWystaw"),
                                  QStringLiteral("..."), QStringLiteral("Edytuj wpis"));
    grid->addWidget(new QLabel(QStringLiteral("Sprzedawca")), 0, 0);
    grid->addWidget(m_vendor, 0, 1);
    grid->addWidget(editVendor, 0, 2);
    connect(m_vendor, &QComboBox::textActivated, m_controller,
            &IssuingTabController::vendorChanged);
    connect(editVendor, &QToolButton::clicked, this, &IssuingTab::editVendor);

    m_purchaserGroup = makeCombo(QStringLiteral("cbbWystawGrupyNabywcow"), false);
    grid->addWidget(new QLabel(QStringLiteral("Gr. nabywców")), 1, 0);
    grid->addWidget(m_purchaserGroup, 1, 1);
    connect(m_purchaserGroup, &QComboBox::textActivated, m_controller,
            &IssuingTabController::purchaserGroupChanged);

    m_purchaser = makeCombo(QStringLiteral("cbbWystawNabywca"), true);
    auto *addPurchaser = makeButton(QStringLiteral("btnDodajNabywce"), QStringLiteral("+"),
                                    QStringLiteral("Dodaj nowy wpis"));
    auto *findPurchaser = makeButton(QStringLiteral("btnSzukajNabywcyWystaw"),
                                     QStringLiteral("?"), QStringLiteral("Szukaj"));
    auto *editPurchaser = makeButton(QStringLiteral("btnEdytujKontrahentaWystaw"),
                                     QStringLiteral("..."), QStringLiteral("Edytuj wpis"));
    auto *purchaserButtons = new QHBoxLayout;
    purchaserButtons->setSpacing(0);
    purchaserButtons->addWidget(addPurchaser);
    purchaserButtons->addWidget(findPurchaser);
    purchaserButtons->addWidget(editPurchaser);
    grid->addWidget(new QLabel(QStringLiteral("Nabywca / NIP")), 2, 0);
    grid->addWidget(m_purchaser, 2, 1);
    grid->addLayout(purchaserButtons, 2, 2);
    connect(m_purchaser, &QComboBox::textActivated, m_controller,
            &IssuingTabController::purchaserChanged);
    connect(m_purchaser->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        m_controller->purchaserTextLeft(m_purchaser->currentText());
    });
    connect(addPurchaser, &QToolButton::clicked, this, &IssuingTab::addPurchaser);
    connect(findPurchaser, &QToolButton::clicked, this, &IssuingTab::findPurchaser);
    connect(editPurchaser, &QToolButton::clicked, this, &IssuingTab::editPurchaser);

    m_recipientEnabled = new QCheckBox(QStringLiteral("Odbiorca"));
    m_recipientEnabled->setObjectName(QStringLiteral("checkOdbiorca"));
    m_recipient = makeCombo(QStringLiteral("cbbWystawOdbiorca"), true);
    m_recipient->setEnabled(false);
    grid->addWidget(m_recipientEnabled, 3, 0);
    grid->addWidget(m_recipient, 3, 1);
    connect(m_recipientEnabled, &QCheckBox::clicked, m_controller,
            &IssuingTabController::recipientToggled);
    connect(m_recipient, &QComboBox::textActivated, m_controller,
            &IssuingTabController::recipientChanged);

    m_goodsGroup = makeCombo(QStringLiteral("cbbWystawGrupyTowarow"), false);
    grid->addWidget(new QLabel(QStringLiteral("Gr. towarów")), 4, 0);
    grid->addWidget(m_goodsGroup, 4, 1);
    connect(m_goodsGroup, &QComboBox::textActivated, m_controller,
            &IssuingTabController::goodsGroupChanged);

    m_goods = makeCombo(QStringLiteral("cbbWystawTowary"), true);
    auto *addGoods = makeButton(QStringLiteral("btnDodajTowar"), QStringLiteral("+"),
                                QStringLiteral("Dodaj wpis"));
    auto *findGoods = makeButton(QStringLiteral("btnSzukajTowaryWystaw"), QStringLiteral("?"),
                                 QStringLiteral("Szukaj"));
    auto *editGoods = makeButton(QStringLiteral("btnEdytujTowarWystaw"), QStringLiteral("..."),
                                 QStringLiteral("Edytuj wpis"));
    auto *goodsButtons = new QHBoxLayout;
    goodsButtons->setSpacing(0);
    goodsButtons->addWidget(addGoods);
    goodsButtons->addWidget(findGoods);
    goodsButtons->addWidget(editGoods);
    grid->addWidget(new QLabel(QStringLiteral("Towary i usługi")), 5, 0);
    grid->addWidget(m_goods, 5, 1);
    grid->addLayout(goodsButtons, 5, 2);
    connect(m_goods, &QComboBox::textActivated, m_controller,
            &IssuingTabController::goodsChanged);
    connect(addGoods, &QToolButton::clicked, this, [this] {
        m_controller->goodsChanged(m_goods->currentText());
        m_controller->addGoods();
    });
    connect(findGoods, &QToolButton::clicked, this, &IssuingTab::findGoods);
    connect(editGoods, &QToolButton::clicked, this, &IssuingTab::editGoods);
    m_goods->installEventFilter(this);

    m_placeOfIssue = new QLineEdit;
    m_placeOfIssue->setObjectName(QStringLiteral("ED_MiejscWyst"));
    grid->addWidget(new QLabel(QStringLiteral("Miejsce wystawienia")), 6, 0);
    grid->addWidget(m_placeOfIssue, 6, 1);
    connect(m_placeOfIssue, &QLineEdit::textEdited, m_controller,
            &IssuingTabController::setPlaceOfIssue);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget *IssuingTab::buildHeader()
{
    auto *box = new QGroupBox;
    auto *grid = new QGridLayout(box);

    m_paymentForm = makeCombo(QStringLiteral("cbbWystawPaymentForm"), true);
    m_paymentForm->lineEdit()->setMaxLength(20);
    auto *configForms = makeButton(QStringLiteral("btnConfigPaymentForm"), QStringLiteral("..."),
                                   QStringLiteral("Ustawienia form płatności"));
    grid->addWidget(new QLabel(QStringLiteral("Forma płatności")), 0, 0);
    grid->addWidget(m_paymentForm, 0, 1);
    grid->addWidget(configForms, 0, 2);
    connect(m_paymentForm, &QComboBox::textActivated, m_controller,
            &IssuingTabController::paymentFormChanged);
    connect(m_paymentForm->lineEdit(), &QLineEdit::textEdited, m_controller,
            &IssuingTabController::paymentFormChanged);
    connect(configForms, &QToolButton::clicked, this, [this] { configurePaymentList(0); });

    m_paymentTerm = makeCombo(QStringLiteral("cbbWystawPaymentDate"), true);
    m_paymentTerm->lineEdit()->setMaxLength(20);
    auto *configTerms = makeButton(QStringLiteral("btnConfigPaymentDate"), QStringLiteral("..."),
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
    connect(m_paymentDate, &QDateEdit::userDateChanged, m_controller,
            &IssuingTabController::paymentDatePicked);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget *IssuingTab::buildPositions()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *basisBox = new QGroupBox(QStringLiteral(" Licz od "));
    auto *basisLayout = new QHBoxLayout(basisBox);
    m_basis = makeCombo(QStringLiteral("Liczod"), false);
    m_basis->addItems({QStringLiteral("netto"), QStringLiteral("brutto")});
    basisLayout->addWidget(m_basis);
    auto *basisRow = new QHBoxLayout;
    basisRow->addWidget(basisBox);
    basisRow->addStretch(1);
    layout->addLayout(basisRow);
    connect(m_basis, &QComboBox::textActivated, this, [this](const QString &text) {
        commitGridEdit();
        m_controller->calculationBasisChanged(text);
    });

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid_Pozycje"));
    m_grid->setToolTip(
        QStringLiteral("Kliknij prawym przyciskiem aby włączyć/wyłączyć widoczność kolumn"));
    m_model = new PositionsModel(m_controller, this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setItemDelegateForColumn(positionColumnOf(QStringLiteral("VAT")),
                                     new VatDelegate(m_grid));
    const QVector<PositionColumn> &columns = positionColumns();
    for (int i = 0; i < columns.size(); ++i)
        m_grid->setColumnWidth(i, columns[i].width);
    m_grid->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &IssuingTab::onSelectionChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_controller->setCurrentRow(current.row());
            });
    layout->addWidget(m_grid, 1);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("Popup_Pozycje"));
    for (const PositionColumn &column : columns) {
        QAction *action = m_popup->addAction(column.title);
        action->setCheckable(true);
        action->setChecked(true);
        action->setVisible(column.inPopup);
        connect(action, &QAction::triggered, this, [this, action] {
            m_controller->columnPopupClicked(action->text());
        });
    }
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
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
        QToolButton *button = makeButton(QLatin1String(action.name),
                                         QString::fromUtf8(action.text),
                                         QString::fromUtf8(action.hint));
        const auto handler = action.handler;
        connect(button, &QToolButton::clicked, this, [this, handler] {
            commitGridEdit();
            (m_controller->*handler)();
        });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return box;
}

QWidget *IssuingTab::buildSummary()
{
    auto *box = new QGroupBox(QStringLiteral("Podsumowanie"));
    auto *form = new QFormLayout(box);
    m_net = makeAmount(QStringLiteral("ED_Netto"), false);
    m_vat = makeAmount(QStringLiteral("ED_VAT"), false);
    m_gross = makeAmount(QStringLiteral("ED_Brutto"), false);
    m_paid = makeAmount(QStringLiteral("edtWystawWplacono"), true);
    m_previousAdvances = makeAmount(QStringLiteral("edtWplaconoBefore"), false);
    m_previousAdvances->setEnabled(false);
    m_remaining = makeAmount(QStringLiteral("edtWystawPozostalo"), false);
    m_printPaid = new QCheckBox(QStringLiteral("Drukuj wpłacono/pozostało"));
    m_printPaid->setObjectName(QStringLiteral("checkWplacono"));
    form->addRow(QStringLiteral("Wartość netto"), m_net);
    form->addRow(QStringLiteral("Kwota VAT"), m_vat);
    form->addRow(QStringLiteral("Wartość brutto"), m_gross);
    form->addRow(QStringLiteral("Wpłacono"), m_paid);
    form->addRow(QStringLiteral("Dotychczas wpłacono"), m_previousAdvances);
    form->setRowVisible(m_previousAdvances, false);
    form->addRow(QStringLiteral("Pozostało"), m_remaining);
    form->addRow(m_printPaid);
    connect(m_paid, &QLineEdit::textEdited, m_controller,
            &IssuingTabController::paidTextEdited);
    connect(m_paid, &QLineEdit::editingFinished, m_controller,
            &IssuingTabController::paidEditFinished);
    connect(m_printPaid, &QCheckBox::clicked, m_controller,
            &IssuingTabController::printPaidClicked);
    return box;
}

QWidget *IssuingTab::buildSignatures()
{
    auto *box = new QGroupBox(QStringLiteral("Podpisy"));
    auto *form = new QFormLayout(box);
    m_issuer = makeCombo(QStringLiteral("cbbPodpisSprzedawcy"), true);
    m_receiver = new QLineEdit;
    m_receiver->setObjectName(QStringLiteral("edtPodpisNabywcy"));
    m_printReceiver = new QCheckBox(QStringLiteral("Imię i nazwisko nabywcy"));
    m_printReceiver->setObjectName(QStringLiteral("chkDrukujImieNabywcy"));
    form->addRow(QStringLiteral("Wystawił"), m_issuer);
    form->addRow(QStringLiteral("Odebrał"), m_receiver);
    form->addRow(m_printReceiver);
    connect(m_issuer, &QComboBox::textActivated, m_controller,
            &IssuingTabController::vendorSignatureChanged);
    connect(m_issuer->lineEdit(), &QLineEdit::textEdited, m_controller,
            &IssuingTabController::vendorSignatureChanged);
    connect(m_receiver, &QLineEdit::textEdited, m_controller,
            &IssuingTabController::purchaserSignatureChanged);
    connect(m_printReceiver, &QCheckBox::clicked, m_controller,
            &IssuingTabController::printPurchaserNameClicked);
    return box;
}

void IssuingTab::syncFromState()
{
    const IssuingParties &parties = m_controller->parties();
    fillCombo(m_vendor, parties.vendorChoices, parties.vendor);
    m_vendor->setToolTip(parties.vendorHint);
    fillCombo(m_purchaserGroup, parties.purchaserGroupChoices, parties.purchaserGroup);
    m_purchaserGroup->setToolTip(parties.purchaserGroupHint);
    fillCombo(m_purchaser, parties.purchaserChoices, parties.purchaser);
    m_purchaser->setToolTip(parties.purchaserHint);
    {
        const QSignalBlocker block(m_recipientEnabled);
        m_recipientEnabled->setChecked(parties.recipientEnabled);
    }
    m_recipient->setEnabled(parties.recipientEnabled);
    fillCombo(m_recipient, parties.recipientChoices, parties.recipient);
    fillCombo(m_goodsGroup, parties.goodsGroupChoices, parties.goodsGroup);
    m_goodsGroup->setToolTip(parties.goodsGroupHint);
    fillCombo(m_goods, parties.goodsChoices, parties.goods);
    m_goods->setToolTip(parties.goodsHint);

    const IssuingHeader &header = m_controller->header();
    fillCombo(m_kind, m_controller->kindChoices(), header.kind);
    {
        // Only a bill has the choice between the titles "Rachunek" and "Faktura".
        const documentTypes &types = m_controller->items().types();
        const QSignalBlocker block(m_printBillHeader);
        m_printBillHeader->setChecked(types.printBillHeader);
        m_printBillHeader->setVisible(types.kind == 4);
    }
    setText(m_number, header.number);
    for (const auto &[edit, date] : {std::pair(m_issueDate, header.issueDate),
                                      std::pair(m_saleDate, header.saleDate)}) {
        if (edit->date() == date)
            continue;
        const QSignalBlocker block(edit);
        edit->setDate(date);
    }
    setText(m_placeOfIssue, header.placeOfIssue);
    fillCombo(m_paymentForm, m_controller->paymentFormChoices(), header.paymentForm);
    fillCombo(m_paymentTerm, m_controller->paymentTermChoices(), header.paymentTerm);
    {
        const QSignalBlocker block(m_paymentDate);
        m_paymentDate->setDate(header.paymentDate);
    }
    m_paymentDate->setEnabled(header.paymentDateEnabled);

    {
        const QSignalBlocker block(m_basis);
        m_basis->setCurrentText(m_controller->calculationBasisText());
    }

    const IssuingTotals &totals = m_controller->totals();
    setText(m_net, totals.net);
    setText(m_vat, totals.vat);
    setText(m_gross, totals.gross);
    if (!m_paid->hasFocus())
        setText(m_paid, totals.paid);
    setText(m_previousAdvances, totals.previousAdvances);
    setText(m_remaining, totals.remaining);
    {
        const QSignalBlocker block(m_printPaid);
        m_printPaid->setChecked(totals.printPaid);
    }

    const IssuingSignatures &signatures = m_controller->signatures();
    fillCombo(m_issuer, signatures.issuerChoices, signatures.vendorSignature);
    setText(m_receiver, signatures.purchaserSignature);
    {
        const QSignalBlocker block(m_printReceiver);
        m_printReceiver->setChecked(signatures.printPurchaserName);
    }
    syncCurrentRow(m_controller->currentRow());
}

void IssuingTab::syncColumns()
{
    const QList<QAction *> actions = m_popup->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const bool visible = m_controller->isColumnVisible(i);
        const QSignalBlocker block(actions[i]);
        actions[i]->setChecked(visible);
        m_grid->setColumnHidden(i, !visible);
    }
}

void IssuingTab::syncCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount() || openEditor())
        return;
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    const int column = current.isValid() ? current.column() : 1;
    m_grid->selectionModel()->setCurrentIndex(
        m_model->index(row, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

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
    m_controller->setPurchaserAddOpener([this](const QString &preset) -> std::optional<QString> {
        QString ident = preset;
        if (!hasServices()
            || !showPurchaserAddDialog(this, m_colors, m_configuration, m_postCodes, ident,
                                       false))
            return std::nullopt;
        return ident;
    });
}

void IssuingTab::editVendor()
{
    QString ident = m_vendor->currentText();
    if (hasServices()
        && showVendorEditDialog(this, m_colors, m_configuration, m_postCodes, m_iniFile, ident))
        m_controller->reloadVendors(ident);
}

void IssuingTab::addPurchaser()
{
    QString ident;
    if (hasServices()
        && showPurchaserAddDialog(this, m_colors, m_configuration, m_postCodes, ident, false))
        m_controller->reloadPurchasers(ident);
}

void IssuingTab::findPurchaser()
{
    if (!hasServices())
        return;
    showFindPurchaserDialog(this, m_colors, m_configuration, m_postCodes,
                            [this](const QString &ident) { m_controller->setPurchaser(ident); });
    m_controller->refreshPurchaserLists();
}

void IssuingTab::editPurchaser()
{
    QString ident = m_purchaser->currentText();
    if (hasServices()
        && showPurchaserEditDialog(this, m_colors, m_configuration, m_postCodes, ident))
        m_controller->reloadPurchasers(ident);
}

void IssuingTab::findGoods()
{
    if (!hasServices())
        return;
    commitGridEdit();
    const int priceMode = m_controller->items().calculationBasis();
    if (showFindGoodsDialog(this, &m_controller->items(), priceMode, m_configuration, m_colors))
        m_controller->reloadWares(m_goods->currentText());
    m_controller->confirmItems();
}

void IssuingTab::editGoods()
{
    QString ident = m_goods->currentText();
    if (hasServices()
        && showWareEditDialog(this, m_colors, m_configuration,
                              m_controller->items().calculationBasis(), ident))
        m_controller->reloadWares(ident);
}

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

void IssuingTab::commitGridEdit()
{
    QWidget *editor = openEditor();
    if (!editor)
        return;
    QAbstractItemDelegate *delegate = m_grid->itemDelegateForIndex(m_grid->currentIndex());
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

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
    if (event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert
        && (watched == m_grid || watched == m_goods)) {
        m_controller->goodsChanged(m_goods->currentText());
        m_controller->addGoods();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
