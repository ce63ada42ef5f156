/*
 * Owns two named QIBASE connections, main and scratch, and drives the datasets of one catalog over
 * them. connectDatabase() is the full path: it drops the old connection, points both at new files,
 * probes the server, runs the schema step and opens the tables that the edition uses. Outcomes
 * travel two ways, as a bool and as an error kind set through setError(), which later steps read
 * back. Datasets and foreign cursors are closed before the connection under them, and reconnect()
 * renews the main connection alone. Signals of the catalog's datasets are passed on as the
 * module's own, with the item preview loaded and the edit guard applied on the way.
 */
#include "tformdatabase.h"

#include "dataaccess.h"
#include "databasecreator.h"
#include "databasetransaction.h"
#include "displayformat.h"
#include "opencursors.h"
#include "schemaupgrade.h"
#include "serveranswer.h"

#include <frame/amounts.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/network.h>
#include <frame/startuperrorstate.h>
#include <platform/openfiles.h>

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

#include <optional>

namespace {

// Shared by every instance in the process; while it is empty, connectDatabase() runs
// openMainAndCheckVersion() instead.
TFormDatabase::SchemaUpgrade s_schemaUpgrade;

const QString connectionSection = QStringLiteral("Connection");
const QString sourcePrefix = QStringLiteral("CommonCode\\database\\DatabaseF ");
constexpr int firebirdPort = 3050;
constexpr int probeTimeoutMs = 3000;
// Lowest VERSION value accepted without an error: 125 sets error kind 4, while 126 and anything
// higher pass.
constexpr int schemaVersion = 126;

// "host" or "host/port", as the Firebird client writes a server; -1 for no port.
void splitServer(const QString &server, QString *host, int *port)
{
    // The last slash divides the text, and only a number from 1 to 65535 after it counts as a
    // port. "db1/3051" gives host "db1" and port 3051; "db1/abc" and "db1/70000" stay whole as the
    // host with port -1. A slash in first place is not treated as a separator.
    const int slash = server.lastIndexOf(QLatin1Char('/'));
    bool ok = false;
    const int number = slash > 0 ? server.mid(slash + 1).toInt(&ok) : 0;
    if (ok && number > 0 && number < 65536) {
        *host = server.left(slash);
        *port = number;
    } else {
        *host = server;
        *port = -1;
    }
}


QString queryError(const QSqlQuery &query)
{
    return query.lastError().text();
}

// Values bind by position, so their order must match the question marks in the text. After false
// the reason is still in the query, whichever of prepare or exec failed, and queryError() reads it
// from there.
bool execute(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

// The local server is the embedded engine in this process; any other host is
// probed on its Firebird port.
bool isDatabaseServerReachable(const QString &server)
{
    // The embedded engine listens on no port, so a probe would wrongly report it as absent.
    if (server == TFormDatabase::localServerName())
        return true;
    QString host;
    int port = -1;
    splitServer(server, &host, &port);
    // "db1" is probed on 3050 and "db1/3051" on 3051, with 3000 ms given to the probe.
    return isServerReachable(host, port > 0 ? quint16(port) : quint16(firebirdPort),
                             probeTimeoutMs);
}

// Qt keeps connections in one process-wide table and replaces an entry that is added again under
// the same name. The counter therefore gives each instance its own pair of names, so a second
// module cannot take over the connections of the first. The connections are only registered here,
// not opened.
TFormDatabase::TFormDatabase(QObject *parent)
    : QObject(parent)
{
    static QAtomicInt s_counter;
    const int id = s_counter.fetchAndAddRelaxed(1);
    m_mainConnection = QStringLiteral("formdatabase-main-%1").arg(id);
    m_tempConnection = QStringLiteral("formdatabase-scratch-%1").arg(id);
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_mainConnection);
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_tempConnection);
    m_catalog = std::make_unique<DatasetCatalog>(mainDatabase(), tempDatabase());

    for (TableDataset *table : m_catalog->mainTables())
        QObject::connect(table, &TableDataset::committed, this, &TFormDatabase::committed);
    QObject::connect(Wykresy(), &TableDataset::committed, this, &TFormDatabase::committed);
    for (ListQuery *query : m_catalog->queries()) {
        QObject::connect(query, &ListQuery::committed, this, &TFormDatabase::committed);
        // The signal carries only the row, so the lambda captures the list that sent it.
        QObject::connect(query, &ListQuery::afterScroll, this,
                         [this, query](int row) { onListScrolled(query, row); });
    }
    QObject::connect(pozycje(), &QAbstractItemModel::dataChanged, this,
                     &TFormDatabase::onPositionsChanged);
    // The first module installs itself; a later one leaves the installed module in place.
    if (!formDatabase())
        setFormDatabase(this);
}

