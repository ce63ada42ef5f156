/*
 * Runs the database upgrade from many stored versions and checks the outcome against a database
 * made fresh by the current program. A test gets its starting state either from LegacyDatabase at
 * an old version or from a TemporaryDatabase whose newer parts are undone with raw SQL, and the
 * fixture's upgrade() then returns the version the database stores afterwards. schemaOf() turns
 * the system tables into a map of texts and differences() compares two such maps, so a failure
 * names the column, key or index that is wrong. Views stay out of that map and are compared by
 * their source text. The error state is reached through free functions rather than an object of
 * the test, so the fixture clears it around each test and before each upgrade.
 */
#include "legacydatabase.h"
#include <support/recordinglog.h>

#include <database/mainschema.h>
#include <database/schemaconnection.h>
#include <database/schemaupgrade.h>
#include <scaffolding/temporarydatabase.h>
#include <database/views.h>
#include <frame/configuration.h>
#include <frame/startuperrorstate.h>

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every user table's columns with their stored types, and its primary key.
std::map<QString, QString> schemaOf(const QSqlDatabase &db)
{
    // Three kinds of entry share this map and cannot collide: "TABLE.COLUMN" for a column, "TABLE
    // key" for a primary key and "index NAME" for a secondary index. The map is sorted, so the
    // differences come out in the same order on every run.
    std::map<QString, QString> schema;
    QSqlQuery q(db);
    // A column names its domain in RDB$FIELD_SOURCE, and the join replaces that name, which the
    // server may have generated, with the type behind it. TRIM is needed because the system tables
    // pad names with blanks. RDB$VIEW_BLR is null for real tables and so keeps the columns of
    // views out. Defaults and NOT NULL are not read and take no part in the comparison.
    EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE,"
            " COALESCE(f.RDB$CHARACTER_LENGTH, 0), COALESCE(f.RDB$FIELD_SCALE, 0),"
            " COALESCE(f.RDB$FIELD_PRECISION, 0), COALESCE(f.RDB$FIELD_SUB_TYPE, 0)"
            " FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f"
            " ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE JOIN RDB$RELATIONS r"
            " ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"
            " WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL")));
    while (q.next()) {
        // Every fresh database carries the workshop editions' tables; the
        // upgrade adds them only in those editions.
        if (QStringList{"SAMOCHODY", "SERWIS", "WARUNKI_SERWISU"}.contains(q.value(0).toString()))
            continue;
        // Each arg() fills the lowest marker still open, so the calls have to follow the order of
        // the query's columns 2 to 6.
        schema[q.value(0).toString() + QLatin1Char('.') + q.value(1).toString()] =
                QStringLiteral("type %1 length %2 scale %3 precision %4 subtype %5")
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toInt())
                        .arg(q.value(4).toInt())
                        .arg(q.value(5).toInt())
                        .arg(q.value(6).toInt());
    }
    // The constraint's own name is not read, since the server may generate it and two equal
    // databases could differ in it. Sorting by field position makes the order of the key's columns
    // part of the comparison.
    EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT TRIM(c.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME)"
            " FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$INDEX_SEGMENTS s"
            " ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME"
            " WHERE c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY 1, s.RDB$FIELD_POSITION")));
    while (q.next()) {
        if (QStringList{"SAMOCHODY", "SERWIS"}.contains(q.value(0).toString()))
            continue;
        // A key arrives as one row per column. The first access creates an empty text and each row
        // appends to it, so a key on NR_FAKTURY and LP becomes "NR_FAKTURY LP ". The trailing
        // blank appears on both sides of the comparison.
        schema[q.value(0).toString() + QStringLiteral(" key")] += q.value(1).toString() + ' ';
    }
    // The secondary indexes, by name: their table, direction and columns or expression.
    EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT TRIM(i.RDB$INDEX_NAME), TRIM(i.RDB$RELATION_NAME),"
            " COALESCE(TRIM(s.RDB$FIELD_NAME), CAST(i.RDB$EXPRESSION_SOURCE AS VARCHAR(200))),"
            " COALESCE(i.RDB$INDEX_TYPE, 0)"
            " FROM RDB$INDICES i LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
            " WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM"
            " RDB$RELATION_CONSTRAINTS c WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME)"
            " ORDER BY 1, s.RDB$FIELD_POSITION")));
    // Indexes that back a constraint were filtered out because their names may be generated. An
    // index on an expression has no segments: the left join keeps its row with a null field name,
    // and COALESCE then takes the expression source, cast from a blob to at most 200 characters.
    while (q.next()) {
        // The reference points into the map, so the rows of one index build up a single text. An
        // ascending index on ID_SPRZEDAWCY and DATA_WYST of FAKTURY becomes "FAKTURY:
        // ID_SPRZEDAWCY DATA_WYST".
        QString &entry = schema[QStringLiteral("index ") + q.value(0).toString()];
        // Only the first row of an index finds the entry empty and writes the table and direction;
        // later rows just add their column.
        if (entry.isEmpty())
            entry = q.value(1).toString()
                    + (q.value(3).toInt() == 1 ? QStringLiteral(" descending:") : QStringLiteral(":"));
        entry += QLatin1Char(' ') + q.value(2).toString();
    }
    return schema;
}

// Returns one line of text per deviation, and an empty list when the maps are equal. The argument
// order gives the words their meaning: "missing" is something only the expected side has, "extra"
// something only the actual side has.
QStringList differences(const std::map<QString, QString> &expected,
                        const std::map<QString, QString> &actual)
{
    QStringList found;
    for (const auto &[name, description] : expected) {
        const auto it = actual.find(name);
        if (it == actual.end())
            found << name + QStringLiteral(" missing");
        else if (it->second != description)
            found << name + QStringLiteral(": ") + it->second + QStringLiteral(" instead of ")
                            + description;
    }
    // Names found on both sides were compared above, so this pass looks only for names the
    // expected map lacks and needs no descriptions.
    for (const auto &[name, description] : actual) {
        if (expected.find(name) == expected.end())
            found << name + QStringLiteral(" extra");
    }
    return found;
}

// Gives each test a clean error state, a log of its own and the helpers that set a database back,
// upgrade it and compare it with a fresh one.
class SchemaUpgradeChainTest : public ::testing::Test
{
protected:
    // Clearing at both ends keeps an error from passing into this test from an earlier one, or out
    // of it into a later one.
    void SetUp() override { resetErrors(); }
    void TearDown() override { resetErrors(); }

