#include "rowstore.h"

#include <algorithm>
#include <climits>

int RowStore::firstRowChangedSince(quint64 serial) const
{
    if (serial >= m_changeSerial)
        return INT_MAX;
    if (m_changeSerial - serial > quint64(RecentChanges))
        return 0;
    int lowest = INT_MAX;
    for (quint64 s = serial + 1; s <= m_changeSerial; ++s)
        lowest = std::min(lowest, m_recentRows[s % RecentChanges]);
    return lowest;
}

void RowStore::noteChangedFrom(int row)
{
    ++m_changeSerial;
    m_recentRows[m_changeSerial % RecentChanges] = std::max(row, 0);
}
