#include "schemaupgradeactions.h"

#include "schemaconnection.h"
#include "schemaindexes.h"
#include "schemaupgrademigrations.h"
#include "storedfigures.h"
#include "tablecreators.h"

using namespace UpgradeActions;

namespace {

Action dropTable(const char *table)
{
    return {[=](SchemaUpgrade &upgrade) { return upgrade.dropTable(QLatin1String(table)); }, true,
            {}};
}

Action printCurrencyColumns(const char *table)
{
    QStringList adds;
    for (const char *column : {"DRUKUJ_KURS", "DRUKUJ_TABELE", "PRZELICZ_WALUTE"})
        adds << QLatin1String(table) + QLatin1Char('.') + QLatin1String(column);
    return {[=](SchemaUpgrade &upgrade) {
                return upgrade.addPrintCurrencyColumns(QLatin1String(table));
            },
            true, {}, adds};
}

// The two tables of corrections to VAT RR invoices; the reconnect follows
// whatever the creations answered.
Action ensureRrCorrectionTables()
{
    const Action invoices = ensure("FAKTURY_KORYG_RR", createFAKTURY_KORYG_RR);
    const Action lines = ensure("WYST_POZYCJE_KORYG_RR", createWYST_POZYCJE_KORYG_RR);
    return {[=](SchemaUpgrade &upgrade) {
                const bool ok = invoices.run(upgrade) && lines.run(upgrade);
                upgrade.connection().reconnect();
                return ok;
            },
            true, {}, invoices.adds + lines.adds};
}

// The export invoices' sale date starts as their issue date, once the rate is
// in place.
Action addExportSaleDate()
{
    return {[](SchemaUpgrade &upgrade) {
                const SchemaUpgrade::AddResult date = upgrade.addColumn(
                        QStringLiteral("FAKTURY_EXPO"), QStringLiteral("DATA_SP"),
                        QStringLiteral("Date"));
                if (date == SchemaUpgrade::AddFailed)
                    return false;
                if (!upgrade.addWithDefault(QStringLiteral("FAKTURY_EXPO"), QStringLiteral("KURS"),
                                            QStringLiteral("NUMERIC(18,4)"), QStringLiteral("1")))
                    return false;
                if (date == SchemaUpgrade::Added)
                    upgrade.connection().useDynamic(
                            QStringLiteral("UPDATE FAKTURY_EXPO SET DATA_SP = DATA_WYST;"), false,
                            true);
                return true;
            },
            true, {}, {QStringLiteral("FAKTURY_EXPO.DATA_SP"), QStringLiteral("FAKTURY_EXPO.KURS")}};
}

Action addIndexesUntil(int version)
{
    return {[=](SchemaUpgrade &upgrade) {
                return createMissingIndexes(upgrade.connection(), version);
            },
            true, {}};
}

// The indexes of the version in place of those they replace.
Action replaceIndexesUntil(int version)
{
    return {[=](SchemaUpgrade &upgrade) {
                return dropReplacedIndexes(upgrade.connection(), version)
                       && createMissingIndexes(upgrade.connection(), version);
            },
            true, {}};
}

bool storeFiguresAsBooked(SchemaUpgrade &upgrade)
{
    return StoredFigures::fillAsBooked(upgrade.connection());
}

// Each document's figures are stored with it and the registers, the tax book
// and the audit files read them. The stored documents get, once, what the
// registers booked for them until now, by the rule the registers used;
// from then on a save works out its document's figures, converting each rate
// once.
Actions storedFiguresStep()
{
    return {ensure("KWOTY_DOKUMENTOW", StoredFigures::createTable),
            tested(onceBy("store document figures", storeFiguresAsBooked)),
            {[](SchemaUpgrade &upgrade) { return StoredFigures::createUpkeep(upgrade.connection()); },
             true, {}}};
}

} // namespace

