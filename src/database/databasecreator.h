#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;

// Who creates and opens the program's databases. The defaults are those of the
// "Connection" section of the ini file: user "SYSDBA" and the administrator
// password the program has always used.
struct DatabaseCredentials
{
    QString user = defaultUser();
    QString password = defaultPassword();

    static QString defaultUser();
    static QString defaultPassword();
};

// Creates the program's Firebird database files (Qt cannot create one): page
// size 16384, dialect 3, default character set WIN1250, then the tables through
// a Qt connection. A plain path is created by the embedded engine in process.
// Each create refuses an existing file; on failure no file is left behind and
// *error (when given) says why.
// Either way the tables go in with buffered writes; a Forced database gets its
// forced writes (a write to the disk at each commit) once it is complete.
// Buffered ones (no forced writes for good) are for databases whose contents
// may be lost: the scratch database and throw-away test databases.
enum class WriteMode { Forced, Buffered };

bool createMainDatabase(const QString &path, QString *error,
                        const DatabaseCredentials &credentials = DatabaseCredentials(),
                        WriteMode mode = WriteMode::Forced);
bool createScratchDatabase(const QString &path, QString *error,
                           const DatabaseCredentials &credentials = DatabaseCredentials(),
                           WriteMode mode = WriteMode::Forced);

// Switches the forced writes of the database file at path on or off for good.
bool setForcedWrites(const QString &path, const DatabaseCredentials &credentials, bool on,
                     QString *error);

// Only the empty database file, no tables.
bool createEmptyDatabase(const QString &path, const DatabaseCredentials &credentials,
                         QString *error, WriteMode mode = WriteMode::Forced);

// Adds a QIBASE connection named connectionName to the database file at path
// and opens it. The caller removes the connection (QSqlDatabase::removeDatabase)
// when done.
bool openDatabaseConnection(const QString &connectionName, const QString &path,
                            const DatabaseCredentials &credentials, QString *error);

// While it lives, a database being created is given up as soon as `stopAsked`
// answers true (asked from a thread of its own, so it must be safe there): the
// statement running is cancelled, and so is every one after it, so the creation
// fails within moments and leaves no file. For a stop of the program while its
// first start makes its databases.
class DatabaseCreationStop
{
public:
    explicit DatabaseCreationStop(std::function<bool()> stopAsked);
    ~DatabaseCreationStop();

    DatabaseCreationStop(const DatabaseCreationStop &) = delete;
    DatabaseCreationStop &operator=(const DatabaseCreationStop &) = delete;
};

// Loads the embedded engine (an attach that finds no file): the engine puts its
// own handlers of the termination signals in place as it loads, and the program
// takes them back right after, before any work on a database can be cut by them.
void loadDatabaseEngine(const QString &absentPath);

// Creates the main tables, seed rows and VERSION on an open, empty database.
bool createMainSchema(QSqlDatabase &db, QString *error);
bool createScratchSchema(QSqlDatabase &db, QString *error);
