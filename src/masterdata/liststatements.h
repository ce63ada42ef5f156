#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class DbContext;
class ListQuery;

// Pieces shared by the register lists, searches and pickers of parties and
// goods. Search texts and group names always reach SQL as bound values.
namespace ListStatements {

// A bound text that a column of any width can be compared with.
QString textParameter();
// "%text%": a LIKE pattern that finds the text anywhere.
QString containing(const QString &text);

// Replaces the list's statement and opens it. When that fails, the failure is
// logged and the fallback (no values) is opened instead; when that fails too,
// it is logged again and the answer is 0. Otherwise every row is fetched, the
// first becomes current and the answer is the row count.
int reopen(ListQuery *list, const QString &sql, const QVariantList &values,
           const QString &fallback, const std::function<void(const QString &)> &logFailure);

// The first column of every row, trimmed, empty ones left out; empty (and
// *error set) when the statement fails.
QStringList identifiers(const DbContext &context, const QString &sql,
                        const QVariantList &values, QString *error);

} // namespace ListStatements
