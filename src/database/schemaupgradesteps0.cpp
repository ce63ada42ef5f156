/*
 * Describes the earliest schema steps as data: each step is a list of actions for tables, columns,
 * changed types and first values, appended to the caller's list in rising order. Order matters
 * inside a step, where a column is added before the statement that fills it, and between steps, as
 * later ones extend tables that earlier ones create. Fills of existing rows are mostly limited to
 * NULL, so values already entered survive; those without that limit hang on the action that adds
 * their column.
 */
#include "schemaupgradeactions.h"

#include "tablecreators.h"

using namespace UpgradeActions;

namespace {

// The tables the oldest databases lack, with the seed rows of the new ones.
UpgradeStep createMissingTables()
{
    // Seed rows are nested in the ensure() of their table instead of standing as actions of their
    // own, so they belong to the table's creation and are not added to one that already has its
    // rows. The reconnect comes before the inserts, so they run over a connection opened after the
    // table was made.
    return step(0, 1, {
        ensure("NOTYKSG", createNOTYKSG),
        ensure("UWAGI", createUWAGI, {
            reconnect(),
            sql("INSERT INTO UWAGI (DODATKOWY, UWAGI, STOPKA, ZESTAWIENIE)"
                "                    VALUES ('','','','');", Reconnect),
        }),
        ensure("STAWKIVAT_ZAL_ROZL", createSTAWKIVAT_ZAL_ROZL),
        ensure("KP", createKP),
        ensure("ZAKUPOWE", createZAKUPOWE),
        ensure("POZYCJE_ZAK", createPOZYCJE_ZAK),
        ensure("ZLECENIA", createZLECENIA),
        ensure("POZYCJE_ZLECENIA", createPOZYCJE_ZLECENIA),
        ensure("ZDARZENIA", createZDARZENIA, {
            reconnect(),
            sql("INSERT INTO ZDARZENIA (IDENT) VALUES ('Lista płac');", Reconnect),
            sql("INSERT INTO ZDARZENIA (IDENT) VALUES ('Kupno wyrobów, usług i towarów');",
                Reconnect),
            sql("INSERT INTO ZDARZENIA (IDENT) VALUES ('Spłata kredytu bankowego');", Reconnect),
            sql("INSERT INTO ZDARZENIA (IDENT) VALUES ('Sprzedaż wyrobów, usług i towarów');",
                Reconnect),
            sql("INSERT INTO ZDARZENIA (IDENT) VALUES ('akup materiałów');", Reconnect),
        }),
        ensure("KSIEGA", createKSIEGA),
        ensure("UWAGI_OBRAZ", createUWAGI_OBRAZ),
        sql("ALTER TABLE FAKTURY_KORYG DROP CONSTRAINT INTEG_47;", Reconnect | DebugOnly),
    });
}

} // namespace