TFormDatabase::~TFormDatabase()
{
    // Must come before the disconnect, which closes the scratch connection needed for the deletes.
    if (tempDatabase().isOpen())
        emptyScratchTables();
    disconnectDatabase(true);
    // disconnectDatabase() returns early when the main connection is already closed and then
    // leaves the datasets alone, so they are closed here in any case.
    closeAllDatasets();
    // The catalog was built on both connections. Its datasets have to be gone before
    // removeDatabase(), because Qt warns about a connection still in use and leaves its queries
    // unusable.
    m_catalog.reset();
    QSqlDatabase::removeDatabase(m_mainConnection);
    QSqlDatabase::removeDatabase(m_tempConnection);
    if (formDatabase() == this)
        setFormDatabase(nullptr);
}

QString TFormDatabase::localServerName()
{
    return QStringLiteral("localhost");
}

// The pointers are borrowed: nothing here deletes them, so they must outlive the module. A null
// one makes the matching getter fall back to the global service.
void TFormDatabase::setup(IConfiguration *configuration, IIniFile *iniFile, ILogging *logging)
{
    m_configuration = configuration;
    m_iniFile = iniFile;
    m_logging = logging;
}

IConfiguration *TFormDatabase::configuration() const
{
    return m_configuration ? m_configuration : getConfiguration();
}

IIniFile *TFormDatabase::iniFile() const
{
    return m_iniFile ? m_iniFile : getIniFile();
}

ILogging *TFormDatabase::logging() const
{
    return m_logging ? m_logging : &getLogging();
}

void TFormDatabase::logError(const QString &operation, const QString &message) const
{
    logging()->error(sourcePrefix + operation + QLatin1Char(' ') + message);
}

void TFormDatabase::logDebug(const QString &operation, const QString &message) const
{
    logging()->debug(sourcePrefix + operation + QLatin1Char(' ') + message);
}

QSqlDatabase TFormDatabase::mainDatabase() const
{
    // The false stops Qt from opening the connection as a side effect of the lookup. Without it a
    // mere isOpen() test could connect.
    return QSqlDatabase::database(m_mainConnection, false);
}

QSqlDatabase TFormDatabase::tempDatabase() const
{
    return QSqlDatabase::database(m_tempConnection, false);
}

QString TFormDatabase::mainDatabaseName() const
{
    const QSqlDatabase db = mainDatabase();
    if (db.hostName().isEmpty())
        return db.databaseName();
    // Port -1 means none was named and is left out: host "db1" gives "db1:path" without a port and
    // "db1/3051:path" with port 3051.
    const QString port = db.port() > 0 ? QLatin1Char('/') + QString::number(db.port()) : QString();
    return db.hostName() + port + QLatin1Char(':') + db.databaseName();
}

QString TFormDatabase::getServer() const
{
    return iniFile()->getString(connectionSection, QStringLiteral("Server"), localServerName());
}

QString TFormDatabase::getDatabasePath() const
{
    const QString configured = configuration()->databasePath();
    const QString path = iniFile()->getString(connectionSection, QStringLiteral("Database"),
                                              configured);
    // A path on another server cannot be checked from this machine, so it is returned as it
    // stands. Only a local path that differs from the configured one and does not exist goes on to
    // the fallback.
    if (path == configured || QFileInfo::exists(path) || getServer() != localServerName())
        return path;
    // A local file that is gone: back to the working database of the data folder.
    try {
        // A failure to write the ini is only logged; the caller still gets the configured path,
        // and the next call tries the write again.
        iniFile()->setString(connectionSection, QStringLiteral("Database"), configured);
    } catch (const std::exception &e) {
        logError(QStringLiteral("TFormDatabase::getDatabasePath"),
                 QString::fromLocal8Bit(e.what()));
    }
    return configured;
}