    // Runs the upgrade with the steps cut off at the given version and returns the version stored
    // afterwards, or -1 if it cannot be read. With until at 79 the tests expect to stop at 79;
    // with the default, one below the current version, they expect the current version, because
    // the driver makes the last move itself after the chain. Edition 1 is the bills edition, which
    // changes what some steps do to the goods.
    int upgrade(const QSqlDatabase &db, int edition = 1,
                int until = MainSchema::currentVersion - 1)
    {
        // Several tests upgrade more than once, so the error kind and code read afterwards must
        // belong to this run alone. The log is not cleared here and gathers the errors of every
        // run in the test.
        resetErrors();
        IConfiguration *configuration =
                newConfiguration(edition, QStringLiteral("1.0"), QString());
        SchemaConnection connection(db, m_log);
        updateDatabase(connection, configuration, nullptr, LegacyDatabase::stepsUpTo(until));
        // updateDatabase() works with the bare pointer, so the configuration is released only
        // after it has returned.
        configuration->release();
        // The version is read from the database itself, so a step that did its work without
        // storing its version is noticed.
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT VERSION FROM VERSION")) && q.next()
                ? q.value(0).toInt()
                : -1;
    }

    // A database of the previous version brought to the current one without
    // an error: how its schema differs from a fresh database's.
    QStringList differencesAfterTheLastStep(const QSqlDatabase &db)
    {
        // These are EXPECT checks because googletest's fatal ASSERT macros can only be used in
        // functions that return void. Kind 7 is what the tests here expect after an upgrade that
        // went through.
        EXPECT_EQ(upgrade(db, 1, MainSchema::currentVersion), MainSchema::currentVersion);
        EXPECT_EQ(getErrorKind(), 7);
        EXPECT_TRUE(m_log.errors.isEmpty()) << m_log.errors.join('\n').toStdString();
        TemporaryDatabase fresh;
        EXPECT_TRUE(fresh.isValid()) << fresh.error().toStdString();
        // The fresh database is the expected side: "missing" means the upgrade did not create
        // something, "extra" that it left something behind. The list owns its strings, so it
        // outlives the fresh database, which goes at the end of this method.
        return differences(schemaOf(fresh.database()), schemaOf(db));
    }

    // Every view as a fresh database defines it.
    static void expectTheViewsOfAFreshDatabase(const QSqlDatabase &db)
    {
        // The source text is compared as stored, so even a difference in spacing fails. Ordering
        // by name makes the two lists comparable row by row, and a view present on one side only
        // fails the check too.
        TemporaryDatabase fresh;
        ASSERT_TRUE(fresh.isValid()) << fresh.error().toStdString();
        const char *views = "SELECT TRIM(RDB$RELATION_NAME) || ': ' || RDB$VIEW_SOURCE FROM "
                            "RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL AND "
                            "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$RELATION_NAME";
        EXPECT_EQ(columnValues(db, views), columnValues(fresh.database(), views));
    }

    // Runs each statement on the database, stopping the test at the first
    // that fails.
    static void runAll(const QSqlDatabase &db, const QStringList &statements)
    {
        // ASSERT_TRUE only leaves this helper. The test itself stops because callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE; without that wrapper it would go on with a half-prepared
        // database.
        QSqlQuery q(db);
        for (const QString &sql : statements)
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ' '
                                     << q.lastError().text().toStdString();
    }

    // The tables as a version before they kept a document's quote: without
    // KURS_WALUTY and PRZELICZNIK (and without the views, which read them).
    static void dropRateColumns(const QSqlDatabase &db, std::initializer_list<const char *> tables)
    {
        QSqlQuery q(db);
        // Firebird refuses to drop a column that a view reads, so the views go first, in the order
        // Views gives. The results are ignored, so a view that is not there does no harm; one that
        // wrongly survived would show up as a refused ALTER TABLE below.
        for (const QString &view : Views::dropOrder())
            q.exec(QStringLiteral("DROP VIEW ") + view);
        for (const char *table : tables) {
            for (const char *column : {"KURS_WALUTY", "PRZELICZNIK"}) {
                ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column)))
                    << table << ' ' << column << ' ' << q.lastError().text().toStdString();
            }
        }
    }

    // Receives what each SchemaConnection reports. googletest creates a new fixture object for
    // each test, so the log starts empty every time.
    RecordingLog m_log;
};

// Variadic because the preprocessor splits a list of bound values such as {hidden, hidden} at its
// commas, braces or not. The db argument is evaluated twice, so pass a plain variable, and use the
// macro only in functions that return void.
#define ASSERT_EXEC(db, ...) ASSERT_TRUE((db).exec(__VA_ARGS__)) << (db).error().toStdString()

} // namespace

