/*
 * Rewrites stored rows for three one-time upgrades: hidden versions of purchasers and sellers, the
 * sign of discounts, and bank accounts kept inside the seller row. The two that walk rows read a
 * whole result into memory through readRows() first and only then send their updates, so no cursor
 * is open on a table while it changes. The statements go through the upgrade's one connection and
 * its useDynamic(), with table and column names put into the text and stored values bound. Neither
 * the discount change nor the account move can tell that it has already run, so both depend on the
 * caller running them once.
 */
#include "schemaupgrademigrations.h"

#include "schemaconnection.h"
#include "schemaupgrade.h"

#include <frame/logging.h>
#include <frame/textconversions.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace {

// The rows of a query as texts by column name; NULL reads as "".
std::vector<QVariantMap> readRows(SchemaUpgrade &upgrade, const QString &sql, bool *ok)
{
    // The vector comes back empty both for a query that found nothing and for one that failed;
    // only *ok tells the two apart.
    std::vector<QVariantMap> rows;
    QSqlQuery q(upgrade.connection().database());
    q.setForwardOnly(true);
    *ok = q.exec(sql);
    if (!*ok) {
        upgrade.connection().log().error(
                QStringLiteral("CommonCode\\database\\DatabaseF TFormDatabase::useDynamic ")
                + q.lastError().text());
        return rows;
    }
    while (q.next()) {
        // Column names are trimmed and upper-cased before they become keys, so callers must look
        // them up in capitals. A name the query did not return reads as an invalid QVariant,
        // without an error.
        QVariantMap row;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).trimmed().toUpper(), q.value(i).toString());
        rows.push_back(row);
    }
    return rows;
}

// Handles one kind of party: for each hidden row, documents that name it first record it in the
// version column, then have the party column set to the current ident. A second run finds nothing
// to change, because a moved document no longer names the hidden ident in its party column.
void relinkPass(SchemaUpgrade &upgrade, const char *partyTable, const QString &party,
                const QString &version)
{
    bool ok = false;
    const auto rows = readRows(upgrade,
                               QStringLiteral("SELECT IDENT FROM %1 WHERE WIDOCZNY = 0;")
                                       .arg(QLatin1String(partyTable)),
                               &ok);
    const char *const documents[] = {"ZAKUPOWE",     "ZBIORCZE",         "FAKTURY",
                                     "FAKTURY_EXPO", "FAKTURY_PROFORMA", "FAKTURY_ZAL"};
    SchemaConnection &connection = upgrade.connection();
    for (const QVariantMap &row : rows) {
        const QString hidden = row.value(QStringLiteral("IDENT")).toString();
        // The stamp takes 19 characters, so 20 is the shortest ident with anything left in front
        // of it. A shorter one would give an empty current ident, and documents would be moved
        // onto that.
        if (hidden.size() < 20)
            continue;
        // An ident of 22 characters keeps its first 3: "ABC" followed by the stamp gives "ABC".
        const QString current = hidden.left(hidden.size() - 19);
        // This round must come first, as the next one recognises its documents by the version
        // written here. IS NULL leaves alone a document that already records a version.
        for (const char *table : documents) {
            connection.useDynamic(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 IS NULL")
                                          .arg(QLatin1String(table), version, party),
                                  {hidden, hidden});
        }
        // Requiring both columns to be equal picks documents that still name the hidden row as
        // their party, including those whose version was already filled with it. One that records
        // a different version keeps its party.
        for (const char *table : documents) {
            connection.useDynamic(
                    QStringLiteral("UPDATE %1 SET %3 = ? WHERE %2 = ? AND %2 = %3")
                            .arg(QLatin1String(table), version, party),
                    {current, hidden});
        }
    }
}

