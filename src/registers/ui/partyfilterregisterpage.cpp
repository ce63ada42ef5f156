/*
 * Holds what registers with a seller and a purchaser filter share: the model, grid and binding of
 * one list, and the handlers that change its filter or order. A handler writes the choice into the
 * list's record, then reload has sortRefresh read the rows by that list number. A derived page
 * must make the period controls and assign both party combos before connectFilterControls, and
 * create the pop-up menu before adding items to it.
 */
#include "partyfilterregisterpage.h"

#include "registergrid.h"
#include "registerperiod.h"
#include "registerwidgets.h"
#include "releasecheckbox.h"

#include <database/serverroad.h>
#include <database/tformdatabase.h>
#include <registers/gridhelpers.h>
#include <registers/registerbinding.h>
#include <registers/registermodel.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>

// Grid and binding are made last because both take the model. After this constructor selection()
// can be used, which a derived page needs while it builds its buttons.
PartyFilterRegisterPage::PartyFilterRegisterPage(int listId, const QString &table,
                                                 const QList<RegisterColumn> &columns,
                                                 const QString &gridName,
                                                 const QString &bindingName, QWidget *parent)
    : QWidget(parent)
    , m_listId(listId)
    , m_model(new RegisterModel(formDatabase() ? formDatabase()->mainDatabase() : QSqlDatabase(),
                                this))
{
    m_model->setColumns(columns);
    m_model->setUpdateRule({table, QStringLiteral("NR_FAKTURY"),
                            {QStringLiteral("ZAPLACONA"), QStringLiteral("NOTATKA")}});
    m_model->setRowColor(sortRowColor);
    m_grid = new RegisterGrid(m_model, this);
    m_grid->setObjectName(gridName);
    m_binding = new RegisterBinding(bindingName, m_model, this);
}

PartyFilterRegisterPage::~PartyFilterRegisterPage() = default;

GridSelection &PartyFilterRegisterPage::selection() const
{
    return m_grid->selection();
}

void PartyFilterRegisterPage::activate()
{
    // The party lists and the register read the server: it is asked first and a
    // silence is told once (the register's read then gives up without a box).
    if (mainServerAnswersForRoad())
        fillPartyCombos();
    // Runs even if the server gave no answer. The call is virtual, so it reaches the derived
    // page's version.
    applyFilterSwitch();
    m_grid->setFocus();
}

// The row is kept by its document number and not by its index, which a reload can shift.
void PartyFilterRegisterPage::refreshKeepingCurrent()
{
    refreshKeepingRow(selection(), QStringLiteral("NR_FAKTURY"), [this] { reload(); });
}

void PartyFilterRegisterPage::editNote()
{
    // A false result leaves the list as it is, without another read.
    if (editRowNote(this, selection(), QStringLiteral("NR_FAKTURY")))
        refreshKeepingCurrent();
}

void PartyFilterRegisterPage::reload()
{
    sortRefresh(m_listId, *m_model, &selection());
}

// Marks the header, stores the field as the new order, then reads again. On the order page column
// 2 gives DATA_WYST. value() returns a default column for an index out of range, so the lookup
// cannot run past the list.
void PartyFilterRegisterPage::sortBy(int column)
{
    markSortedColumn(*m_model, column);
    sortSetOrder(sortGetConfig(m_listId), m_model->columns().value(column).field);
    reload();
}

// Just the switch is placed in the grid; the derived page lays out the period combo and the dates.
// The suffix keeps object names apart between pages: "20" gives "checkFiltruj20".
void PartyFilterRegisterPage::addPeriodControls(QGroupBox *group, QGridLayout *grid,
                                                const QString &suffix)
{
    m_filterOn = new QCheckBox(group);
    m_filterOn->setObjectName(QStringLiteral("checkFiltruj") + suffix);
    m_filterOn->setChecked(sortGetConfig(m_listId).filterOn);
    grid->addWidget(m_filterOn, 0, 0);
    m_periodCombo = new QComboBox(group);
    m_periodCombo->setObjectName(QStringLiteral("cbbOkres") + suffix);
    m_from = new QDateEdit(group);
    m_from->setObjectName(QStringLiteral("sortDateOd") + suffix);
    m_from->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_to = new QDateEdit(group);
    m_to->setObjectName(QStringLiteral("sortDateDo") + suffix);
    m_to->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

QComboBox *PartyFilterRegisterPage::addPartyCombo(QGroupBox *group, const QString &name)
{
    auto *party = new QComboBox(group);
    party->setObjectName(name);
    // It shows a whole name, however narrow the rest of the row leaves the group.
    party->setMinimumContentsLength(14);
    return party;
}

// clicked and textActivated come from the user's action alone, so code that ticks the box or
// refills a combo neither rewrites the record nor starts a reload.
void PartyFilterRegisterPage::connectFilterControls()
{
    m_period = new RegisterPeriod(m_periodCombo, m_from, m_to, m_listId, m_model, &selection(),
                                  this);
    m_period->showRecord();
    connect(m_filterOn, &QCheckBox::clicked, this, &PartyFilterRegisterPage::applyFilterSwitch);
    connect(m_seller, &QComboBox::textActivated, this, [this](const QString &text) {
        sortGetConfig(m_listId).seller = text;
        reload();
    });
    connect(m_purchaser, &QComboBox::textActivated, this, [this](const QString &text) {
        sortGetConfig(m_listId).purchaser = text;
        reload();
    });
}

QCheckBox *PartyFilterRegisterPage::addPaidBox(const QString &text, const QString &name,
                                               QWidget *panel)
{
    // The selection is passed as a function, so it is looked up when the box needs it.
    m_paid = newPaidBox(text, name, panel, [this]() -> GridSelection & { return selection(); });
    return m_paid;
}

void PartyFilterRegisterPage::createPopupMenu(const QString &name)
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(name);
}

QAction *PartyFilterRegisterPage::addPopupItem(const char *name, const QString &text)
{
    QAction *action = m_popup->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The names must come in the order of the texts below, since the shared index is also the action
// number sent: the third name belongs to the PDF item and sends 2.
void PartyFilterRegisterPage::addOutputItems(const char *const (&names)[4])
{
    const QString texts[] = {QStringLiteral("Podgląd"), QStringLiteral("Drukuj"),
                             QStringLiteral("Zapisz do PDF"), QStringLiteral("Wyślij e-mail")};
    for (int action = 0; action < 4; ++action)
        connect(addPopupItem(names[action], texts[action]), &QAction::triggered, this,
                [this, action] { emit outputRequested(action); });
}
