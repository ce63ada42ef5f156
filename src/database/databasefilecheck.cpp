#include "databasefilecheck.h"

#include "databasecreator.h"
#include "mainschema.h"
#include "schemaatversion.h"

#include <platform/processrunner.h>

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

// A table every database of the program has had since its first version.
const QString s_baseTable = QStringLiteral("FAKTURY");

// The engine's own validation; it prints nothing for a sound database.
bool passesValidation(const QString &path, const DatabaseCredentials &credentials,
                      QString *reason)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (tool.isEmpty()) {
        *reason = QStringLiteral("nie znaleziono programu sprawdzającego bazę danych (gfix)");
        return false;
    }
    ProcessRunner runner;
    runner.setEnvironmentValue(QStringLiteral("ISC_USER"), credentials.user);
    runner.setEnvironmentValue(QStringLiteral("ISC_PASSWORD"), credentials.password);
    runner.setTimeout(30 * 60 * 1000);
    const ProcessResult result =
            runner.run(tool, {QStringLiteral("-v"), QStringLiteral("-full"), path});
    const QString output = QString::fromLocal8Bit(result.standardError + result.standardOutput)
                                   .trimmed();
    if (result.succeeded() && output.isEmpty())
        return true;
    const QString detail = !output.isEmpty() ? output.section(QLatin1Char('\n'), 0, 0)
                                             : result.errorText;
    *reason = QStringLiteral("plik nie jest poprawną bazą danych (") + detail
            + QLatin1Char(')');
    return false;
}

// Opens the file in a connection of its own; version receives the stored schema
// version, -1 when the file holds no VERSION row of this program. When given, missing
// receives what the file lacks of the tables and columns of a version this program
// knows.
bool inspect(const QString &path, const DatabaseCredentials &credentials, int *version,
             bool *programTables, QString *reason, QStringList *missing = nullptr)
{
    static QAtomicInt s_counter;
    const QString name = QStringLiteral("databasefilecheck-%1")
                                 .arg(s_counter.fetchAndAddRelaxed(1));
    bool opened = false;
    {
        QString error;
        opened = openDatabaseConnection(name, path, credentials, &error);
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!opened) {
            *reason = QStringLiteral("plik nie jest bazą danych (")
                    + db.lastError().databaseText().trimmed() + QLatin1Char(')');
        } else {
            const QStringList tables = db.tables(QSql::Tables);
            *programTables = tables.contains(QStringLiteral("VERSION"), Qt::CaseInsensitive)
                    && tables.contains(s_baseTable, Qt::CaseInsensitive);
            *version = -1;
            {
                // The query goes before the connection closes, or its open
                // transaction keeps the file attached.
                QSqlQuery q(db);
                if (*programTables && q.exec(QStringLiteral("SELECT VERSION FROM VERSION"))
                    && q.next() && !q.value(0).isNull())
                    *version = q.value(0).toInt();
            }
            if (missing && *version >= 0 && *version <= MainSchema::currentVersion)
                *missing = missingAtVersion(db, *version);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

} // namespace

bool databaseOpensCleanly(const QString &path, const DatabaseCredentials &credentials,
                          QString *reason)
{
    int version = -1;
    bool programTables = false;
    if (!inspect(path, credentials, &version, &programTables, reason))
        return false;
    if (!programTables) {
        *reason = QStringLiteral("plik nie jest bazą danych programu");
        return false;
    }
    return true;
}

bool isUsableProgramDatabase(const QString &path, const DatabaseCredentials &credentials,
                             QString *reason)
{
    if (!QFileInfo(path).isFile()) {
        *reason = QStringLiteral("brak pliku bazy danych");
        return false;
    }
    if (!passesValidation(path, credentials, reason))
        return false;
    int version = -1;
    bool programTables = false;
    QStringList missing;
    if (!inspect(path, credentials, &version, &programTables, reason, &missing))
        return false;
    if (!programTables || version < 0) {
        *reason = QStringLiteral("plik nie jest bazą danych programu");
        return false;
    }
    if (version > MainSchema::currentVersion) {
        *reason = QStringLiteral("baza danych pochodzi z nowszej wersji programu (wersja %1)")
                          .arg(version);
        return false;
    }
    if (!missing.isEmpty()) {
        // The first few are enough to tell a hollow or damaged file.
        const qsizetype shown = 5;
        *reason = QStringLiteral("plik nie jest pełną bazą danych programu (brak: ")
                + QStringList(missing.mid(0, shown)).join(QStringLiteral(", "))
                + (missing.size() > shown ? QStringLiteral(" i %1 innych").arg(missing.size() - shown)
                                          : QString())
                + QLatin1Char(')');
        return false;
    }
    return true;
}
