#pragma once

#include <masterdata/towar.h>

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

class IdocumentItems;

// What the stored documents share when they talk to the main database.

// The data module's main connection; invalid while no module is installed.
QSqlDatabase documentDatabase();
// Prepares and runs one forward-only statement with bound values; false with
// the driver's text in *error (when given) on failure.
bool runStatement(QSqlQuery &query, const QString &sql, const QVariantList &values,
                  QString *error);
// The goods, names and quantities of a list's lines, for the stock.
QList<StockLine> stockLinesOf(IdocumentItems &items);
// An error line "<source><operation> <text>" in the program's log.
void logDocumentFailure(const char *source, const char *operation, const QString &text);
