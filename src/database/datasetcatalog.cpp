/*
 * Creates one object for each table and list query it registers, over a main and a scratch
 * connection, and finds them again by name. The constructor adds the tables, then the queries, and
 * only then sets display formats, because those steps look datasets up by name and use the result
 * unchecked. Ownership sits in one vector; the lists and hashes beside it hold plain pointers that
 * stay valid as long as the catalog lives. A lookup can start from a registered name, a
 * data-source alias, a report name or a database table name, and an unknown one yields null.
 */
#include "datasetcatalog.h"

namespace {

// Splits a space-separated list, so "NETTO VAT" gives two entries. Empty parts are skipped, which
// makes "" an empty list instead of a list with one empty column name, and lets a doubled space do
// no harm.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The flags go by position: commitOnly clears the first, deleteCommits the first two, and cached
// takes the defaults of Options. All are plain bools, so reordering the fields of Options would
// still compile and silently change what these constants mean.
const TableDataset::Options refreshAndCommit{true, true, true};
const TableDataset::Options commitOnly{false, true, true};
const TableDataset::Options deleteCommits{false, false, true};
const TableDataset::Options cached{};

// Editable columns shared by the document lists that carry a paid mark. A column added here
// becomes editable in all of those lists at once.
const char *const noteAndPaid = "ZAPLACONA NOTATKA";

} // namespace

// Keys are matched case-sensitively, so a caller has to upper-case a table name before looking it
// up. The pairs agree with the table and key columns in itemPreviewSource(); a new line table
// belongs in both.
const QHash<QString, QString> &DatasetCatalog::lineTables()
{
    // Built on the first call and kept until the program ends, so the returned reference does not
    // depend on a catalog object.
    static const QHash<QString, QString> tables{
        {QStringLiteral("WYST_POZYCJE"), QStringLiteral("NR_FAKTURY")},
        {QStringLiteral("WYST_POZYCJE_PROFORMA"), QStringLiteral("NR_F_PROFORMA")},
        {QStringLiteral("WYST_POZYCJE_ZAL"), QStringLiteral("NR_F_ZAL")},
        {QStringLiteral("WYST_POZYCJE_EXPO"), QStringLiteral("NR_F_EXPO")},
        {QStringLiteral("WYST_POZYCJE_ZAGR"), QStringLiteral("NR_FAKTURY")},
        {QStringLiteral("WYST_POZYCJE_KORYG"), QStringLiteral("NR_F_KORYG")},
        {QStringLiteral("WYST_POZYCJE_KORYG_RR"), QStringLiteral("NR_F_KORYG")},
        {QStringLiteral("POZYCJE_ZAK"), QStringLiteral("NR_FAKTURY")},
        {QStringLiteral("POZYCJE_ZLECENIA"), QStringLiteral("NR_FAKTURY")},
        {QStringLiteral("POZYCJE_ZBIORCZE"), QStringLiteral("NR_FAKTURY")},
    };
    return tables;
}

DatasetCatalog::DatasetCatalog(const QSqlDatabase &mainDatabase,
                               const QSqlDatabase &tempDatabase)
    : m_main(mainDatabase)
    , m_temp(tempDatabase)
{
    createTables();
    createQueries();
    setFixedFormats();
    // A starting value of two places, which a later call replaces column by column. None of these
    // columns is set by setFixedFormats(), so the order of the two calls does not matter.
    setPriceDisplayFormat(QStringLiteral("#0.00"));
}

// Members go in reverse order of declaration: the hashes and pointer lists first, then the owned
// datasets, and the two connection handles last. Keep m_owned declared after the connections so
// that this order holds.
DatasetCatalog::~DatasetCatalog() = default;

