#pragma once

#include "registerstore.h"

#include <QColor>
#include <QString>
#include <QVariantList>

class GridSelection;
class RegisterModel;

// A register statement: SQL text built from names in code and the values it
// binds, in the order of their '?' placeholders.
struct RegisterStatement
{
    QString sql;
    QVariantList values;
    // Counts the rows of sql with the same values without sorting them; empty
    // when only sql itself can count them (a DISTINCT over joined positions).
    QString countSql = QString();
    // Reads the last rows of sql in its order, as many as one more value
    // after values asks for, with the count of all its rows in a column of
    // its own after them (see RegisterModel::setLastRowsStatement); empty
    // when the register has none.
    QString lastRowsSql = QString();
    // For a search: reads a row of the search by its key, bound to its one
    // '?' (see RegisterModel::setRowsByKey); keyField names the key in the
    // rows. Empty when the register has none.
    QString rowsByKeySql = QString();
    QString keyField = QString();
    // The statement finds the rows of a search (the register reads them
    // whole rather than counting them first).
    bool search = false;

    RegisterStatement &append(const QString &text, const QVariantList &more = {});
    RegisterStatement &append(const RegisterStatement &other);
};

// What a filterable register is built from.
struct RegisterList
{
    int listId;
    QString table;        // aliased FKT in lists 0..9
    QString numberColumn; // the document number
    QString itemsTable;   // the positions, empty for none
};

// The register of a list id (0..9, 21), or nullptr.
const RegisterList *registerList(int listId);

// The filter condition of a record, without a leading WHERE or AND. List id 0
// asks for the basic register's rules (the seller, purchaser and kind filters
// work only with their boxes ticked), any other id for the other registers'.
RegisterStatement sortWhere(const sortConfig &record, int listId);
// " ORDER BY ..." for the sorted column. A column that is neither one of the
// special sort names nor a column of table sorts by document number.
QString sortOrderBy(const QString &column, const QString &numberReference,
                    const QString &table);
// The WHERE clause of a search by purchaser data (identifier, name, surname,
// tax number with or without dashes).
RegisterStatement sortPurchaserSearch(const QString &text);

RegisterStatement sortSqlInvoices(const sortConfig &record);
RegisterStatement sortSqlDocuments(int listId, const QString &table, const QString &numberColumn,
                                   const QString &itemsTable);
RegisterStatement sortSqlCollective();
RegisterStatement sortSqlProforma();
RegisterStatement sortSqlPurchase();
RegisterStatement sortSqlCorrective();
RegisterStatement sortSqlAdvance();
RegisterStatement sortSqlExport();
RegisterStatement sortSqlForeign();
RegisterStatement sortSqlCorrectiveRR();
RegisterStatement sortSqlOrders(const sortConfig &record);
// May set the record's order to "ID" (a column the receipts are not sorted by).
RegisterStatement sortSqlKasa(sortKasa &record);
// The statement of a list id from its record in the store; empty for an
// unknown id.
RegisterStatement sortStatement(int listId);

// Reloads a register from its record: nothing when the database may not be
// used or the id is unknown; otherwise the selection is emptied, the model
// reopened with the new statement, the last row made current and selected.
// False when the statement failed (the list is then empty).
bool sortRefresh(int listId, RegisterModel &model, GridSelection *selection = nullptr);

// Text colour of a register row while rows are coloured (sortColorRows):
// black for a paid document (ZAPLACONA 0), red for an unpaid one whose
// payment date has passed or is missing, green for one due today or later;
// an invalid colour (the grid's own) while colouring is off. The registers of
// lists 0, 1, 2, 3, 5, 6, 7 and 8 set it as their model's row colour.
QColor sortRowColor(const RegisterModel &model, int row);

// A search text as a LIKE pattern that finds it anywhere, its own "%", "_"
// and "\" taken literally (the statement says ESCAPE '\').
QString containsPattern(const QString &text);
