/*
 * Builds the chain of schema upgrade steps that starts at version 57 and leads up to 89, as data:
 * nothing here touches a database while the list is put together. The helpers return either one
 * action or the list for a whole step, and their SQL runs only when an action is handed a
 * SchemaUpgrade. Order carries meaning on both levels. Within a step a column exists before it is
 * filled and a key is gone before its column changes; between steps, later ones alter tables that
 * earlier ones created, so entries must not be reordered.
 */
#include "schemaupgradeactions.h"

#include "schemaconnection.h"
#include "schemaupgrademigrations.h"
#include "tablecreators.h"

#include <frame/inifile.h>

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

using namespace UpgradeActions;

namespace {

// The party version columns of the documents.
Actions addPartyVersions()
{
    Actions actions;
    // Appends to actions in place, so the calls below set the order of the step: nine adds from
    // the first loop, two for ZAKUPOWE, nine from the second loop and the two WIDOCZNY columns, 22
    // actions in all.
    auto addThree = [&](const char *table) {
        for (const char *column : {"ID_SPRZEDAWCY2", "ID_KONTRAHENTA2", "ID_ODBIORCY2"})
            actions.push_back(add(table, column, "VARCHAR(100)"));
    };
    for (const char *table : {"FAKTURY", "ZBIORCZE", "FAKTURY_PROFORMA"})
        addThree(table);
    // ZAKUPOWE gets no ID_ODBIORCY2, so it cannot go through addThree.
    actions.push_back(add("ZAKUPOWE", "ID_SPRZEDAWCY2", "VARCHAR(100)"));
    actions.push_back(add("ZAKUPOWE", "ID_KONTRAHENTA2", "VARCHAR(100)"));
    for (const char *table : {"FAKTURY_ZAL", "FAKTURY_EXPO", "ZLECENIA"})
        addThree(table);
    // The update travels with the add as its follow-up. Without it the rows already in the table
    // would hold NULL in the new column instead of 1.
    actions.push_back(add("SPRZEDAWCY", "WIDOCZNY", "INT",
                          {sql("UPDATE SPRZEDAWCY SET WIDOCZNY = 1;")}));
    actions.push_back(add("KONTRAHENCI", "WIDOCZNY", "INT",
                          {sql("UPDATE KONTRAHENCI SET WIDOCZNY = 1;")}));
    return actions;
}

// The primary key of ZBIORCZE under whatever name it bears: Firebird changes
// no type of a key column, so the key goes before NR_FAKTURY is widened.
Action dropCollectiveKey()
{
    return {[](SchemaUpgrade &upgrade) {
                // INTEG_n is the kind of name Firebird generates for a constraint declared without
                // one, so the same key may bear another number in another database. These two are
                // tried first; the catalogue query below then finds a primary key that is still
                // there.
                upgrade.connection().useDynamic(
                        QStringLiteral("ALTER TABLE ZBIORCZE DROP CONSTRAINT INTEG_95;"), false,
                        false);
                upgrade.connection().useDynamic(
                        QStringLiteral("ALTER TABLE ZBIORCZE DROP CONSTRAINT INTEG_77;"), false,
                        false);
                QSqlQuery q(upgrade.connection().database());
                QStringList names;
                if (q.exec(QStringLiteral("SELECT RDB$CONSTRAINT_NAME FROM"
                                          " RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME"
                                          " = 'ZBIORCZE' AND RDB$CONSTRAINT_TYPE"
                                          " = 'PRIMARY KEY'"))) {
                    // The catalogue keeps names in blank-padded CHAR columns, so the padding is
                    // taken off before the name is put in quotes.
                    while (q.next())
                        names << q.value(0).toString().trimmed();
                }
                // The names are already copied, so the cursor on the catalogue is closed before
                // the ALTER statements change what it was reading. With no key left the list is
                // empty and the loop does nothing.
                q.finish();
                for (const QString &name : names) {
                    // A name read from the catalogue, quoted as an identifier.
                    QString quoted = name;
                    // A quote inside a quoted identifier is written twice: A"B becomes "A""B" in
                    // the statement.
                    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
                    upgrade.connection().useDynamic(
                            QStringLiteral("ALTER TABLE ZBIORCZE DROP CONSTRAINT \"%1\";")
                                    .arg(quoted),
                            false, true);
                }
                // The answer is true whatever the query and the drops gave, so it does not tell
                // whether a key was removed.
                return true;
            },
            false, {}};
}

// The key again under the name the program's tables use.
Action addCollectiveKey()
{
    // Must run after dropCollectiveKey(), since a table holds only one primary key, and after the
    // widening of NR_FAKTURY. The statement fails if two rows share a number.
    return sql("ALTER TABLE ZBIORCZE ADD CONSTRAINT PK_ZBIORCZE PRIMARY KEY (NR_FAKTURY);");
}

Action setNewMonthNumbering()
{
    return {[](SchemaUpgrade &upgrade) {
                // Without an ini file, or with NowaNum off or absent, the action succeeds and
                // leaves NOWY_MIESIAC as it is. It returns before runOnce, so the label is not
                // used in that case.
                if (!upgrade.iniFile()
                    || !upgrade.iniFile()->getBool(QStringLiteral("Admin"),
                                                   QStringLiteral("NowaNum"), false))
                    return true;
                // The same label is given again as the action's rewrite value below; change both
                // strings together.
                return upgrade.runOnce(QStringLiteral("set NUMERACJE.NOWY_MIESIAC"), [&] {
                    return upgrade.connection().useDynamic(
                            QStringLiteral("UPDATE NUMERACJE SET NOWY_MIESIAC = '1';"), false,
                            true);
                });
            },
            false, QStringLiteral("set NUMERACJE.NOWY_MIESIAC")};
}

// Lets the database write the statements: the query returns one ready ALTER TABLE per foreign key,
// whatever table it belongs to. A key INTEG_12 on KP gives "ALTER TABLE KP DROP CONSTRAINT
// INTEG_12;", with the catalogue's padding left as extra blanks between the words.
Action dropForeignKeys()
{
    return {[](SchemaUpgrade &upgrade) {
                QStringList statements;
                QSqlQuery q(upgrade.connection().database());
                if (q.exec(QStringLiteral(
                            "select 'ALTER TABLE '||r.rdb$relation_name ||' DROP CONSTRAINT '"
                            "||r.rdb$constraint_name||';'                 AS SSQL from"
                            " rdb$relation_constraints r where"
                            " (r.rdb$constraint_type='FOREIGN KEY');"))) {
                    while (q.next())
                        statements << q.value(0).toString();
                }
                // All statements are collected and the query closed first, because each drop
                // removes a row from the very catalogue table the query reads.
                q.finish();
                for (const QString &statement : statements)
                    upgrade.connection().useDynamic(statement, false, true);
                return true;
            },
            false, {}};
}

// Goods of the bills edition carry no VAT.
Action clearGoodsVat()
{
    // Built once here and captured by value, so the lambda still has it when it runs after this
    // function has returned.
    Action zero = tested(once("zero TOWARY.VAT",
                              {"UPDATE TOWARY SET VAT = '0';", "UPDATE TOWARY SET BRUTTO = NETTO;"}));
    return {[zero](SchemaUpgrade &upgrade) {
                // Other editions report success without touching TOWARY. In edition 1 a row with
                // NETTO 100 and BRUTTO 123 ends with VAT 0 and BRUTTO 100.
                if (upgrade.editionType() != 1)
                    return true;
                // The result is kept across the reconnect, which takes place whether or not the
                // updates succeeded. The wrapper is a new action, so it has to pass on the rewrite
                // label of the inner one.
                const bool ok = zero.run(upgrade);
                upgrade.connection().reconnect();
                return ok;
            },
            true, zero.rewrite};
}

// Both tables are looked up before either is created.
Action ensureForeignInvoiceTables()
{
    return {[](SchemaUpgrade &upgrade) {
                if (!upgrade.connection().isConnected())
                    return false;
                const bool invoices = upgrade.tableExists(QStringLiteral("FAKTURY_ZAGR"));
                const bool lines = upgrade.tableExists(QStringLiteral("WYST_POZYCJE_ZAGR"));
                // Two separate statements rather than one && chain: the lines table is still
                // attempted when creating the invoices table fails, and the action succeeds only
                // if both are there at the end.
                const bool invoicesThere = invoices || createFAKTURY_ZAGR(upgrade.connection());
                const bool linesThere =
                        lines || createWYST_POZYCJE_ZAGR(upgrade.connection());
                return invoicesThere && linesThere;
            },
            true, {}};
}

} // namespace