// The scratch flag decides two things together: which connection the dataset works on and which of
// the two lists it joins. The name is the key for table(), while the table argument is the name in
// the database, and the two often differ.
TableDataset *DatasetCatalog::addTable(const QString &name, const QString &table,
                                       bool scratch, TableDataset::Options options)
{
    auto dataset = std::make_unique<TableDataset>(name, table, scratch ? m_temp : m_main,
                                                  options);
    // Taken before the move below, which leaves the unique_ptr empty.
    TableDataset *result = dataset.get();
    m_owned.push_back(std::move(dataset));
    (scratch ? m_scratchTables : m_mainTables).push_back(result);
    // A name must be used once only: a second insert would replace the hash entry, while the first
    // dataset stayed owned and listed but could no longer be found by name.
    m_tables.insert(name, result);
    return result;
}

// Registers a query the way addTable() registers a table, but on the main connection in every
// case. Queries have a hash of their own, so a query sharing a table's name would be hidden in
// model(), which asks the tables first.
ListQuery *DatasetCatalog::addQuery(const QString &name, const QString &sql,
                                    const ListQuery::UpdateRule &rule)
{
    auto query = std::make_unique<ListQuery>(name, sql, m_main);
    query->setUpdateRule(rule);
    ListQuery *result = query.get();
    m_owned.push_back(std::move(query));
    m_queries.push_back(result);
    m_queryByName.insert(name, result);
    return result;
}

