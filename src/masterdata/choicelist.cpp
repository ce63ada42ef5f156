/*
 * Finds list items regardless of letter case and keeps an in-memory list whose text and selected
 * index change together.
 */
#include "choicelist.h"

int IChoiceList::findText(const QString &text) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void StringChoiceList::setText(const QString &text)
{
    m_text = text;
    // Unlike findText(), this match is case-sensitive. Text equal to no item is kept, with the
    // index at -1.
    m_current = m_items.indexOf(text);
}

QString StringChoiceList::itemText(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : QString();
}

void StringChoiceList::addItem(const QString &text)
{
    m_items.append(text);
}

void StringChoiceList::clear()
{
    m_items.clear();
    m_text.clear();
    m_current = -1;
}

void StringChoiceList::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_items.size()) {
        m_current = -1;
        m_text.clear();
        return;
    }
    m_current = index;
    m_text = m_items.at(index);
}
