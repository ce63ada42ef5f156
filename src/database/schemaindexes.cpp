#include "schemaindexes.h"

#include "schemaconnection.h"

#include <QSqlQuery>

namespace {

const SchemaIndex s_indexes[] = {
    // The purchaser filter of the registers and the purchaser's balance.
    {"IX_FAKTURY_KONTRAHENT", "FAKTURY", "ID_KONTRAHENTA", 127, false},
    // The registers' periods and their order by date.
    {"IX_FAKTURY_DATA_WYST", "FAKTURY", "DATA_WYST", 127, false},
    // The issuing tab's look for old-style RR invoices and the numbering of
    // the kinds kept apart (RR, receipts, duplicates).
    {"IX_FAKTURY_RODZAJ", "FAKTURY", "RODZAJ", 128, false},
    // The month's numbers of one seller (the next-number proposal), read from
    // its last day back.
    {"IX_FAKTURY_SPRZEDAWCA_DATA_DESC", "FAKTURY", "ID_SPRZEDAWCY, DATA_WYST", 132, true},
    // The purchaser and goods combos read their lists a piece at a time in
    // case-blind order, from either end and from any entry.
    {"IX_KONTRAHENCI_LOWER_IDENT", "KONTRAHENCI", "COMPUTED BY (LOWER(IDENT))", 132, false},
    {"IX_KONTRAHENCI_LOWER_IDENT_DESC", "KONTRAHENCI", "COMPUTED BY (LOWER(IDENT))", 132, true},
    {"IX_TOWARY_LOWER_IDENT", "TOWARY", "COMPUTED BY (LOWER(IDENT))", 132, false},
    {"IX_TOWARY_LOWER_IDENT_DESC", "TOWARY", "COMPUTED BY (LOWER(IDENT))", 132, true},
    // The VAT register sums each bill's lines per rate in the bills' order.
    {"IX_WYST_POZYCJE_NR_VAT", "WYST_POZYCJE", "NR_FAKTURY, VAT", 134, false},
    // A VAT RR invoice's correction found by its number, with its lines and
    // those of the invoice: each correction's change in złoty reads them for
    // itself wherever the registers, the statements and the tax book join
    // it (these tables have no primary key to find them by).
    {"IX_FAKTURY_KORYG_RR_NR", "FAKTURY_KORYG_RR", "NR_F_KORYG", 143, false},
    {"IX_WYST_POZYCJE_KORYG_RR_NR", "WYST_POZYCJE_KORYG_RR", "NR_F_KORYG", 143, false},
    {"IX_POZYCJE_ZAK_NR", "POZYCJE_ZAK", "NR_FAKTURY", 143, false},
    // A month's documents of every kind, read by the registers, the
    // statements, the tax book and both audit files.
    {"IX_FAKTURY_KORYG_DATA_WYST", "FAKTURY_KORYG", "DATA_WYST", 151, false},
    {"IX_FAKTURY_KORYG_RR_DATA_WYST", "FAKTURY_KORYG_RR", "DATA_WYST", 151, false},
    {"IX_ZAKUPOWE_DATA_WYST", "ZAKUPOWE", "DATA_WYST", 151, false},
    {"IX_FAKTURY_ZAL_DATA_WYST", "FAKTURY_ZAL", "DATA_WYST", 151, false},
    {"IX_FAKTURY_EXPO_DATA_WYST", "FAKTURY_EXPO", "DATA_WYST", 151, false},
};

// Indexes of earlier versions, each with the version of the index that
// replaced it.
const SchemaIndex s_replaced[] = {
    {"IX_FAKTURY_SPRZEDAWCA_DATA", "FAKTURY", "ID_SPRZEDAWCY, DATA_WYST", 132, false},
};

} // namespace

const SchemaIndex *mainSchemaIndexes(int *count)
{
    if (count)
        *count = int(std::size(s_indexes));
    return s_indexes;
}

bool indexExists(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"));
    query.addBindValue(name.toUpper());
    return query.exec() && query.next();
}

bool createMissingIndexes(SchemaConnection &connection, int untilVersion)
{
    bool ok = true;
    for (const SchemaIndex &index : s_indexes) {
        if (index.version > untilVersion)
            continue;
        if (indexExists(connection.database(), QLatin1String(index.name)))
            continue;
        // Names come from the list above only.
        const QString columns = QLatin1String(index.columns);
        const QString key = columns.startsWith(QLatin1String("COMPUTED BY"))
            ? columns
            : QLatin1Char('(') + columns + QLatin1Char(')');
        ok = connection.useDynamic(QStringLiteral("CREATE %1INDEX %2 ON %3 %4;")
                                       .arg(index.descending ? QStringLiteral("DESCENDING ")
                                                             : QString(),
                                            QLatin1String(index.name), QLatin1String(index.table),
                                            key),
                                   false, true)
             && ok;
    }
    return ok;
}

bool dropReplacedIndexes(SchemaConnection &connection, int untilVersion)
{
    bool ok = true;
    for (const SchemaIndex &index : s_replaced) {
        if (index.version > untilVersion)
            continue;
        if (!indexExists(connection.database(), QLatin1String(index.name)))
            continue;
        // Names come from the list above only.
        ok = connection.useDynamic(QStringLiteral("DROP INDEX %1;").arg(QLatin1String(index.name)),
                                   false, true)
             && ok;
    }
    return ok;
}