void DatasetCatalog::createTables()
{
    // Registers a main-database table. When no fields are given, the default "" reaches
    // setPersistentFields() as an empty list.
    const auto main = [this](const char *name, const char *table,
                             TableDataset::Options options, const char *fields = "") {
        addTable(QLatin1String(name), QLatin1String(table), false, options)
                ->setPersistentFields(words(fields));
    };
    main("Numeracje", "NUMERACJE", refreshAndCommit);
    main("Zdarzenia", "ZDARZENIA", refreshAndCommit, "IDENT");
    // Mind the crossed names: the dataset Uwagi works on UWAGI_OBRAZ, and the table UWAGI belongs
    // to Teksty. So table("Uwagi") and tableOf("UWAGI") return different objects.
    main("Uwagi", "UWAGI_OBRAZ", commitOnly);
    main("Teksty", "UWAGI", commitOnly, "STOPKA");
    // Adjacent literals are joined without a separator, so each continued line must end in a
    // space. Without it NOTATKA and USUNIETY would merge into the single unknown column
    // NOTATKAUSUNIETY.
    main("Towary", "TOWARY", refreshAndCommit,
         "IDENT NAZWA NETTO VAT BRUTTO JM KOD OPIS PKWIU KLASA MINIMUM MAGAZYN NOTATKA "
         "USUNIETY");
    main("GrupyT", "GRUPYT", refreshAndCommit);
    main("Grupy_Towary", "GRUPY_TOWARY", refreshAndCommit);
    main("Kontrahenci", "KONTRAHENCI", refreshAndCommit,
         "IDENT NAZWISKO FIRMA MIEJSCOWOSC TELEFON NIP NOTATKA USUNIETY WIDOCZNY");
    main("GrupyK", "GRUPYK", refreshAndCommit);
    main("Grupy_Kontr", "GRUPY_KONTR", refreshAndCommit);
    main("Sprzedawcy", "SPRZEDAWCY", refreshAndCommit,
         "IDENT NAZWISKO FIRMA ULICA MIEJSCOWOSC NIP TELEFON PESEL NOTATKA USUNIETY WIDOCZNY");
    main("Bank", "KONTO_BANKOWE", refreshAndCommit);
    main("Faktury", "FAKTURY", refreshAndCommit,
         "NR_FAKTURY ID_SPRZEDAWCY ID_KONTRAHENTA NOTATKA NETTO WARTOSCVAT BRUTTO DATA_WYST "
         "DATA_PL WPLACONO POZOSTALO ZAPLACONA WALUTA KURS RODZAJ WPLACONO_KP");
    main("Faktury_proforma", "FAKTURY_PROFORMA", refreshAndCommit,
         "NR_F_PROFORMA ZAPLACONA NOTATKA");
    main("Faktury_zal", "FAKTURY_ZAL", refreshAndCommit, "NR_F_ZAL ZAPLACONA NOTATKA");
    main("Faktury_expo", "FAKTURY_EXPO", refreshAndCommit, "NR_F_EXPO ZAPLACONA NOTATKA");
    main("Faktury_zagr", "FAKTURY_ZAGR", refreshAndCommit, "NR_FAKTURY ZAPLACONA NOTATKA");
    main("Faktury_koryg", "FAKTURY_KORYG", refreshAndCommit, "NR_F_KORYG NOTATKA");
    main("Faktury_koryg_RR", "FAKTURY_KORYG_RR", refreshAndCommit,
         "NR_F_KORYG DATA_WYST DATA_PL FORMA_PL NETTO WARTOSCVAT BRUTTO RODZAJ_KOR "
         "PRZYCZ_KOR NR_FAKTURY LICZOD NOTATKA MIEJSCE_WYST WALUTA KURS ZAMOWIENIE");
    main("Noty", "FAKTURY_NOTY", refreshAndCommit,
         "NR_NOTY DATA_WYST TRESCPRZED TRESCPO NR_FAKTURY NOTATKA");
    main("Faktury_zbiorcze", "ZBIORCZE", refreshAndCommit, "NR_FAKTURY ZAPLACONA NOTATKA");
    main("Zakupowe", "ZAKUPOWE", refreshAndCommit, "NR_FAKTURY ZAPLACONA NOTATKA");
    main("Zlecenia", "ZLECENIA", refreshAndCommit,
         "NR_FAKTURY ID_SPRZEDAWCY ID_KONTRAHENTA ID_ODBIORCY ID_SPRZEDAWCY2 ID_KONTRAHENTA2 "
         "ID_ODBIORCY2 NETTO WARTOSCVAT BRUTTO WPLACONO POZOSTALO KURS DATA_WYST DATA_PL "
         "DATA_SP ZAMOWIENIE TERMIN_PL FORMA_PL ZAPLACONA MIEJSCE_WYST WALUTA UWAGI LICZOD "
         "INFOKLIENT INFOSPRZEDAWCA SP_WYSYLKI TYTUL DODATKOWYTEKST UWAGI_OBRAZ NOTATKA");
    main("KP", "KP", refreshAndCommit, "ID FAKTURA KWOTA DATA MIEJSCE NOTATKA");
    main("Ksiega", "KSIEGA", refreshAndCommit,
         "NR_KSIEGA ID_SPRZEDAWCY ID_KONTRAHENTA NR_DOKUMENTU KWOTA DATA_WYST ZDARZENIE KOL "
         "ID_SPRZEDAWCY2 ID_KONTRAHENTA2");
    main("NotyKsiegowe", "NOTYKSG", refreshAndCommit);
    main("Pojazd", "SAMOCHODY", refreshAndCommit);
    main("Serwis", "SERWIS", refreshAndCommit);
    main("WarunkiSerwisu", "WARUNKI_SERWISU", commitOnly);
    // From here to the end of the main tables come the document line tables, the same ten that
    // lineTables() knows, all with deleteCommits.
    main("Wyst_pozycje", "WYST_POZYCJE", deleteCommits);
    main("Wyst_pozycje_proforma", "WYST_POZYCJE_PROFORMA", deleteCommits);
    main("Wyst_pozycje_zal", "WYST_POZYCJE_ZAL", deleteCommits);
    main("Wyst_pozycje_expo", "WYST_POZYCJE_EXPO", deleteCommits);
    main("Wyst_pozycje_zagr", "WYST_POZYCJE_ZAGR", deleteCommits);
    main("Wyst_pozycje_koryg", "WYST_POZYCJE_KORYG", deleteCommits);
    main("Wyst_pozycje_koryg_RR", "WYST_POZYCJE_KORYG_RR", deleteCommits);
    main("Pozycje_zak", "POZYCJE_ZAK", deleteCommits);
    main("Wyst_pozycje_zlecenia", "POZYCJE_ZLECENIA", deleteCommits);
    main("Wyst_pozycje_zbiorcze", "POZYCJE_ZBIORCZE", deleteCommits);

    // The working lines of a document live in the scratch database. This is the one scratch table
    // given persistent fields and defaults here.
    TableDataset *lines = addTable(QStringLiteral("pozycje"), QStringLiteral("POZYCJE"),
                                   true, cached);
    lines->setPersistentFields(words("LP NAZWA ILOSC VAT JM NETTO_JEDN NETTO KWOTAVAT BRUTTO "
                                     "BRUTTO_JEDN PKWIU KLASA RABATPR RABATOLD KODTARYFY "
                                     "KRAJ IDENT OPIS NETTOPR"));
    // A new line starts as one piece with zero amounts and discounts. The numbers are written as
    // 1.0 and 0.0 so that the defaults are doubles and not integers.
    lines->setFieldDefault(QStringLiteral("ILOSC"), 1.0);
    lines->setFieldDefault(QStringLiteral("JM"), QStringLiteral("szt."));
    for (const QString &column : words("NETTO_JEDN NETTO KWOTAVAT BRUTTO BRUTTO_JEDN "
                                       "RABATPR RABATOLD"))
        lines->setFieldDefault(column, 0.0);
    addTable(QStringLiteral("stawkiVAT"), QStringLiteral("STAWKIVAT"), true, cached);
    addTable(QStringLiteral("stawkiVATZaliczka"), QStringLiteral("STAWKI_VAT_ZALICZKA"), true,
             cached);
    addTable(QStringLiteral("itemsReport"), QStringLiteral("ITEMS_REPORT"), true, cached);
    addTable(QStringLiteral("correctedItemsReport"), QStringLiteral("CORRECTED_ITEMS_REPORT"),
             true, cached);
    // Another pair whose names differ: the dataset PozycjeZbiorcze works on POZYCJEWD, whereas the
    // stored lines are in POZYCJE_ZBIORCZE under Wyst_pozycje_zbiorcze.
    addTable(QStringLiteral("PozycjeZbiorcze"), QStringLiteral("POZYCJEWD"), true, cached);
    addTable(QStringLiteral("WZ"), QStringLiteral("WZ"), true, cached);
    // The chart's table announces a commit of the main database, as its neighbours do.
    addTable(QStringLiteral("Wykresy"), QStringLiteral("WYKRES"), true, refreshAndCommit);
}

