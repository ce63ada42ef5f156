#pragma once

#include <masterdata/towar.h>

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

class IdocumentItems;
class signature;

// What the stored documents share when they talk to the main database.

// The data module's main connection; invalid while no module is installed.
QSqlDatabase documentDatabase();
// Prepares and runs one forward-only statement with bound values; false with
// the driver's text in *error (when given) on failure. A number that no
// NUMERIC(18,4) column holds (not finite, or of 9.2e14 and more) is refused
// before the statement runs: the driver would store it wrapped.
bool runStatement(QSqlQuery &query, const QString &sql, const QVariantList &values,
                  QString *error);
// False with the reason in *error (when given) when a value is a number that no
// NUMERIC(18,4) column holds.
bool valuesFitNumericColumns(const QVariantList &values, QString *error);
// The goods, names and quantities of a list's lines, for the stock.
QList<StockLine> stockLinesOf(IdocumentItems &items);
// An error line "<source><operation> <text>" in the program's log.
void logDocumentFailure(const char *source, const char *operation, const QString &text);

// One column of a stored row and its value.
using ColumnValues = QList<QPair<QString, QVariant>>;
// Inserts the row, or updates the row whose keyColumn holds the key given
// among the columns. Table and column names come from code only.
bool writeDocumentRow(QSqlDatabase &db, const QString &table, const QString &keyColumn,
                      const ColumnValues &columns, bool inserting, QString *error);
// The same with the key given apart (an update may change the key column itself).
bool writeDocumentRow(QSqlDatabase &db, const QString &table, const QString &keyColumn,
                      const QVariant &key, const ColumnValues &columns, bool inserting,
                      QString *error);
// The remarks as a document row stores them: UWAGI ("Wczytano logo" for a
// picture, the text, or nothing) and, for a picture, UWAGI_OBRAZ.
void appendRemarks(ColumnValues &columns, const signature &sign);
