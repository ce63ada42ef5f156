#include "correctionregisterpage.h"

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

constexpr int s_listId = 4;

QList<RegisterColumn> correctionColumns(int edition)
{
    using Kind = RegisterColumn::Kind;
    const bool bills = edition == 1;
    QList<RegisterColumn> columns = {
        {QStringLiteral("NR_F_KORYG"),
         bills ? QStringLiteral("Numer rachunku") : QStringLiteral("Numer faktury"), 100},
        {QStringLiteral("DATA_WYST"),
         bills ? QStringLiteral("Data wystawienia") : QStringLiteral("Data wyst."), 70,
         Kind::Date},
        {QStringLiteral("NETTO"),
         bills ? QStringLiteral("Wartość") : QStringLiteral("Wartość netto"), 80, Kind::Amount,
         true},
        {QStringLiteral("WARTOSCVAT"), QStringLiteral("Wartość VAT"), 80, Kind::Amount, true},
        {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80, Kind::Amount, true},
        {QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer dokumentu korygowanego"), 166},
        {QStringLiteral("PRZYCZ_KOR"), QStringLiteral("Przyczyna korekty"), 255},
        {QString(), QString(), 20},
    };
    if (bills) {
        // Bills carry no VAT: their net value is their value.
        columns.removeAt(4);
        columns.removeAt(3);
    }
    return columns;
}

const DocumentDeleteRules &correctionDeleteRules()
{
    static const DocumentDeleteRules rules{QStringLiteral("FAKTURY_KORYG"),
                                           QStringLiteral("NR_F_KORYG"),
                                           QStringLiteral("WYST_POZYCJE_KORYG"),
                                           QStringLiteral("NR_F_KORYG"),
                                           {},
                                           QString(),
                                           {254},
                                           10};
    return rules;
}

} // namespace

CorrectionRegisterPage::CorrectionRegisterPage(int edition, QWidget *parent)
    : QWidget(parent)
    , m_model(new RegisterModel(formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase(),
                                this))
{
    setObjectName(QStringLiteral("ArchiwumKorygujace"));
    m_model->setColumns(correctionColumns(edition));
    m_model->setUpdateRule({QStringLiteral("FAKTURY_KORYG"), QStringLiteral("NR_F_KORYG"),
                            {QStringLiteral("NOTATKA")}});
    m_grid = new RegisterGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("dbgrdFaktury4"));
    m_binding = new RegisterBinding(QStringLiteral("Q_Faktury_koryg"), m_model, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto *panel = new QWidget(this);
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    auto *buttons = new QHBoxLayout;
    QToolButton *first = registerSpeedButton("btnKorygujaceFirst", QStringLiteral("|<"),
                                     QStringLiteral("Pierwsza pozycja"), panel);
    QToolButton *prior = registerSpeedButton("btnKorygujacePrior", QStringLiteral("<"),
                                     QStringLiteral("Poprzednia pozycja"), panel);
    QToolButton *next = registerSpeedButton("btnKorygujaceNext", QStringLiteral(">"),
                                    QStringLiteral("Następna pozycja"), panel);
    QToolButton *last = registerSpeedButton("btnKorygujaceLast", QStringLiteral(">|"),
                                    QStringLiteral("Ostatnia pozycja"), panel);
    QToolButton *remove = registerSpeedButton("btnKorygujaceDelete", QStringLiteral("−"),
                                      QStringLiteral("Usuń pozycję"), panel);
    QToolButton *refresh = registerSpeedButton("btnKorygujaceRefresh", QStringLiteral("↻"),
                                       QStringLiteral("Odśwież dane"), panel);
    QToolButton *note = registerSpeedButton("sbtnNotatka5", QStringLiteral("Notatka"),
                                    QStringLiteral("Notatka do faktury"), panel);
    for (QToolButton *button : {first, prior, next, last, remove, refresh, note})
        buttons->addWidget(button);
    buttons->addStretch();
    panelLayout->addLayout(buttons);

    // The filter: the switch and the period with its dates.
    const sortConfig &record = sortGetConfig(s_listId);
    auto *filter = new QGroupBox(QStringLiteral("      Filtruj faktury "), panel);
    filter->setObjectName(QStringLiteral("grpFiltruj4"));
    auto *filterGrid = new QGridLayout(filter);
    m_filterOn = new QCheckBox(filter);
    m_filterOn->setObjectName(QStringLiteral("checkFiltruj4"));
    m_filterOn->setChecked(record.filterOn);
    m_periodCombo = new QComboBox(filter);
    m_periodCombo->setObjectName(QStringLiteral("cbbPeriod4"));
    m_from = new QDateEdit(filter);
    m_from->setObjectName(QStringLiteral("sortDateOd4"));
    m_from->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_to = new QDateEdit(filter);
    m_to->setObjectName(QStringLiteral("sortDateDo4"));
    m_to->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    filterGrid->addWidget(m_filterOn, 0, 0);
    filterGrid->addWidget(new QLabel(QStringLiteral("Okres"), filter), 0, 1);
    filterGrid->addWidget(m_periodCombo, 0, 2);
    filterGrid->addWidget(new QLabel(QStringLiteral("Od kiedy"), filter), 1, 1);
    filterGrid->addWidget(m_from, 1, 2);
    filterGrid->addWidget(new QLabel(QStringLiteral("Do kiedy"), filter), 2, 1);
    filterGrid->addWidget(m_to, 2, 2);
    m_period = new RegisterPeriod(m_periodCombo, m_from, m_to, s_listId, m_model, &selection(),
                                  this);
    m_period->showRecord();
    m_from->setEnabled(record.filterOn);
    m_to->setEnabled(record.filterOn);
    panelLayout->addWidget(filter);

    // The search: by number or by the lines.
    auto *group = new QGroupBox(QStringLiteral("  Szukaj"), panel);
    group->setObjectName(QStringLiteral("gbSearchKoryg"));
    auto *searchLayout = new QVBoxLayout(group);
    m_byNumber = new QRadioButton(QStringLiteral("numer dokumentu"), group);
    m_byNumber->setObjectName(QStringLiteral("rbNumberKoryg"));
    m_byItem = new QRadioButton(QStringLiteral("wystawione pozycje"), group);
    m_byItem->setObjectName(QStringLiteral("rbItemKoryg"));
    m_byNumber->setChecked(record.searchMode != 2);
    m_byItem->setChecked(record.searchMode == 2);
    auto *edit = new RegisterSearchEdit(group);
    edit->setObjectName(QStringLiteral("edtWantedKoryg"));
    edit->setText(record.searchText);
    edit->keyReleased = [this] { search(); };
    m_searchText = edit;
    QToolButton *clear = registerSpeedButton("btnCleanSearchKoryg", QStringLiteral("×"),
                                     QStringLiteral("Wyczyść pole \"Szukaj\""), group);
    auto *row = new QHBoxLayout;
    row->addWidget(m_searchText);
    row->addWidget(clear);
    for (QRadioButton *button : {m_byNumber, m_byItem}) {
        searchLayout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, &CorrectionRegisterPage::search);
    }
    searchLayout->addLayout(row);
    panelLayout->addWidget(group);
    layout->addWidget(panel);

    connect(first, &QToolButton::clicked, this, [this] { gridFirst(selection()); });
    connect(prior, &QToolButton::clicked, this, [this] { gridPrior(selection()); });
    connect(next, &QToolButton::clicked, this, [this] { gridNext(selection()); });
    connect(last, &QToolButton::clicked, this, [this] { gridLast(selection()); });
    connect(remove, &QToolButton::clicked, this, &CorrectionRegisterPage::deleteSelected);
    connect(refresh, &QToolButton::clicked, this, &CorrectionRegisterPage::refreshKeepingCurrent);
    connect(note, &QToolButton::clicked, this, &CorrectionRegisterPage::editNote);
    connect(clear, &QToolButton::clicked, this, [this] {
        m_searchText->clear();
        search();
    });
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
    sortRefresh(s_listId, *m_model, &selection());
}

