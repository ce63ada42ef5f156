/*
 * Creates missing Firebird tables, one function per table. Nearly all of them pass a fixed
 * statement to createTable(), which runs it through the connection's useDynamic() and returns the
 * result; createWARUNKI_SERWISU() instead builds its column list in a loop and adds a row of
 * default texts. The functions share nothing but the connection, and no statement refers to
 * another table, so they can run in any order. No foreign key is declared: rows in two tables
 * belong together only by holding equal values, such as the same NR_FAKTURY. An edited column here
 * affects only tables created afterwards, not those that already exist.
 */
#include "tablecreators.h"

#include "mainschema.h"
#include "schemaconnection.h"

#include <QStringList>
#include <QVariant>

// The text is read as Latin-1, byte by byte, so statements must stay plain ASCII; a UTF-8 letter
// outside ASCII would reach the server as two or more wrong characters.
static bool createTable(SchemaConnection &connection, const char *statement)
{
    return connection.useDynamic(QLatin1String(statement), true, true);
}

// NUMERIC(18,4) is a decimal type with exactly four places, so kwota 12.34567 is stored as
// 12.3457. The key on ID makes a second row with the same ID fail.
bool createKP(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE KP (ID Varchar(30), faktura Varchar(30),"
                       " kwota Numeric(18,4), data Date, miejsce Varchar(50),"
                       " CONSTRAINT PK_KP PRIMARY KEY (ID));");
}

// There is no key and no NOT NULL, so the table itself accepts repeated and null IDENT values;
// uniqueness has to be checked before inserting.
bool createZDARZENIA(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE ZDARZENIA (IDENT Varchar(50));");
}

// nr_nk is neither a key nor NOT NULL, so an insert with a number already in use succeeds and adds
// a second row.
bool createNOTYKSG(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE NOTYKSG (nr_nk VARCHAR(30), wystawca VARCHAR(30),"
                       " odbiorca VARCHAR(30), uznaje NUMERIC(18,4), obciaza NUMERIC(18,4),"
                       " tresc VARCHAR(1000), data_wy DATE);");
}

// The widths add up to 4000 characters, at most 16,000 bytes at four bytes a character, which
// stays below Firebird's 64 KB limit for a record. Keep that sum in mind when widening a column.
// Nothing here limits the table to one row.
bool createUWAGI(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE UWAGI (dodatkowy Varchar(1000), uwagi Varchar(500),"
                       " stopka Varchar(500), mail Varchar(1000), zestawienie Varchar(1000));");
}

// The column has the same name as the table. No row is inserted here, so a query straight after
// creation finds an empty table rather than a version of 0.
bool createVERSION(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE VERSION (VERSION INT);");
}

// Sub-type 0 is Firebird's binary blob: the bytes are stored as they are, without character set
// conversion. ID is not a key, so several rows may carry the same one.
bool createUWAGI_OBRAZ(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE UWAGI_OBRAZ (ID Integer, OBRAZ Blob sub_type 0);");
}

// The amounts are binary floating point here, unlike the NUMERIC(18,4) columns of the other
// tables. Sums can be off in the last digits, as 0.1 + 0.2 is not exactly 0.3, so round before
// comparing them with a NUMERIC amount.
bool createSTAWKIVAT_ZAL_ROZL(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE STAWKIVAT_ZAL_ROZL (VAT Varchar(10),"
                       " NETTO Double precision, KWOTA_VAT Double precision,"
                       " BRUTTO Double precision);");
}

// NR_FAKTURY alone is the key, without ID_SPRZEDAWCY, so one number can be stored once whoever the
// seller is. ZDARZENIE has the same width, 50, as ZDARZENIA.IDENT; widen both together if values
// are to pass between them.
bool createZAKUPOWE(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE ZAKUPOWE (NR_FAKTURY Varchar(25) NOT NULL,"
                       " ID_SPRZEDAWCY Varchar(100), ID_KONTRAHENTA Varchar(100),"
                       " NETTO Numeric(18,4), WARTOSCVAT Numeric(18,4), BRUTTO Numeric(18,4),"
                       " DATA_WYST Date, DATA_PL Date, DATA_SP Date, TERMIN_PL Varchar(20),"
                       " FORMA_PL Varchar(20), ZAMOWIENIE Varchar(255), ZAPLACONA Smallint,"
                       " WPLACONO Numeric(18,4), POZOSTALO Numeric(18,4),"
                       " MIEJSCE_WYST Varchar(20), WALUTA Varchar(10), KURS Numeric(18,4),"
                       " UWAGI Varchar(200), LICZOD Varchar(10), ZDARZENIE VARCHAR(50),"
                       " KOL VARCHAR(2), CONSTRAINT PK_ZAKUPOWE PRIMARY KEY (NR_FAKTURY));");
}