void DatasetCatalog::createQueries()
{
    // Registers a list query. Without a table the update rule keeps its default state; with one,
    // the key column has to be passed too, since it is copied into the rule without a check.
    const auto list = [this](const char *name, const char *sql, const char *table = nullptr,
                             const char *key = nullptr, const char *editable = "") {
        ListQuery::UpdateRule rule;
        if (table) {
            rule.table = QLatin1String(table);
            rule.keyColumn = QLatin1String(key);
            rule.editableColumns = words(editable);
        }
        addQuery(QLatin1String(name), QLatin1String(sql), rule);
    };
    // Names its columns instead of using *, and they are the persistent fields of the Faktury
    // table in the same order; a column needed in the list must be added to the SELECT. There is
    // no ORDER BY, so the statement itself promises no row order.
    list("Q_Faktury",
         "SELECT NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NOTATKA, NETTO, WARTOSCVAT, "
         "BRUTTO, DATA_WYST, DATA_PL, WPLACONO, POZOSTALO, ZAPLACONA, WALUTA, KURS, RODZAJ, "
         "WPLACONO_KP  FROM FAKTURY",
         "FAKTURY", "NR_FAKTURY", noteAndPaid);
    list("Q_Faktury_proforma", "SELECT * FROM FAKTURY_PROFORMA ORDER BY DATA_WYST, NR_F_PROFORMA",
         "FAKTURY_PROFORMA", "NR_F_PROFORMA", noteAndPaid);
    list("Q_Faktury_zal", "SELECT * FROM FAKTURY_ZAL ORDER BY DATA_WYST, NR_F_ZAL",
         "FAKTURY_ZAL", "NR_F_ZAL", noteAndPaid);
    list("Q_Faktury_expo", "SELECT * FROM FAKTURY_EXPO ORDER BY data_wyst,NR_F_EXPO",
         "FAKTURY_EXPO", "NR_F_EXPO", noteAndPaid);
    // Within one date the shorter number comes first, then text order decides. Plain text order
    // would put "10" before "9"; comparing lengths 2 and 1 first puts "9" ahead. Trimming keeps
    // padding blanks out of both comparisons.
    list("Q_Zagraniczne",
         "SELECT * FROM FAKTURY_ZAGR ORDER BY data_wyst,  char_length(trim(nr_faktury)), "
         "trim(nr_faktury)",
         "FAKTURY_ZAGR", "NR_FAKTURY", noteAndPaid);
    // Corrections allow only the note to be edited, not the paid mark that noteAndPaid would add.
    list("Q_Faktury_koryg", "SELECT * FROM FAKTURY_KORYG ORDER BY DATA_WYST, NR_F_KORYG",
         "FAKTURY_KORYG", "NR_F_KORYG", "NOTATKA");
    list("Q_Faktury_koryg_RR", "SELECT * FROM FAKTURY_KORYG_RR ORDER BY DATA_WYST, NR_F_KORYG",
         "FAKTURY_KORYG_RR", "NR_F_KORYG", "NOTATKA");
    // The key column is itself editable here, as in several lists below, so the value that
    // identifies a row can change through the list.
    list("Q_Noty", "SELECT * FROM FAKTURY_NOTY ORDER BY NR_NOTY", "FAKTURY_NOTY", "NR_NOTY",
         "NR_NOTY NOTATKA");
    list("Q_Faktury_zbiorcze",
         "SELECT * FROM ZBIORCZE ORDER BY data_wyst,  char_length(trim(nr_faktury)), "
         "trim(nr_faktury)",
         "ZBIORCZE", "NR_FAKTURY", noteAndPaid);
    list("Q_Zakupowe", "SELECT * FROM ZAKUPOWE ORDER BY DATA_WYST, NR_FAKTURY", "ZAKUPOWE",
         "NR_FAKTURY", noteAndPaid);
    list("Q_Zlecenia", "SELECT * FROM ZLECENIA ORDER BY DATA_WYST, NR_FAKTURY", "ZLECENIA",
         "NR_FAKTURY", noteAndPaid);
    list("Q_KP", "SELECT * FROM KP ORDER BY ID", "KP", "ID", "ID NOTATKA");
    list("Q_Pojazd", "SELECT * FROM SAMOCHODY ORDER BY NR_REJ", "SAMOCHODY", "NR_REJ",
         "ID_KONTRAHENTA MARKA NADWOZIE NR_REJ POJEMNOSC ROCZNIK SILNIK");
    list("Q_Serwis", "SELECT * FROM SERWIS ORDER BY NR", "SERWIS", "NR",
         "ID_KONTRAHENTA MODEL NAZWA NR NUMER_SERYJNY PRODUCENT ROK_PRODUKCJI");
    list("Q_Ksiega",
         "SELECT * FROM KSIEGA ORDER BY DATA_WYST, char_length(trim(NR_KSIEGA)), "
         "trim(NR_KSIEGA)",
         "KSIEGA", "NR_KSIEGA", "NR_KSIEGA");
    // The three L_ lists of goods and parties filter differently. This one returns every row,
    // L_Kontrahenci leaves out both deleted and hidden ones, and L_Sprzedawcy leaves out only the
    // hidden, so a seller marked USUNIETY still appears.
    list("L_Towary", "SELECT * FROM TOWARY ORDER BY IDENT", "TOWARY", "IDENT",
         "IDENT USUNIETY NOTATKA");
    list("L_Kontrahenci",
         "SELECT * FROM KONTRAHENCI WHERE Usuniety=0 AND WIDOCZNY = 1 ORDER BY IDENT",
         "KONTRAHENCI", "IDENT", "IDENT USUNIETY NOTATKA");
    list("L_Sprzedawcy", "SELECT * FROM SPRZEDAWCY WHERE WIDOCZNY =1 ORDER BY IDENT",
         "SPRZEDAWCY", "IDENT", "IDENT NOTATKA USUNIETY");
    // Sorting on lower() ignores letter case, so "b2" and "B2" land side by side.
    list("L_NotyKsiegowe",
         "SELECT NR_NK, WYSTAWCA, ODBIORCA, UZNAJE, OBCIAZA, TRESC, DATA_WY FROM NOTYKSG "
         "ORDER BY lower(nr_nk)",
         "NOTYKSG", "NR_NK", "NR_NK");
    // No update rule: a distinct text may stand for several notes, so a row of this list
    // identifies no single record.
    list("Q_NotyKsiegowe", "select distinct tresc from NOTYKSG order by lower(tresc)");
    list("ZleceniaArchive", "SELECT * FROM ZLECENIA");
    list("wystawionePozycje", "select * from WYST_POZYCJE");
    list("Q_Uwagi", "");
    list("Q_Pozycje", "");
    // This query and dynamicZaliczka are what reportDataset() returns for the report names
    // ReportData and Tmp.
    list("reportSql", "");
    list("dynamicZaliczka", "");
}

