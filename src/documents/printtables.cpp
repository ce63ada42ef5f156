/*
 * Moves rows gathered in memory into the scratch tables that printouts read. The writers for item
 * lines, VAT rates and advances each let their source object fill a MemoryRowStore, then pass it
 * to replacePrintTable, which does the SQL. There the table and column names are checked against
 * the scratch schema before the database is touched, and the old rows are deleted and the new ones
 * inserted on one connection.
 */
#include "printtables.h"
#include "idocumentitems.h"
#include "memoryrowstore.h"
#include "vatrates.h"

#include <database/scratchschema.h>
#include <frame/amounts.h>
#include <frame/money.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const printTables[] = {
    "ITEMS_REPORT", "CORRECTED_ITEMS_REPORT", "STAWKIVAT", "STAWKI_VAT_ZALICZKA",
};

// A name must be both in the list above and in the schema, compared without regard to case. The
// answer points to the schema's entry, so the SQL is built from the schema's spelling and not from
// the caller's string.
const TableDefinition *printTable(const QString &name)
{
    for (const char *allowed : printTables) {
        if (name.compare(QLatin1String(allowed), Qt::CaseInsensitive) != 0)
            continue;
        for (const TableDefinition &table : ScratchSchema::tables()) {
            if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
                return &table;
        }
    }
    return nullptr;
}

void setPrintTablesError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool replacePrintTable(QSqlDatabase scratch, const QString &table, const RowStore &rows,
                       QString *error)
{
    const TableDefinition *target = printTable(table);
    if (!target) {
        setPrintTablesError(error, QStringLiteral("filling %1: no print table").arg(table));
        return false;
    }
    QList<const ColumnDefinition *> columns;
    // One order serves throughout: columns, names and marks are built in the order of
    // storeColumns, so index i means the same column when values are bound below.
    QStringList storeColumns = rows.columns();
    for (const QString &name : storeColumns) {
        const ColumnDefinition *column = target->column(name);
        if (!column) {
            setPrintTablesError(error, QStringLiteral("filling %1: no column %2")
                                           .arg(QLatin1String(target->name), name));
            return false;
        }
        columns.append(column);
    }

    QStringList names;
    QStringList marks;
    for (const ColumnDefinition *column : columns) {
        names << QLatin1String(column->name);
        marks << QStringLiteral("?");
    }

    // When transaction() answers false the work still goes on, but this call then neither commits
    // nor rolls back.
    const bool own = scratch.transaction();
    auto fail = [&](const QString &what, const QSqlError &sqlError) {
        if (own)
            scratch.rollback();
        setPrintTablesError(error, QStringLiteral("filling %1: %2: %3")
                                       .arg(QLatin1String(target->name), what, sqlError.text()));
        return false;
    };
    QSqlQuery query(scratch);
    // Runs for an empty store too, which leaves the table empty and counts as success.
    if (!query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(target->name))))
        return fail(QStringLiteral("emptying"), query.lastError());
    if (rows.rowCount() > 0) {
        if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QLatin1String(target->name), names.join(QLatin1Char(',')),
                                    marks.join(QLatin1Char(',')))))
            return fail(QStringLiteral("preparing"), query.lastError());
        for (int row = 0; row < rows.rowCount(); ++row) {
            for (int i = 0; i < columns.size(); ++i) {
                QVariant value = rows.value(row, storeColumns.at(i));
                if (columns.at(i)->type == ColumnType::Numeric && !value.isNull())
                    value = roundMoney(value.toDouble(), 4);
                query.bindValue(i, value);
            }
            if (!query.exec())
                return fail(QStringLiteral("row %1").arg(row + 1), query.lastError());
        }
    }
    if (own && !scratch.commit())
        return fail(QStringLiteral("commit"), scratch.lastError());
    return true;
}

bool writePrintItems(IdocumentItems &list, QSqlDatabase scratch, const QString &table,
                     QString *error)
{
    const bool corrected = table.compare(QLatin1String("CORRECTED_ITEMS_REPORT"),
                                         Qt::CaseInsensitive) == 0;
    MemoryRowStore rows(corrected ? MemoryRowStore::correctedItemsReportColumns()
                                  : MemoryRowStore::itemsReportColumns());
    // IDENT is never written.
    list.writePrintItems(rows);
    return replacePrintTable(scratch, table, rows, error);
}

bool writeVatRates(const VatRates &rates, QSqlDatabase scratch, QString *error)
{
    MemoryRowStore rows({QStringLiteral("VAT"), QStringLiteral("NETTO"),
                         QStringLiteral("KWOTAVAT"), QStringLiteral("BRUTTO")});
    rates.writeTo(rows);
    return replacePrintTable(scratch, QStringLiteral("STAWKIVAT"), rows, error);
}

bool spreadAmount(const VatRates &rates, QSqlDatabase scratch, double &vatSum, double &netSum,
                  double amount, QString *error)
{
    MemoryRowStore rows(MemoryRowStore::stawkiVatZaliczkaColumns());
    // Kept apart from the caller's sums because they are known before the write can fail. With
    // vatSum at 10 and vat at 2.3, success gives 12.3 and failure leaves 10.
    double vat = 0;
    double net = 0;
    rates.spreadAmount(rows, vat, net, amount);
    if (!replacePrintTable(scratch, QStringLiteral("STAWKI_VAT_ZALICZKA"), rows, error))
        return false;
    vatSum += vat;
    netSum += net;
    return true;
}