// NR_FAKTURY and LP must be filled in, but they form no key, so the table accepts two rows with
// the same pair. Deleting a ZAKUPOWE row leaves the rows here untouched; they need a delete of
// their own. VAT holds three characters: "23%" fits, while "23,5" makes Firebird refuse the row
// instead of cutting the text.
bool createPOZYCJE_ZAK(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE POZYCJE_ZAK (NR_FAKTURY Varchar(25) NOT NULL,"
                       " LP Integer NOT NULL, NAZWA Varchar(1000), ILOSC Numeric(18,4),"
                       " VAT Varchar(3), JM Varchar(10), NETTO Numeric(18,4),"
                       " NETTO_JEDN Numeric(18,4), KWOTAVAT Numeric(18,4),"
                       " BRUTTO Numeric(18,4), PKWIU Varchar(20), KLASA Varchar(10),"
                       " RABATPR Numeric(18,4));");
}

// Only NR_KSIEGA is unique; the same NR_DOKUMENTU may appear in several rows.
bool createKSIEGA(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE KSIEGA (NR_KSIEGA Varchar(25) NOT NULL,"
                       " ID_SPRZEDAWCY Varchar(100), ID_KONTRAHENTA Varchar(100),"
                       " NR_DOKUMENTU Varchar(30), KWOTA Numeric(18,4), DATA_WYST Date,"
                       " ZDARZENIE VARCHAR(50), KOL VARCHAR(2),"
                       " CONSTRAINT PK_KSIEGA PRIMARY KEY (NR_KSIEGA));");
}

// Close to ZAKUPOWE, but ZAMOWIENIE stands before TERMIN_PL here and after FORMA_PL there, and
// INFOKLIENT and INFOSPRZEDAWCA take the place of ZDARZENIE and KOL. Copying rows between the two
// therefore needs named columns, not positions.
bool createZLECENIA(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE ZLECENIA (NR_FAKTURY Varchar(25) NOT NULL,"
                       " ID_SPRZEDAWCY Varchar(100), ID_KONTRAHENTA Varchar(100),"
                       " NETTO Numeric(18,4), WARTOSCVAT Numeric(18,4), BRUTTO Numeric(18,4),"
                       " DATA_WYST Date, DATA_PL Date, DATA_SP Date, ZAMOWIENIE Varchar(255),"
                       " TERMIN_PL Varchar(20), FORMA_PL Varchar(20), ZAPLACONA Smallint,"
                       " WPLACONO Numeric(18,4), POZOSTALO Numeric(18,4),"
                       " MIEJSCE_WYST Varchar(20), WALUTA Varchar(10), KURS Numeric(18,4),"
                       " UWAGI Varchar(200), LICZOD Varchar(10), INFOKLIENT Varchar(255),"
                       " INFOSPRZEDAWCA Varchar(255),"
                       " CONSTRAINT PK_ZLECENIA PRIMARY KEY (NR_FAKTURY));");
}

// The same thirteen columns in the same order as POZYCJE_ZAK and POZYCJE_ZBIORCZE, so rows can
// move between the three by position. A column added to one of them alone ends that.
bool createPOZYCJE_ZLECENIA(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE POZYCJE_ZLECENIA (NR_FAKTURY Varchar(25) NOT NULL,"
                       " LP Integer NOT NULL, NAZWA Varchar(1000), ILOSC Numeric(18,4),"
                       " VAT Varchar(3), JM Varchar(10), NETTO Numeric(18,4),"
                       " NETTO_JEDN Numeric(18,4), KWOTAVAT Numeric(18,4),"
                       " BRUTTO Numeric(18,4), PKWIU Varchar(20), KLASA Varchar(10),"
                       " RABATPR Numeric(18,4));");
}

// Every column is text, PRZEBIEG and POJEMNOSC included, so the database sorts them as text:
// "9000" comes after "10000". Convert the values before comparing them as numbers.
bool createSAMOCHODY(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE SAMOCHODY (NR_REJ Varchar(20) NOT NULL,"
                       " ID_KONTRAHENTA Varchar(100), MARKA Varchar(100), ROCZNIK Varchar(10),"
                       " SILNIK Varchar(50), NADWOZIE Varchar(50), POJEMNOSC Varchar(20),"
                       " PRZEBIEG Varchar(20), CONSTRAINT PK_SAMOCHODY PRIMARY KEY (NR_REJ));");
}

// NR is text, so the key compares characters: "7" and "07" are two different rows.
bool createSERWIS(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE SERWIS (NR Varchar(20) NOT NULL,"
                       " ID_KONTRAHENTA Varchar(100), NAZWA Varchar(100),"
                       " PRODUCENT Varchar(50), MODEL Varchar(50), ROK_PRODUKCJI Varchar(20),"
                       " NUMER_SERYJNY Varchar(50), CONSTRAINT PK_SERWIS PRIMARY KEY (NR));");
}

