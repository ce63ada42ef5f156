/*
 * Reads the identifiers with a single query; a database that is not open gives an empty list
 * without a log entry, while a failed query gives one and logs the error.
 */
#include "goodschoices.h"

#include <frame/logging.h>

#include <QSqlQuery>
#include <QVariant>

QStringList singleGoodsIdentifiers(const DbContext &context)
{
    QStringList idents;
    if (!context.isOpen())
        return idents;
    QSqlQuery query(context.database());
    QString error;
    // A NULL in USUNIETY counts as not deleted, just like 0.
    if (!context.exec(query,
                      QStringLiteral("SELECT IDENT FROM TOWARY WHERE ZESTAW = 1 AND "
                                     "(USUNIETY IS NULL OR USUNIETY = 0) ORDER BY LOWER(IDENT)"),
                      {}, &error)) {
        getLogging().error(QStringLiteral("singleGoodsIdentifiers: ") + error);
        return idents;
    }
    while (query.next())
        idents.append(query.value(0).toString());
    return idents;
}