// Sets the columns that stay at two places whatever format setPriceDisplayFormat() receives. Every
// name used here must have been registered by createTables() or createQueries(), because the
// looked-up pointer is used at once.
void DatasetCatalog::setFixedFormats()
{
    const QString twoPlaces = QStringLiteral("#0.00");
    for (const char *name : {"Q_Faktury", "Q_Faktury_proforma", "Q_Faktury_zal",
                             "Q_Faktury_expo", "Q_Zagraniczne", "Q_Faktury_koryg",
                             "Q_Faktury_koryg_RR", "Q_Faktury_zbiorcze", "Q_Zakupowe"}) {
        for (const QString &column : words("NETTO WARTOSCVAT BRUTTO"))
            query(QLatin1String(name))->setDisplayFormat(column, twoPlaces);
    }
    // Q_Zlecenia is absent from the first loop, so it gets its formats here and, for BRUTTO, just
    // below.
    for (const char *name : {"Q_Faktury", "Q_Zakupowe", "Q_Zlecenia"}) {
        for (const QString &column : words("WPLACONO POZOSTALO"))
            query(QLatin1String(name))->setDisplayFormat(column, twoPlaces);
    }
    query(QStringLiteral("Q_Zlecenia"))->setDisplayFormat(QStringLiteral("BRUTTO"), twoPlaces);
    query(QStringLiteral("ZleceniaArchive"))->setDisplayFormat(QStringLiteral("BRUTTO"),
                                                               twoPlaces);
    query(QStringLiteral("Q_Ksiega"))->setDisplayFormat(QStringLiteral("KWOTA"), twoPlaces);
    query(QStringLiteral("Q_KP"))->setDisplayFormat(QStringLiteral("KWOTA"), twoPlaces);
    for (const QString &column : words("UZNAJE OBCIAZA"))
        query(QStringLiteral("L_NotyKsiegowe"))->setDisplayFormat(column, twoPlaces);
    for (const QString &column : words("NETTO POZOSTALO BRUTTO KWOTA"))
        table(QStringLiteral("WZ"))->setDisplayFormat(column, twoPlaces);
    query(QStringLiteral("Q_Zakupowe"))->setDisplayFormat(QStringLiteral("ZAPLACONA"),
                                                          twoPlaces);
}

