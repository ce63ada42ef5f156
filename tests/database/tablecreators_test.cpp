/*
 * Runs every creator in the list against one freshly made empty database and compares the column
 * count the database then reports with the expected one. One connection and one log serve the
 * whole test, so order counts: all creators must succeed with an empty log before createKP is
 * called again to provoke the single logged refusal. SQL on the same connection then counts the
 * service terms and the named primary keys.
 */
#include <support/recordinglog.h>

#include <database/databasecreator.h>
#include <database/schemaconnection.h>
#include <database/tablecreators.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Creator = bool (*)(SchemaConnection &);

// Ties a creator to the table it must leave behind, so a further creator is covered by adding one
// row.
struct CreatorCase
{
    const char *table;
    Creator create;
    // Must change together with the creator: a column added there and not counted here fails the
    // test.
    int columns;
};

const CreatorCase s_creators[] = {
    {"KP", &createKP, 5},
    {"ZDARZENIA", &createZDARZENIA, 1},
    {"NOTYKSG", &createNOTYKSG, 7},
    {"UWAGI", &createUWAGI, 5},
    {"VERSION", &createVERSION, 1},
    {"UWAGI_OBRAZ", &createUWAGI_OBRAZ, 2},
    {"STAWKIVAT_ZAL_ROZL", &createSTAWKIVAT_ZAL_ROZL, 4},
    {"ZAKUPOWE", &createZAKUPOWE, 22},
    {"POZYCJE_ZAK", &createPOZYCJE_ZAK, 13},
    {"KSIEGA", &createKSIEGA, 8},
    {"ZLECENIA", &createZLECENIA, 22},
    {"POZYCJE_ZLECENIA", &createPOZYCJE_ZLECENIA, 13},
    {"SAMOCHODY", &createSAMOCHODY, 8},
    {"SERWIS", &createSERWIS, 7},
    {"ZBIORCZE", &createZBIORCZE, 24},
    {"POZYCJE_ZBIORCZE", &createPOZYCJE_ZBIORCZE, 13},
    {"WARUNKI_SERWISU", &createWARUNKI_SERWISU, 10},
    {"FAKTURY_ZAGR", &createFAKTURY_ZAGR, 30},
    {"WYST_POZYCJE_ZAGR", &createWYST_POZYCJE_ZAGR, 15},
    {"KONTO_BANKOWE", &createKONTO_BANKOWE, 5},
    {"FAKTURY_KORYG_RR", &createFAKTURY_KORYG_RR, 23},
    {"WYST_POZYCJE_KORYG_RR", &createWYST_POZYCJE_KORYG_RR, 13},
};

} // namespace

TEST(TableCreators, createEachTableOnceAndRefuseASecondTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.fdb"));
    QString error;
    ASSERT_TRUE(createEmptyDatabase(path, DatabaseCredentials(), &error, WriteMode::Buffered))
            << error.toStdString();
    ASSERT_TRUE(openDatabaseConnection(QStringLiteral("creators"), path, DatabaseCredentials(),
                                       &error))
            << error.toStdString();
    // A second attachment keeps the embedded engine from closing the file at
    // every reconnect, which would make the test slow.
    ASSERT_TRUE(openDatabaseConnection(QStringLiteral("creators-keeper"), path,
                                       DatabaseCredentials(), &error));
    {
        // The block ends the query and the connection wrapper before removeDatabase below, which
        // Qt wants called only when nothing uses the connection any more.
        RecordingLog log;
        SchemaConnection connection(QSqlDatabase::database(QStringLiteral("creators")), log);
        for (const CreatorCase &c : s_creators) {
            EXPECT_TRUE(c.create(connection)) << c.table;
            // For a table that does not exist Qt returns an empty record, so a creator that
            // reports success without creating anything shows up here as 0 columns.
            EXPECT_EQ(connection.database().record(QLatin1String(c.table)).count(), c.columns)
                    << c.table;
        }
        EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join(QLatin1Char('\n')).toStdString();

        EXPECT_FALSE(createKP(connection));
        // An assertion rather than an expectation, because first() on the next line needs a list
        // that is not empty.
        ASSERT_EQ(log.errors.size(), 1);
        EXPECT_TRUE(log.errors.first().startsWith(
                QLatin1String("CommonCode\\database\\DatabaseF TFormDatabase::useDynamic ")));

        // The service terms go in again although the table is there.
        EXPECT_TRUE(createWARUNKI_SERWISU(connection));
        QSqlQuery q(connection.database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM WARUNKI_SERWISU")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);

        // The created primary keys are named like those of a fresh database.
        ASSERT_TRUE(q.exec(QStringLiteral(
                "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
                "WHERE RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RDB$CONSTRAINT_NAME LIKE 'PK\\_%' "
                "ESCAPE '\\'")));
        ASSERT_TRUE(q.next());
        // The count covers the whole file. The escape makes the underscore literal; unescaped it
        // would stand for any one character and also match names without it.
        EXPECT_EQ(q.value(0).toInt(), 8);
    }
    QSqlDatabase::database(QStringLiteral("creators")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("creators"));
    QSqlDatabase::database(QStringLiteral("creators-keeper")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("creators-keeper"));
}
