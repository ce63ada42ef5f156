#pragma once

#include "dbcontext.h"

#include <QString>

#include <functional>

class IChoiceList;

// Appends the non-empty values of one column of a table to list, ordered by
// their lower-case form (blanks and control characters trimmed at both ends),
// then selects the first item equal to selectText (case ignored), or the first
// item when the list would show no text. The list is not cleared first.
// Nothing happens while the database may not be used, or for a table or column
// the program does not declare. A value that `offered` refuses is skipped.
void fillListFromTable(IChoiceList &list, const QString &table, const QString &column,
                       const QString &selectText, const DbContext &context = DbContext::main(),
                       const std::function<bool(const QString &)> &offered = {});
