#pragma once

#include <QSqlRecord>

class QSqlDatabase;
class QSqlQuery;
class QString;

// The columns of an executed statement, as the driver describes them. The
// driver reads the catalogue once for every numeric column it describes,
// which on a register costs more than reading its screenful of rows, so a
// connection keeps the description of each statement it has run. A
// description is read anew once its connection has been closed through the
// data module (a close first ends the open cursors), attached again, or
// removed.
QSqlRecord statementColumns(const QSqlDatabase &database, const QString &statement,
                            const QSqlQuery &executed);

// Puts the values of the query's current row into the description of its
// columns (as statementColumns gives it), so that they are read by name.
void takeCurrentRow(QSqlRecord &columns, const QSqlQuery &positioned);
