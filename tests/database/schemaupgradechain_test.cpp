#include "legacydatabase.h"
#include "recordinglog.h"

#include <database/schemaconnection.h>
#include <database/schemaupgrade.h>
#include <database/temporarydatabase.h>
#include <frame/configuration.h>
#include <frame/startuperrorstate.h>

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every user table's columns with their stored types, and its primary key.
std::map<QString, QString> schemaOf(const QSqlDatabase &db)
{
    std::map<QString, QString> schema;
    QSqlQuery q(db);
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
        schema[q.value(0).toString() + QLatin1Char('.') + q.value(1).toString()] =
                QStringLiteral("type %1 length %2 scale %3 precision %4 subtype %5")
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toInt())
                        .arg(q.value(4).toInt())
                        .arg(q.value(5).toInt())
                        .arg(q.value(6).toInt());
    }
    EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT TRIM(c.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME)"
            " FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$INDEX_SEGMENTS s"
            " ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME"
            " WHERE c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY 1, s.RDB$FIELD_POSITION")));
    while (q.next()) {
        if (QStringList{"SAMOCHODY", "SERWIS"}.contains(q.value(0).toString()))
            continue;
        schema[q.value(0).toString() + QStringLiteral(" key")] += q.value(1).toString() + ' ';
    }
    return schema;
}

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
    for (const auto &[name, description] : actual) {
        if (expected.find(name) == expected.end())
            found << name + QStringLiteral(" extra");
    }
    return found;
}

class SchemaUpgradeChainTest : public ::testing::Test
{
protected:
    void SetUp() override { resetErrors(); }
    void TearDown() override { resetErrors(); }

    int upgrade(const QSqlDatabase &db, int edition = 1)
    {
        resetErrors();
        IConfiguration *configuration =
                newConfiguration(edition, QStringLiteral("1.0"), QString());
        SchemaConnection connection(db, m_log);
        updateDatabase(connection, configuration, nullptr, upgradeSteps());
        configuration->release();
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT VERSION FROM VERSION")) && q.next()
                ? q.value(0).toInt()
                : -1;
    }

    static QStringList column(const QSqlDatabase &db, const QString &sql)
    {
        QStringList values;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next())
            values << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
        return values;
    }

    RecordingLog m_log;
};

#define ASSERT_EXEC(db, ...) ASSERT_TRUE((db).exec(__VA_ARGS__)) << (db).error().toStdString()

} // namespace

TEST_F(SchemaUpgradeChainTest, legacyDatabaseReachesTheCurrentSchemaWithItsDocuments)
{
    LegacyDatabase db(0);
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    ASSERT_EXEC(db, "INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, NETTO, WARTOSCVAT, BRUTTO,"
                    " POZOSTALO) VALUES ('FV 1/2010', 0, 100.5, 23.12, 123.62, 123.62)");
    ASSERT_EXEC(db, "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, NETTO, BRUTTO)"
                    " VALUES ('FV 1/2010', 1, 'Śruba', 3, 100.5, 123.62)");
    ASSERT_EXEC(db, "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, BRUTTO) VALUES ('ZALK/1/2010', 50)");
    ASSERT_EXEC(db, "INSERT INTO SPRZEDAWCY (IDENT, NAZWISKO, BANK, NR_RKU1, NR_RKU2, NR_RKU3)"
                    " VALUES ('Firma', 'Jan Kos', 'Bank', '12', '34567890', '1234')");

    EXPECT_EQ(upgrade(db.database()), 126);
    EXPECT_EQ(getErrorKind(), 7);
    EXPECT_EQ(column(db.database(), "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR"
                                    " IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
              QStringList{"27"});

    TemporaryDatabase fresh;
    ASSERT_TRUE(fresh.isValid()) << fresh.error().toStdString();
    const QStringList found = differences(schemaOf(fresh.database()), schemaOf(db.database()));
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();

    EXPECT_EQ(column(db.database(), "SELECT NETTO || ' ' || WARTOSCVAT || ' ' || BRUTTO"
                                    " || ' ' || WPLACONO_KP FROM FAKTURY"),
              QStringList{"100.5000 23.1200 123.6200 0.0000"});
    EXPECT_EQ(column(db.database(), "SELECT NAZWA || ' ' || ILOSC || ' ' || BRUTTO"
                                    " FROM WYST_POZYCJE"),
              QStringList{"Śruba 3.0000 123.6200"});
    EXPECT_EQ(column(db.database(), "SELECT k.ID_BANKU || ' ' || k.NUMER FROM KONTO_BANKOWE k"
                                    " JOIN SPRZEDAWCY s ON s.ID_BANK_POD = k.ID_BANKU"),
              QStringList{"bank1_Firma 12345678901234"});
    EXPECT_EQ(column(db.database(), "SELECT COUNT(*) FROM ZDARZENIA"), QStringList{"6"});
}
