/*
 * Gives the stored documents their common database steps: running a checked statement, writing one
 * row and preparing values for it. Row writes build their SQL from the column list and go through
 * runStatement, which checks the numbers before the driver sees them. Failures come back as false
 * with a text in the caller's error string; the functions here open no transaction, so grouping
 * several writes is up to the caller.
 */
#include "documentsql.h"

#include "idocumentitems.h"
#include "iitem.h"
#include "signature.h"

#include <database/tformdatabase.h>
#include <frame/logging.h>

#include <QSqlError>

#include <cmath>

QSqlDatabase documentDatabase()
{
    TFormDatabase *module = formDatabase();
    return module ? module->mainDatabase() : QSqlDatabase();
}

bool valuesFitNumericColumns(const QVariantList &values, QString *error)
{
    // NUMERIC(18,4) ends at 922 337 203 685 477,5807; the driver's conversion of a
    // double needs some room below that.
    constexpr double columnLimit = 9.2e14;
    for (const QVariant &value : values) {
        // Only values held as double are checked; whole numbers, texts and nulls pass.
        if (value.typeId() != QMetaType::Double)
            continue;
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::fabs(number) >= columnLimit) {
            if (error)
                *error = QStringLiteral("the number %1 does not fit a stored column")
                                 .arg(number, 0, 'g', 17);
            return false;
        }
    }
    return true;
}

bool runStatement(QSqlQuery &query, const QString &sql, const QVariantList &values,
                  QString *error)
{
    if (!valuesFitNumericColumns(values, error))
        return false;
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        // Values are bound by position, so their order must follow the question marks in the SQL.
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
    // The walk uses the list's own pass, so it must not run inside another pass over the same
    // list.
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

bool writeDocumentRow(QSqlDatabase &db, const QString &table, const QString &keyColumn,
                      const ColumnValues &columns, bool inserting, QString *error)
{
    // The key is picked out of the columns themselves, so this form suits updates that leave the
    // key as it is. Without a key column in the list the key stays an invalid variant.
    QVariant key;
    for (const auto &column : columns) {
        if (column.first == keyColumn)
            key = column.second;
    }
    return writeDocumentRow(db, table, keyColumn, key, columns, inserting, error);
}

namespace {

// An empty text written over a stored row that holds none keeps the row's
// NULL or '': the tab shows both alike, so a document saved again unchanged
// would otherwise turn one into the other. An emptied text is written as given.
bool keepStoredEmptiness(QSqlDatabase &db, const QString &table, const QString &keyColumn,
                         const QVariant &key, const QStringList &names, QVariantList &values,
                         QString *error)
{
    // The two lists run in parallel: for the values "A", "", 5, "" emptyAt is 1, 3, so field 0 of
    // the SELECT belongs to value 1 and field 1 to value 3.
    QStringList emptyNames;
    QList<int> emptyAt;
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i).typeId() == QMetaType::QString && values.at(i).toString().isEmpty()) {
            emptyNames.append(names.at(i));
            emptyAt.append(i);
        }
    }
    if (emptyNames.isEmpty())
        return true;
    QSqlQuery stored(db);
    if (!runStatement(stored,
                      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(emptyNames.join(QLatin1Char(',')), table, keyColumn),
                      {key}, error))
        return false;
    // No stored row means there is no earlier form to keep, and the values stay as given.
    if (!stored.next())
        return true;
    for (int j = 0; j < emptyAt.size(); ++j) {
        // A null variant of string type is bound as NULL, while the non-null "" below is bound as
        // an empty text. A column whose stored text is not empty matches neither branch and keeps
        // the value passed in.
        if (stored.isNull(j))
            values[emptyAt.at(j)] = QVariant(QMetaType::fromType<QString>());
        else if (stored.value(j).toString().isEmpty())
            values[emptyAt.at(j)] = QVariant(QStringLiteral(""));
    }
    return true;
}

} // namespace

bool writeDocumentRow(QSqlDatabase &db, const QString &table, const QString &keyColumn,
                      const QVariant &key, const ColumnValues &columns, bool inserting,
                      QString *error)
{
    QStringList names;
    QVariantList values;
    for (const auto &column : columns) {
        names.append(column.first);
        values.append(column.second);
    }
    QString sql;
    if (inserting) {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QLatin1Char(',')),
                       QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        // This must come before the key is appended, because names and values are matched by index
        // there.
        if (!keepStoredEmptiness(db, table, keyColumn, key, names, values, error))
            return false;
        // Joining the names A and B with " = ?, " gives "SET A = ?, B = ? WHERE K = ?", so the key
        // has to be the last bound value.
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                  .arg(table, names.join(QStringLiteral(" = ?, ")), keyColumn);
        values.append(key);
    }
    QSqlQuery query(db);
    return runStatement(query, sql, values, error);
}

void appendRemarks(ColumnValues &columns, const signature &sign)
{
    QString remarks;
    QByteArray picture;
    bool withPicture = false;
    if (sign.getUwagiType() == signature::RemarksPicture) {
        remarks = QStringLiteral("Wczytano logo");
        withPicture = sign.saveUwagiPicture(picture);
    } else if (sign.getUwagiType() == signature::RemarksText) {
        remarks = sign.getUwagi(0);
    }
    // UWAGI is written even when empty, so an update clears remarks that were removed.
    columns.append({QStringLiteral("UWAGI"), remarks});
    // The picture column joins the row only when the signature delivered the picture; otherwise
    // the statement does not touch it.
    if (withPicture)
        columns.append({QStringLiteral("UWAGI_OBRAZ"), picture});
}
