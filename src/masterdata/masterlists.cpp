/*
 * Finds and selects a record's row in the register list of its kind. locate() walks the fetched
 * rows in memory, and reopen() refreshes the list before using locate() to return to the record.
 * Goods come from the form database module, the other kinds from getQuery().
 */
#include "masterlists.h"

#include <database/listquery.h>
#include <database/tformdatabase.h>

namespace MasterLists {

namespace {

ListQuery *listOf(Kind kind)
{
    if (kind == Goods) {
        TFormDatabase *module = formDatabase();
        return module ? module->L_Towary() : nullptr;
    }
    return getQuery(kind);
}

} // namespace

LocateResult locate(Kind kind, const QString &ident, bool partial)
{
    ListQuery *list = listOf(kind);
    if (!list || !list->isOpen())
        return LocateResult::Failed;
    // The loop below sees fetched rows only, so the rest must be loaded first.
    list->fetchAll();
    const int column = list->columnOf(QStringLiteral("IDENT"));
    if (column < 0)
        return LocateResult::Failed;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QString value = list->value(row, QStringLiteral("IDENT")).toString();
        const bool match = partial ? value.startsWith(ident, Qt::CaseInsensitive)
                                   : value == ident;
        // An empty text is a prefix of every value and would match the first row; it is refused,
        // and the current row stays.
        if (match && !ident.isEmpty()) {
            list->setCurrentRow(row);
            return LocateResult::Found;
        }
    }
    return LocateResult::NotFound;
}

void reopen(Kind kind, const QString &ident)
{
    ListQuery *list = listOf(kind);
    if (!list || !list->isOpen())
        return;
    list->refresh();
    // The result is not checked: if the record is no longer in the list, the position stays as
    // refresh() left it.
    locate(kind, ident, false);
}

} // namespace MasterLists