// Takes the longest way, from version 0 through the whole chain, and looks at both the schema and
// the rows stored before it.
TEST_F(SchemaUpgradeChainTest, legacyDatabaseReachesTheCurrentSchemaWithItsDocuments)
{
    LegacyDatabase db(0);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, NETTO, WARTOSCVAT, BRUTTO,"
                    " POZOSTALO) VALUES ('FV 1/2010', 0, 100.5, 23.12, 123.62, 123.62)");
    ASSERT_EXEC(db, "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, NETTO, BRUTTO)"
                    " VALUES ('FV 1/2010', 1, 'Śruba', 3, 100.5, 123.62)");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, BRUTTO) VALUES ('ZALK/1/2010', 50)");
    // The account number is split over three columns on purpose: '12', '34567890' and '1234' have
    // to come out below as the single number 12345678901234.
    ASSERT_EXEC(db, "INSERT INTO SPRZEDAWCY (IDENT, NAZWISKO, BANK, NR_RKU1, NR_RKU2, NR_RKU3)"
                    " VALUES ('Firma', 'Jan Kos', 'Bank', '12', '34567890', '1234')");

    EXPECT_EQ(upgrade(db.database()), MainSchema::currentVersion);
    EXPECT_EQ(getErrorKind(), 7);
    // Counts the user's views after the upgrade. The number is fixed, so adding or removing a view
    // in the program means changing it here.
    EXPECT_EQ(columnValues(db.database(), "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR"
                                    " IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
              QStringList{"39"});

    TemporaryDatabase fresh;
    ASSERT_TRUE(fresh.isValid()) << fresh.error().toStdString();
    const std::map<QString, QString> freshSchema = schemaOf(fresh.database());
    // These two checks guard the comparison itself: if schemaOf() stopped reading indexes, both
    // maps would lack them and still compare as equal.
    EXPECT_EQ(freshSchema.count(QStringLiteral("index IX_FAKTURY_SPRZEDAWCA_DATA_DESC")), 1u);
    EXPECT_EQ(freshSchema.count(QStringLiteral("index IX_FAKTURY_RODZAJ")), 1u);
    const QStringList found = differences(freshSchema, schemaOf(db.database()));
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();

    // WPLACONO_KP was not in the INSERT and has to read as zero. Had the upgrade left it NULL, the
    // whole concatenated text would be NULL. The amounts keep their values and show four decimals,
    // 100.5 as 100.5000.
    EXPECT_EQ(columnValues(db.database(), "SELECT NETTO || ' ' || WARTOSCVAT || ' ' || BRUTTO"
                                    " || ' ' || WPLACONO_KP FROM FAKTURY"),
              QStringList{"100.5000 23.1200 123.6200 0.0000"});
    EXPECT_EQ(columnValues(db.database(), "SELECT NAZWA || ' ' || ILOSC || ' ' || BRUTTO"
                                    " FROM WYST_POZYCJE"),
              QStringList{"Śruba 3.0000 123.6200"});
    // The join proves the link as well as the account: the seller's ID_BANK_POD must hold the key
    // of the new KONTO_BANKOWE row.
    EXPECT_EQ(columnValues(db.database(), "SELECT k.ID_BANKU || ' ' || k.NUMER FROM KONTO_BANKOWE k"
                                    " JOIN SPRZEDAWCY s ON s.ID_BANK_POD = k.ID_BANKU"),
              QStringList{"bank1_Firma 12345678901234"});
    // The test puts nothing into ZDARZENIA itself. The reset test further down checks that going
    // through the chain again does not add to this count.
    EXPECT_EQ(columnValues(db.database(), "SELECT COUNT(*) FROM ZDARZENIA"), QStringList{"6"});
}

// Nine columns start at 5 and must end at -5. Three runs follow each other: one that fails at the
// last table, one that succeeds, and one repeated on data already negated.
TEST_F(SchemaUpgradeChainTest, discountsAreNegatedOnceAndAllOrNothing)
{
    // Each entry is TABLE.COLUMN and is split at the dot when the values are read. ZBIORCZE stands
    // for the last table of the step, the one made to fail below.
    const QStringList places = {
        "KONTRAHENCI.RABAT",        "POZYCJE.RABAT",           "POZYCJE_ZAK.RABATPR",
        "POZYCJE_ZBIORCZE.RABATPR", "POZYCJE_ZLECENIA.RABATPR", "WYST_POZYCJE.RABATPR",
        "WYST_POZYCJE_PROFORMA.RABATPR", "WYST_POZYCJE_ZAL.RABATPR", "ZBIORCZE.RABAT"};
    LegacyDatabase db(77);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    ASSERT_EXEC(db, "INSERT INTO KONTRAHENCI (IDENT, RABAT) VALUES ('K', 5)");
    ASSERT_EXEC(db, "INSERT INTO ZBIORCZE (NR_FAKTURY, RABAT) VALUES ('Z', 5)");
    for (const char *table : {"POZYCJE", "POZYCJE_ZAK", "POZYCJE_ZBIORCZE", "POZYCJE_ZLECENIA",
                              "WYST_POZYCJE", "WYST_POZYCJE_PROFORMA", "WYST_POZYCJE_ZAL"}) {
        // Of these seven tables only POZYCJE calls its discount RABAT; the others use RABATPR.
        const QString column = QLatin1String(table) == QLatin1String("POZYCJE")
                ? QStringLiteral("RABAT")
                : QStringLiteral("RABATPR");
        // Two of the tables name their document number differently, so the finished statement is
        // patched. The search text includes the table name and the bracket, so "WYST_POZYCJE
        // (NR_FAKTURY" matches neither pattern and stays as it is.
        ASSERT_EXEC(db, QStringLiteral("INSERT INTO %1 (NR_FAKTURY, LP, %2) VALUES ('F', 1, 5)")
                                .arg(QLatin1String(table), column)
                                .replace("WYST_POZYCJE_PROFORMA (NR_FAKTURY",
                                         "WYST_POZYCJE_PROFORMA (NR_F_PROFORMA")
                                .replace("WYST_POZYCJE_ZAL (NR_FAKTURY",
                                         "WYST_POZYCJE_ZAL (NR_F_ZAL"));
    }
    // Reads the one row of each table, in the order of places. The cast to INTEGER drops the
    // decimals, so the values compare as plain "5" and "-5".
    auto discounts = [&] {
        QStringList values;
        for (const QString &place : places)
            values << db.value(QStringLiteral("SELECT CAST(%2 AS INTEGER) FROM %1")
                                       .arg(place.section('.', 0, 0), place.section('.', 1)))
                              .toString();
        return values;
    };
    const QStringList positive(places.size(), QStringLiteral("5"));
    const QStringList negative(places.size(), QStringLiteral("-5"));

    // The last table refuses: nothing is negated, the version stays.
    ASSERT_EXEC(db, "ALTER TABLE ZBIORCZE ALTER RABAT TO RABAT_X");
    // With the column renamed, the statement for ZBIORCZE fails after other tables have had their
    // turn. The version must stay at 77, and the error code is expected to be that same 77.
    EXPECT_EQ(upgrade(db.database(), 1, 79), 77);
    EXPECT_EQ(getErrorCode(), 77);
    // The old name has to be back before discounts() runs, because it reads ZBIORCZE.RABAT.
    ASSERT_EXEC(db, "ALTER TABLE ZBIORCZE ALTER RABAT_X TO RABAT");
    EXPECT_EQ(discounts(), positive);

    // The failed run must leave nothing that blocks a second try.
    EXPECT_EQ(upgrade(db.database(), 1, 79), 79);
    EXPECT_EQ(discounts(), negative);
    // Sets the version back while the data stays negated, so the same step runs again. A step that
    // merely flipped the sign would turn -5 back into 5.
    db.setVersion(77);
    EXPECT_EQ(upgrade(db.database(), 1, 79), 79);
    EXPECT_EQ(discounts(), negative);
}

