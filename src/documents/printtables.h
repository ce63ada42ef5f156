#pragma once

#include <QSqlDatabase>
#include <QString>

class IdocumentItems;
class RowStore;
class VatRates;

// Fills the print tables of the scratch database from which the printouts
// take their lines and VAT summaries: ITEMS_REPORT, CORRECTED_ITEMS_REPORT,
// STAWKIVAT and STAWKI_VAT_ZALICZKA. Any other table name is refused. Each
// call replaces the table's rows in one transaction; on failure the table
// keeps its earlier rows, the answer is false and *error says why.

// Replaces the rows of a print table by the rows of a row store; the store's
// columns must be columns of the table.
bool replacePrintTable(QSqlDatabase scratch, const QString &table, const RowStore &rows,
                       QString *error = nullptr);

// The list's lines into ITEMS_REPORT or CORRECTED_ITEMS_REPORT.
bool writePrintItems(IdocumentItems &list, QSqlDatabase scratch, const QString &table,
                     QString *error = nullptr);
// A VAT summary into STAWKIVAT (the list's own, or a difference of two).
bool writeVatRates(const VatRates &rates, QSqlDatabase scratch, QString *error = nullptr);
// An advance amount spread over the rates into STAWKI_VAT_ZALICZKA; the VAT and
// net parts are added to vatSum and netSum only when the table was written.
bool spreadAmount(const VatRates &rates, QSqlDatabase scratch, double &vatSum, double &netSum,
                  double amount, QString *error = nullptr);
