#pragma once

#include <QString>

class GridSelection;
class RegisterModel;

// The search boxes of the registers.

// 2 when the positions button is chosen, else 1 for the purchaser button,
// else 0 (document number). A register without a purchaser button passes
// false for it.
int searchMode(bool purchaserSelected, bool positionsSelected);

// Stores text and mode as the search of list listId (0..9) and reloads the
// register.
bool applySearch(int listId, const QString &text, int mode, RegisterModel &model,
                 GridSelection *selection);

// The label under a search box: empty without a search text; with count 0
// 'Brak rekordów z szukanym hasłem: "abc"'; otherwise "Znaleziono 1 rekord",
// "Znaleziono 3 rekordy", "Znaleziono 12 rekordów".
QString foundRecordsText(const QString &searchText, int count);