// Goes from 70 to 89 in two runs with a stop at 74, so that the foreign keys can be checked at
// that point and the goods then enter the next step from 74.
TEST_F(SchemaUpgradeChainTest, blocksSeventyToEightyEight)
{
    LegacyDatabase db(70);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // Gives the check at 74 something to find gone. WYST_POZYCJE has no rows from this test, so
    // the constraint meets no unmatched line.
    ASSERT_EXEC(db, "ALTER TABLE WYST_POZYCJE ADD CONSTRAINT FK_LINES FOREIGN KEY (NR_FAKTURY)"
                    " REFERENCES FAKTURY (NR_FAKTURY)");
    // F/1 has 60 in POZOSTALO and two KP rows of 30 and 50. The amount expected in WPLACONO_KP is
    // 60, not their sum of 80. F/2 has no KP row and must get 0 rather than NULL.
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, POZOSTALO) VALUES ('F/1', 60)");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, POZOSTALO) VALUES ('F/2', 100)");
    ASSERT_EXEC(db, "INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP 1', 'F/1', 30)");
    ASSERT_EXEC(db, "INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP 2', 'F/1', 50)");
    ASSERT_EXEC(db, "INSERT INTO TOWARY (IDENT, VAT, NETTO, BRUTTO) VALUES ('T', '23', 10, 12.3)");
    // Entered at 74 in the bills edition (76 in the others skips the goods).
    EXPECT_EQ(upgrade(db.database(), 1, 74), 74);
    EXPECT_EQ(columnValues(db.database(), "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS"
                                    " WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"),
              QStringList{"0"});
    EXPECT_EQ(upgrade(db.database(), 1, 89), 89);
    // In the bills edition the goods lose their VAT: the rate '23' becomes 0 and BRUTTO drops from
    // 12.3 to the NETTO of 10.
    EXPECT_EQ(columnValues(db.database(), "SELECT VAT || ' ' || BRUTTO FROM TOWARY"),
              QStringList{"0 10.0000"});
    EXPECT_EQ(columnValues(db.database(), "SELECT WPLACONO_KP FROM FAKTURY ORDER BY NR_FAKTURY"),
              (QStringList{"60", "0"}));
}

// The counterpart of the previous test: the same goods row passes the same versions in edition 0
// and must keep its rate of 23 and its BRUTTO of 12.3.
TEST_F(SchemaUpgradeChainTest, goodsKeepTheirVatOutsideTheBillsEdition)
{
    LegacyDatabase db(74);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    ASSERT_EXEC(db, "INSERT INTO TOWARY (IDENT, VAT, NETTO, BRUTTO) VALUES ('T', '23', 10, 12.3)");
    EXPECT_EQ(upgrade(db.database(), 0, 79), 79);
    EXPECT_EQ(columnValues(db.database(), "SELECT VAT || ' ' || BRUTTO FROM TOWARY"),
              QStringList{"23 12.3000"});
}

// The repair's version reset on a database of the current program.
TEST_F(SchemaUpgradeChainTest, currentDatabaseResetToZeroKeepsItsData)
{
    // The schema is already current and only the version says 0, so each step meets its own work
    // already done. The rows are ones that steps would change in an old database: in this same
    // edition the goods row would become 0 and 10, and the discount of 5 would become -5. Here
    // both must stay.
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    QSqlQuery q(db.database());
    for (const char *sql :
         {"INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, ITYP) VALUES ('F/1', 7, 2)",
          "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, ITYP) VALUES ('F/2', 14, 8)",
          "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, ITYP) VALUES ('F/3', 0, 1)",
          "INSERT INTO TOWARY (IDENT, VAT, NETTO, BRUTTO) VALUES ('T', '23', 10, 12.3)",
          "INSERT INTO ZBIORCZE (NR_FAKTURY, NAGLOWEK, IRODZAJ) VALUES ('Z', 'WZ', 0)",
          "INSERT INTO KONTRAHENCI (IDENT, RABAT) VALUES ('K', 5)",
          "UPDATE VERSION SET VERSION = 0"})
        ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql;
    // Packs the watched rows of five tables into one text; RDB$DATABASE has exactly one row, so
    // one value comes back. A NULL in any part would blank the whole text, which is why FAKTURY,
    // TOWARY, ZBIORCZE and KONTRAHENCI each get a row first.
    const QString data = QStringLiteral(
            "SELECT (SELECT LIST(NR_FAKTURY || ':' || RODZAJ || ':' || ITYP) FROM FAKTURY)"
            " || ' ' || (SELECT LIST(VAT || ':' || BRUTTO) FROM TOWARY)"
            " || ' ' || (SELECT LIST(NAGLOWEK) FROM ZBIORCZE)"
            " || ' ' || (SELECT COUNT(*) FROM ZDARZENIA)"
            " || ' ' || (SELECT LIST(RABAT) FROM KONTRAHENCI) FROM RDB$DATABASE");
    // Taken before the upgrade and compared with the same query afterwards, so the expected text
    // need not be written out.
    const QStringList before = columnValues(db.database(), data);

    EXPECT_EQ(upgrade(db.database()), MainSchema::currentVersion);
    EXPECT_EQ(getErrorKind(), 7);
    EXPECT_EQ(columnValues(db.database(), data), before);
    // Steps that find their work already done must pass quietly; an error that was logged and then
    // skipped over fails here.
    EXPECT_TRUE(m_log.errors.isEmpty()) << m_log.errors.join('\n').toStdString();
}

// A database the previous program left at 127, with that version's indexes
// and without the kind index, gets it and ends like a fresh one.
TEST_F(SchemaUpgradeChainTest, databaseOfThePreviousVersionGetsTheKindIndex)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("DROP INDEX IX_FAKTURY_RODZAJ"))) << q.lastError().text().toStdString();
    // Only the kind index and the version number go back. Whatever later versions added is still
    // in place, so the steps after 127 must accept finding it and log no error.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE VERSION SET VERSION = 127")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ) VALUES ('RR 1', 5)")));
    // Lets the driver release what the query holds, so the test's own statement does not stand in
    // the way of the schema changes.
    q.finish();

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    // Asked by name as well, because the comparison would also be satisfied if neither database
    // had the index.
    EXPECT_EQ(schemaOf(db.database()).count(QStringLiteral("index IX_FAKTURY_RODZAJ")), 1u);
    EXPECT_EQ(columnValues(db.database(), "SELECT NR_FAKTURY FROM FAKTURY WHERE RODZAJ = 5"),
              QStringList{"RR 1"});
}

