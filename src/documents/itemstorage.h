#pragma once

#include <QSqlDatabase>
#include <QString>

class IdocumentItems;

// Moves an item list's lines between the list and the stored item tables of
// the main database (WYST_POZYCJE, WYST_POZYCJE_ZAL, WYST_POZYCJE_PROFORMA,
// WYST_POZYCJE_EXPO, WYST_POZYCJE_KORYG, WYST_POZYCJE_KORYG_RR,
// WYST_POZYCJE_ZAGR, POZYCJE_ZAK, POZYCJE_ZLECENIA, POZYCJE_ZBIORCZE). Any
// other table name is refused. Values are bound, amounts rounded to 4 places before binding.

// True for the name of a stored item table (case ignored).
bool isItemTable(const QString &table);

// Appends every line of the list under the document number; the caller has
// deleted the number's rows before. Which number column and which further
// columns are written follows the list's kind descriptor; a line read back
// from this table under this number (its StoredLine) keeps the stored
// columns the list does not write, its issue mark, and the NULL or '' of a
// text it writes empty. Runs inside the
// caller's transaction when one is open on db, else in one of its own; on
// failure nothing of it stays, the answer is false and *error says why.
bool saveItems(IdocumentItems &list, QSqlDatabase db, const QString &table,
               const QString &number, QString *error = nullptr);

// Empties the list and reads the lines stored under the number, in the order
// of LP; each is numbered and computed as it is added. The discount and the
// issue mark are read only into a list whose kind descriptor names a
// correction target. False (with the list empty) when the query fails.
bool loadItems(IdocumentItems &list, QSqlDatabase db, const QString &table,
               const QString &number, QString *error = nullptr);
