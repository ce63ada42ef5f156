#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>

#include "documentsql.h"

class IdocumentItems;
class QDate;
class QSqlQuery;
class documentTypes;

// The columns of one stored document header, in the order they are written.
using HeaderColumns = QList<QPair<QString, QVariant>>;

// An amount as the NUMERIC(18,4) columns take it: rounded to 4 places.
QVariant storedAmount(double value);

class IMainDocument;

// The version columns of the seller and the buyer (ID_SPRZEDAWCY2,
// ID_KONTRAHENTA2): NULL unless the document keeps stored versions of the
// parties it names.
HeaderColumns partyVersionColumns(const IMainDocument &document);
// The recipient's version column (ID_ODBIORCY2), for the tables that keep one,
// by the same rule.
QPair<QString, QVariant> recipientVersionColumn(const IMainDocument &document);

// The seller and the buyer (with their version columns as above), the issue,
// sale and payment dates, the payment term and form, the additional text, the
// totals and the paid flag: the header columns every stored invoice writes.
HeaderColumns partyDateAndTotalColumns(const IMainDocument &document);

// The header columns the stored documents write alike: the seller and the
// buyer (with their version columns as above), the issue, sale and payment dates,
// the payment term and form, the additional text, the totals with what was
// paid and what remains, the currency code, the calculation basis and the
// paid flag.
HeaderColumns commonHeaderColumns(const IMainDocument &document);

// Whether table holds a row whose keyColumn equals number (exact). False with
// *failed set when the look-up itself failed.
bool headerRowExists(QSqlDatabase db, const QString &table, const QString &keyColumn,
                     const QString &number, bool *failed, QString *error);

// Replaces the lines stored under the number in itemsTable (keyed by
// itemsColumn) by the list's lines.
bool replaceStoredLines(QSqlDatabase &db, IdocumentItems &items, const QString &itemsTable,
                        const QString &itemsColumn, const QString &number, QString *error);

class ListQuery;

// The locate of the stored-document classes: whether the header table holds
// the number; message 61 when not and asked. A failing look-up is logged
// with failureSource (source path and operation), shows message 61 and
// answers false.
bool locateHeaderRow(const QString &table, const QString &keyColumn, const QString &number,
                     bool showMessage, const QString &failureSource);
// The same on a register's list query, which then stands on the row.
bool locateListRow(ListQuery *list, const QString &keyColumn, const QString &number,
                   bool showMessage, const QString &failureSource);

class IMainDocument;

// What a storage class hands to saveStoredDocument: its header table and
// number column, the source of its log lines ("<path> <class>") and what it
// does inside the transaction (for a new row: stock, then the counter).
struct StoredDocumentSave
{
    QString table;
    QString keyColumn;
    QString logSource;
    std::function<bool(QSqlDatabase &db, QString *error)> prepareNew;
    std::function<bool(QSqlDatabase &db, bool inserting, QString *error)> post;
    // Asked before a stored number is overwritten; none asks question 8.
    std::function<bool()> askOverwrite = {};
    // Where corrections of the document are stored (1 an invoice, 2 an
    // advance invoice, 3 an RR invoice; 0 none): a stored document that has
    // corrections is not saved again, and a box names them.
    int correctionTarget = 0;
};

// The save of the stored-document classes: the seller (message 74) and the
// buyer (message 78) must exist, an empty identifier failing silently; a
// stored number is overwritten only after the overwrite question when ask is
// set (a stored one that has corrections is refused, the box naming them);
// then prepareNew (new rows only) and post run in one transaction, after which
// the seller's counter of a new document's family is advanced. Any failure
// leaves nothing, shows message 62 and answers false.
bool saveStoredDocument(IMainDocument &document, bool ask, const StoredDocumentSave &save);

// An issued document that has corrections is changed only by a further
// correction: true, after a box naming its corrections, when the stored
// document of the number has corrections under the target (1 an invoice, 2
// an advance invoice, 3 an RR invoice); false for target 0.
bool refuseCorrectedDocument(int correctionTarget, const QString &number);

// The prepareNew of a sales document whose goods leave the store: the stock of
// its lines goes down; a failure answers false with *error "stock".
bool takeStockOf(const IMainDocument &document, QSqlDatabase &db, QString *error);
// The save of a sales document whose goods leave the store: saveStoredDocument
// with takeStockOf as what a new row does first.
bool saveSalesDocument(IMainDocument &document, bool ask, const QString &table,
                       const QString &keyColumn, const QString &logSource,
                       const std::function<bool(QSqlDatabase &db, bool inserting,
                                                QString *error)> &post);
// Writes the header row under number, then replaces its lines in itemsTable
// (keyed by the same column) by the list's lines.
bool writeHeaderAndLines(QSqlDatabase &db, const QString &table, const QString &keyColumn,
                         const QString &number, const HeaderColumns &columns, bool inserting,
                         IdocumentItems &items, const QString &itemsTable, QString *error);

// Runs write in one transaction on db. Any failure rolls everything back, is
// logged with failureSource and the error text, and shows message 62.
bool writeInTransaction(QSqlDatabase db, const std::function<bool(QString *)> &write,
                        const QString &failureSource);
// Advances the counter of the descriptor's family in the seller's numbering
// scheme for a new document of that date; a seller without a loadable scheme
// advances nothing. A failure answers false with *error "numbering".
bool advanceSellerCounter(const QString &numerationId, const documentTypes &types,
                          const QDate &issueDate, QString *error);
