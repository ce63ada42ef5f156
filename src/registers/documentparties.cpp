/*
 * Finds the seller and the purchaser behind a register row. Without corrected tables they come
 * straight from the row; otherwise the row's NR_FAKTURY is searched for in the given tables, and
 * the first table with a match supplies both. The two target functions build those lists, so their
 * order is the search order.
 */
#include "documentparties.h"

#include "registermodel.h"

#include <database/tformdatabase.h>

#include <QSqlQuery>

DocumentParties documentParties(const RegisterModel &model, int row,
                                const CorrectedTables &correctedTables)
{
    const QString seller = QStringLiteral("ID_SPRZEDAWCY");
    const QString purchaser = QStringLiteral("ID_KONTRAHENTA");
    if (correctedTables.isEmpty())
        return {model.value(row, seller).toString(), model.value(row, purchaser).toString()};
    const QString corrected = model.value(row, QStringLiteral("NR_FAKTURY")).toString();
    TFormDatabase *module = formDatabase();
    if (corrected.isEmpty() || !module || !module->isConnected())
        return {};
    for (const auto &[table, numberColumn] : correctedTables) {
        QSqlQuery query(module->mainDatabase());
        // Table and column names cannot be bound as parameters, so arg() puts them in the text, as
        // in "FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?"; the number itself is bound.
        query.prepare(QStringLiteral("SELECT ID_SPRZEDAWCY, ID_KONTRAHENTA FROM %1 WHERE %2 = ?")
                          .arg(table, numberColumn));
        query.addBindValue(corrected);
        // A query that fails counts like one without a row: the loop goes on to the next table.
        if (query.exec() && query.next())
            return {query.value(0).toString(), query.value(1).toString()};
    }
    return {};
}

CorrectedTables salesCorrectionTargets()
{
    return {{QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY")},
            {QStringLiteral("FAKTURY_ZAL"), QStringLiteral("NR_F_ZAL")}};
}

CorrectedTables rrCorrectionTargets()
{
    return {{QStringLiteral("ZAKUPOWE"), QStringLiteral("NR_FAKTURY")},
            {QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY")}};
}
