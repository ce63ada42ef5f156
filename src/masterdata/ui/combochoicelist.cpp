/*
 * Presents a combo box as the list interface that the filling code works on. Each change runs
 * under a signal blocker, and the edit line of an editable combo is handled apart from its rows.
 * The combo is not owned and must outlive this object.
 */
#include "combochoicelist.h"

#include <QComboBox>
#include <QSignalBlocker>

QString ComboChoiceList::text() const
{
    return m_combo->currentText();
}

void ComboChoiceList::setText(const QString &text)
{
    const QSignalBlocker blocker(m_combo);
    if (m_combo->isEditable()) {
        m_combo->setEditText(text);
        return;
    }
    // Without an exact match findText gives -1, which deselects.
    m_combo->setCurrentIndex(m_combo->findText(text, Qt::MatchExactly));
}

int ComboChoiceList::count() const
{
    return m_combo->count();
}

QString ComboChoiceList::itemText(int index) const
{
    return m_combo->itemText(index);
}

void ComboChoiceList::addItem(const QString &text)
{
    const QSignalBlocker blocker(m_combo);
    // The first item added to an empty combo becomes current and would overwrite the typed text.
    const QString typed = m_combo->currentText();
    m_combo->addItem(text);
    // An editable combo box keeps what was typed while items are added.
    if (m_combo->isEditable())
        m_combo->setEditText(typed);
}

void ComboChoiceList::clear()
{
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    if (m_combo->isEditable())
        m_combo->setEditText(QString());
}

int ComboChoiceList::currentIndex() const
{
    return m_combo->currentIndex();
}

void ComboChoiceList::setCurrentIndex(int index)
{
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(index);
    if (index < 0 && m_combo->isEditable())
        m_combo->setEditText(QString());
}