// May be called again at any time after construction, and each call overwrites the earlier format.
// The column lists differ from dataset to dataset: DISCOUNT is set only on itemsReport, and
// wystawionePozycje has no BRUTTO_JEDN entry.
void DatasetCatalog::setPriceDisplayFormat(const QString &format)
{
    for (const QString &column : words("NETTO BRUTTO"))
        query(QStringLiteral("L_Towary"))->setDisplayFormat(column, format);
    for (const QString &column : words("BRUTTO_JEDN BRUTTO NETTO_JEDN NETTO KWOTAVAT NETTOPR"))
        table(QStringLiteral("pozycje"))->setDisplayFormat(column, format);
    for (const QString &column :
         words("BRUTTO_JEDN BRUTTO NETTO_JEDN NETTO KWOTAVAT NETTOPR DISCOUNT"))
        table(QStringLiteral("itemsReport"))->setDisplayFormat(column, format);
    for (const QString &column : words("BRUTTO_JEDN BRUTTO NETTO_JEDN NETTO KWOTAVAT"))
        table(QStringLiteral("correctedItemsReport"))->setDisplayFormat(column, format);
    for (const QString &column : words("BRUTTO NETTO_JEDN NETTO KWOTAVAT"))
        query(QStringLiteral("wystawionePozycje"))->setDisplayFormat(column, format);
    for (const QString &column : words("BRUTTO_JEDN BRUTTO NETTO_JEDN"))
        table(QStringLiteral("PozycjeZbiorcze"))->setDisplayFormat(column, format);
}

