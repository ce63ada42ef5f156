/*
 * Keeps a register's period combo, its two date pickers and the stored record of its list in
 * agreement. A choice in the combo and an edit of a picker both end in applyPeriod(), which writes
 * the preset index and the dates into the record before it asks for the refresh. showRecord() goes
 * the other way, from the record to the controls, and starts no refresh.
 */
#include "registerperiod.h"

#include <frame/ui/formhelpers.h>
#include <registers/registerqueries.h>
#include <registers/registerstore.h>

#include <QComboBox>
#include <QDateEdit>
#include <QSignalBlocker>

RegisterPeriod::RegisterPeriod(QComboBox *combo, QDateEdit *from, QDateEdit *to, int listId,
                               RegisterModel *model, GridSelection *selection, QObject *parent)
    : QObject(parent)
    , m_combo(combo)
    , m_from(from)
    , m_to(to)
    , m_listId(listId)
    , m_model(model)
    , m_selection(selection)
{
    if (m_combo->count() == 0)
        m_combo->addItems(periodNames());
    // activated and dateChanged come from the user only: code that sets these
    // controls blocks their signals.
    connect(m_combo, &QComboBox::activated, this, &RegisterPeriod::applyPeriod);
    connect(m_from, &QDateEdit::dateChanged, this, &RegisterPeriod::applyDateRange);
    connect(m_to, &QDateEdit::dateChanged, this, &RegisterPeriod::applyDateRange);
}

QStringList RegisterPeriod::periodNames()
{
    // The order is part of the stored data: the record keeps the index, so an entry added in the
    // middle would change the meaning of indexes already stored.
    return {QStringLiteral("Inne"),
            QStringLiteral("Dzisiejszy dzień"),
            QStringLiteral("Bieżący tydzień"),
            QStringLiteral("Bieżący miesiąc"),
            QStringLiteral("Bieżący kwartał"),
            QStringLiteral("Bieżący rok"),
            QStringLiteral("Poprzedni tydzień"),
            QStringLiteral("Poprzedni miesiąc"),
            QStringLiteral("Poprzedni kwartał"),
            QStringLiteral("Poprzedni rok"),
            QStringLiteral("Wszystkie")};
}

void RegisterPeriod::applyPeriod()
{
    {
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        setDatePeriod(m_combo->currentIndex(), m_from, m_to);
    }
    // A reference, so the assignments below change the list's configuration itself, and they come
    // before sortRefresh() runs for the same list id.
    sortConfig &record = sortGetConfig(m_listId);
    // A combo with nothing chosen has index -1, which is stored as 0, "Inne".
    record.period = std::max(0, m_combo->currentIndex());
    record.dateFrom = m_from->date();
    record.dateTo = m_to->date();
    if (m_model)
        sortRefresh(m_listId, *m_model, m_selection);
}

void RegisterPeriod::applyDateRange()
{
    {
        const QSignalBlocker blockCombo(m_combo);
        const QSignalBlocker blockFrom(m_from);
        const QSignalBlocker blockTo(m_to);
        // Set before applyPeriod() runs, because that reads the preset back from the combo.
        m_combo->setCurrentIndex(0);
        fixDateRange(m_from, m_to);
    }
    applyPeriod();
}

void RegisterPeriod::showRecord()
{
    const sortConfig &record = sortGetConfig(m_listId);
    const QSignalBlocker blockCombo(m_combo);
    const QSignalBlocker blockFrom(m_from);
    const QSignalBlocker blockTo(m_to);
    m_combo->setCurrentIndex(record.period);
    m_from->setDate(record.dateFrom);
    m_to->setDate(record.dateTo);
}
