/*
 * Answers the look-ups with short SQL queries on the caller's connection. The list functions
 * choose a statement by group or kind and leave running it to firstColumn(), which also handles a
 * closed database and failed queries. The description look-up runs its own query, because it must
 * tell a missing group from an empty text.
 */
#include "issuinglookups.h"

#include <frame/logging.h>

#include <QSqlQuery>
#include <QVariant>

namespace IssuingLookups {

// Runs the statement with its bound values and collects the first column in the order of the rows,
// trimmed. A closed database gives an empty list silently, a failed query gives one after logging
// the error.
static QStringList firstColumn(const DbContext &context, const QString &sql,
                               const QVariantList &values)
{
    QStringList result;
    if (!context.isOpen())
        return result;
    QSqlQuery query(context.database());
    QString error;
    if (!context.exec(query, sql, values, &error)) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 IssuingLookups ") + error);
        return result;
    }
    while (query.next())
        result.append(query.value(0).toString().trimmed());
    return result;
}

// A NULL in WIDOCZNY counts as visible and a NULL in USUNIETY as not deleted. The column names
// carry no table alias, so the joined purchaser query spells the same condition out with K.
static const char *const visibleRow = "COALESCE(WIDOCZNY, 1) <> 0 AND COALESCE(USUNIETY, 0) = 0";

QStringList vendorIdents(const DbContext &context)
{
    return firstColumn(context,
                       QStringLiteral("SELECT IDENT FROM SPRZEDAWCY WHERE %1 "
                                      "ORDER BY LOWER(IDENT)").arg(QLatin1String(visibleRow)),
                       {});
}

QStringList purchaserIdents(const DbContext &context, const QString &group)
{
    if (group.isEmpty() || group == allPurchasersEntry()) {
        return firstColumn(context,
                           QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE %1 "
                                          "ORDER BY LOWER(IDENT)")
                               .arg(QLatin1String(visibleRow)),
                           {});
    }
    // The group name is bound as a value, never pasted into the SQL, so quotes in it do no harm.
    QStringList members = firstColumn(
        context,
        QStringLiteral("SELECT K.IDENT FROM KONTRAHENCI K JOIN GRUPY_KONTR G "
                       "ON G.ID_KONTRAHENTA = K.IDENT WHERE G.ID_GRUPY = ? AND "
                       "COALESCE(K.WIDOCZNY, 1) <> 0 AND COALESCE(K.USUNIETY, 0) = 0 "
                       "ORDER BY LOWER(K.IDENT)"),
        {group});
    // Added even when the group has no members or the read failed, so a named group always yields
    // at least this entry. The unfiltered list above does not contain it.
    members.prepend(allPurchasersEntry());
    return members;
}

// Unlike the purchasers, goods are filtered by the deleted flag alone, and a group's list gets no
// "all" entry in front.
QStringList goodsIdents(const DbContext &context, const QString &group)
{
    if (group.isEmpty() || group == allGoodsEntry()) {
        return firstColumn(context,
                           QStringLiteral("SELECT IDENT FROM TOWARY WHERE "
                                          "COALESCE(USUNIETY, 0) = 0 ORDER BY LOWER(IDENT)"),
                           {});
    }
    return firstColumn(context,
                       QStringLiteral("SELECT T.IDENT FROM TOWARY T JOIN GRUPY_TOWARY G "
                                      "ON G.ID_TOWARU = T.IDENT WHERE G.ID_GRUPY = ? AND "
                                      "COALESCE(T.USUNIETY, 0) = 0 ORDER BY LOWER(T.IDENT)"),
                       {group});
}

// Any kind other than 1 reads the goods groups.
QStringList groupNames(const DbContext &context, int kind)
{
    const QString sql = kind == 1
        ? QStringLiteral("SELECT IDENT FROM GRUPYK ORDER BY LOWER(IDENT)")
        : QStringLiteral("SELECT IDENT FROM GRUPYT ORDER BY LOWER(IDENT)");
    return firstColumn(context, sql, {});
}

bool groupDescription(const DbContext &context, int kind, const QString &group,
                      QString *description)
{
    if (!context.isOpen() || group.isEmpty())
        return false;
    const QString sql = kind == 1
        ? QStringLiteral("SELECT OPIS FROM GRUPYK WHERE IDENT = ?")
        : QStringLiteral("SELECT OPIS FROM GRUPYT WHERE IDENT = ?");
    QSqlQuery query(context.database());
    QString error;
    // A failed query and a missing group both answer false, and *description then keeps the value
    // it had.
    if (!context.exec(query, sql, {group}, &error) || !query.next())
        return false;
    // The caller may pass null to ask only whether the group exists.
    if (description)
        *description = query.value(0).toString();
    return true;
}

QString locateNip(const DbContext &context, const QString &nip)
{
    if (nip.isEmpty())
        return QString();
    // No visibility or deletion filter applies here, so a hidden or deleted purchaser is found
    // too.
    const QStringList found = firstColumn(
        context, QStringLiteral("SELECT IDENT FROM KONTRAHENCI WHERE NIP = ?"), {nip});
    // value(0) gives an empty string when the list is empty, so no match needs no separate check.
    return found.value(0);
}

} // namespace IssuingLookups
