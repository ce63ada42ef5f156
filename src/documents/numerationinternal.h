#pragma once

#include "numeration.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlQuery;

// What the source files of Numeration share.
namespace NumerationInternal {

// The NUMERACJE column of the family's counter.
QString counterColumn(CounterFamily family);
QSqlDatabase mainDatabase();
// A failed statement's log line, under the operation's name.
void logFailure(const char *operation, const QString &text);
// Prepares and runs the statement; false (logged) when it fails.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values,
         const char *operation);
// run() for a write of a scheme's row: waits a few seconds at most for another desk.
bool runWrite(QSqlQuery &query, const QString &sql, const QVariantList &values,
              const char *operation);
// Whether the statement answers a row.
bool hasRow(const QString &sql, const QVariantList &values, const char *operation);
bool sameMonth(const QDate &a, const QDate &b);

} // namespace NumerationInternal
