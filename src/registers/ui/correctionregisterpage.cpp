/*
 * Shows a register of correction invoices with its grid, navigation and note buttons, period
 * filter and search box. One page class serves the sales and the RR corrections; a setup record
 * supplies the list id, table, columns, delete rules and object names that differ. The controls
 * write the user's choice to the store record of that list id, and the list is then rebuilt from
 * the id, so the store must be changed before a reload. Row actions such as deleting and editing a
 * note work through the grid's selection.
 */
#include "correctionregisterpage.h"

#include "navigationbuttons.h"
#include "registergrid.h"
#include "registerperiod.h"
#include "registerwidgets.h"

#include <database/tformdatabase.h>
#include <frame/notices.h>
#include <frame/ui/tformmemobox.h>
#include <registers/documentdelete.h>
#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registerbinding.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registersearch.h>
#include <registers/registerstore.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QList<RegisterColumn> correctionColumns(int edition)
{
    using Kind = RegisterColumn::Kind;
    const bool bills = edition == 1;
    QList<RegisterColumn> columns = {
        {QStringLiteral("NR_F_KORYG"),
         bills ? QStringLiteral("Numer rachunku") : QStringLiteral("Numer faktury"),
         bills ? 150 : 100, Kind::Number},
        {QStringLiteral("DATA_WYST"),
         bills ? QStringLiteral("Data wystawienia") : QStringLiteral("Data wyst."),
         bills ? 100 : 70, Kind::Date},
        {QStringLiteral("NETTO"),
         bills ? QStringLiteral("Wartość") : QStringLiteral("Wartość netto"), 80, Kind::Amount,
         true},
        {QStringLiteral("WARTOSCVAT"), QStringLiteral("Wartość VAT"), 80, Kind::Amount, true},
        {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80, Kind::Amount, true},
        {QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer dokumentu korygowanego"), 166,
         Kind::Number},
        {QStringLiteral("PRZYCZ_KOR"), QStringLiteral("Przyczyna korekty"), 255},
        {QString(), QString(), 20},
    };
    if (bills) {
        // Bills carry no VAT: their net value is their value.
        columns.removeAt(4);
        // Counted from 0, BRUTTO stands at 4 and WARTOSCVAT at 3. Taking out the later one first
        // keeps the other at its index; in the opposite order this call would hit the wrong
        // column.
        columns.removeAt(3);
    }
    return columns;
}

CorrectionRegisterSetup salesCorrectionRegister(int edition)
{
    // The values are matched by position, so their order must follow the members of
    // CorrectionRegisterSetup. Several neighbours are plain texts, and swapping two of them would
    // still compile.
    CorrectionRegisterSetup setup{4,
            QStringLiteral("ArchiwumKorygujace"),
            QStringLiteral("dbgrdFaktury4"),
            QStringLiteral("Q_Faktury_koryg"),
            QStringLiteral("FAKTURY_KORYG"),
            QStringLiteral("btnKorygujace"),
            QStringLiteral("sbtnNotatka4"),
            QStringLiteral("grpFiltruj4"),
            QStringLiteral("checkFiltruj4"),
            QStringLiteral("cbbPeriod4"),
            QStringLiteral("sortDateOd4"),
            QStringLiteral("sortDateDo4"),
            QStringLiteral("Koryg"),
            correctionColumns(edition),
            {QStringLiteral("FAKTURY_KORYG"),
             QStringLiteral("NR_F_KORYG"),
             QStringLiteral("WYST_POZYCJE_KORYG"),
             QStringLiteral("NR_F_KORYG"),
             correctionDeleteRefusals(QStringLiteral("FAKTURY_KORYG")),
             QString(),
             {254},
             10}};
    // The bills edition corrects bills.
    if (edition == 1)
        setup.filterCaption = QStringLiteral("      Filtruj rachunki");
    return setup;
}

} // namespace

