#include "databasetransaction.h"

#include <frame/logging.h>

#include <QSqlError>

DatabaseTransaction::DatabaseTransaction(const QSqlDatabase &database)
    : m_database(database)
{
    m_active = m_database.isOpen() && m_database.transaction();
    if (!m_active) {
        m_error = m_database.lastError().text();
        getLogging().error(QStringLiteral("CommonCode\\database\\DatabaseTransaction "
                                          "DatabaseTransaction::DatabaseTransaction ")
                           + m_error);
    }
}

DatabaseTransaction::~DatabaseTransaction()
{
    rollback();
}

bool DatabaseTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_database.commit())
        return true;
    m_error = m_database.lastError().text();
    getLogging().error(QStringLiteral("CommonCode\\database\\DatabaseTransaction "
                                      "DatabaseTransaction::commit ")
                       + m_error);
    m_database.rollback();
    return false;
}

void DatabaseTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_database.rollback();
}