// Starts with all the ZAKUPOWE columns in the same order, then adds SP_WYSYLKI and RABAT. RABAT is
// an integer here, so 2.4 is stored as 2, whereas the NUMERIC RABAT of FAKTURY_ZAGR keeps the
// fraction.
bool createZBIORCZE(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE ZBIORCZE (NR_FAKTURY Varchar(25) NOT NULL,"
                       " ID_SPRZEDAWCY Varchar(100), ID_KONTRAHENTA Varchar(100),"
                       " NETTO Numeric(18,4), WARTOSCVAT Numeric(18,4), BRUTTO Numeric(18,4),"
                       " DATA_WYST Date, DATA_PL Date, DATA_SP Date, TERMIN_PL Varchar(20),"
                       " FORMA_PL Varchar(20), ZAMOWIENIE Varchar(255), ZAPLACONA Smallint,"
                       " WPLACONO Numeric(18,4), POZOSTALO Numeric(18,4),"
                       " MIEJSCE_WYST Varchar(20), WALUTA Varchar(10), KURS Numeric(18,4),"
                       " UWAGI Varchar(200), LICZOD Varchar(10), ZDARZENIE VARCHAR(50),"
                       " KOL VARCHAR(2), SP_WYSYLKI Varchar(20), RABAT Integer,"
                       " CONSTRAINT PK_ZBIORCZE PRIMARY KEY (NR_FAKTURY));");
}

// NR_FAKTURY is as wide as the key of ZBIORCZE, 25 characters. The two widths have to grow
// together, or a longer number would fit one table and be refused by the other.
bool createPOZYCJE_ZBIORCZE(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE POZYCJE_ZBIORCZE (NR_FAKTURY Varchar(25) NOT NULL,"
                       " LP Integer NOT NULL, NAZWA Varchar(1000), ILOSC Numeric(18,4),"
                       " VAT Varchar(3), JM Varchar(10), NETTO Numeric(18,4),"
                       " NETTO_JEDN Numeric(18,4), KWOTAVAT Numeric(18,4),"
                       " BRUTTO Numeric(18,4), PKWIU Varchar(20), KLASA Varchar(10),"
                       " RABATPR Numeric(18,4));");
}

// Unlike ZAKUPOWE and ZBIORCZE this table has no key, and NR_FAKTURY may be null, so an update by
// number can touch more than one row. UWAGI_OBRAZ is a blob column here, not the table of that
// name. KURS is a number and KURSZ is text.
bool createFAKTURY_ZAGR(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE FAKTURY_ZAGR (NR_FAKTURY VARCHAR(25),"
                       " ID_SPRZEDAWCY VARCHAR(100), ID_KONTRAHENTA VARCHAR(100),"
                       " NETTO NUMERIC(18,4), WARTOSCVAT NUMERIC(18,4), BRUTTO NUMERIC(18,4),"
                       " LICZOD VARCHAR(10), RABAT NUMERIC(18,4), WPLACONO NUMERIC(18,4),"
                       " POZOSTALO NUMERIC(18,4), DATA_WYST DATE, DATA_PL DATE, DATA_SP DATE,"
                       " TERMIN_PL VARCHAR(20), FORMA_PL VARCHAR(20), MIES_SP INTEGER,"
                       " ZAPLACONA SMALLINT, WALUTA VARCHAR(10), KURS NUMERIC(18,4),"
                       " KURSZ VARCHAR(20), UWAGI VARCHAR(500), DODATKOWYTEKST VARCHAR(1000),"
                       " UWAGI_OBRAZ BLOB SUB_TYPE 0, NOTATKA VARCHAR(255),"
                       " IN_SPRZED VARCHAR(50), IN_NAB VARCHAR(50),"
                       " ID_SPRZEDAWCY2 VARCHAR(100), ID_KONTRAHENTA2 VARCHAR(100),"
                       " ITYPGB SMALLINT, KRAJ SMALLINT);");
}

// The thirteen columns of POZYCJE_ZAK in the same order, followed by WYDANO and OPIS. WYDANO has
// no default, so an insert that omits it leaves null, not 0.
bool createWYST_POZYCJE_ZAGR(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE WYST_POZYCJE_ZAGR (NR_FAKTURY VARCHAR(25) NOT NULL,"
                       " LP INTEGER NOT NULL, NAZWA VARCHAR(1000), ILOSC NUMERIC(18,4),"
                       " VAT VARCHAR(3), JM VARCHAR(10), NETTO NUMERIC(18,4),"
                       " NETTO_JEDN NUMERIC(18,4), KWOTAVAT NUMERIC(18,4),"
                       " BRUTTO NUMERIC(18,4), PKWIU VARCHAR(20), KLASA VARCHAR(10),"
                       " RABATPR NUMERIC(18,4), WYDANO SMALLINT, OPIS VARCHAR(1000));");
}