// Only sets the connection parameters, opening nothing. Both connections are closed first, because
// Qt applies such settings at the next open and not to a connection already open.
void TFormDatabase::setDatabaseName(const QString &server, const QString &path)
{
    logDebug(QStringLiteral("TFormDatabase::setDatabaseName"),
             QStringLiteral("serwer: ") + server + QStringLiteral(" db: ") + path);
    closeAllDatasets();
    releaseCursors();
    QSqlDatabase main = mainDatabase();
    QSqlDatabase temp = tempDatabase();
    closeMain(main);
    temp.close();
    const QString user = iniFile()->getString(connectionSection, QStringLiteral("User"),
                                              DatabaseCredentials::defaultUser());
    const QString password = iniFile()->getString(
            connectionSection, QStringLiteral("Password"), DatabaseCredentials::defaultPassword());
    // The local server is the embedded engine: a plain path, no host.
    QString host;
    // Port -1 is Qt's value for "use the driver's default", so it can be handed to setPort()
    // unchanged.
    int port = -1;
    if (server != localServerName())
        splitServer(server, &host, &port);
    main.setHostName(host);
    main.setPort(port);
    main.setDatabaseName(path);
    main.setUserName(user);
    main.setPassword(password);
    // The scratch database has no host whatever the main server is, so it is a file on this
    // machine. It shares the user and password of the main one.
    temp.setHostName(QString());
    temp.setDatabaseName(configuration()->tempDatabasePath());
    temp.setUserName(user);
    temp.setPassword(password);
}

void TFormDatabase::setSchemaUpgrade(SchemaUpgrade upgrade)
{
    s_schemaUpgrade = std::move(upgrade);
}

// Returns nothing; the outcome is the error kind, 3 when the main connection cannot be opened and
// 4 when the schema is too old. connectDatabase() reads it through getErrorKind().
void TFormDatabase::openMainAndCheckVersion()
{
    QSqlDatabase main = mainDatabase();
    if (!main.isOpen() && !main.open()) {
        startDatabaseService();
        if (!main.open()) {
            setError(3, 0);
            return;
        }
    }
    QSqlQuery query(main);
    int version = 0;
    // A failed query or an empty VERSION table leaves version at 0, so such a database is reported
    // as outdated with version 0.
    if (query.exec(QStringLiteral("SELECT VERSION FROM VERSION")) && query.next())
        version = query.value(0).toInt();
    if (version < schemaVersion)
        setError(4, version);
}

bool TFormDatabase::connectDatabase(const QString &server, const QString &path)
{
    // Kinds 3, 4 and 5 are the ones set while connecting; left over from an earlier attempt, a 4
    // would be read below as the result of this one. Kinds 1 and 2 are kept.
    if (getErrorKind() > 2)
        resetErrors();
    m_connectionLost = false;
    disconnectDatabase(true);
    // From here on both connections point at the new target, even if one of the checks below ends
    // the attempt.
    setDatabaseName(server, path);
    if (!isDatabaseServerReachable(server)) {
        setError(3, 0);
        showMessage(25);
        return false;
    }
    // The embedded engine takes a new attachment to a file it still holds open under
    // this name, one replaced on disk since (an undone import) too: nothing is opened,
    // let alone upgraded, on that file.
    if (server == localServerName() && processHoldsReplacedFile(path)) {
        setError(3, 0);
        logError(QStringLiteral("TFormDatabase::connectDatabase"),
                 QStringLiteral("silnik bazy trzyma otwarty zastąpiony plik ") + path);
        return false;
    }
    // A replacement function takes over the whole step, including opening the main connection, and
    // must report trouble through setError() since it returns nothing.
    if (s_schemaUpgrade)
        s_schemaUpgrade(*this);
    else
        openMainAndCheckVersion();
    // An upgrade stopped because the program is ending left the tables between two
    // versions: they are not opened, and the next start goes on with the upgrade.
    if (getErrorKind() == 4 && upgradeStoppedOnRequest())
        return false;
    // Another desk is upgrading the database: this one does not stay connected to
    // a database it cannot use, and is told to connect again later.
    if (getErrorKind() == 4 && upgradeRunsElsewhere()) {
        disconnectDatabase(true);
        return false;
    }
    // True means that the edition's tables opened. An outdated schema that reached this point
    // keeps error kind 4 beside that result, so the version has to be judged by getErrorKind().
    return openDatabase();
}

