#include "serviceterms.h"

#include <database/tformdatabase.h>
#include <documents/printsettings.h>

#include <QSqlQuery>

namespace {

// The column of a paragraph: only "P1" .. "P10" ever reach a statement.
QString column(int paragraph)
{
    return QStringLiteral("P%1").arg(qBound(1, paragraph, ServiceTerms::paragraphCount));
}

bool databaseReady()
{
    return formDatabase() && formDatabase()->isConnected();
}

} // namespace

void ServiceTerms::choose(int paragraph)
{
    store();
    m_paragraph = qBound(1, paragraph, paragraphCount);
    m_edited = false;
    m_typed.clear();
}

QString ServiceTerms::text() const
{
    if (m_edited)
        return m_typed;
    if (!databaseReady())
        return QString();
    QSqlQuery query = formDatabase()->getDynamicQuery();
    if (!query.exec(QStringLiteral("SELECT %1 FROM WARUNKI_SERWISU").arg(column(m_paragraph)))
        || !query.next())
        return QString();
    return query.value(0).toString();
}

void ServiceTerms::setText(const QString &text)
{
    m_typed = text.left(maxLength);
    m_edited = true;
}

bool ServiceTerms::store()
{
    if (!m_edited || m_edition != 3 || !databaseReady())
        return true;
    const QString name = column(m_paragraph);
    bool ok;
    if (formDatabase()->getRecordCount(QStringLiteral("SELECT * FROM WARUNKI_SERWISU")) == 0)
        ok = formDatabase()->useDynamic(
            QStringLiteral("INSERT INTO WARUNKI_SERWISU (%1) VALUES (?)").arg(name), {m_typed},
            false, true);
    else
        ok = formDatabase()->useDynamic(
            QStringLiteral("UPDATE WARUNKI_SERWISU SET %1 = ?").arg(name), {m_typed}, false,
            true);
    if (ok)
        m_edited = false;
    return ok;
}

void ServiceTerms::setPrinted(bool printed)
{
    getPrintSettings()->warunkiSerwisu = printed;
}

bool ServiceTerms::printed()
{
    return getPrintSettings()->warunkiSerwisu;
}