// Uniqueness rests on ID_BANKU; the same NUMER can be stored under two IDs.
bool createKONTO_BANKOWE(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE KONTO_BANKOWE (ID_BANKU VARCHAR(20) NOT NULL,"
                       " NAZWA VARCHAR(50), NUMER VARCHAR(100), SWIFT VARCHAR(20),"
                       " ADRES VARCHAR(90),"
                       " CONSTRAINT PK_KONTO_BANKOWE PRIMARY KEY (ID_BANKU));");
}

// NR_F_KORYG must be filled in but is not a key, so repeats are accepted. Some widths differ from
// the same names elsewhere: LICZOD takes 100 characters instead of 10, MIEJSCE_WYST 40 instead of
// 20. A value read from here may be too long for those tables.
bool createFAKTURY_KORYG_RR(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE FAKTURY_KORYG_RR (NR_F_KORYG VARCHAR(25) NOT NULL,"
                       " DATA_WYST DATE, DATA_PL DATE, FORMA_PL VARCHAR(20),"
                       " ZAMOWIENIE VARCHAR(255), NETTO NUMERIC(18,4),"
                       " WARTOSCVAT NUMERIC(18,4), BRUTTO NUMERIC(18,4),"
                       " RODZAJ_KOR VARCHAR(40), PRZYCZ_KOR VARCHAR(200),"
                       " NR_FAKTURY VARCHAR(25), LICZOD VARCHAR(100),"
                       " MIEJSCE_WYST VARCHAR(40), WALUTA VARCHAR(10), KURS NUMERIC(18,4),"
                       " ITYP INTEGER, DODATKOWYTEKST VARCHAR(1000), JEZYK INTEGER,"
                       " IN_SPRZED VARCHAR(50), IN_NAB VARCHAR(50), NOTATKA VARCHAR(250),"
                       " UWAGI_OBRAZ BLOB SUB_TYPE 0, UWAGI VARCHAR(500));");
}

// NETTO_JEDN comes before NETTO, the reverse of the other line tables, so an insert by position
// copied from them would swap unit and total amounts without an error. VAT takes five characters
// instead of three, and there is no RABATPR.
bool createWYST_POZYCJE_KORYG_RR(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE WYST_POZYCJE_KORYG_RR (NR_F_KORYG VARCHAR(25) NOT NULL,"
                       " LP INTEGER NOT NULL, NAZWA VARCHAR(1000), ILOSC NUMERIC(18,4),"
                       " VAT VARCHAR(5), JM VARCHAR(10), NETTO_JEDN NUMERIC(18,4),"
                       " NETTO NUMERIC(18,4), KWOTAVAT NUMERIC(18,4), BRUTTO NUMERIC(18,4),"
                       " PKWIU VARCHAR(20), KLASA VARCHAR(10), OPIS VARCHAR(1000));");
}

// The result of the CREATE is dropped on purpose, so only the insert and the final reconnect
// decide the return value. Each successful insert adds one more row, because the table has no key.
bool createWARUNKI_SERWISU(SchemaConnection &connection)
{
    QStringList columns;
    // Gives "P1 Varchar(400), P2 Varchar(400)" and so on up to P10. The bound of 10 must match the
    // number of placeholders in the INSERT below.
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("P%1 Varchar(400)").arg(i);
    // The table may be there already; the default terms go in either way.
    connection.useDynamic(QStringLiteral("CREATE TABLE WARUNKI_SERWISU (%1);")
                                  .arg(columns.join(QLatin1String(", "))),
                          true, true);
    // The terms are bound by position, the first to P1, so their order in
    // MainSchema::serviceTerms() matters and there must be exactly ten.
    QVariantList terms;
    for (const QString &term : MainSchema::serviceTerms())
        terms << term;
    const bool ok = connection.useDynamic(
            QStringLiteral("INSERT INTO WARUNKI_SERWISU VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            terms);
    // When the insert fails, the reconnect is skipped and false is returned at once.
    return ok && connection.reconnect();
}

// STANOWISKO is the key, so each value has at most one ZNACZNIK; changing it takes an update, as a
// second insert for the same STANOWISKO fails.
bool createZNACZNIKI_ZAPISU(SchemaConnection &connection)
{
    return createTable(connection,
                       "CREATE TABLE ZNACZNIKI_ZAPISU (STANOWISKO VARCHAR(32) NOT NULL,"
                       " ZNACZNIK VARCHAR(32) NOT NULL,"
                       " CONSTRAINT PK_ZNACZNIKI_ZAPISU PRIMARY KEY (STANOWISKO));");
}