bool TFormDatabase::openDatabase()
{
    logDebug(QStringLiteral("TFormDatabase::openDatabase"),
             QStringLiteral("db: ") + mainDatabaseName());
    QSqlDatabase main = mainDatabase();
    QSqlDatabase temp = tempDatabase();
    // The scratch connection is tried only once the main one is open. That is why main.isOpen()
    // below tells which of the two failed and whose error text to log.
    if ((!main.isOpen() && !main.open()) || (!temp.isOpen() && !temp.open())) {
        setError(3, 0);
        const QString message = main.isOpen() ? temp.lastError().text()
                                              : main.lastError().text();
        logError(QStringLiteral("TFormDatabase::openDatabase"), message);
        return false;
    }

    // The edition decides how many tables open: 17 for edition 1 (the 16 common ones and
    // Zlecenia), 24 for edition 2, 25 for edition 3 with WarunkiSerwisu, and 18 for edition 4. A
    // table added here also belongs in the closing list of disconnectDatabase().
    const int edition = configuration()->editionType();
    std::vector<TableDataset *> order{Numeracje(), Towary(), Kontrahenci(), Sprzedawcy(),
                                      Bank(), GrupyK(), GrupyT(), KP(), Noty(),
                                      Faktury_koryg_RR(), Faktury_koryg(), Faktury_proforma(),
                                      Faktury(), Uwagi(), Teksty(), pozycje()};
    if (edition != 4)
        order.push_back(Zlecenia());
    if (edition != 1) {
        order.push_back(Faktury_zbiorcze());
        order.push_back(Zdarzenia());
        if (edition != 4) {
            for (TableDataset *table : {Zakupowe(), Faktury_zal(), Faktury_expo(),
                                        Faktury_zagr(), Ksiega()})
                order.push_back(table);
        }
        if (edition == 3)
            order.push_back(WarunkiSerwisu());
    }
    // It is all or nothing: the first table that fails sets error kind 5, and the disconnect
    // closes those opened before it.
    for (TableDataset *table : order) {
        if (!table->open()) {
            setError(5, 0);
            logError(QStringLiteral("TFormDatabase::openDatabase"), table->errorText());
            disconnectDatabase(false);
            return false;
        }
    }
    return true;
}

// Covers lists, main tables and scratch tables, but leaves both connections open.
void TFormDatabase::closeAllDatasets()
{
    for (ListQuery *query : m_catalog->queries())
        query->close();
    for (TableDataset *table : m_catalog->mainTables())
        table->close();
    for (TableDataset *table : m_catalog->scratchTables())
        table->close();
}

void TFormDatabase::disconnectDatabase(bool commit)
{
    Q_UNUSED(commit); // autocommit: nothing is left uncommitted to decide on
    m_connectionLost = false;
    releaseServerAttachment();
    QSqlDatabase main = mainDatabase();
    // Repeated calls are harmless to the state, but with the main connection already closed
    // neither the datasets nor the scratch connection are touched. releaseServerAttachment() above
    // runs either way.
    if (!main.isOpen())
        return;
    // Closing mirrors the opening order of openDatabase() backwards, with the lists L_Sprzedawcy,
    // L_Kontrahenci and L_Towary placed just before their tables.
    const int edition = configuration()->editionType();
    std::vector<QAbstractItemModel *> order;
    if (edition != 1) {
        if (edition == 3)
            order.push_back(WarunkiSerwisu());
        if (edition != 4) {
            for (TableDataset *table : {Ksiega(), Faktury_zagr(), Faktury_expo(),
                                        Faktury_zal(), Zakupowe()})
                order.push_back(table);
        }
        order.push_back(Zdarzenia());
        order.push_back(Faktury_zbiorcze());
    }
    if (edition != 4)
        order.push_back(Zlecenia());
    for (QAbstractItemModel *model :
         std::initializer_list<QAbstractItemModel *>{
                 Teksty(), Uwagi(), Faktury(), Faktury_proforma(), Faktury_koryg(),
                 Faktury_koryg_RR(), Noty(), KP(), GrupyT(), GrupyK(), Bank(), L_Sprzedawcy(),
                 Sprzedawcy(), L_Kontrahenci(), Kontrahenci(), L_Towary(), Towary(),
                 Numeracje()})
        order.push_back(model);
    for (QAbstractItemModel *model : order) {
        // QAbstractItemModel has no close(), so the cast finds which of the two dataset types the
        // entry is.
        if (auto *table = qobject_cast<TableDataset *>(model))
            table->close();
        else if (auto *query = qobject_cast<ListQuery *>(model))
            query->close();
    }
    // Whatever else is open goes with its connection.
    closeAllDatasets();
    // Cursors held by lists outside the catalog must end before the connections they read from are
    // closed.
    releaseCursors();
    tempDatabase().close();
    closeMain(main);
}

