#pragma once

#include "datasetcatalog.h"
#include "listquery.h"
#include "tabledataset.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class IConfiguration;
class IIniFile;
class ILogging;

// The data module: the connections to the main and the scratch database and
// every dataset through which the program reads and writes them. One instance
// serves the whole run (formDatabase()); it is never shown.
//
// Both connections work in autocommit: each statement is committed when it
// ends. A write of several statements goes through DatabaseTransaction.
// Values always reach SQL as bound parameters; the overloads without values
// are for fixed texts only.
class TFormDatabase : public QObject
{
    Q_OBJECT

public:
    explicit TFormDatabase(QObject *parent = nullptr);
    // Empties the scratch tables of the edited document and its printouts,
    // then disconnects.
    ~TFormDatabase() override;

    // The name of the local server: the embedded engine opens a plain path.
    static QString localServerName();

    // Services default to getConfiguration(), getIniFile() and getLogging().
    void setup(IConfiguration *configuration, IIniFile *iniFile, ILogging *logging);

    // "Connection"/"Server", default localServerName().
    QString getServer() const;
    // "Connection"/"Database", default the configuration's working database.
    // A missing local file falls back to that default (written back to the
    // ini only when the ini named another file).
    QString getDatabasePath() const;
    void setDatabaseName(const QString &server, const QString &path);
    // Connects, runs the schema upgrade, then opens the edition's tables.
    bool connectDatabase(const QString &server, const QString &path);
    bool openDatabase();
    void disconnectDatabase(bool commit);
    // Closes and reopens the main connection only; every dataset of the main
    // database is left closed. False when the connection could not be reopened.
    bool reconnect();
    bool isConnected() const;
    // The last reconnect() could not open the main connection again (server
    // down, network cut): the next save tries once more.
    bool connectionLost() const { return m_connectionLost; }
    // How often reconnect() opened the main connection again: what was read
    // over it before a change of this number may be older than the server's rows.
    int reopenings() const { return m_reopenings; }
    void commitDatabase();
    void commitTmpDatabase();

    QSqlDatabase mainDatabase() const;
    QSqlDatabase tempDatabase() const;
    // "server:path" for a remote server, the plain path for the local one.
    QString mainDatabaseName() const;

    // Runs one statement on the main database; false (and one log line, ERROR
    // or DEBUG as asked) when it fails.
    bool useDynamic(const QString &sql, bool reconnectAfter, bool logAsError);
    bool useDynamic(const QString &sql, const QVariantList &values, bool reconnectAfter,
                    bool logAsError);
    // A new query on the main database for callers that run their own text.
    QSqlQuery getDynamicQuery() const;
    bool isEntryExists(const QString &sql, const QVariantList &values = {});
    // The full number of rows the statement yields; 0 on failure.
    int getRecordCount(const QString &sql, const QVariantList &values = {});
    bool openReportSql(const QString &sql, const QVariantList &values = {});
    void closeReportSql();
    // False once some table used up its 255 record formats.
    bool formatsBelowLimit();

    // Master-data tables and lists by kind number (0..13); null otherwise.
    TableDataset *getTable(int kind) const;
    ListQuery *getQuery(int kind) const;
    // Re-reads the table of the kind and finds the row whose column equals
    // value exactly; its index, or -1.
    int locate(int kind, const QString &column, const QString &value);

    // Shows the lines of one stored document in wystawionePozycje. Only the
    // line tables and number columns in DatasetCatalog::lineTables() are
    // accepted; false for any other or when the query fails.
    bool loadDocumentItems(const QString &itemsTable, const QString &keyColumn,
                           const QVariant &number);
    // Display precision of the price fields: 0..4 places, anything else 2.
    void setDecimals(int decimals);

    // Text typed into a cell of the edited lines (pozycje): cleaned as a
    // decimal number ("12.5" -> 12.5, "abc" -> 0) and stored as a double.
    bool pozycjeILOSCSetText(int row, const QString &text);
    bool pozycjeNETTO_JEDNSetText(int row, const QString &text);
    bool pozycjeNETTOSetText(int row, const QString &text);
    bool pozycjeKWOTAVATSetText(int row, const QString &text);
    bool pozycjeBRUTTOSetText(int row, const QString &text);
    bool pozycjeBRUTTO_JEDNSetText(int row, const QString &text);
    bool pozycjeRABATPRSetText(int row, const QString &text);

