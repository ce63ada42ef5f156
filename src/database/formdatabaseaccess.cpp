/*
 * Free functions forward database calls to one shared module pointer, so callers need not hold the
 * module. setFormDatabase has to register it first. Until then, and again after a null is set,
 * calls do nothing or return a neutral value such as false, 0, an empty string or null.
 */
#include "tformdatabase.h"

// The data module of the run, and the calls the program makes through it
// without holding it.

namespace {

// Not owned: replacing or clearing the pointer deletes nothing, so it must be cleared before the
// module is destroyed, or later calls would follow a dangling pointer.
TFormDatabase *s_module = nullptr;

} // namespace

TFormDatabase *formDatabase()
{
    return s_module;
}

void setFormDatabase(TFormDatabase *module)
{
    s_module = module;
}

void startDatabaseService()
{
}

// Takes both the server and the path from the module itself, whereas connectTo takes them from the
// caller.
bool connectFromSettings()
{
    if (!s_module)
        return false;
    const QString path = s_module->getDatabasePath();
    const QString server = s_module->getServer();
    return s_module->connectDatabase(server, path);
}

bool connectTo(const QString &server, const QString &path)
{
    return s_module && s_module->connectDatabase(server, path);
}

void disconnectDatabase(bool commit)
{
    if (s_module)
        s_module->disconnectDatabase(commit);
}

bool reconnect()
{
    return s_module && s_module->reconnect();
}

bool isConnected()
{
    return s_module && s_module->isConnected();
}

void commitDatabase()
{
    if (s_module)
        s_module->commitDatabase();
}

void commitTmpDatabase()
{
    if (s_module)
        s_module->commitTmpDatabase();
}

QString getServer()
{
    return s_module ? s_module->getServer() : QString();
}

QString getDatabasePath()
{
    return s_module ? s_module->getDatabasePath() : QString();
}

bool useDynamic(const QString &sql, bool reconnectAfter, bool logAsError)
{
    return s_module && s_module->useDynamic(sql, reconnectAfter, logAsError);
}

bool useDynamic(const QString &sql, const QVariantList &values, bool reconnectAfter,
                bool logAsError)
{
    return s_module && s_module->useDynamic(sql, values, reconnectAfter, logAsError);
}

// With no module the result is a default-constructed QSqlQuery, tied to no prepared statement.
QSqlQuery getDynamicQuery()
{
    return s_module ? s_module->getDynamicQuery() : QSqlQuery();
}

bool isEntryExists(const QString &sql, const QVariantList &values)
{
    return s_module && s_module->isEntryExists(sql, values);
}

// A result of 0 can also mean that no module is set, not only that nothing matched.
int getRecordCount(const QString &sql, const QVariantList &values)
{
    return s_module ? s_module->getRecordCount(sql, values) : 0;
}

bool openReportSql(const QString &sql, const QVariantList &values)
{
    return s_module && s_module->openReportSql(sql, values);
}

void closeReportSql()
{
    if (s_module)
        s_module->closeReportSql();
}

// Unlike the other yes/no calls here, this one answers true with no module, so a missing module
// does not count as a reached limit.
bool formatsBelowLimit()
{
    return !s_module || s_module->formatsBelowLimit();
}

TableDataset *getTable(int kind)
{
    return s_module ? s_module->getTable(kind) : nullptr;
}

ListQuery *getQuery(int kind)
{
    return s_module ? s_module->getQuery(kind) : nullptr;
}

// Turns the module's numeric result into found or not found: 0 counts as found, -1 does not.
bool locate(int kind, const QString &column, const QString &value)
{
    return s_module && s_module->locate(kind, column, value) >= 0;
}
