/*
 * Shows one group's members beside the records outside it and moves records between the two lists.
 * The combo box text decides which group is current: cbbGroupChange loads it into m_group and
 * refills both lists from the stored records. The move buttons then change the list boxes and
 * m_group together, row by row, without reloading. Adding or editing a group goes through the
 * group data dialog and ends in selectGroup; removal refills the combo directly. In each case
 * fillGroups has to run before cbbGroupChange, which reads the combo's current text.
 */
#include "tformgroupassign.h"

#include "combochoicelist.h"
#include "tformgroupdata.h"

#include <frame/ui/colors.h>
#include <masterdata/group.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>

#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keeps a list box in Polish alphabetical order.
void insertSorted(QListWidget *list, const QString &text)
{
    // The scan relies on the list already being in this collator's order, which fillSorted sets up
    // with the same locale and case rule. Inserting "Bar" into "Ala", "Cis" passes "Ala", stops at
    // "Cis" and gives row 1; an empty list gives row 0. Because of the <= test, a text equal to
    // existing rows goes after them.
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    int row = 0;
    while (row < list->count() && collator.compare(list->item(row)->text(), text) <= 0)
        ++row;
    list->insertItem(row, text);
}

// Replaces the whole content in the order insertSorted expects. Texts that differ only in case
// compare equal, and the stable sort leaves them in the order they came.
void fillSorted(QListWidget *list, const QStringList &texts)
{
    list->clear();
    QStringList sorted = texts;
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(sorted.begin(), sorted.end(), collator);
    list->addItems(sorted);
}

