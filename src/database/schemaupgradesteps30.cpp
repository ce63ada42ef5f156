/*
 * Continues the list of schema steps, mostly by adding or widening the same column across a group
 * of document tables, with a few corrections of stored values between them. The actions are only
 * described here and run later in the order they are appended. Several steps rest on earlier ones:
 * the subtype shift needs ITYP to exist, and the copy of IDENT2 looks for the marker put there
 * when the column was added. A column shared by several tables gets one type in all of them, so a
 * value can pass from one document to another.
 */
#include "schemaupgradeactions.h"

using namespace UpgradeActions;

namespace {

// Subtypes 1 to 8 move up by one, from the highest down so no row moves
// twice; documents of kind 14 become subtype 1 of kind 0. Shifting again
// would corrupt the subtypes, hence one transaction and one record.
Action shiftInvoiceSubtypes()
{
    // Taken lowest first, a row of subtype 1 would be caught by each next statement and end as 9.
    // After the eight moves no row has subtype 1, so the ninth statement can give it to kind 14,
    // and the last one finds exactly those rows by ITYP = 1. These two must therefore stay at the
    // end and in this order.
    return tested(once("shift FAKTURY.ITYP", {
        "UPDATE FAKTURY SET  ITYP = '9' WHERE ITYP = '8';",
        "UPDATE FAKTURY SET  ITYP = '8' WHERE ITYP = '7';",
        "UPDATE FAKTURY SET  ITYP = '7' WHERE ITYP = '6';",
        "UPDATE FAKTURY SET  ITYP = '6' WHERE ITYP = '5';",
        "UPDATE FAKTURY SET  ITYP = '5' WHERE ITYP = '4';",
        "UPDATE FAKTURY SET  ITYP = '4' WHERE ITYP = '3';",
        "UPDATE FAKTURY SET  ITYP = '3' WHERE ITYP = '2';",
        "UPDATE FAKTURY SET  ITYP = '2' WHERE ITYP = '1';",
        "UPDATE FAKTURY SET ITYP = '1' WHERE RODZAJ = '14';",
        "UPDATE FAKTURY SET  RODZAJ = '0' WHERE ITYP = '1';",
    }));
}

} // namespace