// One account pass: the rows of select become accounts numbered from
// *number on, each linked from its seller's link column.
bool moveAccounts(SchemaUpgrade &upgrade, const QString &select, const char *name,
                  const char *number, const char *swift, const char *address,
                  const char *link, int *counter)
{
    bool ok = false;
    const auto rows = readRows(upgrade, select, &ok);
    if (!ok)
        return false;
    SchemaConnection &connection = upgrade.connection();
    // An account is inserted before its seller is pointed at it. Either failure ends the pass at
    // once with earlier rows already written, so undoing them is left to the surrounding
    // transaction.
    for (const QVariantMap &row : rows) {
        const QString ident = row.value(QStringLiteral("IDENT")).toString();
        // The number alone keeps keys apart, since two idents may look the same after cleaning and
        // cutting to 9. It is raised before use, so a counter of 0 gives a key starting with
        // bank1_.
        const QString key = QStringLiteral("bank%1_%2")
                                    .arg(++*counter)
                                    .arg(leftText(sanitizeFileName(ident), 9));
        if (!connection.useDynamic(QStringLiteral("INSERT INTO KONTO_BANKOWE"
                                                  " (ID_BANKU, NAZWA, NUMER, SWIFT, ADRES)"
                                                  " VALUES (?, ?, ?, ?, ?)"),
                                   {key, row.value(QLatin1String(name)),
                                    row.value(QLatin1String(number)),
                                    row.value(QLatin1String(swift)),
                                    row.value(QLatin1String(address))}))
            return false;
        // Linked by the seller's own ident, so an ident that the key had to
        // clean up still gets its account.
        if (!connection.useDynamic(QStringLiteral("UPDATE SPRZEDAWCY SET %1 = ? WHERE IDENT = ?")
                                           .arg(QLatin1String(link)),
                                   {key, ident}))
            return false;
    }
    return true;
}

} // namespace

// The two passes touch different columns, so a document with both a hidden purchaser and a hidden
// seller is corrected for each on its own.
bool relinkPartyVersions(SchemaUpgrade &upgrade)
{
    relinkPass(upgrade, "KONTRAHENCI", QStringLiteral("ID_KONTRAHENTA"),
               QStringLiteral("ID_KONTRAHENTA2"));
    relinkPass(upgrade, "SPRZEDAWCY", QStringLiteral("ID_SPRZEDAWCY"),
               QStringLiteral("ID_SPRZEDAWCY2"));
    return true;
}

// Turns 5 into -5 and leaves 0 and NULL as they are. Running it again would bring the old signs
// back, and stopping halfway would leave tables with differing signs, so the list has to succeed
// or be undone as a whole.
bool negateDiscounts(SchemaUpgrade &upgrade)
{
    const char *const statements[] = {
        "UPDATE KONTRAHENCI SET RABAT=(-1)*RABAT;",
        "UPDATE POZYCJE SET RABAT=(-1)*RABAT;",
        "UPDATE POZYCJE_ZAK SET RABATPR=(-1)*RABATPR;",
        "UPDATE POZYCJE_ZBIORCZE SET RABATPR=(-1)*RABATPR;",
        "UPDATE POZYCJE_ZLECENIA SET RABATPR=(-1)*RABATPR;",
        "UPDATE WYST_POZYCJE SET RABATPR=(-1)*RABATPR;",
        "UPDATE WYST_POZYCJE_PROFORMA SET RABATPR=(-1)*RABATPR;",
        "UPDATE WYST_POZYCJE_ZAL SET RABATPR=(-1)*RABATPR;",
        "UPDATE ZBIORCZE SET RABAT=(-1)*RABAT;",
    };
    for (const char *statement : statements) {
        if (!upgrade.connection().useDynamic(QLatin1String(statement), false, true))
            return false;
    }
    return true;
}

bool migrateBankAccounts(SchemaUpgrade &upgrade)
{
    // Both passes share the counter: if the first makes 5 accounts, the second starts at bank6_. A
    // seller with both accounts therefore gets two distinct keys.
    int counter = 0;
    // Each part of the number is guarded against NULL, as joining text with NULL gives NULL: parts
    // "12", NULL and "3456" give "123456". A seller whose NR_RKU3 is empty or NULL is passed over,
    // and the order by IDENT makes the numbering repeatable. The second pass runs only if the
    // first succeeded.
    return moveAccounts(upgrade,
                        QStringLiteral("SELECT IDENT, BANK, IIF(NR_RKU1 IS NULL, '', NR_RKU1)"
                                       " || IIF(NR_RKU2 IS NULL, '', NR_RKU2)"
                                       " || IIF(NR_RKU3 IS NULL , '', NR_RKU3) AS NUMER,"
                                       " SWIFT, ADRES_BANKU FROM SPRZEDAWCY"
                                       " WHERE WIDOCZNY = '1' AND (NR_RKU3 <> '')"
                                       " ORDER BY IDENT;"),
                        "BANK", "NUMER", "SWIFT", "ADRES_BANKU", "ID_BANK_POD", &counter)
            && moveAccounts(upgrade,
                            QStringLiteral("SELECT IDENT, BANKW, NR_RKUW, SWIFTW, ADRES_BANKUW"
                                           " FROM SPRZEDAWCY WHERE WIDOCZNY = '1'"
                                           " AND (NR_RKUW <> '') ORDER BY IDENT;"),
                            "BANKW", "NR_RKUW", "SWIFTW", "ADRES_BANKUW", "ID_BANK_ZAG",
                            &counter);
}
