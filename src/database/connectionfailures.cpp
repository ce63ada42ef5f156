#include "connectionfailures.h"

#include "tformdatabase.h"

#include <frame/logging.h>


namespace {

// The engine's texts, as the client library reports them in the driver's text.
bool mentionsAny(const QSqlError &error, std::initializer_list<const char *> texts)
{
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    for (const char *part : texts) {
        if (text.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool isWriteConflict(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    // SQLCODE -913: deadlock / update conflict; -901 covers the lock time-out.
    return mentionsAny(error, {"update conflicts with concurrent update", "deadlock",
                               "lock conflict", "lock time-out"});
}

bool isConnectionLost(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    return error.nativeErrorCode() == QLatin1String("-902")
        || mentionsAny(error, {"connection shutdown", "connection lost",
                               "error reading data from the connection",
                               "error writing data to the connection",
                               "connection rejected by remote interface"});
}

bool recoverLostConnection(const QSqlDatabase &database, const QSqlError &error)
{
    TFormDatabase *module = formDatabase();
    if (!module || !isConnectionLost(error)
        || database.connectionName() != module->mainDatabase().connectionName())
        return false;
    getLogging().error(QStringLiteral("CommonCode\\database\\DatabaseF reconnect after: ")
                       + error.text());
    return module->reconnect();
}