QToolButton *smallButton(const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// m_group starts as an empty group of the right kind, so cbbGroupChange always has an object to
// load into. The dialog owns it until the destructor.
TFormGroupAssign::TFormGroupAssign(QWidget *owner, int kind, Preview preview)
    : QDialog(owner), m_kind(kind), m_group(createEmptyGroup(kind)),
      m_preview(std::move(preview))
{
    setWindowTitle(QStringLiteral("Grupy"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    cbbGroup = new QComboBox(this);
    cbbGroup->setEditable(false);
    btnAddGroup = smallButton(QStringLiteral("+"), QStringLiteral("Dodaj nową grupę"), this);
    btnRemoveGroup = smallButton(QStringLiteral("−"), QStringLiteral("Usuń wybraną grupę"), this);
    btnEditGroup = smallButton(QStringLiteral("…"), QStringLiteral("Edytuj grupę"), this);
    auto *top = new QGroupBox(this);
    auto *topRow = new QHBoxLayout(top);
    topRow->addWidget(new QLabel(QStringLiteral("Wybierz grupę:"), top));
    topRow->addWidget(cbbGroup, 1);
    for (QToolButton *button : {btnAddGroup, btnRemoveGroup, btnEditGroup})
        topRow->addWidget(button);

    lowerBox = new QGroupBox(this);
    lblInsideGroup = new QListWidget(lowerBox);
    lblOutsideGroup = new QListWidget(lowerBox);
    // Several rows can be selected at once, which is why the move handlers walk the whole list
    // instead of taking the current row.
    for (QListWidget *list : {lblInsideGroup, lblOutsideGroup})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnAddToGroup = smallButton(QStringLiteral("◀"), QStringLiteral("Dodaj towar do grupy"),
                                lowerBox);
    btnRemoveFromGroup = smallButton(QStringLiteral("▶"), QStringLiteral("Usuń towar z grupy"),
                                     lowerBox);
    btnPreview = new QPushButton(QStringLiteral("Zestawienie"), lowerBox);
    btnPreview->setToolTip(QStringLiteral("Pokaz zestawienie towarów dla grupy"));
    btnPreview->setAutoDefault(false);
    btnPreview->setVisible(bool(m_preview));
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(btnAddToGroup);
    moves->addWidget(btnRemoveFromGroup);
    moves->addStretch();
    auto *grid = new QGridLayout(lowerBox);
    grid->addWidget(new QLabel(QStringLiteral("Rekordy w grupie:"), lowerBox), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Rekordy poza grupą:"), lowerBox), 0, 2);
    grid->addWidget(lblInsideGroup, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(lblOutsideGroup, 1, 2);
    grid->addWidget(btnPreview, 2, 0, Qt::AlignLeft);

    lblNoGroups = new QLabel(QStringLiteral("Brak utworzonych grup"), this);
    QFont large(QStringLiteral("Tahoma"));
    large.setPixelSize(29);
    lblNoGroups->setFont(large);
    lblNoGroups->setAlignment(Qt::AlignCenter);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    // The lower box and the "no groups" label have the same stretch, and cbbGroupChange shows
    // exactly one of them, so they take turns filling the middle of the fixed-size window.
    layout->addWidget(lowerBox, 1);
    layout->addWidget(lblNoGroups, 1);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
    setFixedSize(429, 556);

    // activated fires only when the user picks an entry. Refilling the combo or setting its index
    // from code does not reach cbbGroupChange, so those paths call it themselves.
    connect(cbbGroup, &QComboBox::activated, this, &TFormGroupAssign::cbbGroupChange);
    connect(btnAddGroup, &QToolButton::clicked, this, &TFormGroupAssign::btnAddGroupClick);
    connect(btnRemoveGroup, &QToolButton::clicked, this, &TFormGroupAssign::btnRemoveGroupClick);
    connect(btnEditGroup, &QToolButton::clicked, this, &TFormGroupAssign::btnEditGroupClick);
    connect(btnAddToGroup, &QToolButton::clicked, this, &TFormGroupAssign::btnAddToGroupClick);
    connect(btnRemoveFromGroup, &QToolButton::clicked, this,
            &TFormGroupAssign::btnRemoveFromGroupClick);
    connect(btnPreview, &QPushButton::clicked, this, &TFormGroupAssign::btnPreviewClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    fillGroups();
    cbbGroupChange();
}

TFormGroupAssign::~TFormGroupAssign()
{
    delete m_group;
}

void TFormGroupAssign::fillGroups()
{
    ComboChoiceList groups(cbbGroup);
    fillGroupComboBox(m_kind, groups, false);
}

// The kind picks the source of the names: goods for GoodsGroups, purchasers for any other value.
// The same call serves both lists, since cbbGroupChange passes either a group or the label that
// stands for all records.
QStringList TFormGroupAssign::records(const QString &group) const
{
    QStringList items;
    if (m_kind == GoodsGroups)
        towar::fillListBox(items, group);
    else
        Purchaser::fillListBox(items, group);
    return items;
}

void TFormGroupAssign::cbbGroupChange()
{
    // While the dialog is being built a missing group is no news.
    const bool loaded = m_group->load(cbbGroup->currentText(), isVisible());
    lblNoGroups->setVisible(!loaded);
    lowerBox->setVisible(loaded);
    for (QWidget *control : QList<QWidget *>{lowerBox, lblInsideGroup, lblOutsideGroup,
                                             btnAddToGroup, btnRemoveFromGroup, btnPreview})
        control->setEnabled(loaded);
    if (!loaded)
        return;
    // Goods members are looked up by the identifier of the group just loaded, purchasers by the
    // text shown in the combo.
    const QString members = m_kind == GoodsGroups ? m_group->getIdent() : cbbGroup->currentText();
    fillSorted(lblInsideGroup, records(members));
    // The right-hand list starts with all records; the loop below then takes the members out. With
    // members "Ala" and records "Ala" and "Cis", only "Cis" stays outside.
    fillSorted(lblOutsideGroup, records(getGroupSettings(m_kind)->allLabel()));
    cbbGroup->setToolTip(m_group->getHint());
    for (int i = 0; i < lblInsideGroup->count(); ++i) {
        const QString member = lblInsideGroup->item(i)->text();
        // MatchFixedString compares the whole text without regard to case, and each matching row
        // goes. Deleting a QListWidgetItem also takes it out of its list.
        for (QListWidgetItem *outside :
             lblOutsideGroup->findItems(member, Qt::MatchFixedString))
            delete outside;
    }
}

void TFormGroupAssign::btnAddToGroupClick()
{
    // Walks from the last row up, because deleting a row shifts only the rows below it. With rows
    // 0 and 2 of three selected, row 2 goes first and row 0 keeps its index. The sorted insert
    // touches the other list only.
    for (int row = lblOutsideGroup->count() - 1; row >= 0; --row) {
        QListWidgetItem *item = lblOutsideGroup->item(row);
        if (!item->isSelected())
            continue;
        const QString record = item->text();
        insertSorted(lblInsideGroup, record);
        m_group->addMember(record);
        delete item;
    }
}

void TFormGroupAssign::btnRemoveFromGroupClick()
{
    // Mirror of btnAddToGroupClick, with the same bottom-up walk for the same reason.
    for (int row = lblInsideGroup->count() - 1; row >= 0; --row) {
        QListWidgetItem *item = lblInsideGroup->item(row);
        if (!item->isSelected())
            continue;
        const QString record = item->text();
        insertSorted(lblOutsideGroup, record);
        m_group->removeMember(record);
        delete item;
    }
}

// Used after an add or edit, when the combo entries are out of date. If no entry matches ident,
// findText returns -1, the combo has no selection and cbbGroupChange tries to load an empty name.
void TFormGroupAssign::selectGroup(const QString &ident)
{
    fillGroups();
    cbbGroup->setCurrentIndex(cbbGroup->findText(ident, Qt::MatchExactly));
    cbbGroupChange();
}

void TFormGroupAssign::btnAddGroupClick()
{
    // Starts empty; the dialog writes the saved identifier into it before returning true.
    QString ident;
    if (showAddGroupDialog(this, getColors(), m_kind, ident))
        selectGroup(ident);
}

void TFormGroupAssign::btnEditGroupClick()
{
    // Goes in as the group to edit and comes back as the saved identifier, so a renamed group is
    // selected under its new name.
    QString ident = cbbGroup->currentText();
    if (showEditGroupDialog(this, getColors(), m_kind, ident))
        selectGroup(ident);
}

void TFormGroupAssign::btnRemoveGroupClick()
{
    const QString ident = cbbGroup->currentText();
    // An empty combo text stops here before removeGroup is called. When removeGroup returns false,
    // the combo and both lists stay as they are.
    if (ident.isEmpty() || !removeGroup(m_kind, ident))
        return;
    fillGroups();
    // The removed group may still fill the lists, so they are reloaded for whatever entry the
    // refill left current, or hidden if that fails to load.
    cbbGroupChange();
}

void TFormGroupAssign::btnPreviewClick()
{
    // Calling an empty std::function throws, and this public method can be called even while the
    // button is hidden.
    if (m_preview)
        m_preview(m_kind, cbbGroup->currentText());
}

void showGroupAssignDialog(QWidget *owner, int kind, TFormGroupAssign::Preview preview)
{
    TFormGroupAssign form(owner, kind, std::move(preview));
    form.exec();
}
