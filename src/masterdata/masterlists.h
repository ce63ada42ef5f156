#pragma once

#include <QString>

// The data module's register lists that the records reopen and position
// after a save: purchasers (kind 5), sellers (kind 8) and goods (kind 10).
namespace MasterLists {

enum Kind { Purchasers = 5, Sellers = 8, Goods = 10 };

enum class LocateResult { Found, NotFound, Failed };

// Makes the row whose IDENT is `ident` the list's current row: exactly, or
// with `partial` as a case-insensitive prefix. Failed when there is no list.
LocateResult locate(Kind kind, const QString &ident, bool partial);
// Re-reads an open list with its statement and positions it on `ident`
// (exact); nothing when no list is installed or the list is closed.
void reopen(Kind kind, const QString &ident);

} // namespace MasterLists
