/*
 * Puts a group of writes into one transaction, its own or one already open on the connection. The
 * constructor chooses which, and m_own records it. Commit or rollback clears m_active first, so
 * the scope ends once and the destructor then does nothing.
 */
#include "writescope.h"

#include <database/databasetransaction.h>

#include <QSqlError>

WriteScope::WriteScope(const DbContext &context)
    : m_context(context)
{
    // Inside a DatabaseTransaction of the caller the write joins it.
    if (m_context.callerTransaction() || DatabaseTransaction::isOpenOn(m_context.database())) {
        m_active = m_context.isOpen();
        return;
    }
    QSqlDatabase database = m_context.database();
    m_own = true;
    m_active = m_context.isOpen() && database.transaction();
    if (!m_active)
        m_error = m_context.isOpen() ? database.lastError().text()
                                     : QStringLiteral("Brak połączenia z bazą danych.");
}

WriteScope::~WriteScope()
{
    rollback();
}

bool WriteScope::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (!m_own)
        return true;
    QSqlDatabase database = m_context.database();
    if (database.commit())
        return true;
    // The error text is read before rollback(), which could replace it.
    m_error = database.lastError().text();
    database.rollback();
    return false;
}

void WriteScope::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_own)
        m_context.database().rollback();
}