void appendStepsFrom89(UpgradeSteps &steps)
{
    // The old bank columns go only after every account was moved.
    steps.push_back(step(89, 90, 91, {
        ensure("KONTO_BANKOWE", createKONTO_BANKOWE),
        add("SPRZEDAWCY", "ID_BANK_POD", "VARCHAR(20)"),
        add("SPRZEDAWCY", "ID_BANK_ZAG", "VARCHAR(20)"),
        tested(onceBy("move bank accounts", migrateBankAccounts)),
        drop("SPRZEDAWCY", "BANK"),
        drop("SPRZEDAWCY", "NR_RKU1"),
        drop("SPRZEDAWCY", "NR_RKU2"),
        drop("SPRZEDAWCY", "NR_RKU3"),
        drop("SPRZEDAWCY", "SWIFT"),
        drop("SPRZEDAWCY", "ADRES_BANKU"),
        drop("SPRZEDAWCY", "BANKW"),
        drop("SPRZEDAWCY", "ADRES_BANKUW"),
        drop("SPRZEDAWCY", "SWIFTW"),
        drop("SPRZEDAWCY", "NR_RKUW"),
    }));
    steps.push_back(step(91, 92, {
        drop("FAKTURY_ZAL", "UWAGI_OBRAZ"),
        drop("FAKTURY_ZAL", "UWAGI"),
    }));
    steps.push_back(step(92, 94, {add("FAKTURY_NOTY", "TYP", "SMALLINT")}));
    steps.push_back(step(93, 94, 95, {add("NUMERACJE", "WSP_UNIJNE_PODST", "SMALLINT")}));
    steps.push_back(step(95, 101, 102, {add("SPRZEDAWCY", "DWA_KONTA", "SMALLINT")}));
    steps.push_back(step(102, 103, {addFilled("TOWARY", "USUNIETY", "SMALLINT", "0")}));
    steps.push_back(step(103, 104, {add("SPRZEDAWCY", "DOMYSLNY_DOKUMENT", "VARCHAR(30)")}));
    steps.push_back(step(104, 105, {drop("FAKTURY_NOTY", "CALYNUMER")}));
    steps.push_back(step(105, 106, {
        dropTable("POZYCJEWD"),
        dropTable("PODPIS"),
        dropTable("REJESTRVAT"),
        dropTable("STAWKIVAT"),
        dropTable("STAWKIVAT_KORYG"),
        dropTable("WYSYLKI"),
        drop("SPRZEDAWCY", "GG"),
        drop("KONTRAHENCI", "GG"),
    }));
    steps.push_back(step(106, 107, {
        add("SPRZEDAWCY", "USUNIETY", "SMALLINT", {
            reconnect(),
            {[](SchemaUpgrade &u) {
                 return u.setColumnValue(QStringLiteral("SPRZEDAWCY"), QStringLiteral("USUNIETY"),
                                         QStringLiteral("0"));
             },
             false, {}},
        }),
    }));
    steps.push_back(step(107, 108, {
        addFilled("ZAKUPOWE", "RODZAJ", "INTEGER", "11"),
        add("ZAKUPOWE", "KURSZ", "VARCHAR(20)"),
        add("ZAKUPOWE", "KURS_DATA", "VARCHAR(25)"),
        add("POZYCJE_ZAK", "OPIS", "VARCHAR(1000)"),
        add("POZYCJE_ZAK", "WYDANO", "SMALLINT"),
        addFilled("NUMERACJE", "NR_KORYGUJACE_RR", "INTEGER", "1"),
        add("FAKTURY_KORYG", "ZAMOWIENIE", "VARCHAR(255)"),
        ensureRrCorrectionTables(),
    }));
    steps.push_back(step(108, 109, {add("KONTRAHENCI", "DOMYSLNE_KONTO", "VARCHAR(20)")}));
    steps.push_back(step(109, 113, {
        add("ZAKUPOWE", "MIES_SP", "SMALLINT"),
        printCurrencyColumns("ZAKUPOWE"),
        printCurrencyColumns("FAKTURY"),
        printCurrencyColumns("FAKTURY_PROFORMA"),
        printCurrencyColumns("FAKTURY_ZAL"),
        printCurrencyColumns("FAKTURY_KORYG"),
        printCurrencyColumns("FAKTURY_KORYG_RR"),
    }));
    steps.push_back(step(110, 113, 114, {
        addFilled("KONTRAHENCI", "COUNTRY_CODE", "VARCHAR(2)", "PL"),
        add("KONTRAHENCI", "NR_DOMU", "VARCHAR(9)"),
        add("KONTRAHENCI", "NR_LOKALU", "VARCHAR(10)"),
        addFilled("SPRZEDAWCY", "COUNTRY_CODE", "VARCHAR(2)", "PL"),
        add("SPRZEDAWCY", "NR_DOMU", "VARCHAR(9)"),
        add("SPRZEDAWCY", "NR_LOKALU", "VARCHAR(10)"),
        add("SPRZEDAWCY", "POWIAT", "VARCHAR(36)"),
        add("SPRZEDAWCY", "GMINA", "VARCHAR(36)"),
        add("SPRZEDAWCY", "WOJEWODZTWO", "VARCHAR(36)"),
    }));
    steps.push_back(step(114, 115, 116,
                         addToEach({"FAKTURY", "FAKTURY_KORYG", "FAKTURY_KORYG_RR", "FAKTURY_ZAL",
                                    "FAKTURY_PROFORMA", "ZAKUPOWE"},
                                   "PODSTAWA_ZWOLNIENIA", "VARCHAR (255)")));
    steps.push_back(step(116, 117, {
        add("KONTRAHENCI", "NR_DOWODU", "VARCHAR (11)"),
        add("KONTRAHENCI", "DOWOD_DATA", "DATE"),
        add("KONTRAHENCI", "DOWOD_WYDAWCA", "VARCHAR(100)"),
    }));
    steps.push_back(step(117, 118, 119,
                         addToEach({"FAKTURY", "FAKTURY_KORYG", "FAKTURY_KORYG_RR", "FAKTURY_ZAL",
                                    "FAKTURY_PROFORMA", "ZAKUPOWE"},
                                   "TYP_ZWOLNIENIA", "SMALLINT")));
    steps.push_back(step(119, 120, {
        alter("NOTYKSG", "WYSTAWCA", "VARCHAR(100)"),
        alter("NOTYKSG", "ODBIORCA", "VARCHAR(100)"),
    }));
    steps.push_back(step(120, 121, {addExportSaleDate()}));
    steps.push_back(step(121, 122, {
        once("add event Zakup środków trwałych",
             {"INSERT INTO ZDARZENIA (IDENT) VALUES ('Zakup środków trwałych');"}),
        reconnect(),
    }));
    steps.push_back(step(122, 123, {alter("TOWARY", "VAT", "VARCHAR(4)")}));
    steps.push_back(step(123, 125, {
        add("FAKTURY_KORYG", "DATA_SP", "Date",
            {sql("UPDATE FAKTURY_KORYG SET DATA_SP = DATA_WYST;")}),
        add("FAKTURY_KORYG_RR", "DATA_SP", "Date",
            {sql("UPDATE FAKTURY_KORYG_RR SET DATA_SP = DATA_WYST;")}),
    }));
    // The indexes a fresh database is created with, each added by the step
    // before the version that brought it. A database stored at 124 holds what
    // 125 holds (earlier programs only made its views) and goes on from here.
    steps.push_back(step(124, 126, 126, {addIndexesUntil(127)}));
    steps.push_back(step(126, 127, 127, {addIndexesUntil(128)}));
    // The rate as a document was issued with: the quoted rate and how many
    // units it is quoted for.
    Actions documentRate = addToEach({"FAKTURY", "FAKTURY_PROFORMA", "FAKTURY_ZAL", "FAKTURY_ZAGR",
                                      "ZBIORCZE", "ZAKUPOWE"},
                                     "KURS_WALUTY", "DOUBLE PRECISION");
    for (Action &multiplier : addToEach({"FAKTURY", "FAKTURY_PROFORMA", "FAKTURY_ZAL",
                                         "FAKTURY_ZAGR", "ZBIORCZE", "ZAKUPOWE"},
                                        "PRZELICZNIK", "INTEGER"))
        documentRate.push_back(std::move(multiplier));
    steps.push_back(step(127, 128, 128, std::move(documentRate)));
    // Corrections, orders and export invoices keep their quote and its
    // multiplier too. Their older rows keep what KURS meant for them: the
    // unit a quote was for depends on the table it came from (the central
    // bank quotes forints per 100, the euro table per one) or on what was
    // typed, so it is not guessed.
    Actions quoteKept = addToEach({"FAKTURY_KORYG", "FAKTURY_KORYG_RR", "ZLECENIA",
                                   "FAKTURY_EXPO"},
                                  "KURS_WALUTY", "DOUBLE PRECISION");
    for (Action &multiplier : addToEach({"FAKTURY_KORYG", "FAKTURY_KORYG_RR", "ZLECENIA",
                                         "FAKTURY_EXPO"},
                                        "PRZELICZNIK", "INTEGER"))
        quoteKept.push_back(std::move(multiplier));
    steps.push_back(step(128, 129, 130, std::move(quoteKept)));
    // The month's last day of a seller's bills found by a descending index,
    // the purchasers and goods read a piece at a time in case-blind order;
    // the views are made again with the version.
    steps.push_back(step(130, 131, 131, {replaceIndexesUntil(132)}));
    // Version 133 changes no table: the audit-file views, which now pair an
    // invoice's lines by its number and kind, are made again with the version.
    // Version 134: the bills' lines by number and rate for the VAT register;
    // the views are made again with the version.
    steps.push_back(step(131, 133, 133, {addIndexesUntil(134)}));
    // Version 136 changes no table: the VAT RR invoices move from the sales
    // to the purchase registers, and the views are made again with it.
    steps.push_back(step(133, 135, 135, {}));
    // Version 138 changes no table: the rate buckets of the sales registers
    // tell a rate's bucket by a number found once per rate, and the views are
    // made again with it.
    steps.push_back(step(135, 137, 137, {}));
    // Version 139 changes no table: the invoice file's views take the export
    // invoices and their lines, and are made again with the version.
    steps.push_back(step(137, 138, 138, {}));
    // Version 140: a correction made after another one of the same document
    // names it, and is measured against it in the registers. The views
    // convert into złoty without a product larger than the złoty value and
    // are made again with the version.
    steps.push_back(step(138, 139, 139,
                         addToEach({"FAKTURY_KORYG", "FAKTURY_KORYG_RR"}, "NR_KOREKTY_POPRZ",
                                   "VARCHAR(25)")));
    // Version 142 changes no table: one view of the corrections' change in
    // złoty (V_KOREKTY_ZMIANA, V_KOREKTY_RR_ZMIANA), which the registers, the
    // statements and the tax book read, and the views are made again with it.
    steps.push_back(step(139, 140, 141, {}));
    // Version 143: the corrections of VAT RR invoices, their lines and the
    // purchases' lines found by number through indexes of their own.
    steps.push_back(step(141, 142, 142, {addIndexesUntil(143)}));
    // Version 144 changes no table: a document's amounts in złoty come from
    // its rates alone, each split into net and VAT by one rule and converted
    // by one, for an invoice and each state of its corrections alike; the
    // invoice file carries every rate. The views are made again with it.
    steps.push_back(step(142, 143, 143, {}));
    // Version 145 changes no table: JPK_VAT finds the rates among a sales
    // register row's other rates (V_JPK_VAT_STAWKI_INNE) and the invoice
    // file's lines take the corrections' lines; the views are made again
    // with it.
    steps.push_back(step(143, 144, 144, {}));
}

void appendStoredFiguresStep(UpgradeSteps &steps)
{
    // Version 146: each document's figures stored with it (see storedFiguresStep).
    steps.push_back(step(143, 145, 145, storedFiguresStep()));
}