// A database of version 128, whose documents kept their rate per unit only,
// gets the columns of the document's own rate and ends like a fresh one; its
// stored rows keep what they had, the new columns empty.
TEST_F(SchemaUpgradeChainTest, databaseOfThePreviousVersionGetsTheDocumentRateColumns)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // The helper drops the views along with the columns, so the upgrade starts without them.
    // ASSERT_NO_FATAL_FAILURE stops the test if a column could not be dropped.
    ASSERT_NO_FATAL_FAILURE(dropRateColumns(db.database(),
                                            {"FAKTURY", "FAKTURY_PROFORMA", "FAKTURY_ZAL",
                                             "FAKTURY_ZAGR", "ZBIORCZE", "ZAKUPOWE"}));
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE VERSION SET VERSION = 128")));
    ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO FAKTURY (NR_FAKTURY, WALUTA, KURS) VALUES ('FV 1', 'HUF', 0.0139)")));
    q.finish();

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    // UNION ALL keeps both rows; a plain UNION would fold the two NULLs into one and the list
    // would be too short. columnValues() is expected to give a null field as the text "NULL".
    EXPECT_EQ(columnValues(db.database(),
                           "SELECT KURS_WALUTY FROM FAKTURY UNION ALL "
                           "SELECT PRZELICZNIK FROM FAKTURY"),
              (QStringList{"NULL", "NULL"}));
}

// A database the previous program left at 129: its corrections, orders and
// export invoices get the columns of their own quote and the database ends
// like a fresh one. Their rows keep KURS as it was (a correction's and an
// order's is the quote itself, for a unit nobody recorded), the new columns
// empty, so everything reads them as before.
TEST_F(SchemaUpgradeChainTest, databaseOfThePreviousVersionGetsTheQuoteOfCorrectionsAndOrders)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(dropRateColumns(
            db.database(), {"FAKTURY_KORYG", "FAKTURY_KORYG_RR", "ZLECENIA", "FAKTURY_EXPO"}));
    // The two HUF figures lie a factor of 100 apart, as 1.3885 / 100 is about 0.0139. A step that
    // converted KURS in either direction would therefore show in the texts expected below.
    ASSERT_NO_FATAL_FAILURE(runAll(
            db.database(),
            {"UPDATE VERSION SET VERSION = 129",
             "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, WALUTA, KURS) VALUES ('K 1', 'HUF', 1.3885)",
             "INSERT INTO FAKTURY_KORYG_RR (NR_F_KORYG, WALUTA, KURS) VALUES ('R 1', 'EUR', 4.2131)",
             "INSERT INTO ZLECENIA (NR_FAKTURY, WALUTA, KURS) VALUES ('Z 1', 'HUF', 1.3885)",
             "INSERT INTO FAKTURY_EXPO (NR_F_EXPO, WALUTA, KURS) VALUES ('E 1', 'HUF', 0.0139)"}));

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    QStringList rows;
    // The order of this list is the order of the expected texts. IIF turns the two new columns
    // into one word, "empty" only when both are NULL, so filling just one of them fails as well.
    for (const char *table : {"FAKTURY_KORYG", "FAKTURY_KORYG_RR", "ZLECENIA", "FAKTURY_EXPO"})
        rows += columnValues(db.database(),
                             QStringLiteral("SELECT WALUTA || ' ' || KURS || ' ' || "
                                            "IIF(KURS_WALUTY IS NULL AND PRZELICZNIK IS NULL, "
                                            "'empty', 'set') FROM %1")
                                     .arg(QLatin1String(table)));
    EXPECT_EQ(rows, (QStringList{"HUF 1.3885 empty", "EUR 4.2131 empty", "HUF 1.3885 empty",
                                 "HUF 0.0139 empty"}));
}

// A database the previous program left at 131: the seller-and-date index
// ascending, the views of that version. It gets the descending index in place
// of the ascending one and the views of a fresh database.
TEST_F(SchemaUpgradeChainTest, databaseOfThePreviousVersionGetsTheDescendingIndexAndTheViews)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // Swapping UNION ALL for UNION makes the stored source differ from a fresh database's, so the
    // view check fails if the upgrade leaves the view alone. The ascending index covers the same
    // table under another name, so an upgrade that only added the descending one would leave both
    // behind.
    ASSERT_NO_FATAL_FAILURE(runAll(db.database(),
                                   {QStringLiteral("DROP INDEX IX_FAKTURY_SPRZEDAWCA_DATA_DESC"),
          QStringLiteral("CREATE INDEX IX_FAKTURY_SPRZEDAWCA_DATA ON FAKTURY "
                         "(ID_SPRZEDAWCY, DATA_WYST)"),
          QStringLiteral("DROP VIEW V_JPK_FA_POSITIONS"),
          Views::statement(QStringLiteral("V_JPK_FA_POSITIONS"))
                  .replace(QStringLiteral("UNION ALL"), QStringLiteral("UNION"))
                  .chopped(1),
          QStringLiteral("UPDATE VERSION SET VERSION = 131"),
          QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, DATA_WYST) VALUES "
                         "('1/01/2017', 'FIRMA', DATE '2017-01-31')")}));

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    // Both names are checked: the old index must be gone, not just joined by the new one.
    const std::map<QString, QString> schema = schemaOf(db.database());
    EXPECT_EQ(schema.count(QStringLiteral("index IX_FAKTURY_SPRZEDAWCA_DATA")), 0u);
    EXPECT_EQ(schema.count(QStringLiteral("index IX_FAKTURY_SPRZEDAWCA_DATA_DESC")), 1u);

    expectTheViewsOfAFreshDatabase(db.database());
    EXPECT_EQ(columnValues(db.database(), "SELECT NR_FAKTURY FROM FAKTURY"),
              QStringList{"1/01/2017"});
}