void appendStepsFrom30(UpgradeSteps &steps)
{
    // FAKTURY_KORYG got this column with 20 characters in an earlier step; now all eight tables
    // take 40.
    steps.push_back(step(30, 32, alterInEach({"FAKTURY", "FAKTURY_EXPO", "FAKTURY_KORYG",
                                              "FAKTURY_PROFORMA", "FAKTURY_ZAL", "ZAKUPOWE",
                                              "ZBIORCZE", "ZLECENIA"},
                                             "MIEJSCE_WYST", "VARCHAR(40)")));
    // OPIS goes to the line tables, the other columns only to the seller. D_LOGO and D_PODPIS
    // become 1 where they are NULL, so a seller who already has 0 keeps it.
    steps.push_back(step(31, 32, 33, join({
        addToEach({"WYST_POZYCJE", "WYST_POZYCJE_PROFORMA", "WYST_POZYCJE_KORYG",
                   "WYST_POZYCJE_ZAL", "WYST_POZYCJE_EXPO", "POZYCJE_ZLECENIA",
                   "POZYCJE_ZBIORCZE"},
                  "OPIS", "VARCHAR(1000)"),
        {
            add("SPRZEDAWCY", "KRAJ", "VARCHAR(30)"),
            add("SPRZEDAWCY", "D_LOGO", "Smallint"),
            add("SPRZEDAWCY", "D_PODPIS", "Smallint"),
            reconnect(),
            once("fill SPRZEDAWCY.D_LOGO",
                 {"UPDATE SPRZEDAWCY SET D_LOGO = '1' WHERE D_LOGO IS NULL;"}),
            once("fill SPRZEDAWCY.D_PODPIS",
                 {"UPDATE SPRZEDAWCY SET D_PODPIS = '1' WHERE D_PODPIS IS NULL;"}),
        },
    })));
    // The values of siedlisko are not copied anywhere first, so no later step can count on them.
    steps.push_back(step(33, 34, {
        drop("SPRZEDAWCY", "siedlisko"),
        reconnect(),
    }));
    // Both columns have the types FAKTURY was given for them, so advance invoices can hold the
    // same values.
    steps.push_back(step(34, 35, {
        add("FAKTURY_ZAL", "ZDARZENIE", "VARCHAR(50)"),
        add("FAKTURY_ZAL", "KOL", "VARCHAR(2)"),
        reconnect(),
    }));
    // FAKTURY is not in the list because an early step already brought its DODATKOWYTEKST to 1000
    // characters. The other tables may have the column or lack it, hence add or alter.
    steps.push_back(step(35, 36, join({
        {reconnect()},
        addOrAlterInEach({"FAKTURY_EXPO", "FAKTURY_KORYG", "FAKTURY_PROFORMA", "FAKTURY_ZAL",
                          "ZBIORCZE", "ZAKUPOWE", "ZLECENIA"},
                         "DODATKOWYTEKST", "VARCHAR(1000)"),
    })));
    steps.push_back(step(36, 37, 39,
                         addToEach({"FAKTURY", "FAKTURY_PROFORMA", "ZBIORCZE", "ZLECENIA"},
                                   "UWAGI_OBRAZ", "BLOB")));
    // Stands alone in its step, after the one that added ITYP to FAKTURY. Steps placed after it
    // must use the shifted numbers: what was subtype 3 is now 4.
    steps.push_back(step(38, 39, 40, {shiftInvoiceSubtypes()}));
    // Export invoices kept before payments were recorded count as unpaid.
    steps.push_back(step(40, 41, {addFilled("FAKTURY_EXPO", "ZAPLACONA", "SMALLINT", "1")}));
    steps.push_back(step(41, 42,
                         addToEach({"FAKTURY", "FAKTURY_PROFORMA", "FAKTURY_ZAL", "ZBIORCZE",
                                    "ZLECENIA"},
                                   "ID_ODBIORCY", "VARCHAR(100)")));
    steps.push_back(step(42, 43, {addFilled("NUMERACJE", "NRPARAGONU", "INTEGER", "1")}));
    steps.push_back(step(43, 44, {alter("FAKTURY_KORYG", "PRZYCZ_KOR", "VARCHAR(200)")}));
    steps.push_back(step(44, 45, {
        addFilled("FAKTURY_EXPO", "JEZYK", "INTEGER", "0"),
        addFilled("FAKTURY", "JEZYK", "INTEGER", "0"),
    }));
    // Corrections start with the same 0 that FAKTURY and FAKTURY_EXPO were given in the step
    // before.
    steps.push_back(step(45, 46, {addFilled("FAKTURY_KORYG", "JEZYK", "INTEGER", "0")}));
    // 'NULL' marks the goods whose second ident the block of 49 fills.
    steps.push_back(step(46, 47, {
        addFilled("TOWARY", "ZESTAW", "INTEGER", "1"),
        addFilled("TOWARY", "IDENT2", "VARCHAR(100)", "NULL"),
    }));
    steps.push_back(step(47, 48, {addFilled("ZBIORCZE", "IRODZAJ", "INTEGER", "0")}));
    steps.push_back(step(48, 49, {
        add("SPRZEDAWCY", "NAZWISKO2", "VARCHAR(50)"),
        add("SPRZEDAWCY", "NAZWISKO3", "VARCHAR(50)"),
        add("SPRZEDAWCY", "NAZWISKO4", "VARCHAR(50)"),
    }));
    // Built in a local list because the step mixes two columns for each of six tables with one
    // data change: twelve additions, then the copy.
    Actions parties;
    for (const char *table : {"FAKTURY", "FAKTURY_EXPO", "FAKTURY_KORYG", "FAKTURY_PROFORMA",
                              "FAKTURY_ZAL", "ZBIORCZE"}) {
        parties.push_back(add(table, "IN_SPRZED", "VARCHAR(50)"));
        parties.push_back(add(table, "IN_NAB", "VARCHAR(50)"));
    }
    // The comparison is with the text 'NULL', not with a missing value, so it finds the marker set
    // when IDENT2 was added. Goods with IDENT "A1" and the marker get "A1", while a second ident
    // entered in the meantime is kept.
    parties.push_back(once("copy TOWARY.IDENT2",
                           {"UPDATE TOWARY SET IDENT2 = IDENT WHERE IDENT2 = 'NULL';"}));
    steps.push_back(step(49, 50, parties));
    steps.push_back(step(50, 51,
                         addToEach({"FAKTURY", "ZBIORCZE", "FAKTURY_PROFORMA", "ZAKUPOWE",
                                    "FAKTURY_KORYG", "FAKTURY_ZAL", "FAKTURY_EXPO",
                                    "FAKTURY_NOTY", "KP"},
                                   "Notatka", "VARCHAR(250)")));
    // The same note column, with the same 250 characters, that the step before gave to the
    // documents.
    steps.push_back(step(51, 52, join({
        addToEach({"SPRZEDAWCY", "KONTRAHENCI", "TOWARY", "ZLECENIA"}, "Notatka",
                  "VARCHAR(250)"),
        {reconnect()},
    })));
    // The reset of BSALDO covers every invoice, so it belongs to the adding of the column;
    // repeated later it would clear values set since. SALDO gets no first value and stays NULL on
    // stored invoices.
    steps.push_back(step(52, 53, 54, {
        add("FAKTURY", "SALDO", "NUMERIC(18,4)"),
        add("FAKTURY", "BSALDO", "INTEGER", {sql("UPDATE FAKTURY SET BSALDO = '0';")}),
        reconnect(),
    }));
    // Every document already in ZBIORCZE gets this heading, as the update has no condition. It is
    // tied to the new column so that headings changed afterwards are not overwritten.
    steps.push_back(step(54, 55, 56, {
        add("ZBIORCZE", "NAGLOWEK", "VARCHAR(50)", {
            sql("UPDATE ZBIORCZE SET NAGLOWEK = 'WZ (WYDANIE ZEWNĘTRZNE)';"),
        }),
    }));
    // Clears the subtype of each kind 7 invoice whatever it was, NULL included. One that had
    // subtype 1 was moved to 2 by the shift above and ends here as 0.
    steps.push_back(step(56, 57, {
        tested(once("zero FAKTURY.ITYP of kind 7",
                    {"UPDATE FAKTURY SET ITYP = 0 WHERE RODZAJ = 7;"})),
    }));
}
