/*
 * Keeps a short change history, so a reader can recompute from the lowest changed row instead of
 * from the top. noteChangedFrom() gives each change a new serial and files it in the ring of its
 * column; firstRowChangedSince() combines the rings that matter.
 */
#include "rowstore.h"

#include <algorithm>
#include <climits>

bool RowStore::RecentChanges::lowerTo(quint64 serial, int &lowest) const
{
    const quint64 oldest = written > quint64(Kept) ? written - Kept : 0;
    // Goes from newest to oldest; serials in a ring only rise, so the first one not newer ends the
    // search. After 70 changes, entries 70 down to 7 remain.
    for (quint64 i = written; i > oldest; --i) {
        const int slot = int((i - 1) % Kept);
        if (serials[slot] <= serial)
            return true;
        lowest = std::min(lowest, rows[slot]);
    }
    // Every kept change is newer: older ones may be lost.
    return oldest == 0;
}

int RowStore::firstRowChangedSince(quint64 serial, const QVector<int> &columns) const
{
    if (serial >= m_changeSerial)
        return INT_MAX;
    int lowest = INT_MAX;
    for (int i = 0; i < m_recent.size(); ++i) {
        if (i > 0 && !columns.isEmpty() && !columns.contains(i - 1))
            continue;
        if (!m_recent[i].lowerTo(serial, lowest))
            return 0;
    }
    return lowest;
}

void RowStore::noteChangedFrom(int row, int column)
{
    ++m_changeSerial;
    const int index = std::max(column, -1) + 1;
    if (index >= m_recent.size())
        m_recent.resize(index + 1);
    RecentChanges &recent = m_recent[index];
    const int slot = int(recent.written % RecentChanges::Kept);
    recent.serials[slot] = m_changeSerial;
    recent.rows[slot] = std::max(row, 0);
    ++recent.written;
}
