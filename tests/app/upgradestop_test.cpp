// A kill (SIGTERM) while the start upgrades an older database: the program stops the
// upgrade between two steps, logs the stop as one and ends normally; the next start
// says that it finishes the upgrade, and does, with the data whole.
#include "apptest.h"
#include "programfolder.h"

#include <database/databasecreator.h>
#include <database/firstrundatabases.h>
#include <database/schemaupgrade.h>
#include <database/tformdatabase.h>
#include <frame/ui/tformsplashscreen.h>
#include <database/legacydatabase.h>
#include <database/mainschema.h>

#include <QDate>
#include <QApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The first column of each row of the statement, run on the database file while no
// program holds it open.
QStringList valuesOf(const QString &path, const QString &sql)
{
    QStringList values;
    {
        if (!openDatabaseConnection(QStringLiteral("upgrade-stop"), path, DatabaseCredentials(),
                                    nullptr))
            return {QStringLiteral("cannot open")};
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("upgrade-stop"), false);
        {
            QSqlQuery q(db);
            if (!q.exec(sql))
                values << QStringLiteral("failed");
            while (q.next())
                values << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("upgrade-stop"));
    return values;
}

int versionOf(const QString &path)
{
    const QStringList values = valuesOf(path, QStringLiteral("SELECT VERSION FROM VERSION"));
    return values.size() == 1 ? values.first().toInt() : -1;
}

// What a user's documents of an earlier version are, read the same way before and after.
QStringList documentsOf(const QString &path)
{
    return valuesOf(path, QStringLiteral("SELECT NR_FAKTURY || '|' || BRUTTO || '|' || POZOSTALO "
                                         "FROM FAKTURY ORDER BY NR_FAKTURY"))
            + valuesOf(path, QStringLiteral("SELECT NR_FAKTURY || '|' || LP || '|' || NAZWA || "
                                            "'|' || NETTO FROM WYST_POZYCJE ORDER BY NR_FAKTURY"))
            + valuesOf(path, QStringLiteral("SELECT IDENT || '|' || NAZWISKO FROM SPRZEDAWCY"));
}

} // namespace