// Must be appended before the steps from 30 on, which change columns and tables that are made
// here, such as FAKTURY.ITYP and ZBIORCZE.
void appendStepsFrom0(UpgradeSteps &steps)
{
    // Goes first because later steps alter tables it provides, among them POZYCJE_ZAK and
    // ZLECENIA.
    steps.push_back(createMissingTables());
    // DODATKOWYTEKST is both added and altered to the same type, so it ends at 1000 characters
    // even where the column was already there with another width.
    steps.push_back(step(1, 2, {
        add("FAKTURY", "LICZOD", "VARCHAR(10)"),
        add("FAKTURY", "KURSZ", "VARCHAR(20)"),
        add("FAKTURY", "ZDARZENIE", "VARCHAR(50)"),
        add("FAKTURY", "KOL", "VARCHAR(2)"),
        add("FAKTURY", "DODATKOWYTEKST", "VARCHAR(1000)"),
        alter("FAKTURY", "DODATKOWYTEKST", "VARCHAR(1000)"),
        alter("FAKTURY", "ZAMOWIENIE", "VARCHAR(255)"),
        alter("FAKTURY", "UWAGI", "VARCHAR(500)"),
    }));
    // PESEL is a number here but text in KONTRAHENCI, so code that handles both parties can't
    // treat the two columns as one type. Its 11 digits would not fit an INT.
    steps.push_back(step(2, 3, {
        add("SPRZEDAWCY", "SWIFT", "VARCHAR(20)"),
        add("SPRZEDAWCY", "ADRES_BANKU", "VARCHAR(90)"),
        add("SPRZEDAWCY", "WWW", "VARCHAR(50)"),
        add("SPRZEDAWCY", "SKYPE", "VARCHAR(30)"),
        add("SPRZEDAWCY", "PESEL", "BigInt"),
        add("SPRZEDAWCY", "LOGO", "BLOB"),
        add("SPRZEDAWCY", "SERWER", "VARCHAR(30)"),
        add("SPRZEDAWCY", "PORT", "INT"),
    }));
    // No first values are given, so purchasers already stored have NULL in the new columns. WALUTA
    // takes 3 characters, fewer than the 10 it gets in FAKTURY_KORYG.
    steps.push_back(step(3, 4, {
        add("KONTRAHENCI", "SWIFT", "VARCHAR(20)"),
        add("KONTRAHENCI", "ADRES_BANKU", "VARCHAR(90)"),
        add("KONTRAHENCI", "WWW", "VARCHAR(50)"),
        add("KONTRAHENCI", "SKYPE", "VARCHAR(30)"),
        add("KONTRAHENCI", "FORMA", "VARCHAR(30)"),
        add("KONTRAHENCI", "TERMIN", "VARCHAR(30)"),
        add("KONTRAHENCI", "RODZAJ", "VARCHAR(30)"),
        add("KONTRAHENCI", "WALUTA", "VARCHAR(3)"),
        add("KONTRAHENCI", "PESEL", "VARCHAR(30)"),
    }));
    // An advance invoice numbered with ZALK was the final one of its order.
    steps.push_back(step(4, 5, {
        add("FAKTURY_ZAL", "LICZOD", "VARCHAR(10)"),
        alter("FAKTURY_ZAL", "ZAMOWIENIE", "VARCHAR(255)"),
        alter("FAKTURY_ZAL", "NR_POD", "VARCHAR(30)"),
        add("FAKTURY_ZAL", "KONCOWA", "SMALLINT", {
            sql("UPDATE FAKTURY_ZAL SET KONCOWA = '0' WHERE KONCOWA IS NULL;"),
            sql("UPDATE FAKTURY_ZAL SET KONCOWA = '1' WHERE NR_F_ZAL LIKE '%ZALK%';"),
        }),
    }));
    // UWAGI and ZAMOWIENIE get the widths they were given in FAKTURY, 500 and 255, so a text that
    // fits one of the two documents fits the other.
    steps.push_back(step(5, 6, {
        add("FAKTURY_PROFORMA", "LICZOD", "VARCHAR(10)"),
        alter("FAKTURY_PROFORMA", "UWAGI", "VARCHAR(500)"),
        alter("FAKTURY_PROFORMA", "ZAMOWIENIE", "VARCHAR(255)"),
    }));
    // Export invoices already stored keep NULL in all three columns, and readers have to expect
    // that.
    steps.push_back(step(6, 7, {
        add("FAKTURY_EXPO", "DATA_PL", "Date"),
        add("FAKTURY_EXPO", "TERMIN_PL", "Varchar(20)"),
        add("FAKTURY_EXPO", "FORMA_PL", "Varchar(20)"),
    }));
    // The columns are all added before the single reconnect, and the fills follow it. Each fill
    // has a record name of its own and touches only NULL: a counter standing at 57 stays there,
    // while a missing one starts at 1.
    steps.push_back(step(7, 8, {
        add("NUMERACJE", "NR_NK", "INT"),
        add("NUMERACJE", "NR_RRFUN", "INT"),
        add("NUMERACJE", "NR_KP", "INT"),
        add("NUMERACJE", "NR_ZAK", "INT"),
        add("NUMERACJE", "NR_PKPIR", "INT"),
        add("NUMERACJE", "NRZLECENIA", "INT"),
        reconnect(),
        once("fill NUMERACJE.NR_NK",
             {"UPDATE NUMERACJE SET NR_NK = '1' WHERE NR_NK IS NULL;"}),
        once("fill NUMERACJE.NR_RRFUN",
             {"UPDATE NUMERACJE SET NR_RRFUN = '1' WHERE NR_RRFUN IS NULL;"}),
        once("fill NUMERACJE.NR_KP", {"UPDATE NUMERACJE SET NR_KP = '1' WHERE NR_KP IS NULL;"}),
        once("fill NUMERACJE.NR_ZAK",
             {"UPDATE NUMERACJE SET NR_ZAK = '1' WHERE NR_ZAK IS NULL;"}),
        once("fill NUMERACJE.NR_PKPIR",
             {"UPDATE NUMERACJE SET NR_PKPIR = '1' WHERE NR_PKPIR IS NULL;"}),
        once("fill NUMERACJE.NRZLECENIA",
             {"UPDATE NUMERACJE SET NRZLECENIA = '1' WHERE NRZLECENIA IS NULL;"}),
    }));
    // KURS is a number with four decimal places, whereas the KURSZ added to FAKTURY is text, so
    // the two need different handling when read. LICZOD is also wider here, 100 characters against
    // 10.
    steps.push_back(step(8, 11, {
        add("FAKTURY_KORYG", "LICZOD", "Varchar(100)"),
        add("FAKTURY_KORYG", "MIEJSCE_WYST", "Varchar(20)"),
        add("FAKTURY_KORYG", "WALUTA", "Varchar(10)"),
        add("FAKTURY_KORYG", "KURS", "NUMERIC(18,4)"),
    }));
    steps.push_back(step(9, 11, 14, {
        add("SPRZEDAWCY", "PODPIS", "BLOB"),
    }));
    // NAZWA is widened in the goods list and in the line tables together, so a long name from
    // TOWARY still fits the lines that repeat it. join() puts the generated list and the closing
    // reconnect into one list of actions.
    steps.push_back(step(12, 14, 15, join({
        alterInEach({"POZYCJE", "POZYCJE_ZAK", "TOWARY", "WYST_POZYCJE", "WYST_POZYCJE_EXPO",
                     "WYST_POZYCJE_KORYG", "WYST_POZYCJE_PROFORMA", "WYST_POZYCJE_ZAL"},
                    "NAZWA", "Varchar(1000)"),
        {reconnect()},
    })));
    // The seller's mail sender and the three mail templates: the invoice, the
    // thanks for a payment and the reminder of an overdue payment.
    steps.push_back(step(15, 17, {
        add("SPRZEDAWCY", "MNADAWCA", "VARCHAR(50)"),
        add("SPRZEDAWCY", "MTEMAT1", "VARCHAR(100)"),
        add("SPRZEDAWCY", "MTRESC1", "VARCHAR(1000)"),
        add("SPRZEDAWCY", "MTEMAT2", "VARCHAR(100)"),
        add("SPRZEDAWCY", "MTRESC2", "VARCHAR(1000)"),
        add("SPRZEDAWCY", "MTEMAT3", "VARCHAR(100)"),
        add("SPRZEDAWCY", "MTRESC3", "VARCHAR(1000)"),
        reconnect(),
        once("fill SPRZEDAWCY.MNADAWCA",
             {"UPDATE SPRZEDAWCY SET MNADAWCA = SPRZEDAWCY.NAZWISKO WHERE MNADAWCA IS NULL;"}),
        once("fill SPRZEDAWCY.MTEMAT1",
             {"UPDATE SPRZEDAWCY SET MTEMAT1 = 'Faktura' WHERE MTEMAT1 IS NULL;"}),
        once("fill SPRZEDAWCY.MTRESC1",
             {"UPDATE SPRZEDAWCY SET MTRESC1 = 'W załączniku przesyłam fakturę.'"
              " WHERE MTRESC1 IS NULL;"}),
        once("fill SPRZEDAWCY.MTEMAT2",
             {"UPDATE SPRZEDAWCY SET MTEMAT2 = 'Faktura zapłacona' WHERE MTEMAT2 IS NULL;"}),
        once("fill SPRZEDAWCY.MTRESC2",
             {"UPDATE SPRZEDAWCY SET MTRESC2 = 'Dziękujemy za wpłatę za fakturę nr <NR>.'"
              " WHERE MTRESC2 IS NULL;"}),
        once("fill SPRZEDAWCY.MTEMAT3",
             {"UPDATE SPRZEDAWCY SET MTEMAT3 = 'Minął termin płatności' WHERE MTEMAT3 IS NULL;"}),
        once("fill SPRZEDAWCY.MTRESC3",
             {"UPDATE SPRZEDAWCY SET MTRESC3 = 'Informujemy, że dnia <DATA_PL>, minął termin"
              " płatności za fakturę nr <NR>.' WHERE MTRESC3 IS NULL;"}),
    }));
    // The copy has no WHERE, which is right only at the moment EMAIL2 is added: run later, it
    // would overwrite second addresses entered since.
    steps.push_back(step(16, 17, 18, {
        add("KONTRAHENCI", "EMAIL2", "VARCHAR(50)", {
            sql("UPDATE KONTRAHENCI SET EMAIL2 = EMAIL;", Reconnect),
        }),
    }));
    // SP_WYSYLKI may or may not exist by now, and either way it ends as VARCHAR(20).
    steps.push_back(step(18, 26, 27, {
        addOrAlter("ZLECENIA", "SP_WYSYLKI", "VARCHAR(20)"),
        reconnect(),
    }));
    // setOrderTitles() is attached to the adding of TYTUL, since it needs the column in place
    // before it can write titles.
    steps.push_back(step(27, 28, {
        add("ZLECENIA", "TYTUL", "VARCHAR(50)", {setOrderTitles()}),
    }));
    // ZBIORCZE has to exist from this step on: the next one already adds a column to it, and so do
    // several of the later steps.
    steps.push_back(step(28, 29, {
        add("NUMERACJE", "NR_ZBIORCZEJ", "INT", {
            sql("UPDATE NUMERACJE SET NR_ZBIORCZEJ = '1' WHERE NR_ZBIORCZEJ IS NULL;"),
        }),
        ensure("ZBIORCZE", createZBIORCZE),
        ensure("POZYCJE_ZBIORCZE", createPOZYCJE_ZBIORCZE),
    }));
    // ITYP starts as NULL on documents already stored. The later shift of invoice subtypes
    // compares with fixed values, so such rows pass through it unchanged unless their RODZAJ is
    // 14.
    steps.push_back(step(29, 30, join({
        addToEach({"FAKTURY", "FAKTURY_KORYG", "FAKTURY_PROFORMA", "FAKTURY_ZAL", "ZBIORCZE"},
                  "ITYP", "INT"),
        {reconnect()},
    })));
}