const CorrectionRegisterSetup &rrCorrectionRegister()
{
    using Kind = RegisterColumn::Kind;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. It does not depend on the edition, unlike the sales setup.
    static const CorrectionRegisterSetup setup{
        9,
        QStringLiteral("ArchiwumKorygujaceRR"),
        QStringLiteral("dbgrdKorygujaceRR"),
        QStringLiteral("Q_Faktury_koryg_RR"),
        QStringLiteral("FAKTURY_KORYG_RR"),
        QStringLiteral("btnKorygujaceRR"),
        QStringLiteral("btnKorygujaceRRNotatka"),
        QStringLiteral("grpFiltrujKorygujaceRR"),
        QStringLiteral("chkFiltrujKorygujaceRR"),
        QStringLiteral("cbbPeriodKorygujaceRR"),
        QStringLiteral("dtpSortBeginningKorygujaceRR"),
        QStringLiteral("dtpSortEndingKorygujaceRR"),
        QStringLiteral("KorygRR"),
        {{QStringLiteral("NR_F_KORYG"), QStringLiteral("Numer faktury"), 100, Kind::Number},
         {QStringLiteral("DATA_WYST"), QStringLiteral("Data wyst."), 65, Kind::Date},
         {QStringLiteral("ZAMOWIENIE"), QStringLiteral("Numer dokumentu"), 102, Kind::Number},
         {QStringLiteral("NETTO"), QStringLiteral("Wartość netto"), 80, Kind::Amount, true},
         {QStringLiteral("WARTOSCVAT"), QStringLiteral("Wartość VAT"), 80, Kind::Amount, true},
         {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80, Kind::Amount, true},
         {QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer dokumentu korygowanego"), 166,
         Kind::Number},
         {QStringLiteral("PRZYCZ_KOR"), QStringLiteral("Przyczyna korekty"), 255},
         {QString(), QString(), 20}},
        // RR corrections number in a family of their own: that family is
        // rewound, not the sales corrections'.
        {QStringLiteral("FAKTURY_KORYG_RR"),
         QStringLiteral("NR_F_KORYG"),
         QStringLiteral("WYST_POZYCJE_KORYG_RR"),
         QStringLiteral("NR_F_KORYG"),
         correctionDeleteRefusals(QStringLiteral("FAKTURY_KORYG_RR")),
         QString(),
         {},
         10,
         {CounterFamily::RrCorrection}}};
    return setup;
}

CorrectionRegisterPage::CorrectionRegisterPage(int edition, QWidget *parent)
    : CorrectionRegisterPage(salesCorrectionRegister(edition), parent)
{
}

