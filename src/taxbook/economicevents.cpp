/*
 * Keeps the event names in the table ZDARZENIA and two default names in memory for the whole
 * program. Adding, renaming and removing all write through one helper, which reports a failure
 * both to the caller and to the log. The defaults are independent of the table: setting one
 * neither checks the name there nor stores it.
 */
#include "economicevents.h"

#include <auxdocs/printouthelpers.h>
#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <masterdata/choicelist.h>
#include <masterdata/dbcontext.h>
#include <masterdata/listfill.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The static is created at the first call and returned by reference, so setter and getter share
// one string.
QString &defaultSales()
{
    static QString event;
    return event;
}

QString &defaultPurchase()
{
    static QString event;
    return event;
}

bool run(const char *method, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery query(auxDatabase());
    if (runBound(query, sql, values))
        return true;
    // error may be null; the failure is logged either way.
    if (error)
        *error = query.lastError().text();
    getLogging().error(QStringLiteral("BrindelCode\\code\\EconomicEvents ") + QLatin1String(method)
                       + QLatin1Char(' ') + query.lastError().text());
    return false;
}

} // namespace

void setDefaultSalesEvent(const QString &event)
{
    defaultSales() = event;
}

QString getDefaultSalesEvent()
{
    return defaultSales();
}

void setDefaultPurchaseEvent(const QString &event)
{
    defaultPurchase() = event;
}

QString getDefaultPurchaseEvent()
{
    return defaultPurchase();
}

QStringList economicEventNames()
{
    StringChoiceList names;
    fillListFromTable(names, QStringLiteral("ZDARZENIA"), QStringLiteral("IDENT"), QString(),
                      DbContext(auxDatabase()));
    return names.items();
}

bool addEconomicEvent(const QString &name, QString *error)
{
    const QString stored = name.trimmed();
    // A blank name counts as success: nothing is written and *error stays as it was.
    if (stored.isEmpty())
        return true;
    return run("add", QStringLiteral("INSERT INTO ZDARZENIA (IDENT) VALUES (?)"), {stored}, error);
}

bool renameEconomicEvent(const QString &oldName, const QString &newName, QString *error)
{
    // This test has to come before the update, which would otherwise store an empty name.
    if (newName.trimmed().isEmpty())
        return removeEconomicEvent(oldName, error);
    // The table has no key: one of equal rows changes.
    return run("rename", QStringLiteral("UPDATE ZDARZENIA SET IDENT = ? WHERE IDENT = ? ROWS 1"),
               {newName.trimmed(), oldName}, error);
}

bool removeEconomicEvent(const QString &name, QString *error)
{
    return run("remove", QStringLiteral("DELETE FROM ZDARZENIA WHERE IDENT = ? ROWS 1"), {name},
               error);
}