// A database left at 132 with the audit-file views that paired lines with
// invoices by the number alone: its views are made again as a fresh
// database's, and its documents stay.
TEST_F(SchemaUpgradeChainTest, databaseOfVersion132GetsTheAuditFileViewsOfAFreshOne)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // The two views return with the same names but a single column each. The schema comparison
    // skips views, so only the check of their sources can tell whether the upgrade replaced them.
    ASSERT_NO_FATAL_FAILURE(runAll(db.database(),
                                   {QStringLiteral("DROP VIEW V_JPK_FA"), QStringLiteral("DROP VIEW V_JPK_FA_POSITIONS"),
          QStringLiteral("CREATE VIEW V_JPK_FA_POSITIONS (NR_FAKTURY) AS SELECT NR_FAKTURY "
                         "FROM WYST_POZYCJE"),
          QStringLiteral("CREATE VIEW V_JPK_FA (NR_FAKTURY) AS SELECT NR_FAKTURY FROM "
                         "FAKTURY"),
          QStringLiteral("UPDATE VERSION SET VERSION = 132"),
          QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, DATA_WYST) VALUES "
                         "('1/01/2017', 'FIRMA', DATE '2017-01-31')")}));

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    expectTheViewsOfAFreshDatabase(db.database());
    EXPECT_EQ(columnValues(db.database(), "SELECT NR_FAKTURY FROM FAKTURY"),
              QStringList{"1/01/2017"});
}

// A database the previous program left at 133, without the index on the
// bills' lines by number and rate, gets it and the views of a fresh database;
// its lines stay and the VAT register reads them as before.
TEST_F(SchemaUpgradeChainTest, databaseOfVersion133GetsTheLinesByRateIndex)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // Two lines at the same rate on one bill make the register add them up: 100 + 50 net and 23 +
    // 11.5 VAT.
    ASSERT_NO_FATAL_FAILURE(runAll(db.database(),
                                   {QStringLiteral("DROP INDEX IX_WYST_POZYCJE_NR_VAT"),
          QStringLiteral("UPDATE VERSION SET VERSION = 133"),
          QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, DATA_WYST, KURS, "
                         "LICZOD) VALUES ('1/01/2017', 'FIRMA', DATE '2017-01-31', 1, 'netto')"),
          QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, "
                         "BRUTTO) VALUES ('1/01/2017', 1, '23', 100, 23, 123)"),
          QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, "
                         "BRUTTO) VALUES ('1/01/2017', 2, '23', 50, 11.5, 61.5)")}));

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    EXPECT_EQ(schemaOf(db.database()).count(QStringLiteral("index IX_WYST_POZYCJE_NR_VAT")), 1u);
    expectTheViewsOfAFreshDatabase(db.database());
    // Expects one row for the bill, with 150.00 net and 34.50 VAT under rate 23. A view that lost
    // a line or counted one twice would give other sums.
    EXPECT_EQ(columnValues(db.database(), "SELECT NR_FAKTURY || ' ' || KWOTA_NETTO_STAWKA_23 || "
                                          "' ' || KWOTA_VAT_STAWKA_23 FROM "
                                          "V_REJESTR_FAKTUR_VAT_SUMAN"),
              QStringList{"1/01/2017 150.00 34.50"});
}

// A database the previous program left at 142 finds the corrections of VAT
// RR invoices, their lines and the purchases' lines by reading the whole
// table for each correction a view books: it gets their indexes and the
// views of a fresh database, its documents kept and read as before.
TEST_F(SchemaUpgradeChainTest, databaseOfVersion142GetsTheIndexesOfThePurchaseCorrections)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // Raw SQL: a stored version without the indexes it brought.
    ASSERT_NO_FATAL_FAILURE(runAll(db.database(), {
          QStringLiteral("DROP INDEX IX_FAKTURY_KORYG_RR_NR"),
          QStringLiteral("DROP INDEX IX_WYST_POZYCJE_KORYG_RR_NR"),
          QStringLiteral("DROP INDEX IX_POZYCJE_ZAK_NR"),
          QStringLiteral("UPDATE VERSION SET VERSION = 142"),
          QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, DATA_WYST, KURS, "
                         "LICZOD, NETTO, WARTOSCVAT, BRUTTO) VALUES ('RR/1/2017', 'FIRMA', "
                         "DATE '2017-01-02', 1, 'netto', 100, 7, 107)"),
          QStringLiteral("INSERT INTO POZYCJE_ZAK (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, "
                         "BRUTTO) VALUES ('RR/1/2017', 1, '7', 100, 7, 107)")}));
    // Makes sure the indexes are really gone before the upgrade. Otherwise finding them afterwards
    // would prove nothing.
    for (const char *index : {"IX_FAKTURY_KORYG_RR_NR", "IX_WYST_POZYCJE_KORYG_RR_NR",
                              "IX_POZYCJE_ZAK_NR"})
        ASSERT_EQ(schemaOf(db.database()).count(QStringLiteral("index ") + QLatin1String(index)),
                  0u);

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    for (const char *index : {"IX_FAKTURY_KORYG_RR_NR", "IX_WYST_POZYCJE_KORYG_RR_NR",
                              "IX_POZYCJE_ZAK_NR"})
        EXPECT_EQ(schemaOf(db.database()).count(QStringLiteral("index ") + QLatin1String(index)),
                  1u) << index;
    expectTheViewsOfAFreshDatabase(db.database());
    // The line's rate is '7', and the view is expected to book it in the STAWKA_X columns: 100.00
    // net and 7.00 VAT.
    EXPECT_EQ(columnValues(db.database(), "SELECT IDENT || ' ' || KWOTA_NETTO_STAWKA_X || ' ' || "
                                          "KWOTA_VAT_STAWKA_X FROM V_REJESTR_FAKTUR_ZAK_ALL"),
              QStringList{"RR/1/2017 100.00 7.00"});
}

