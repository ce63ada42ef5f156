/*
 * Checks a live database against the schema declared for its version. The expected side is worked
 * out backwards, from the current declarations less the names that later upgrade steps add; the
 * actual side is one read of the engine's catalogue. Names are compared in capitals, and a table
 * that passes by name is then queried too, since a catalogue entry alone does not show that the
 * engine can read it.
 */
#include "schemaatversion.h"

#include "mainschema.h"
#include "schemaupgrade.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Every user table with its columns, as the engine's catalogue has them.
std::map<QString, QSet<QString>> catalogueOf(const QSqlDatabase &db)
{
    std::map<QString, QSet<QString>> catalogue;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // On failure the map stays empty, so missingAtVersion reports every expected table as missing.
    if (!q.exec(QStringLiteral(
                "SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME)"
                " FROM RDB$RELATION_FIELDS rf JOIN RDB$RELATIONS r"
                " ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"
                " WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL")))
        return catalogue;
    while (q.next())
        catalogue[q.value(0).toString().toUpper()].insert(q.value(1).toString().toUpper());
    return catalogue;
}

} // namespace

std::map<QString, QStringList> tablesAtVersion(int version)
{
    // Holds both whole tables ("SERWIS") and single columns ("TABLE.COLUMN"); the two lookups
    // below rely on that form.
    QSet<QString> later{QStringLiteral("MIGRACJE"), QStringLiteral("SAMOCHODY"),
                        QStringLiteral("SERWIS"), QStringLiteral("WARUNKI_SERWISU")};
    for (const UpgradeStep &step : upgradeSteps()) {
        // For version 131, a step that sets 132 has its additions left out, while one that sets
        // 131 counts as done.
        if (step.sets > version) {
            for (const QString &name : step.adds)
                later.insert(name.toUpper());
        }
    }
    std::map<QString, QStringList> tables;
    for (const TableDefinition &table : MainSchema::tables()) {
        const QString name = QLatin1String(table.name);
        if (later.contains(name))
            continue;
        // Makes the entry even if no column survives the filter, so the table itself is still
        // checked.
        QStringList &columns = tables[name];
        for (const QString &column : table.columnNames()) {
            if (!later.contains(name + QLatin1Char('.') + column.toUpper()))
                columns << column.toUpper();
        }
    }
    return tables;
}

QStringList missingAtVersion(const QSqlDatabase &db, int version)
{
    const std::map<QString, QSet<QString>> catalogue = catalogueOf(db);
    QStringList missing;
    for (const auto &[table, columns] : tablesAtVersion(version)) {
        const auto found = catalogue.find(table);
        if (found == catalogue.end()) {
            missing << table;
            continue;
        }
        QStringList lacking;
        for (const QString &column : columns) {
            if (!found->second.contains(column))
                lacking << table + QLatin1Char('.') + column;
        }
        // A SELECT naming an absent column would fail and report the same table twice.
        if (!lacking.isEmpty()) {
            missing << lacking;
            continue;
        }
        // Names from the schema's declarations only, each present in the catalogue.
        QSqlQuery read(db);
        read.setForwardOnly(true);
        const QString list = columns.isEmpty() ? QStringLiteral("1")
                                               : columns.join(QStringLiteral(", "));
        if (!read.exec(QStringLiteral("SELECT FIRST 1 ") + list
                       + QStringLiteral(" FROM ") + table)) {
            missing << table + QStringLiteral(" (") + read.lastError().databaseText().trimmed()
                            + QLatin1Char(')');
        } else {
            read.next();
        }
    }
    return missing;
}