void CorrectionRegisterPage::activate()
{
    applyFilterSwitch();
    m_grid->setFocus();
}

void CorrectionRegisterPage::applyFilterSwitch()
{
    const bool on = m_filterOn->isChecked();
    sortGetConfig(s_listId).filterOn = on;
    m_from->setEnabled(on);
    m_to->setEnabled(on);
    // The stored dates hold as they are: the period preset is not applied again.
    reload();
    selection().selectCurrent();
}

void CorrectionRegisterPage::search()
{
    applySearch(s_listId, m_searchText->text(), searchMode(false, m_byItem->isChecked()),
                *m_model, &selection());
}

void CorrectionRegisterPage::refreshKeepingCurrent()
{
    const int current = m_model->currentRow();
    const QString number =
        current >= 0 ? m_model->value(current, QStringLiteral("NR_F_KORYG")).toString()
                     : QString();
    reload();
    if (!number.isEmpty()) {
        const int found = m_model->locate(QStringLiteral("NR_F_KORYG"), number);
        if (found >= 0) {
            selection().clear();
            m_model->setCurrentRow(found);
        }
    }
    selection().selectCurrent();
}

void CorrectionRegisterPage::deleteSelected()
{
    selection().selectCurrent();
    deleteDocuments(selection(), correctionDeleteRules(), "btnKorygujaceDeleteClick");
}

void CorrectionRegisterPage::editNote()
{
    selection().selectCurrent();
    if (selection().selectedCount() == 0) {
        showNotice(40);
        return;
    }
    auto *note = new RegisterRowNote(selection(), QStringLiteral("NR_F_KORYG"));
    if (showMemoBox(this, note))
        refreshKeepingCurrent();
    note->release();
}

void CorrectionRegisterPage::sortBy(int column)
{
    markSortedColumn(*m_model, column);
    sortSetOrder(sortGetConfig(s_listId), m_model->columns().value(column).field);
    reload();
}
