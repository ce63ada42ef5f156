#include "legacydatabase.h"

#include <database/databasecreator.h>
#include <database/databasefilecheck.h>
#include <database/mainschema.h>
#include <database/schemaatversion.h>
#include <support/isqlscript.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// What an import takes: a database of this program at any version it can upgrade, and
// nothing less than every table and column of that version.
TEST(DatabaseFileCheck, DatabasesOfEveryVersionAreTakenAndHollowOnesRefusedWithWhatTheyLack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    const QString fresh = dir.filePath(QStringLiteral("fresh.fdb"));
    ASSERT_TRUE(createMainDatabase(fresh, &error, DatabaseCredentials(), WriteMode::Buffered))
            << error.toStdString();
    QString reason;
    EXPECT_TRUE(isUsableProgramDatabase(fresh, DatabaseCredentials(), &reason))
            << reason.toStdString();

    for (const int version : {0, 50, 100, MainSchema::currentVersion - 1}) {
        SCOPED_TRACE(version);
        LegacyDatabase legacy(version);
        ASSERT_TRUE(legacy.isValid()) << legacy.error().toStdString();
        legacy.close();
        reason.clear();
        EXPECT_TRUE(isUsableProgramDatabase(legacy.path(), DatabaseCredentials(), &reason))
                << reason.toStdString();
    }

    // Files no road of the program makes: sound Firebird files with a VERSION row and
    // little else, and a whole database with one column taken away.
    for (const int version : {138, 50}) {
        ASSERT_EQ(runIsqlScript(hollowDatabaseScript(
                          dir.filePath(QStringLiteral("hollow%1.fdb").arg(version)), version))
                          .toStdString(),
                  std::string());
    }
    const QString oneColumn = dir.filePath(QStringLiteral("onecolumn.fdb"));
    ASSERT_TRUE(QFile::copy(fresh, oneColumn));
    QFile::setPermissions(oneColumn, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(runIsqlScript(QStringLiteral("ALTER TABLE FAKTURY DROP MIEJSCE_WYST;\nCOMMIT;\n"),
                            oneColumn)
                      .toStdString(),
              std::string());

    const QString prefix = QStringLiteral("plik nie jest pełną bazą danych programu (brak: ");
    for (const char *file : {"hollow138.fdb", "hollow50.fdb"}) {
        reason.clear();
        EXPECT_FALSE(isUsableProgramDatabase(dir.filePath(QLatin1String(file)),
                                             DatabaseCredentials(), &reason))
                << file;
        EXPECT_TRUE(reason.startsWith(prefix)) << file << ' ' << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(QStringLiteral(" innych)"))) << file << ' '
                                                                  << reason.toStdString();
    }
    reason.clear();
    EXPECT_FALSE(isUsableProgramDatabase(oneColumn, DatabaseCredentials(), &reason));
    EXPECT_EQ(reason.toStdString(), (prefix + QStringLiteral("FAKTURY.MIEJSCE_WYST)")).toStdString());
}

// An old database lacks what the upgrade adds after its version, and has the rest.
TEST(DatabaseFileCheck, AnEarlierVersionLacksOnlyWhatLaterStepsAdd)
{
    const auto current = tablesAtVersion(MainSchema::currentVersion);
    ASSERT_EQ(current.size() + 4, MainSchema::tables().size()); // MIGRACJE, the workshop's
    const auto first = tablesAtVersion(0);
    EXPECT_LT(first.size(), current.size());
    for (const auto &[table, columns] : first) {
        ASSERT_EQ(current.count(table), 1u) << table.toStdString();
        for (const QString &column : columns)
            EXPECT_TRUE(current.at(table).contains(column)) << column.toStdString();
    }
    EXPECT_TRUE(first.at(QStringLiteral("FAKTURY")).contains(QStringLiteral("NETTO")));
    EXPECT_TRUE(first.at(QStringLiteral("VERSION")).contains(QStringLiteral("VERSION")));
}