// The last entry leads to 89, where appendStepsFrom89() takes over, so this function has to fill
// the list first.
void appendStepsFrom57(UpgradeSteps &steps)
{
    steps.push_back(step(57, 58, addPartyVersions()));
    steps.push_back(step(58, 59, 60, {
        drop("FAKTURY_KORYG", "ID_SPRZEDAWCY2"),
        drop("FAKTURY_KORYG", "ID_KONTRAHENTA2"),
        drop("FAKTURY_KORYG", "ID_ODBIORCY2"),
        add("KSIEGA", "ID_SPRZEDAWCY2", "VARCHAR(100)"),
        add("KSIEGA", "ID_KONTRAHENTA2", "VARCHAR(100)"),
    }));
    steps.push_back(step(60, 61, {
        add("FAKTURY_KORYG", "UWAGI_OBRAZ", "BLOB"),
        add("FAKTURY_KORYG", "UWAGI", "VARCHAR(500)"),
    }));
    // These drops rely on generated constraint names and so fit only databases where the numbers
    // fell to the same constraints. A foreign key that remains under another name is removed later
    // by dropForeignKeys() in the step from 70.
    steps.push_back(step(61, 63, {
        sql("ALTER TABLE FAKTURY DROP CONSTRAINT INTEG_31;", Reconnect | DebugOnly),
        sql("ALTER TABLE FAKTURY_EXPO DROP CONSTRAINT INTEG_38;", Reconnect | DebugOnly),
        sql("ALTER TABLE FAKTURY_EXPO DROP CONSTRAINT INTEG_39;", Reconnect | DebugOnly),
        sql("ALTER TABLE FAKTURY_EXPO DROP CONSTRAINT INTEG_40;", Reconnect | DebugOnly),
        sql("ALTER TABLE FAKTURY_PROFORMA DROP CONSTRAINT INTEG_57;", Reconnect | DebugOnly),
        sql("ALTER TABLE FAKTURY_PROFORMA DROP CONSTRAINT INTEG_58;", Reconnect | DebugOnly),
        sql("ALTER TABLE FAKTURY_ZAL DROP CONSTRAINT INTEG_65;", Reconnect | DebugOnly),
        sql("ALTER TABLE FAKTURY_ZAL DROP CONSTRAINT INTEG_66;", Reconnect | DebugOnly),
        sql("ALTER TABLE GRUPY_KONTR DROP CONSTRAINT INTEG_13;", Reconnect | DebugOnly),
        sql("ALTER TABLE GRUPY_TOWARY DROP CONSTRAINT INTEG_22;", Reconnect | DebugOnly),
        sql("ALTER TABLE FAKTURY_ZAL DROP CONSTRAINT INTEG_66;", Reconnect | DebugOnly),
        onceBy("relink party versions", relinkPartyVersions),
        reconnect(),
    }));
    // The add of MTEMAT4 decides only its own fill.
    Action subject = add("SPRZEDAWCY", "MTEMAT4", "VARCHAR(100)", {
        reconnect(),
        sql("UPDATE SPRZEDAWCY SET MTEMAT4 = 'Wezwanie do zapłaty';"),
    });
    // Set before the step is built: the braced list copies the action, and a later change to
    // subject would not reach it. The same holds for widen below.
    subject.tested = false;
    steps.push_back(step(62, 63, 64, {
        subject,
        add("SPRZEDAWCY", "MTRESC4", "VARCHAR(1000)", {
            reconnect(),
            sql("UPDATE SPRZEDAWCY SET MTRESC4 = 'Wzywamy do uregulowania płatności za zaległe"
                " faktury';"),
        }),
    }));
    Action widen = alter("ZBIORCZE", "NR_FAKTURY", "VARCHAR(100)");
    widen.tested = false;
    // Drop, widen and add must stay in this order, each followed by a reconnect so that the next
    // statement runs over a connection opened after the previous change.
    steps.push_back(step(64, 65, 66, {
        dropCollectiveKey(),
        reconnect(),
        widen,
        reconnect(),
        addCollectiveKey(),
        reconnect(),
    }));
    // Same width as ZBIORCZE.NR_FAKTURY got in the step before, so a number that fits the document
    // also fits its lines.
    steps.push_back(step(66, 67, {
        alter("POZYCJE_ZBIORCZE", "NR_FAKTURY", "Varchar(100)"),
        reconnect(),
    }));
    // Four of these columns are only a stage: the step from 89 moves the bank accounts and then
    // drops BANKW, NR_RKUW, ADRES_BANKUW and SWIFTW. KONTOW is not among its drops.
    steps.push_back(step(67, 69, {
        add("SPRZEDAWCY", "BANKW", "VARCHAR(50)"),
        add("SPRZEDAWCY", "NR_RKUW", "VARCHAR(100)"),
        add("SPRZEDAWCY", "ADRES_BANKUW", "VARCHAR(100)"),
        add("SPRZEDAWCY", "SWIFTW", "VARCHAR(20)"),
        add("SPRZEDAWCY", "KONTOW", "INTEGER"),
        reconnect(),
    }));
    // The column has to come first, as the update in setNewMonthNumbering() names it.
    steps.push_back(step(68, 69, 70, {
        add("NUMERACJE", "NOWY_MIESIAC", "SMALLINT"),
        reconnect(),
        setNewMonthNumbering(),
    }));
    steps.push_back(step(70, 71, {dropForeignKeys()}));
    steps.push_back(step(71, 72, {
        add("SPRZEDAWCY", "sAlternatywnaMiejscowosc", "VARCHAR(40)"),
        add("SPRZEDAWCY", "bAlternatywnaMiejscowosc", "SMALLINT"),
        reconnect(),
    }));
    steps.push_back(step(72, 73, 74, {
        add("FAKTURY_PROFORMA", "WAGA", "VARCHAR(20)"),
        add("FAKTURY_PROFORMA", "WARUNKI", "VARCHAR(250)"),
        add("WYST_POZYCJE_PROFORMA", "KRAJ", "VARCHAR(20)"),
        add("WYST_POZYCJE_PROFORMA", "KODTARYFY", "VARCHAR(20)"),
        reconnect(),
    }));
    steps.push_back(step(74, 75, 79, {clearGoodsVat()}));
    steps.push_back(step(76, 79, {}));
    // A negation is not repeatable: a second run would turn 5, already made -5, back into 5. Hence
    // the once label around it.
    steps.push_back(step(77, 78, 79, {
        tested(onceBy("negate discounts", negateDiscounts)),
    }));
    steps.push_back(step(79, 80, {alter("KONTRAHENCI", "RABAT", "NUMERIC(18,4)")}));
    steps.push_back(step(80, 81, {
        tested(once("name collective documents",
                    {"UPDATE ZBIORCZE SET NAGLOWEK = 'Dokument zbiorczy' WHERE IRODZAJ = '0';"})),
        reconnect(),
    }));
    steps.push_back(step(81, 82, {add("SPRZEDAWCY", "D_TLO", "SMALLINT")}));
    // The two fills are actions of their own, placed after the adds whose columns they name. IS
    // NULL protects a counter already in use: 7 stays 7, and only an empty one becomes 1.
    steps.push_back(step(82, 83, {
        adding(ensureForeignInvoiceTables(), {"FAKTURY_ZAGR", "WYST_POZYCJE_ZAGR"}),
        add("NUMERACJE", "NR_ZAGRANICZNA", "INTEGER"),
        add("NUMERACJE", "NR_UNIJNA", "INTEGER"),
        once("fill NUMERACJE.NR_ZAGRANICZNA",
             {"UPDATE NUMERACJE SET NR_ZAGRANICZNA = '1' WHERE NR_ZAGRANICZNA IS NULL;"}),
        once("fill NUMERACJE.NR_UNIJNA",
             {"UPDATE NUMERACJE SET NR_UNIJNA = '1' WHERE NR_UNIJNA IS NULL;"}),
        reconnect(),
    }));
    steps.push_back(step(83, 84,
                         addToEach({"FAKTURY", "FAKTURY_PROFORMA", "FAKTURY_ZAL"}, "KURS_DATA",
                                   "VARCHAR(25)")));
    // WYST_POZYCJE_ZAGR is created by the step from 82, so this change cannot move ahead of it.
    steps.push_back(step(84, 85, 86,
                         alterInEach({"WYST_POZYCJE", "POZYCJE_ZBIORCZE", "WYST_POZYCJE_PROFORMA",
                                      "POZYCJE_ZAK", "WYST_POZYCJE_KORYG", "WYST_POZYCJE_ZAL",
                                      "WYST_POZYCJE_EXPO", "WYST_POZYCJE_ZAGR",
                                      "POZYCJE_ZLECENIA"},
                                     "VAT", "VARCHAR(5)")));
    // What was paid in cash on each invoice, at most what was still due.
    steps.push_back(step(86, 87, 88, {
        add("FAKTURY", "WPLACONO_KP", "Numeric(18,4)", {
            sequence({"UPDATE FAKTURY SET WPLACONO_KP = '0';",
                      "UPDATE FAKTURY f SET f.WPLACONO_KP = (SELECT SUM(k.KWOTA)"
                      "                     FROM KP k WHERE f.NR_FAKTURY = k.FAKTURA) WHERE EXISTS"
                      "                     (SELECT 1 FROM KP k WHERE f.NR_FAKTURY = k.FAKTURA);",
                      "UPDATE FAKTURY f SET f.WPLACONO_KP = IIF(f.WPLACONO_KP > f.POZOSTALO,"
                      " f.POZOSTALO, f.WPLACONO_KP);"},
                     Reconnect),
        }),
    }));
    // An action written out by hand: the braces fill run, tested and rewrite in that order. The
    // answer of dropTable is passed on as the action's own.
    steps.push_back(step(88, 89, {
        {[](SchemaUpgrade &u) { return u.dropTable(QStringLiteral("STAWKIVAT_ZAL_ROZL")); },
         true, {}},
    }));
}