TEST(UpgradeStop, ASignalDuringTheUpgradeStopsItAndTheNextStartFinishesIt)
{
    ProgramFolder world;
    {
        QFile ini(world.ini_path());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The day's archive is made already: the closing has nothing to pack.
        ini.write("[Debug]\nDebugLogin=1\n[Admin]\nData_archiwizacji_local="
                  + QDate::currentDate().toString(Qt::ISODate).toLatin1() + "\n");
    }
    // A database an earlier version of the program left (version 100): a state no road
    // of this program makes, written straight into its tables.
    const QString database = world.data() + QStringLiteral("db/Kortum.fdb");
    {
        LegacyDatabase old(100);
        ASSERT_TRUE(old.isValid()) << old.error().toStdString();
        for (const char *sql :
             {"INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ, NETTO, WARTOSCVAT, BRUTTO, POZOSTALO) "
              "VALUES ('FV 1/2010', 0, 100.5, 23.12, 123.62, 123.62)",
              "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, NETTO, BRUTTO) "
              "VALUES ('FV 1/2010', 1, 'Śruba', 3, 100.5, 123.62)",
              "INSERT INTO SPRZEDAWCY (IDENT, NAZWISKO) VALUES ('Firma', 'Jan Kos')"})
            ASSERT_TRUE(old.exec(QString::fromUtf8(sql))) << old.error().toStdString();
        old.close();
        ASSERT_TRUE(QDir().mkpath(world.data() + QStringLiteral("db")));
        ASSERT_TRUE(QFile::copy(old.path(), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QStringList before = documentsOf(database);
    ASSERT_EQ(before.size(), 3) << before.join(QLatin1Char(' ')).toStdString();

    // Killed as soon as the upgrade is under way.
    QProcess first;
    ProgramFolder::start(first, world.environment());
    const QDeadlineTimer deadline(120000);
    while (!ProgramFolder::read(world.log()).contains("updateDatabase step from version")
           && !deadline.hasExpired() && first.state() == QProcess::Running)
        QThread::msleep(2);
    // Held where it is first, so that a busy machine cannot let the whole
    // upgrade run between the line seen and the signal: the stop is taken
    // when it goes on.
    ASSERT_TRUE(ProgramFolder::signal(first, SIGSTOP))
            << "the program ended before its upgrade was seen: "
            << first.readAllStandardError().toStdString();
    ASSERT_TRUE(ProgramFolder::read(world.log()).contains("updateDatabase step from version"))
            << first.readAllStandardError().toStdString();
    ASSERT_TRUE(ProgramFolder::signal(first, SIGTERM));
    ASSERT_TRUE(ProgramFolder::signal(first, SIGCONT));
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);

    QByteArray log = ProgramFolder::read(world.log());
    const QRegularExpression stopLine(
            QStringLiteral("INFO: [^\\n]* updateDatabase Uaktualnienie bazy danych [^\\n]* "
                           "przerwane: zatrzymanie programu \\(wersja (\\d+)\\)"));
    const QRegularExpressionMatch stop = stopLine.match(QString::fromUtf8(log));
    ASSERT_TRUE(stop.hasMatch()) << log.constData();
    EXPECT_FALSE(log.contains("ERROR")) << log.constData();
    const int reached = versionOf(database);
    EXPECT_EQ(reached, stop.captured(1).toInt());
    EXPECT_GT(reached, 100);
    EXPECT_LT(reached, MainSchema::currentVersion);
    EXPECT_TRUE(ProgramFolder::read(world.ini_path()).contains("PrzerwaneUaktualnienie="));

    // The next start says that it finishes the upgrade, and finishes it.
    QProcess next;
    const qsizetype logFrom = log.size();
    ProgramFolder::start(next, world.environment());
    ASSERT_TRUE(world.waitForWindow(next, logFrom))
            << next.readAllStandardError().toStdString()
            << ProgramFolder::read(world.log()).mid(logFrom).constData();
    ASSERT_TRUE(ProgramFolder::signal(next, SIGTERM));
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0);
    log = ProgramFolder::read(world.log()).mid(logFrom);
    EXPECT_TRUE(log.contains("INFO: ") && log.contains("Dokończenie uaktualnienia bazy danych "
                                                       "przerwanego przy zamykaniu programu"))
            << log.constData();
    EXPECT_TRUE(log.contains(QStringLiteral(" dokończone: wersja %1.")
                                     .arg(MainSchema::currentVersion)
                                     .toUtf8()))
            << log.constData();
    EXPECT_FALSE(log.contains("ERROR")) << log.constData();
    EXPECT_EQ(versionOf(database), MainSchema::currentVersion);
    EXPECT_EQ(documentsOf(database), before);
    // Said once: the start after that has nothing to finish.
    const QString ini = QString::fromUtf8(ProgramFolder::read(world.ini_path()));
    EXPECT_FALSE(ini.contains(QRegularExpression(QStringLiteral("PrzerwaneUaktualnienie=\\S"))))
            << ini.toStdString();
}

// What the user sees while the start finishes an upgrade a stop cut short: the splash
// window says so under its picture, and nothing is asked.
TEST_F(AppTest, TheStartThatFinishesAnInterruptedUpgradeSaysSoOnTheSplashWindow)
{
    const QString database = dataFolder() + QStringLiteral("db/Kortum.fdb");
    ASSERT_NO_FATAL_FAILURE(placeOlderDatabase(100));
    // As the stopped run left its note.
    writeIni(QStringLiteral("[Connection]\nPrzerwaneUaktualnienie=%1\n").arg(database).toUtf8());
    setFirstRunDatabase([] {
        createMissingDatabases(*getConfiguration(), getIniFile(), getLogging());
    });
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    const auto noUpgrade = qScopeGuard([] { TFormDatabase::setSchemaUpgrade({}); });

    // The splash window is painted at once whenever its text changes; a timer looks at it
    // each time.
    QStringList seen;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&seen] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            const auto *splash = qobject_cast<TFormSplashScreen *>(window);
            if (splash && !splash->notice().isEmpty() && !seen.contains(splash->notice()))
                seen << splash->notice();
        }
    });
    watch.start();
    App *app = newKortum();
    whenRunning([] { FormMain->close(); });
    ASSERT_TRUE(app->run());
    app->release();
    watch.stop();

    EXPECT_EQ(seen, QStringList{QStringLiteral("Dokończenie uaktualnienia bazy danych przerwanego "
                                               "przy zamykaniu programu…")});
    EXPECT_EQ(env.presenter().count(), 0);
    EXPECT_EQ(versionOf(database), MainSchema::currentVersion);
}
