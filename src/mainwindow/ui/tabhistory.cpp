/*
 * Keeps visited pages in one list, where back() raises the index m_position and forward() lowers
 * it.
 */
#include "tabhistory.h"

void TabHistory::record(int page, int subPage)
{
    // At position 2, entries 0 and 1 are dropped.
    if (m_entries.size() > 1)
        m_entries.erase(m_entries.begin(), m_entries.begin() + m_position);
    m_entries.prepend(Entry{page, subPage});
    while (m_entries.size() > maxEntries)
        m_entries.removeLast();
    m_position = 0;
}

bool TabHistory::back()
{
    if (!canGoBack())
        return false;
    ++m_position;
    return true;
}

bool TabHistory::forward()
{
    if (!canGoForward())
        return false;
    --m_position;
    return true;
}
