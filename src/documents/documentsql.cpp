#include "documentsql.h"

#include "idocumentitems.h"
#include "iitem.h"

#include <database/tformdatabase.h>
#include <frame/logging.h>

#include <QSqlError>

QSqlDatabase documentDatabase()
{
    TFormDatabase *module = formDatabase();
    return module ? module->mainDatabase() : QSqlDatabase();
}

bool runStatement(QSqlQuery &query, const QString &sql, const QVariantList &values,
                  QString *error)
{
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

QList<StockLine> stockLinesOf(IdocumentItems &items)
{
    QList<StockLine> lines;
    for (Iitem *line = items.first(); line; line = items.next())
        lines.append(StockLine{line->getIdent(), line->getNazwa(), line->getIlosc()});
    return lines;
}

void logDocumentFailure(const char *source, const char *operation, const QString &text)
{
    QString line = QString::fromLatin1(source) + QString::fromLatin1(operation);
    if (!text.isEmpty())
        line += QLatin1Char(' ') + text;
    getLogging().error(line);
}
