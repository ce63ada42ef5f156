/*
 * Builds a register page around one grid, with its captions, table, columns and optional boxes
 * supplied by a setup. The filter boxes and party combos do not touch the list themselves: they
 * write to the record that sortGetConfig() returns for the setup's list id, and reload() then has
 * sortRefresh() rebuild the model for the same id. Row changes travel the other way, from the
 * binding to showRowState(), which updates the paid box and passes the state on as a signal. The
 * constructor leaves the list unread and the party combos empty, so activate() has to be called
 * when the page is shown. Loading and mailing are left to whoever listens to the signals.
 */
#include "documentregisterpage.h"

#include "navigationbuttons.h"
#include "paymentmails.h"
#include "registergrid.h"
#include "registerperiod.h"
#include "registerwidgets.h"
#include "releasecheckbox.h"

#include <database/tformdatabase.h>
#include <frame/notices.h>
#include <frame/ui/tformmemobox.h>
#include <masterdata/ui/choicelistmodel.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/vendor.h>
#include <registers/documentdelete.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registerbinding.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registersearch.h>
#include <registers/registerstore.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// The grid has to exist before the buttons and the groups are built, because selection()
// dereferences m_grid and the navigation buttons and RegisterPeriod both ask for it. Without a
// form database the model gets a default QSqlDatabase, which is an invalid connection, so the page
// can still be constructed.
DocumentRegisterPage::DocumentRegisterPage(const DocumentRegisterSetup &setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(setup)
    , m_model(new RegisterModel(formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase(),
                                this))
{
    setObjectName(setup.sheetName);
    m_model->setColumns(setup.columns);
    // The rule carries the table, its number column and just two more columns, ZAPLACONA and
    // NOTATKA, which match the paid box and the note button of this page.
    m_model->setUpdateRule(
        {setup.table, setup.numberColumn, {QStringLiteral("ZAPLACONA"), QStringLiteral("NOTATKA")}});
    m_model->setRowColor(sortRowColor);
    m_grid = new RegisterGrid(m_model, this);
    m_grid->setObjectName(setup.gridName);
    m_binding = new RegisterBinding(setup.queryName, m_model, this);

    auto *layout = new QVBoxLayout(this);
    // The row is kept as a member because addActionButton() may append a panel to it after
    // construction. The grid's stretch of 1 gives it the spare width.
    m_gridRow = new QHBoxLayout;
    m_gridRow->addWidget(m_grid, 1);
    layout->addLayout(m_gridRow, 1);

    auto *panel = new QWidget(this);
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The navigation and the paid box in one row above the filter and search
    // groups, which then have the page's whole width.
    auto *topRow = new QHBoxLayout;
    auto *buttons = new QHBoxLayout;
    const NavigationButtons navigation =
        addNavigationButtons(buttons, m_setup.buttonPrefix, selection(), panel);
    // constData() points into this array, so it is a named local that lives until the constructor
    // ends.
    const QByteArray noteName = setup.noteButton.toLatin1();
    QToolButton *note = registerSpeedButton(noteName.constData(), QStringLiteral("Notatka"),
                                            setup.noteHint, panel);
    buttons->addWidget(note);
    topRow->addLayout(buttons);
    topRow->addSpacing(24);

    // The box gets a function rather than a reference, so the selection is looked up through
    // m_grid each time it is asked for.
    m_paid = newPaidBox(QStringLiteral("Zapłacona -"), name("checkZaplacona"), panel,
                        [this]() -> GridSelection & { return selection(); });
    topRow->addWidget(m_paid);
    if (setup.paymentLink) {
        QPushButton *confirm = paymentConfirmationLink(name("lblWyslijPotwierdzenie"), panel);
        connect(confirm, &QPushButton::clicked, this, [this] { emit mailRequested(1); });
        topRow->addWidget(confirm);
    }
    topRow->addStretch();
    layout->addLayout(topRow);
    // Both build methods cast the panel's layout to QHBoxLayout and append their group to it. The
    // layout must therefore be set already, and the order of the calls puts the filter to the left
    // of the search.
    buildFilterGroup(panel);
    buildSearchGroup(panel);
    layout->addWidget(panel);

    connect(navigation.remove, &QToolButton::clicked, this, &DocumentRegisterPage::deleteSelected);
    connect(navigation.refresh, &QToolButton::clicked, this,
            &DocumentRegisterPage::refreshKeepingCurrent);
    connect(note, &QToolButton::clicked, this, &DocumentRegisterPage::editNote);
    connect(m_grid, &RegisterGrid::activated, this, [this] { emit loadRequested(); });
    connect(m_grid, &RegisterGrid::deleteRequested, this, &DocumentRegisterPage::deleteSelected);
    connect(m_grid, &RegisterGrid::titleClicked, this, &DocumentRegisterPage::sortBy);
    connect(m_grid, &RegisterGrid::noteClicked, this, [this] { editNote(); });
    // Connected last, when m_paid exists, since showRowState() sets that box without a null check.
    connect(m_binding, &RegisterBinding::rowChanged, this, &DocumentRegisterPage::showRowState);
}

DocumentRegisterPage::~DocumentRegisterPage() = default;

// May be called any number of times after construction. The button is reparented to the action
// panel, which then owns it.
void DocumentRegisterPage::addActionButton(QWidget *button)
{
    // The panel is made with the first button, so a register without actions leaves the whole row
    // to the grid.
    if (!m_actionPanel) {
        m_actionPanel = new QWidget(this);
        auto *actions = new QVBoxLayout(m_actionPanel);
        actions->setContentsMargins(8, 0, 0, 0);
        actions->addStretch();
        m_gridRow->addWidget(m_actionPanel);
    }
    auto *actions = static_cast<QVBoxLayout *>(m_actionPanel->layout());
    button->setParent(m_actionPanel);
    button->setMinimumSize(120, 26);
    // The stretch from the panel's creation stays the last item, so count() - 1 is the place just
    // above it: the first button goes to index 0 (count 1), the second to index 1 (count 2). The
    // buttons thus keep their order at the top.
    actions->insertWidget(actions->count() - 1, button);
}

// The leading :: selects the free function, which this member of the same name would otherwise
// hide. The chosen mail comes back as a kind number and leaves the page through mailRequested().
void DocumentRegisterPage::addPaymentMailItems(QMenu *popup)
{
    if (!m_setup.paymentMailItems)
        return;
    // The names of the bills register's items, with the register's suffix.
    const QByteArray confirmation = name("Wy").toLatin1();
    const QByteArray overdue = name("sendInfoExpiredPaymentDate").toLatin1();
    ::addPaymentMailItems(popup, *m_model, confirmation.constData(), overdue.constData(),
                          [this](int mailKind) { emit mailRequested(mailKind); });
}

// Makes object names unique to a register: with the suffix "3", "grpFiltruj" becomes
// "grpFiltruj3". restoreFilterControls() hands the same names to showStoredChecks(), so a prefix
// changed where a box is built must be changed there too.
QString DocumentRegisterPage::name(const char *prefix) const
{
    return QLatin1String(prefix) + m_setup.suffix;
}

GridSelection &DocumentRegisterPage::selection() const
{
    return m_grid->selection();
}

// Builds the controls from the stored record before any handler is connected, so construction
// causes no reload. The third check box is optional and its pointer may stay null, which is why
// its later uses are guarded.
void DocumentRegisterPage::buildFilterGroup(QWidget *panel)
{
    const sortConfig &record = sortGetConfig(m_setup.listId);
    auto *group = new QGroupBox(m_setup.filterCaption, panel);
    group->setObjectName(name("grpFiltruj"));
    auto *grid = new QGridLayout(group);
    m_filterOn = new QCheckBox(group);
    m_filterOn->setObjectName(name("checkFiltruj"));
    m_filterOn->setChecked(record.filterOn);
    grid->addWidget(m_filterOn, 0, 0);

    const auto box = [this, group](const char *prefix, const QString &text, bool checked) {
        auto *check = new QCheckBox(text, group);
        check->setObjectName(name(prefix));
        check->setChecked(checked);
        return check;
    };
    auto *period = new QComboBox(group);
    period->setObjectName(name("cbbPeriod"));
    auto *from = new QDateEdit(group);
    from->setObjectName(name("sortDateOd"));
    from->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *to = new QDateEdit(group);
    to->setObjectName(name("sortDateDo"));
    to->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_seller = new QComboBox(group);
    m_seller->setObjectName(name("cbbSprzedawca"));
    m_purchaser = new QComboBox(group);
    m_purchaser->setObjectName(name("cbbNabywca"));
    // The combos are still empty here, as fillPartyCombos() runs later. A minimum of 14 characters
    // gives them a usable width regardless of their entries.
    for (QComboBox *party : {m_seller, m_purchaser})
        party->setMinimumContentsLength(14);
    m_purchaserChoices = installChoiceModel(m_purchaser);
    QCheckBox *unpaid = box("checkNiezaplacone", QStringLiteral("niezapłacone"),
                            record.unpaidOnly);
    QCheckBox *overdue = box("checkTerminMinal", QStringLiteral("termin minął!"),
                             record.overdueOnly);
    // One place serves two boxes. If a setup asks for both, the final-invoice box wins and the
    // sale-date box is not built.
    QCheckBox *bySale = nullptr;
    if (m_setup.finalBox) {
        bySale = box("checkKoncowa", QStringLiteral("faktury końcowe"), record.finalOnly);
    } else if (m_setup.saleDateBox) {
        bySale = box("checkDataSprzedazy", QStringLiteral("data wyk. usługi"), record.bySaleDate);
        bySale->setToolTip(QStringLiteral("domyślnie według daty wystawienia"));
    }
    QCheckBox *transfer = box("checkPrzelewowe", m_setup.transferCaption, record.transferOnly);

    grid->addWidget(new QLabel(QStringLiteral("Okres"), group), 0, 1);
    grid->addWidget(period, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Od kiedy"), group), 1, 1);
    grid->addWidget(from, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Do kiedy"), group), 2, 1);
    grid->addWidget(to, 2, 2);
    grid->addWidget(new QLabel(m_setup.sellerLabel, group), 0, 3);
    grid->addWidget(m_seller, 0, 4);
    grid->addWidget(new QLabel(m_setup.purchaserLabel, group), 1, 3);
    grid->addWidget(m_purchaser, 1, 4);
    grid->addWidget(unpaid, 0, 5);
    grid->addWidget(overdue, 1, 5);
    if (bySale)
        grid->addWidget(bySale, 2, 5);
    // The transfer box closes the column: it takes row 3 below the optional box, or moves up to
    // row 2 when there is none.
    grid->addWidget(transfer, bySale ? 3 : 2, 5);

    // The period combo stays enabled whatever the switch says, but for the goods issues.
    m_filterControls = {unpaid, overdue, transfer, m_seller, m_purchaser, from, to};
    if (bySale)
        m_filterControls.append(bySale);
    if (m_setup.periodFollowsSwitch)
        m_filterControls.append(period);
    // The combo and both date fields are handed over with the model and the selection; this page
    // connects none of their signals itself.
    m_period = new RegisterPeriod(period, from, to, m_setup.listId, m_model, &selection(), this);
    m_period->showRecord();

    connect(m_filterOn, &QCheckBox::clicked, this, &DocumentRegisterPage::applyFilterSwitch);
    // Ties a box to one bool of the record through a pointer to member. The handler fetches the
    // record again on each click instead of holding a reference. It listens to clicked, which
    // setChecked() does not emit, so showing stored values in code starts no reload.
    const auto flag = [this](QCheckBox *check, bool sortConfig::*field) {
        connect(check, &QCheckBox::clicked, this, [this, check, field] {
            sortGetConfig(m_setup.listId).*field = check->isChecked();
            reload();
        });
    };
    flag(unpaid, &sortConfig::unpaidOnly);
    flag(overdue, &sortConfig::overdueOnly);
    // Repeats the test used when the box was built, so that the click writes the field which its
    // caption stands for.
    if (bySale)
        flag(bySale, m_setup.finalBox ? &sortConfig::finalOnly : &sortConfig::bySaleDate);
    flag(transfer, &sortConfig::transferOnly);
    // The text is stored as shown: picking the first entry stores "-- wszyscy --" itself, not an
    // empty string. textActivated comes from a user's choice only, so filling the combo does not
    // overwrite the record.
    connect(m_seller, &QComboBox::textActivated, this, [this](const QString &text) {
        sortGetConfig(m_setup.listId).seller = text;
        reload();
    });
    connect(m_purchaser, &QComboBox::textActivated, this, [this](const QString &text) {
        sortGetConfig(m_setup.listId).purchaser = text;
        reload();
    });
    // Sets the initial state directly instead of through applyFilterSwitch(), which would also
    // rebuild the list. The switch itself is not in m_filterControls; otherwise turning the filter
    // off would disable the way to turn it on again.
    for (QWidget *control : std::as_const(m_filterControls))
        control->setEnabled(record.filterOn);
    static_cast<QHBoxLayout *>(panel->layout())->addWidget(group);
}

void DocumentRegisterPage::buildSearchGroup(QWidget *panel)
{
    const QString &suffix = m_setup.searchSuffix;
    const RegisterSearchBox box = addRegisterSearchBox(
        panel, QStringLiteral("gbSearch") + suffix,
        {{QStringLiteral("rbNumber") + suffix, QStringLiteral("numer dokumentu")},
         {QStringLiteral("rbPurchaser") + suffix, QStringLiteral("dane nabywcy")},
         {QStringLiteral("rbItem") + suffix, QStringLiteral("wystawione pozycje")}},
        QStringLiteral("edtWanted") + suffix, QStringLiteral("btnClearSearch") + suffix,
        sortGetConfig(m_setup.listId).searchText, [this] { search(); });
    // The modes come back in the order they were passed. The number mode needs no member, because
    // search() takes it as the case where neither of the other two is checked.
    box.modes.at(0)->setChecked(true);
    m_byPurchaser = box.modes.at(1);
    m_byItem = box.modes.at(2);
    m_searchText = box.text;
    static_cast<QHBoxLayout *>(panel->layout())->addWidget(box.group);
}

void DocumentRegisterPage::reload()
{
    sortRefresh(m_setup.listId, *m_model, &selection());
}

// Refills both combos and shows the stored parties again. Signals are blocked meanwhile, since
// filling moves the current index several times before the right entry is set.
void DocumentRegisterPage::fillPartyCombos()
{
    const QSignalBlocker sellerBlocker(m_seller);
    const QSignalBlocker purchaserBlocker(m_purchaser);
    const sortConfig &record = sortGetConfig(m_setup.listId);
    ComboChoiceList sellers(m_seller);
    Vendor::fillComboBox(sellers, false);
    // Inserted after the vendors so that it ends up at index 0. That is also the fallback:
    // findText() gives -1 for a seller no longer in the list, and max(0, -1) selects this entry.
    m_seller->insertItem(0, QStringLiteral("-- wszyscy --"));
    // Nothing chosen yet shows every party.
    m_seller->setCurrentIndex(std::max(0, int(m_seller->findText(record.seller))));
    showPurchaserFilter(m_purchaser, m_purchaserChoices, QStringLiteral("-- wszyscy --"),
                        record.purchaser);
}

void DocumentRegisterPage::activate()
{
    fillPartyCombos();
    applyFilterSwitch();
    // The focus goes to the grid last, so that Enter and the other grid keys work as soon as the
    // page is shown.
    m_grid->setFocus();
}

// Stores the switch before the rebuild, so that the list is read with the new state.
void DocumentRegisterPage::applyFilterSwitch()
{
    const bool on = m_filterOn->isChecked();
    sortGetConfig(m_setup.listId).filterOn = on;
    for (QWidget *control : std::as_const(m_filterControls))
        control->setEnabled(on);
    // applyPeriod() takes the place of reload() here and does not precede it, so a register with
    // periodOnSwitch is not read twice.
    if (on && m_setup.periodOnSwitch)
        m_period->applyPeriod();
    else
        reload();
    // The rebuild replaces the rows, so the current one has to be selected again.
    selection().selectCurrent();
}

// The stored period and dates show as they were saved; the boxes' handlers end in the
// same reload, which runs once when anything changed.
void DocumentRegisterPage::restoreFilterControls()
{
    // A copy, not a reference: applyFilterSwitch() writes to the live record, while the
    // comparisons here need the values as they were stored.
    const sortConfig record = sortGetConfig(m_setup.listId);
    m_period->showRecord();
    // Both optional names are passed, although a page builds at most one of these two boxes.
    bool changed = showStoredChecks(this, {{name("checkNiezaplacone"), record.unpaidOnly},
                                           {name("checkTerminMinal"), record.overdueOnly},
                                           {name("checkPrzelewowe"), record.transferOnly},
                                           {name("checkDataSprzedazy"), record.bySaleDate},
                                           {name("checkKoncowa"), record.finalOnly}});
    fillPartyCombos();
    // The difference is only noted here. applyFilterSwitch() runs further down, after the boxes
    // and combos show their stored values.
    if (m_filterOn->isChecked() != record.filterOn) {
        const QSignalBlocker blocker(m_filterOn);
        m_filterOn->setChecked(record.filterOn);
        changed = true;
    }
    if (changed)
        applyFilterSwitch();
}

void DocumentRegisterPage::search()
{
    applySearch(m_setup.listId, m_searchText->text(),
                searchMode(m_byPurchaser->isChecked(), m_byItem->isChecked()), *m_model,
                &selection());
}

// The binding is detached so that it does not follow the row changes of the rebuild, and attached
// again before the row is selected. The document is found again by its number column, because its
// row index may differ after the read.
void DocumentRegisterPage::refreshKeepingCurrent()
{
    m_binding->detach();
    refreshKeepingRow(selection(), m_setup.numberColumn, [this] { reload(); });
    m_binding->attach();
    selection().selectCurrent();
}

// The current row is selected first, so it is part of what gets deleted. The method name is put
// together from the prefix: "btnFakturyP" gives "btnFakturyPDeleteClick". An empty result emits
// nothing, so listeners hear only of real removals.
void DocumentRegisterPage::deleteSelected()
{
    selection().selectCurrent();
    const QByteArray method = (m_setup.buttonPrefix + QStringLiteral("DeleteClick")).toLatin1();
    if (!deleteDocuments(selection(), m_setup.deleteRules, method.constData()).deleted.isEmpty())
        emit documentsDeleted();
}

// The list is read again only when editRowNote() returns true; otherwise the rows stay untouched.
void DocumentRegisterPage::editNote()
{
    if (editRowNote(this, selection(), m_setup.numberColumn))
        refreshKeepingCurrent();
}

void DocumentRegisterPage::showRowState(const RegisterRowState &state)
{
    {
        // A row without a known paid state shows as unpaid. The blocker keeps this display change
        // from looking like a change to the box, and its scope ends before rowStateChanged is
        // emitted.
        const QSignalBlocker blocker(m_paid);
        m_paid->setChecked(state.paid.value_or(false));
    }
    emit rowStateChanged(state);
}

// The header mark, the stored order and the list must agree, so all three change together. value()
// returns an empty column for an index out of range, which yields an empty field name instead of
// an invalid access.
void DocumentRegisterPage::sortBy(int column)
{
    markSortedColumn(*m_model, column);
    sortSetOrder(sortGetConfig(m_setup.listId), m_model->columns().value(column).field);
    reload();
}