// Matches the registered name exactly, letter case included: "Faktury" is found, "FAKTURY" is not.
// An unknown name gives null, the default value of a pointer in QHash.
TableDataset *DatasetCatalog::table(const QString &name) const
{
    return m_tables.value(name);
}

ListQuery *DatasetCatalog::query(const QString &name) const
{
    return m_queryByName.value(name);
}

// Searches by database table name, ignoring case, so "faktury" finds the Faktury dataset. The main
// tables come first and the scratch tables serve as a fallback; if both held a table of the same
// name, the main one would be returned.
TableDataset *DatasetCatalog::tableOf(const QString &tableName) const
{
    for (TableDataset *dataset : m_mainTables) {
        if (dataset->tableName().compare(tableName, Qt::CaseInsensitive) == 0)
            return dataset;
    }
    for (TableDataset *dataset : m_scratchTables) {
        if (dataset->tableName().compare(tableName, Qt::CaseInsensitive) == 0)
            return dataset;
    }
    return nullptr;
}

// Tries the exact table name, the query name, the alias table and finally the dsQ_ prefix, where
// dropping two characters turns "dsQ_KP" into "Q_KP". The caller gets a pointer the catalog still
// owns and must not delete it.
QAbstractItemModel *DatasetCatalog::model(const QString &name) const
{
    if (TableDataset *dataset = table(name))
        return dataset;
    if (ListQuery *list = query(name))
        return list;
    // Aliases the prefix rule cannot resolve. DS_Q_NotyKsiegowe needs its entry because the prefix
    // test is case-sensitive and expects "dsQ_".
    static const QHash<QString, QString> sources{
        {QStringLiteral("dsZdarzenia"), QStringLiteral("Zdarzenia")},
        {QStringLiteral("DS_Uwagi"), QStringLiteral("Uwagi")},
        {QStringLiteral("DS_L_Towary"), QStringLiteral("L_Towary")},
        {QStringLiteral("DS_L_Kontrahenci"), QStringLiteral("L_Kontrahenci")},
        {QStringLiteral("DS_L_Sprzedawcy"), QStringLiteral("L_Sprzedawcy")},
        {QStringLiteral("DS_pozycje"), QStringLiteral("pozycje")},
        {QStringLiteral("DS_Q_NotyKsiegowe"), QStringLiteral("Q_NotyKsiegowe")},
        {QStringLiteral("DS_L_NotyKsiegowe"), QStringLiteral("L_NotyKsiegowe")},
        {QStringLiteral("DS_PozycjeZbiorcze"), QStringLiteral("PozycjeZbiorcze")},
        {QStringLiteral("DS_WZ"), QStringLiteral("WZ")},
        {QStringLiteral("DS_ZleceniaArchive"), QStringLiteral("ZleceniaArchive")},
        {QStringLiteral("dsWarunkiSerwisu"), QStringLiteral("WarunkiSerwisu")},
        {QStringLiteral("DS_wystawionePozycje"), QStringLiteral("wystawionePozycje")},
    };
    // The recursion ends after one step, since each alias points to a registered table or query. A
    // new entry must do the same, as an alias that led back to itself would never return.
    const auto source = sources.constFind(name);
    if (source != sources.cend())
        return model(source.value());
    // dsQ_Faktury, dsQ_KP ... name the list query of the same name.
    if (name.startsWith(QLatin1String("dsQ_")))
        return query(name.mid(2));
    return nullptr;
}