// A database the previous program left at 136 has the rate buckets that
// compared each line's rate text in every bucket: it gets the views of a
// fresh database, which read its bills as before.
TEST_F(SchemaUpgradeChainTest, databaseOfVersion136GetsTheViewsOfAFreshOne)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // Raw SQL: a stored version and views of an earlier program.
    QSqlQuery drop(db.database());
    // Clears the views so that only the one created below exists when the upgrade starts. Failures
    // are ignored here, but a surviving V_REJESTR_FAKTUR_VAT_S would make the CREATE VIEW below
    // fail and stop the test.
    for (const QString &view : Views::dropOrder())
        drop.exec(QStringLiteral("DROP VIEW ") + view);
    // The three lines have the rates '23', 'zw.' and 'oo', so that each falls into a different
    // bucket of the register.
    ASSERT_NO_FATAL_FAILURE(runAll(db.database(), {
          QStringLiteral("CREATE VIEW V_REJESTR_FAKTUR_VAT_S (NR_FAKTURY, KWOTA_NETTO_STAWKA_23) "
                         "AS SELECT NR_FAKTURY, SUM(CASE WHEN VAT = '23' THEN NETTO ELSE 0.0 END) "
                         "FROM WYST_POZYCJE GROUP BY NR_FAKTURY"),
          QStringLiteral("UPDATE VERSION SET VERSION = 136"),
          QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, DATA_WYST, KURS, "
                         "LICZOD) VALUES ('1/01/2017', 'FIRMA', DATE '2017-01-31', 1, 'netto')"),
          QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, "
                         "BRUTTO) VALUES ('1/01/2017', 1, '23', 100, 23, 123)"),
          QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, "
                         "BRUTTO) VALUES ('1/01/2017', 2, 'zw.', 50, 0, 50)"),
          QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, "
                         "BRUTTO) VALUES ('1/01/2017', 3, 'oo', 20, 0, 20)")}));

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    expectTheViewsOfAFreshDatabase(db.database());
    // Each line must be counted in its own bucket and in no other: 100.00 under rate 23, 50.00
    // under KWOTA_NETTO_ZWOLNIENIE and 20.00 under STAWKA_X, with the VAT of 23.00 from the first
    // line alone.
    EXPECT_EQ(columnValues(db.database(), "SELECT NR_FAKTURY || ' ' || KWOTA_NETTO_STAWKA_23 || "
                                          "' ' || KWOTA_NETTO_ZWOLNIENIE || ' ' || "
                                          "KWOTA_NETTO_STAWKA_X || ' ' || KWOTA_VAT_STAWKA_23 "
                                          "FROM V_REJESTR_FAKTUR_VAT_SUMAN"),
              QStringList{"1/01/2017 100.00 50.00 20.00 23.00"});
}

// Every version a database can be stored at, from 0 on, has a step that takes it
// in, and the chain from there reaches the version whose views the driver makes.
TEST_F(SchemaUpgradeChainTest, everyStoredVersionHasItsWayToTheCurrentOne)
{
    // Works on a copy of the real steps with their actions replaced by ones that just succeed.
    // What is tested is how the version numbers link up, not what the steps do.
    UpgradeSteps passing = upgradeSteps();
    for (UpgradeStep &step : passing)
        step.actions = [](SchemaUpgrade &) { return true; };
    // The connection wraps an invalid QSqlDatabase, which is enough because the replaced actions
    // run no SQL.
    SchemaConnection connection(QSqlDatabase(), m_log);
    // This local variable hides the fixture's upgrade() for the rest of the test.
    SchemaUpgrade upgrade(connection);
    // A version that no step takes in would end the chain early, and the message names it. The
    // last round starts at currentVersion - 1, where the chain must return the version it was
    // given.
    for (int version = 0; version < MainSchema::currentVersion; ++version)
        EXPECT_EQ(runUpgradeChain(upgrade, version, passing), MainSchema::currentVersion - 1)
                << "stored version " << version;
}

// Programs of version 124 stored everything 125 has and made only the views: such
// a database goes on through the later steps and ends as a fresh one, documents kept.
TEST_F(SchemaUpgradeChainTest, databaseOfVersion124ReachesTheSchemaAndViewsOfAFreshOne)
{
    // Building at 125 and then storing 124 gives the mix described above: the step that takes in
    // 124 finds its additions already present and must pass without an error in the log.
    LegacyDatabase db(125);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    db.setVersion(124);
    ASSERT_EQ(db.version(), 124);
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, DATA_WYST) VALUES"
                    " ('1/01/2017', 'FIRMA', DATE '2017-01-31')");

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    expectTheViewsOfAFreshDatabase(db.database());
    EXPECT_EQ(columnValues(db.database(), "SELECT NR_FAKTURY FROM FAKTURY"),
              QStringList{"1/01/2017"});
}

// A hidden party's identifier is its name followed by a time of 19 characters. The upgrade must
// cut that off in the documents and keep the full identifier in the second column: "Firma
// ABC2012-05-06 10:11:12" becomes "Firma ABC", with the long form beside it.
TEST_F(SchemaUpgradeChainTest, documentsOfHiddenPartyVersionsMoveToTheCurrentParty)
{
    LegacyDatabase db(61);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    const QString hidden = QStringLiteral("Firma ABC2012-05-06 10:11:12");
    // The apostrophe would end the literal early in a statement that pasted the identifier in as
    // text.
    const QString quoted = QStringLiteral("Kowalski's2012-05-06 10:11:12");
    ASSERT_EXEC(db, "INSERT INTO KONTRAHENCI (IDENT, WIDOCZNY) VALUES (?, 0)", {hidden});
    ASSERT_EXEC(db, "INSERT INTO KONTRAHENCI (IDENT, WIDOCZNY) VALUES (?, 0)", {quoted});
    // Hidden too, but with six characters it is shorter than a time stamp, so there is nothing to
    // cut off and its document must stay unchanged.
    ASSERT_EXEC(db, "INSERT INTO KONTRAHENCI (IDENT, WIDOCZNY) VALUES ('Krótki', 0)");
    ASSERT_EXEC(db, "INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY) VALUES (?, 0)", {hidden});
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, ID_SPRZEDAWCY)"
                    " VALUES ('F/1', ?, ?)",
                {hidden, hidden});
    // The second purchaser column is already filled. The step must not overwrite it, and then the
    // first column has to keep its long identifier too.
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, ID_KONTRAHENTA2)"
                    " VALUES ('F/2', ?, 'inna wersja')",
                {hidden});
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_KONTRAHENTA) VALUES ('Z/1', ?)",
                {quoted});
    ASSERT_EXEC(db, "INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_KONTRAHENTA) VALUES ('P/1', 'Krótki')");

    EXPECT_EQ(upgrade(db.database(), 1, 63), 63);
    // The rows are sorted by the joined text, not by document: "Firma ABC2..." comes before "Firma
    // ABC|..." because '2' sorts before '|', so F/2 is the first row expected. F/2 has no seller,
    // and without COALESCE its whole text would be NULL.
    EXPECT_EQ(columnValues(db.database(), "SELECT ID_KONTRAHENTA || '|' || ID_KONTRAHENTA2 || '|'"
                                    " || COALESCE(ID_SPRZEDAWCY, '') || '|'"
                                    " || COALESCE(ID_SPRZEDAWCY2, '') FROM FAKTURY ORDER BY 1"),
              (QStringList{hidden + "|inna wersja||",
                           "Firma ABC|" + hidden + "|Firma ABC|" + hidden}));
    EXPECT_EQ(columnValues(db.database(), "SELECT ID_KONTRAHENTA || '|' || ID_KONTRAHENTA2"
                                    " FROM FAKTURY_ZAL"),
              QStringList{"Kowalski's|" + quoted});
    // The '-' shows that the second column is still NULL, so the purchase was passed over.
    EXPECT_EQ(columnValues(db.database(), "SELECT ID_KONTRAHENTA || '|'"
                                    " || COALESCE(ID_KONTRAHENTA2, '-') FROM ZAKUPOWE"),
              QStringList{"Krótki|-"});
}

