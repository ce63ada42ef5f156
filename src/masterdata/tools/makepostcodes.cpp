// Builds the read-only post-code database "kody.fdb" (table T: code C, town V)
// from the post-code list "C;V" in UTF-8. Without the list the table is empty.
//
//     makepostcodes <postcodes.csv> <kody.fdb>

#include <database/databasecreator.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <ibase.h>

#include <cstdio>

namespace {

const QString connectionName = QStringLiteral("makepostcodes");

// Returns false so that a caller can report and fail in one statement; main() uses the comma
// operator to return an exit code instead.
bool fail(const QString &text)
{
    std::fprintf(stderr, "makepostcodes: %s\n", qPrintable(text));
    return false;
}

bool run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        return fail(sql + QStringLiteral(": ") + query.lastError().text());
    return true;
}

bool fillTable(QSqlDatabase &db, const QString &csvPath, int *rows)
{
    if (!run(db, QStringLiteral("CREATE TABLE T (C VARCHAR(6) NOT NULL, "
                                "V VARCHAR(60) NOT NULL)")))
        return false;
    QFile csv(csvPath);
    // Failing to open the list is not an error: the answer is true, so main() goes on to finish
    // the file with an empty table.
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "makepostcodes: %s not found, the table stays empty\n",
                     qPrintable(csvPath));
        return true;
    }
    // The rows go in as one transaction, so a row that is refused takes back those inserted before
    // it.
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO T (C, V) VALUES (?, ?)")))
        return fail(insert.lastError().text());
    QTextStream in(&csv);
    in.setEncoding(QStringConverter::Utf8);
    // The first line is dropped as the heading whatever it contains, so a list without a heading
    // would lose its first post code.
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (header) {
            header = false;
            continue;
        }
        // Only the first semicolon separates: "00-001;Town;x" gives the code 00-001 and the town
        // "Town;x". A line without one is skipped and not counted.
        const int separator = line.indexOf(QLatin1Char(';'));
        if (separator < 0)
            continue;
        insert.bindValue(0, line.left(separator).trimmed());
        insert.bindValue(1, line.mid(separator + 1).trimmed());
        if (!insert.exec()) {
            db.rollback();
            return fail(line + QStringLiteral(": ") + insert.lastError().text());
        }
        ++*rows;
    }
    if (!db.commit())
        return fail(db.lastError().text());
    // The index is created after the commit, so it is built once over the finished rows instead of
    // growing with each insert.
    return run(db, QStringLiteral("CREATE INDEX IX_T_C ON T (C)"));
}

// The engine itself then refuses every write to the file.
bool makeReadOnly(const QString &path, const DatabaseCredentials &credentials)
{
    const QByteArray user = credentials.user.toUtf8();
    const QByteArray password = credentials.password.toUtf8();
    // The parameter block is a version byte followed by entries of tag, length and data: a user
    // "AB" is the tag, 2, A, B. The length is a single byte, so a name or password must not exceed
    // 255 bytes.
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_password)).append(char(password.size())).append(password);
    dpb.append(char(isc_dpb_set_db_readonly)).append(char(1)).append(char(1));
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    const QByteArray file = path.toLocal8Bit();
    // Attaching with this block is what sets the read-only mode, so nothing is left to do but
    // detach. A non-zero result means failure, and there is then no attachment to close.
    if (isc_attach_database(status, 0, file.constData(), &handle, short(dpb.size()),
                            dpb.constData())) {
        char message[512];
        const ISC_STATUS *vector = status;
        // fb_interpret() writes one message and moves the vector on; called once, it gives the
        // first message only.
        fb_interpret(message, sizeof message, &vector);
        return fail(QString::fromLocal8Bit(message));
    }
    isc_detach_database(status, &handle);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program's own name counts as the first argument. Wrong usage exits with 2, a failed
    // build with 1.
    if (arguments.size() != 3)
        return fail(QStringLiteral("usage: makepostcodes <postcodes.csv> <kody.fdb>")), 2;
    const QString csvPath = arguments.at(1);
    const QString target = arguments.at(2);
    // The database is built under a temporary name beside the target, and a remnant of an
    // interrupted run is deleted first, so an unfinished file never bears the target's name.
    const QString building = target + QStringLiteral(".building");
    QFile::remove(building);

    const DatabaseCredentials credentials;
    QString error;
    if (!createEmptyDatabase(building, credentials, &error))
        return fail(error), 1;
    int rows = 0;
    bool ok = openDatabaseConnection(connectionName, building, credentials, &error);
    if (!ok) {
        fail(error);
    } else {
        // The connection is already open, hence false for opening it. The handle lives only in
        // this block, because Qt requires it to be gone before removeDatabase().
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        ok = fillTable(db, csvPath, &rows);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    // This comes after the connection is closed, since Firebird needs exclusive access to switch a
    // database to read-only.
    ok = ok && makeReadOnly(building, credentials);
    // QFile::rename() does not replace an existing file, so the old target has to go first.
    QFile::remove(target);
    if (!ok || !QFile::rename(building, target)) {
        QFile::remove(building);
        return 1;
    }
    std::printf("makepostcodes: %d post-code rows in %s\n", rows, qPrintable(target));
    return 0;
}