QAbstractItemModel *DatasetCatalog::reportDataset(const QString &reportName) const
{
    // Entries that map a name to itself are not redundant: only names listed here can be bound by
    // a printout. "Faktury" gives null although model() would find it.
    static const QHash<QString, QString> names{
        {QStringLiteral("Sprzedawcy"), QStringLiteral("Sprzedawcy")},
        {QStringLiteral("Kontrahenci"), QStringLiteral("Kontrahenci")},
        {QStringLiteral("pozycje"), QStringLiteral("pozycje")},
        {QStringLiteral("stawkiVAT"), QStringLiteral("stawkiVAT")},
        {QStringLiteral("Uwagi"), QStringLiteral("Uwagi")},
        {QStringLiteral("Zestawienie_Kasa"), QStringLiteral("Q_KP")},
        {QStringLiteral("stawkiVATZaliczkowe"), QStringLiteral("stawkiVATZaliczka")},
        {QStringLiteral("WZ"), QStringLiteral("WZ")},
        {QStringLiteral("ReportData"), QStringLiteral("reportSql")},
        {QStringLiteral("Wykresy"), QStringLiteral("Wykresy")},
        {QStringLiteral("Tmp"), QStringLiteral("dynamicZaliczka")},
        {QStringLiteral("Items"), QStringLiteral("itemsReport")},
        {QStringLiteral("CorrectedItems"), QStringLiteral("correctedItemsReport")},
    };
    const auto found = names.constFind(reportName);
    return found == names.cend() ? nullptr : model(found.value());
}

// For most lists the key column of the lines and the column of the list have the same name. Q_KP
// differs: a receipt shows the lines of the invoice it refers to, so its FAKTURA value is matched
// against NR_FAKTURY in WYST_POZYCJE.
ItemPreviewSource DatasetCatalog::itemPreviewSource(const QString &queryName) const
{
    static const QHash<QString, ItemPreviewSource> sources{
        {QStringLiteral("Q_Faktury"), {"WYST_POZYCJE", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_Faktury_proforma"),
         {"WYST_POZYCJE_PROFORMA", "NR_F_PROFORMA", "NR_F_PROFORMA"}},
        {QStringLiteral("Q_Faktury_zal"), {"WYST_POZYCJE_ZAL", "NR_F_ZAL", "NR_F_ZAL"}},
        {QStringLiteral("Q_Faktury_expo"), {"WYST_POZYCJE_EXPO", "NR_F_EXPO", "NR_F_EXPO"}},
        {QStringLiteral("Q_Zagraniczne"), {"WYST_POZYCJE_ZAGR", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_Faktury_koryg"), {"WYST_POZYCJE_KORYG", "NR_F_KORYG", "NR_F_KORYG"}},
        {QStringLiteral("Q_Faktury_koryg_RR"),
         {"WYST_POZYCJE_KORYG_RR", "NR_F_KORYG", "NR_F_KORYG"}},
        {QStringLiteral("Q_Faktury_zbiorcze"), {"POZYCJE_ZBIORCZE", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_Zakupowe"), {"POZYCJE_ZAK", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_Zlecenia"), {"POZYCJE_ZLECENIA", "NR_FAKTURY", "NR_FAKTURY"}},
        {QStringLiteral("Q_KP"), {"WYST_POZYCJE", "NR_FAKTURY", "FAKTURA"}},
    };
    // An unlisted query name gives a source with three empty strings, which callers can test for.
    return sources.value(queryName);
}