CorrectionRegisterPage::CorrectionRegisterPage(const CorrectionRegisterSetup &setup,
                                               QWidget *parent)
    : QWidget(parent)
    , m_setup(setup)
    , m_model(new RegisterModel(formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase(),
                                this))
{
    setObjectName(setup.sheetName);
    m_model->setColumns(setup.columns);
    m_model->setUpdateRule(
        {setup.table, QStringLiteral("NR_F_KORYG"), {QStringLiteral("NOTATKA")}});
    // The grid has to exist before the buttons and the period are made, because selection()
    // reaches through m_grid.
    m_grid = new RegisterGrid(m_model, this);
    m_grid->setObjectName(setup.gridName);
    m_binding = new RegisterBinding(setup.queryName, m_model, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto *panel = new QWidget(this);
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    auto *buttons = new QHBoxLayout;
    const NavigationButtons navigation =
        addNavigationButtons(buttons, setup.buttonPrefix, selection(), panel);
    // The byte array is kept in a variable because constData() only points into it.
    const QByteArray noteName = setup.noteButton.toLatin1();
    QToolButton *note = registerSpeedButton(noteName.constData(), QStringLiteral("Notatka"),
                                            QStringLiteral("Notatka do faktury"), panel);
    buttons->addWidget(note);
    buttons->addStretch();
    panelLayout->addLayout(buttons);

    // The filter: the switch and the period with its dates.
    const sortConfig &record = sortGetConfig(m_setup.listId);
    auto *filter = new QGroupBox(setup.filterCaption, panel);
    filter->setObjectName(setup.filterGroup);
    auto *filterGrid = new QGridLayout(filter);
    m_filterOn = new QCheckBox(filter);
    m_filterOn->setObjectName(setup.filterSwitch);
    // The stored switch is shown before any signal is connected, so building the page does not
    // reload the list.
    m_filterOn->setChecked(record.filterOn);
    m_periodCombo = new QComboBox(filter);
    m_periodCombo->setObjectName(setup.periodCombo);
    m_from = new QDateEdit(filter);
    m_from->setObjectName(setup.dateFrom);
    m_from->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_to = new QDateEdit(filter);
    m_to->setObjectName(setup.dateTo);
    m_to->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    filterGrid->addWidget(m_filterOn, 0, 0);
    filterGrid->addWidget(new QLabel(QStringLiteral("Okres"), filter), 0, 1);
    filterGrid->addWidget(m_periodCombo, 0, 2);
    filterGrid->addWidget(new QLabel(QStringLiteral("Od kiedy"), filter), 1, 1);
    filterGrid->addWidget(m_from, 1, 2);
    filterGrid->addWidget(new QLabel(QStringLiteral("Do kiedy"), filter), 2, 1);
    filterGrid->addWidget(m_to, 2, 2);
    m_period = new RegisterPeriod(m_periodCombo, m_from, m_to, m_setup.listId, m_model,
                                  &selection(), this);
    m_period->showRecord();
    // Set by hand here, as applyFilterSwitch has not run yet: the dates can be edited only while
    // the filter is on.
    m_from->setEnabled(record.filterOn);
    m_to->setEnabled(record.filterOn);
    panelLayout->addWidget(filter);

    // The search: by number or by the lines.
    const QString &suffix = setup.searchSuffix;
    // The suffix keeps object names apart between registers: "Koryg" gives gbSearchKoryg and
    // rbNumberKoryg, "KorygRR" gives gbSearchKorygRR and rbNumberKorygRR. The order of the two
    // pairs is the order in box.modes, read below.
    const RegisterSearchBox box = addRegisterSearchBox(
        panel, QStringLiteral("gbSearch") + suffix,
        {{QStringLiteral("rbNumber") + suffix, QStringLiteral("numer dokumentu")},
         {QStringLiteral("rbItem") + suffix, QStringLiteral("wystawione pozycje")}},
        QStringLiteral("edtWanted") + suffix, QStringLiteral("btnCleanSearch") + suffix,
        record.searchText, [this] { search(); });
    m_byNumber = box.modes.at(0);
    m_byItem = box.modes.at(1);
    // This register has no search by purchaser data, so a stored mode 1 is shown as a search by
    // number, like mode 0.
    m_byNumber->setChecked(record.searchMode != 2);
    m_byItem->setChecked(record.searchMode == 2);
    m_searchText = box.text;
    panelLayout->addWidget(box.group);
    layout->addWidget(panel);

    connect(navigation.remove, &QToolButton::clicked, this,
            &CorrectionRegisterPage::deleteSelected);
    connect(navigation.refresh, &QToolButton::clicked, this,
            &CorrectionRegisterPage::refreshKeepingCurrent);
    connect(note, &QToolButton::clicked, this, &CorrectionRegisterPage::editNote);
    // clicked comes from the user only, not from setChecked; code that changes the switch must
    // call applyFilterSwitch itself, as restoreFilterControls does.
    connect(m_filterOn, &QCheckBox::clicked, this, &CorrectionRegisterPage::applyFilterSwitch);
    connect(m_grid, &RegisterGrid::activated, this, [this] { emit loadRequested(); });
    connect(m_grid, &RegisterGrid::deleteRequested, this,
            &CorrectionRegisterPage::deleteSelected);
    connect(m_grid, &RegisterGrid::titleClicked, this, &CorrectionRegisterPage::sortBy);
    connect(m_grid, &RegisterGrid::noteClicked, this, [this] { editNote(); });
}

CorrectionRegisterPage::~CorrectionRegisterPage() = default;

GridSelection &CorrectionRegisterPage::selection() const
{
    return m_grid->selection();
}

void CorrectionRegisterPage::reload()
{
    // The filter, the sorting and the refresh rebuild the list through here; the search goes
    // through applySearch instead.
    sortRefresh(m_setup.listId, *m_model, &selection());
}

void CorrectionRegisterPage::activate()
{
    // Rebuilds the list and selects the current row. The switch on screen is written to the store
    // on the way, so a filterOn changed elsewhere must first be brought in with
    // restoreFilterControls.
    applyFilterSwitch();
    m_grid->setFocus();
}

void CorrectionRegisterPage::restoreFilterControls()
{
    // A copy, not a reference: the calls below may write to the store, and the values compared
    // here must not change with it.
    const sortConfig record = sortGetConfig(m_setup.listId);
    m_period->showRecord();
    // The list is rebuilt here only when the switch differs from the record.
    if (m_filterOn->isChecked() != record.filterOn) {
        // Keeps setChecked from sending the check box's signals, so the explicit call below is the
        // one that applies the change.
        const QSignalBlocker blocker(m_filterOn);
        m_filterOn->setChecked(record.filterOn);
        applyFilterSwitch();
    }
}

void CorrectionRegisterPage::applyFilterSwitch()
{
    const bool on = m_filterOn->isChecked();
    // Stored before the reload, which is given the list id and not the state of the check box.
    sortGetConfig(m_setup.listId).filterOn = on;
    m_from->setEnabled(on);
    m_to->setEnabled(on);
    // The stored dates hold as they are: the period preset is not applied again.
    reload();
    // The rebuild may leave another row current, so the selection is set again afterwards.
    selection().selectCurrent();
}

void CorrectionRegisterPage::search()
{
    // Runs as the callback of the search box. The first mode argument is fixed because the box
    // offers just the number and the items.
    applySearch(m_setup.listId, m_searchText->text(), searchMode(false, m_byItem->isChecked()),
                *m_model, &selection());
}

void CorrectionRegisterPage::refreshKeepingCurrent()
{
    // The rebuild is passed as a callback, so the helper can work both before and after it;
    // NR_F_KORYG is the field it is given to tell the rows apart.
    refreshKeepingRow(selection(), QStringLiteral("NR_F_KORYG"), [this] { reload(); });
}

void CorrectionRegisterPage::deleteSelected()
{
    // Done before deleteDocuments is handed the selection, so that the row the user stands on
    // counts.
    selection().selectCurrent();
    // The name is the button prefix with "DeleteClick", for example btnKorygujaceDeleteClick for
    // the sales corrections. The variable keeps the bytes alive during the call below.
    const QByteArray method = (m_setup.buttonPrefix + QStringLiteral("DeleteClick")).toLatin1();
    // The signal is sent only when at least one document was really deleted. The archive page
    // answers it by checking whether the table is now empty, which would be a wasted query after a
    // refused delete.
    if (!deleteDocuments(selection(), m_setup.deleteRules, method.constData()).deleted.isEmpty())
        emit documentsDeleted();
}

void CorrectionRegisterPage::editNote()
{
    // The list is read again only when the note editor reports success; otherwise the rows stay as
    // they are.
    if (editRowNote(this, selection(), QStringLiteral("NR_F_KORYG")))
        refreshKeepingCurrent();
}

void CorrectionRegisterPage::sortBy(int column)
{
    markSortedColumn(*m_model, column);
    // The order is stored before the reload that uses it: a click on column 1 stores DATA_WYST.
    // The last column has an empty field name, which the store takes as sorting by the note
    // column.
    sortSetOrder(sortGetConfig(m_setup.listId), m_model->columns().value(column).field);
    reload();
}