void TFormDatabase::releaseCursors()
{
    OpenCursors::release(m_mainConnection);
    OpenCursors::release(m_tempConnection);
}

// Scratch tables and the scratch connection are left alone, so the lines being edited survive a
// reconnect. Callers must reopen the main datasets they need, as none is reopened here.
bool TFormDatabase::reconnect()
{
    for (ListQuery *query : m_catalog->queries())
        query->close();
    for (TableDataset *table : m_catalog->mainTables())
        table->close();
    OpenCursors::release(m_mainConnection);
    QSqlDatabase main = mainDatabase();
    closeMain(main);
    m_connectionLost = !main.open();
    if (m_connectionLost)
        return false;
    // Counted only after a successful reopening; connections made by connectDatabase() do not
    // change it.
    ++m_reopenings;
    // A transaction the driver still named when the connection closed (ended
    // while it stood closed) is gone with its attachment: forgotten, so that
    // every statement from here on runs in a transaction of the new one.
    main.rollback();
    DatabaseTransaction::connectionReopened(main);
    return true;
}

void TFormDatabase::closeMain(QSqlDatabase &main)
{
    // The driver keeps its transaction's handle past a close: ended first
    // (a lost attachment answers at once), it is not taken over by the next
    // open of the connection.
    if (main.isOpen())
        main.rollback();
    main.close();
}

bool TFormDatabase::isConnected() const
{
    // Tells whether the main connection was opened and not closed since. Nothing is sent to the
    // server, so a cut network does not show here.
    return mainDatabase().isOpen();
}

void TFormDatabase::commitDatabase()
{
    // Every statement on the main connection commits when it ends; a write
    // of several statements commits through its own DatabaseTransaction.
}

void TFormDatabase::commitTmpDatabase()
{
}

