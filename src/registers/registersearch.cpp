/*
 * Turns the search boxes' state into a stored search and a label. The text and mode go into the
 * list's shared record first, and sortRefresh then builds its statement from that record.
 */
#include "registersearch.h"

#include "registerqueries.h"
#include "registerstore.h"

int searchMode(bool purchaserSelected, bool positionsSelected)
{
    // Positions win when both flags are set: (true, true) gives 2.
    if (positionsSelected)
        return 2;
    return purchaserSelected ? 1 : 0;
}

bool applySearch(int listId, const QString &text, int mode, RegisterModel &model,
                 GridSelection *selection)
{
    // A reference into the store, so both assignments must come before sortRefresh, which takes
    // only the list id.
    sortConfig &record = sortGetConfig(listId);
    record.searchText = text;
    record.searchMode = mode;
    return sortRefresh(listId, model, selection);
}

QString foundRecordsText(const QString &searchText, int count)
{
    if (searchText.isEmpty())
        return QString();
    if (count == 0)
        return QStringLiteral("Brak rekordów z szukanym hasłem: \"%1\"").arg(searchText);
    // Polish plural: 1 rekord, 2-4 rekordy, anything else rekordów (12, 22 and
    // 105 alike).
    QString noun;
    if (count == 1)
        noun = QStringLiteral(" rekord");
    else if (count >= 2 && count <= 4)
        noun = QStringLiteral(" rekordy");
    else
        noun = QStringLiteral(" rekordów");
    return QStringLiteral("Znaleziono ") + QString::number(count) + noun;
}