    // The change guard of the edited lines: while false, changes of pozycje
    // are not announced (the line recalculation clears it around its own
    // writes).
    bool positionsEventsOn() const { return m_positionsEventsOn; }
    void setPositionsEventsOn(bool on) { m_positionsEventsOn = on; }

    DatasetCatalog &datasets() { return *m_catalog; }
    const DatasetCatalog &datasets() const { return *m_catalog; }

#define KORTUM_TABLE_ACCESSOR(name) \
    TableDataset *name() const { return m_catalog->table(QStringLiteral(#name)); }
#define KORTUM_QUERY_ACCESSOR(name) \
    ListQuery *name() const { return m_catalog->query(QStringLiteral(#name)); }
    KORTUM_MAIN_TABLES(KORTUM_TABLE_ACCESSOR)
    KORTUM_SCRATCH_TABLES(KORTUM_TABLE_ACCESSOR)
    KORTUM_QUERIES(KORTUM_QUERY_ACCESSOR)
#undef KORTUM_TABLE_ACCESSOR
#undef KORTUM_QUERY_ACCESSOR

    // What runs between opening the connection and opening the tables. The
    // default opens the main connection (retrying once after the database
    // service step) and checks the schema version. Tests may replace it;
    // an empty function restores the default.
    using SchemaUpgrade = std::function<void(TFormDatabase &)>;
    static void setSchemaUpgrade(SchemaUpgrade upgrade);

signals:
    // A field of a line in pozycje changed while the guard was on: the line
    // recalculation of the issuing tab connects here. The guard is off while
    // the signal runs, so the handler's own writes do not come back.
    void positionChanged(int row, const QString &column);
    // A register list moved to another row (its item preview is loaded first).
    void listScrolled(ListQuery *list, int row);
    // A post or delete on a main-database dataset was committed.
    void committed();

private:
    bool setPositionText(int row, const QString &column, const QString &text);
    void openMainAndCheckVersion();
    // Closes the main connection, ending what the driver holds of a transaction.
    static void closeMain(QSqlDatabase &main);
    void closeAllDatasets();
    // Ends the cursors that lists outside the data module keep open on both
    // connections (OpenCursors), before a connection closes.
    void releaseCursors();
    void emptyScratchTables();
    void onPositionsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onListScrolled(ListQuery *list, int row);
    IConfiguration *configuration() const;
    IIniFile *iniFile() const;
    ILogging *logging() const;
    void logError(const QString &operation, const QString &message) const;
    void logDebug(const QString &operation, const QString &message) const;

    QString m_mainConnection;
    QString m_tempConnection;
    std::unique_ptr<DatasetCatalog> m_catalog;
    IConfiguration *m_configuration = nullptr;
    IIniFile *m_iniFile = nullptr;
    ILogging *m_logging = nullptr;
    bool m_positionsEventsOn = true;
    bool m_connectionLost = false;
    int m_reopenings = 0;
};

// The one data module; tests install their own and reset it with nullptr.
// A module installs itself when none is installed and uninstalls on destruction.
TFormDatabase *formDatabase();
void setFormDatabase(TFormDatabase *module);

// The database-server service needs no starting on Linux (the embedded engine
// runs in process); nothing is recorded.
void startDatabaseService();

// The local server always; another server ("host" or "host/port") when its
// Firebird port (3050 unless named) accepts a connection within a few seconds.
bool isDatabaseServerReachable(const QString &server);

// Free functions over the one module; each answers its neutral result (false,
// 0, an empty text, null) when no module is installed.
bool connectFromSettings();
bool connectTo(const QString &server, const QString &path);
void disconnectDatabase(bool commit);
bool reconnect();
bool isConnected();
void commitDatabase();
void commitTmpDatabase();
QString getServer();
QString getDatabasePath();

bool useDynamic(const QString &sql, bool reconnectAfter, bool logAsError);
bool useDynamic(const QString &sql, const QVariantList &values, bool reconnectAfter,
                bool logAsError);
QSqlQuery getDynamicQuery();
bool isEntryExists(const QString &sql, const QVariantList &values = {});
int getRecordCount(const QString &sql, const QVariantList &values = {});
bool openReportSql(const QString &sql, const QVariantList &values = {});
void closeReportSql();
bool formatsBelowLimit();
TableDataset *getTable(int kind);
ListQuery *getQuery(int kind);
bool locate(int kind, const QString &column, const QString &value);