// Four sellers cover the cases: A has a domestic and a foreign account, B/2 a null first part and
// a slash in its identifier, C an empty last part, and D is hidden. Only A and B/2 are expected to
// get accounts.
TEST_F(SchemaUpgradeChainTest, bankAccountsMoveOutOfTheSellerRows)
{
    LegacyDatabase db(89);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    const char *insert = "INSERT INTO SPRZEDAWCY (IDENT, WIDOCZNY, BANK, NR_RKU1, NR_RKU2,"
                         " NR_RKU3, SWIFT, ADRES_BANKU, BANKW, NR_RKUW, SWIFTW, ADRES_BANKUW)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // The last value, 95 characters long, is the foreign bank address that makes the first run
    // fail.
    ASSERT_EXEC(db, insert,
                {"A", 1, "Bank A", "12", "3456", "7890", "SWA", "Adres A", "Bank W", "DE99",
                 "SWW", QString(95, QLatin1Char('x'))});
    ASSERT_EXEC(db, insert,
                {"B/2", 1, "Bank B", QVariant(), "11", "22", "", "", "", "", "", ""});
    ASSERT_EXEC(db, insert,
                {"C", 1, "Bank C", "1", "2", "", "", "", "", "", "", ""});
    ASSERT_EXEC(db, insert,
                {"D", 0, "Bank D", "1", "2", "3", "", "", "", "", "", ""});

    // A foreign bank address longer than the account's column: nothing moves
    // and the seller keeps its bank columns.
    EXPECT_EQ(upgrade(db.database(), 1, 91), 89);
    // The table exists but is empty, so the accounts that would have fitted, such as A's domestic
    // one, are not kept either. The move happens for every seller or for none.
    EXPECT_EQ(columnValues(db.database(), "SELECT COUNT(*) FROM KONTO_BANKOWE"), QStringList{"0"});
    EXPECT_TRUE(db.columnExists("SPRZEDAWCY", "NR_RKU3"));

    // With a shorter address the same step must succeed, starting from the rows the failed run
    // left untouched.
    ASSERT_EXEC(db, "UPDATE SPRZEDAWCY SET ADRES_BANKUW = 'Adres W' WHERE IDENT = 'A'");
    EXPECT_EQ(upgrade(db.database(), 1, 91), 91);
    // The parts are joined in order: 12, 3456 and 7890 give 1234567890, and a null part counts as
    // empty, so B/2 gets 1122. The number in the key runs on through both kinds of account,
    // domestic ones first, which is why A's foreign account is bank3_A. The slash of B/2 becomes
    // an underscore in the key.
    EXPECT_EQ(columnValues(db.database(), "SELECT ID_BANKU || '|' || NAZWA || '|' || NUMER || '|'"
                                    " || SWIFT || '|' || ADRES FROM KONTO_BANKOWE ORDER BY 1"),
              (QStringList{"bank1_A|Bank A|1234567890|SWA|Adres A", "bank2_B_2|Bank B|1122||",
                           "bank3_A|Bank W|DE99|SWW|Adres W"}));
    // B/2 is linked by its own ident although its key had to be cleaned.
    EXPECT_EQ(columnValues(db.database(), "SELECT IDENT || '|' || COALESCE(ID_BANK_POD, '-') || '|'"
                                    " || COALESCE(ID_BANK_ZAG, '-') FROM SPRZEDAWCY ORDER BY 1"),
              (QStringList{"A|bank1_A|bank3_A", "B/2|bank2_B_2|-", "C|-|-", "D|-|-"}));
    // Samples the old bank columns, domestic and foreign. They may go only once the accounts are
    // stored, as the failed run above shows.
    for (const char *c : {"BANK", "NR_RKU1", "NR_RKU3", "SWIFT", "NR_RKUW", "ADRES_BANKUW"})
        EXPECT_FALSE(db.columnExists("SPRZEDAWCY", c)) << c;
}

// A database the previous program left at 131 gets the indexes on the lowered
// identifiers of purchasers and goods (both directions) and ends like a fresh
// one; the lists read by them keep their rows.
TEST_F(SchemaUpgradeChainTest, databaseOfThePreviousVersionGetsTheLoweredIdentifierIndexes)
{
    TemporaryDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    QSqlQuery q(db.database());
    // These indexes are built on an expression, so schemaOf() describes them by their expression
    // source instead of by column names.
    const char *indexes[] = {"IX_KONTRAHENCI_LOWER_IDENT", "IX_KONTRAHENCI_LOWER_IDENT_DESC",
                             "IX_TOWARY_LOWER_IDENT", "IX_TOWARY_LOWER_IDENT_DESC"};
    for (const char *index : indexes)
        ASSERT_TRUE(q.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index))))
            << index << ' ' << q.lastError().text().toStdString();
    // The descending index on FAKTURY is still there although the version says 131, so the step
    // that brings it must accept finding it.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE VERSION SET VERSION = 131")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT) VALUES ('Beta')")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT) VALUES ('alfa')")));
    q.finish();

    const QStringList found = differencesAfterTheLastStep(db.database());
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    const std::map<QString, QString> upgraded = schemaOf(db.database());
    for (const char *index : indexes)
        EXPECT_EQ(upgraded.count(QStringLiteral("index ") + QLatin1String(index)), 1u) << index;
    // The mixed case matters: a byte-wise order on IDENT itself would put "Beta" before "alfa",
    // while the lowered order puts "alfa" first.
    EXPECT_EQ(columnValues(db.database(), "SELECT IDENT FROM KONTRAHENCI ORDER BY LOWER(IDENT)"),
              (QStringList{"alfa", "Beta"}));
}
