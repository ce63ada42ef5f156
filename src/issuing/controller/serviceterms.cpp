/*
 * Reads and writes the service-term paragraphs, one column each, in WARUNKI_SERWISU. Typed text
 * waits in memory beside a copy of what was stored when typing began. store() uses that copy as
 * the condition of its UPDATE, so the write and the check against other desks are one statement.
 * text() shows the typed text while an edit is pending and reads the table otherwise.
 */
#include "serviceterms.h"

#include <database/tformdatabase.h>
#include <documents/printsettings.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <masterdata/rowmerge.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The column of a paragraph: only "P1" .. "P10" ever reach a statement.
QString column(int paragraph)
{
    // A column name cannot be bound as a value, so it is put into the SQL text itself; 0 becomes
    // P1 and 42 becomes P10.
    return QStringLiteral("P%1").arg(qBound(1, paragraph, ServiceTerms::paragraphCount));
}

bool termsDatabaseReady()
{
    return formDatabase() && formDatabase()->isConnected();
}

// The paragraph as stored.
QString storedText(int paragraph)
{
    if (!termsDatabaseReady())
        return QString();
    QSqlQuery query = formDatabase()->getDynamicQuery();
    if (!query.exec(QStringLiteral("SELECT %1 FROM WARUNKI_SERWISU").arg(column(paragraph)))
        || !query.next())
        return QString();
    return query.value(0).toString();
}

} // namespace

void ServiceTerms::choose(int paragraph)
{
    // Comes before m_paragraph changes, because store() takes its column from that member.
    store();
    m_paragraph = qBound(1, paragraph, paragraphCount);
    m_edited = false;
    m_typed.clear();
}

QString ServiceTerms::text() const
{
    return m_edited ? m_typed : storedText(m_paragraph);
}

void ServiceTerms::setText(const QString &text)
{
    // What the paragraph held when this desk began typing: the write is made
    // only over that text.
    if (!m_edited)
        m_read = this->text();
    m_typed = text.left(maxLength);
    m_edited = true;
}

bool ServiceTerms::store()
{
    // With an edit pending, this return leaves m_edited set, so text() goes on showing the typed
    // text until choose() drops it.
    if (!m_edited || m_edition != 3 || !termsDatabaseReady())
        return true;
    if (m_typed == m_read) {
        m_edited = false;
        return true;
    }
    const QString name = column(m_paragraph);
    // Without a row the UPDATE below would match nothing, so the first paragraph stored creates
    // the row.
    if (formDatabase()->getRecordCount(QStringLiteral("SELECT * FROM WARUNKI_SERWISU")) == 0) {
        const bool ok = formDatabase()->useDynamic(
            QStringLiteral("INSERT INTO WARUNKI_SERWISU (%1) VALUES (?)").arg(name), {m_typed},
            false, true);
        if (ok)
            m_edited = false;
        return ok;
    }
    // A paragraph another desk stored meanwhile is never written over.
    QSqlQuery query(formDatabase()->mainDatabase());
    query.prepare(QStringLiteral("UPDATE WARUNKI_SERWISU SET %1 = ? WHERE COALESCE(%1, '') = ?")
                          .arg(name));
    query.addBindValue(m_typed);
    // A null text would bind as NULL, which equals nothing.
    query.addBindValue(m_read.isNull() ? QStringLiteral("") : m_read);
    if (!query.exec()) {
        getLogging().error(QStringLiteral("ServiceTerms::store ") + name + QLatin1Char(' ')
                           + query.lastError().text());
        showMessage(71);
        return false;
    }
    // No row affected is still a success when the column already holds the typed text, as when two
    // desks typed the same words.
    if (query.numRowsAffected() == 0 && storedText(m_paragraph) != m_typed) {
        getLogging().error(QStringLiteral("ServiceTerms::store ") + name
                           + QStringLiteral(" changed at another desk meanwhile"));
        showMessageText(MessageType::Warning,
                        RowMerge::changedElsewhereText(QStringLiteral("warunków"),
                                                       QStringLiteral("serwisu"),
                                                       {QStringLiteral("§%1").arg(m_paragraph)}));
        return false;
    }
    m_edited = false;
    return true;
}

void ServiceTerms::setPrinted(bool printed)
{
    getPrintSettings()->warunkiSerwisu = printed;
}

bool ServiceTerms::printed()
{
    return getPrintSettings()->warunkiSerwisu;
}