void TFormDatabase::emptyScratchTables()
{
    for (TableDataset *table : m_catalog->scratchTables())
        table->close();
    QSqlQuery query(tempDatabase());
    // SQL cannot take a table name as a bound parameter, so the names come from this fixed list
    // and not from a caller.
    for (const char *table : {"CORRECTED_ITEMS_REPORT", "ITEMS_REPORT", "POZYCJE", "STAWKIVAT"}) {
        if (!query.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return; // shutting down: the first failure ends the emptying silently
    }
}

bool TFormDatabase::useDynamic(const QString &sql, bool reconnectAfter, bool logAsError)
{
    return useDynamic(sql, QVariantList(), reconnectAfter, logAsError);
}

// The reconnect runs only after the statement succeeded. False with reconnectAfter set can
// therefore also mean that the statement took effect but the connection did not open again;
// connectionLost() tells the two apart.
bool TFormDatabase::useDynamic(const QString &sql, const QVariantList &values,
                               bool reconnectAfter, bool logAsError)
{
    QString failure;
    {
        // The inner block destroys the query before reconnect() closes the connection it belongs
        // to.
        QSqlQuery query(mainDatabase());
        if (!execute(query, sql, values))
            failure = queryError(query);
    }
    if (failure.isEmpty() && reconnectAfter && !reconnect())
        failure = mainDatabase().lastError().text();
    if (failure.isEmpty())
        return true;
    if (logAsError)
        logError(QStringLiteral("TFormDatabase::useDynamic"), failure);
    else
        logDebug(QStringLiteral("TFormDatabase::useDynamic"), failure);
    return false;
}

QSqlQuery TFormDatabase::getDynamicQuery() const
{
    return QSqlQuery(mainDatabase());
}

// False covers both "no such row" and a failed statement; only the log line separates them.
bool TFormDatabase::isEntryExists(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(mainDatabase());
    query.setForwardOnly(true);
    if (!execute(query, sql, values)) {
        logError(QStringLiteral("TFormDatabase::isEntryExists"), queryError(query));
        return false;
    }
    return query.next();
}

int TFormDatabase::getRecordCount(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(mainDatabase());
    query.setForwardOnly(true);
    if (!execute(query, sql, values)) {
        logError(QStringLiteral("TFormDatabase::getRecordCount"), queryError(query));
        return 0;
    }
    int count = 0;
    // The rows are stepped through because the Firebird driver does not report a result size. The
    // count is of rows returned, so a SELECT COUNT(*) text gives 1, not the number it computed.
    while (query.next())
        ++count;
    return count;
}

bool TFormDatabase::openReportSql(const QString &sql, const QVariantList &values)
{
    ListQuery *report = reportSql();
    report->close();
    report->setStatement(sql, values);
    // The statement, the driver's description of its columns (a catalogue read for
    // each numeric column) and its rows share one transaction: the end of each one
    // of its own waits for the disk. Opened inside it, the list reads every row.
    // A closed database fails the open, which tells why.
    const QSqlDatabase database = mainDatabase();
    // Empty when the database is closed, as no transaction can start there; open() is then still
    // called to obtain its error text.
    std::optional<DatabaseTransaction> reads;
    if (database.isOpen())
        reads.emplace(database);
    const bool opened = report->open();
    // Runs whether or not the list opened, so the transaction is ended before either return.
    if (reads)
        reads->commit();
    if (!opened) {
        logError(QStringLiteral("TFormDatabase::openReportSql"), report->errorText());
        return false;
    }
    report->fetchAll();
    return true;
}

void TFormDatabase::closeReportSql()
{
    reportSql()->close();
    reportSql()->setStatement(QString());
}

// Firebird gives a table a new format number when its structure changes and stops at 255. The
// query takes the highest number over all tables, so one table at 255 gives false while a maximum
// of 254 still gives true. The column has no alias, hence its name MAX.
bool TFormDatabase::formatsBelowLimit()
{
    DataAccess cursor(mainDatabase(), QStringLiteral("SELECT MAX(RDB$FORMAT) FROM RDB$FORMATS"));
    return cursor.getInt(QStringLiteral("MAX")) != 255;
}

// The numbers are shared with getQuery() and locate(), so a kind must mean the same thing in both
// switches.
TableDataset *TFormDatabase::getTable(int kind) const
{
    switch (kind) {
    case 0: return Bank();
    case 1: return GrupyK();
    case 2: return Grupy_Kontr();
    case 3: return GrupyT();
    case 4: return Grupy_Towary();
    case 5: return Kontrahenci();
    case 6: return Ksiega();
    case 7: return Numeracje();
    case 8: return Sprzedawcy();
    case 9: return stawkiVATZaliczka();
    case 10: return Towary();
    case 11: return Zdarzenia();
    case 12: return Serwis();
    case 13: return Pojazd();
    default: return nullptr;
    }
}

// Only kinds 5, 8, 12 and 13 have a list; the other kinds known to getTable() give null here, so
// callers must check.
ListQuery *TFormDatabase::getQuery(int kind) const
{
    switch (kind) {
    case 5: return L_Kontrahenci();
    case 8: return L_Sprzedawcy();
    case 12: return Q_Serwis();
    case 13: return Q_Pojazd();
    default: return nullptr;
    }
}

int TFormDatabase::locate(int kind, const QString &column, const QString &value)
{
    TableDataset *table = getTable(kind);
    if (value.isEmpty() || !table)
        return -1;
    // An open table is selected again and a closed one is opened, so the index found refers to
    // freshly read rows. It holds only until the table is next read or changed.
    if (!(table->isOpen() ? table->select() : table->open())) {
        // The two ways of reading leave their error in different places: select() in lastError(),
        // open() in errorText().
        logError(QStringLiteral("locate"), table->isOpen() ? table->lastError().text()
                                                           : table->errorText());
        return -1;
    }
    // Only a column of the table itself can be searched.
    if (table->columnOf(column) < 0) {
        logError(QStringLiteral("locate"), QStringLiteral("Field '%1' not found").arg(column));
        return -1;
    }
    return table->locate(column, value);
}

bool TFormDatabase::loadDocumentItems(const QString &itemsTable, const QString &keyColumn,
                                      const QVariant &number)
{
    const QString table = itemsTable.toUpper();
    const auto found = DatasetCatalog::lineTables().constFind(table);
    // Table and number column must match as a pair, compared in upper case, so a known table with
    // the column of another one is refused.
    if (found == DatasetCatalog::lineTables().cend()
            || found.value() != keyColumn.toUpper()) {
        logError(QStringLiteral("TFormDatabase::loadDocumentItems"),
                 QStringLiteral("unknown line table %1.%2").arg(itemsTable, keyColumn));
        return false;
    }
    ListQuery *preview = wystawionePozycje();
    preview->close();
    // Identifiers cannot be bound, so the names are joined into the text, taken from the catalog's
    // entry and not from the arguments. The number itself is bound; a null one matches no row and
    // leaves the preview empty.
    preview->setStatement(QStringLiteral("SELECT LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, "
                                         "KWOTAVAT, BRUTTO FROM ")
                                  + found.key() + QStringLiteral(" WHERE ") + found.value()
                                  + QStringLiteral(" = ?"),
                          {number});
    if (!preview->open()) {
        logError(QStringLiteral("TFormDatabase::loadDocumentItems"), preview->errorText());
        return false;
    }
    return true;
}

void TFormDatabase::setDecimals(int decimals)
{
    m_catalog->setPriceDisplayFormat(displayFormatForDecimals(decimals));
}

// Common path of the seven pozycje...SetText() methods. A text that still is not a number after
// the cleaning leaves the cell unchanged and gives false; otherwise the result is that of
// setValue().
bool TFormDatabase::setPositionText(int row, const QString &column, const QString &text)
{
    QString clean = sanitizeNumber(text, true);
    clean.replace(QLatin1Char(','), QLatin1Char('.'));
    // A half-typed "12," has become "12." by now and ends as "12.0". This must come before the
    // next test: a lone "-," arrives there as "-.0" and is taken as 0, like a bare "-".
    if (clean.endsWith(QLatin1Char('.')))
        clean.append(QLatin1Char('0'));
    if (clean == QLatin1String("-") || clean == QLatin1String("-.0"))
        clean = QStringLiteral("0");
    bool ok = false;
    const double value = clean.toDouble(&ok);
    if (!ok)
        return false;
    return pozycje()->setValue(row, column, value);
}

bool TFormDatabase::pozycjeILOSCSetText(int row, const QString &text)
{
    return setPositionText(row, QStringLiteral("ILOSC"), text);
}

bool TFormDatabase::pozycjeNETTO_JEDNSetText(int row, const QString &text)
{
    return setPositionText(row, QStringLiteral("NETTO_JEDN"), text);
}

bool TFormDatabase::pozycjeNETTOSetText(int row, const QString &text)
{
    return setPositionText(row, QStringLiteral("NETTO"), text);
}

bool TFormDatabase::pozycjeKWOTAVATSetText(int row, const QString &text)
{
    return setPositionText(row, QStringLiteral("KWOTAVAT"), text);
}

bool TFormDatabase::pozycjeBRUTTOSetText(int row, const QString &text)
{
    return setPositionText(row, QStringLiteral("BRUTTO"), text);
}

bool TFormDatabase::pozycjeBRUTTO_JEDNSetText(int row, const QString &text)
{
    return setPositionText(row, QStringLiteral("BRUTTO_JEDN"), text);
}

bool TFormDatabase::pozycjeRABATPRSetText(int row, const QString &text)
{
    return setPositionText(row, QStringLiteral("RABATPR"), text);
}

void TFormDatabase::onPositionsChanged(const QModelIndex &topLeft,
                                       const QModelIndex &bottomRight)
{
    // Only a change of one field is announced, and never from inside the
    // handler that is recomputing the line.
    if (!m_positionsEventsOn || topLeft != bottomRight || !topLeft.isValid())
        return;
    // The model reports a column by position, while listeners get the field name, so they do not
    // depend on the column order.
    const QString column = pozycje()->record().fieldName(topLeft.column());
    // A handler that writes to the same line triggers this slot again, and the cleared guard makes
    // that call return at once; otherwise the two could call each other without end. Setting it to
    // true afterwards restores the earlier state, since the slot gets this far only with the guard
    // on.
    m_positionsEventsOn = false;
    emit positionChanged(topLeft.row(), column);
    m_positionsEventsOn = true;
}

// The preview source is looked up by the list's object name, so renaming a list cuts it off from
// its preview. A list without a lines table, or row -1, loads nothing and leaves the preview as it
// was, yet the signal still goes out.
void TFormDatabase::onListScrolled(ListQuery *list, int row)
{
    const ItemPreviewSource source = m_catalog->itemPreviewSource(list->objectName());
    // The preview is loaded before the signal so that listeners find the lines of the new row. The
    // result is not checked: a failed load is logged there and does not hold back the signal.
    if (!source.linesTable.isEmpty() && row >= 0)
        loadDocumentItems(source.linesTable, source.keyColumn,
                          list->value(row, source.numberColumn));
    emit listScrolled(list, row);
}
