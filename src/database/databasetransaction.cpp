/*
 * Lets nested scopes share one database transaction per connection name. The first object on a
 * connection begins the transaction and owns it; later ones join by raising a shared depth count,
 * and their commit or rollback only updates that entry. The owner's call ends the transaction in
 * the database, so joined objects must finish before it does.
 */
#include "databasetransaction.h"

#include <frame/logging.h>

#include <QHash>
#include <QSqlError>

namespace {

struct OpenTransaction
{
    int depth = 0;
    bool failed = false;
};

// The open transactions by connection name (the connections live on the GUI thread).
QHash<QString, OpenTransaction> &openTransactions()
{
    static QHash<QString, OpenTransaction> s_open;
    return s_open;
}

void logError(const char *operation, const QString &text)
{
    getLogging().error(QStringLiteral("CommonCode\\database\\DatabaseTransaction ")
                       + QLatin1String(operation) + QLatin1Char(' ') + text);
}

} // namespace

DatabaseTransaction::DatabaseTransaction(const QSqlDatabase &database)
    : m_database(database)
{
    const QString name = m_database.connectionName();
    auto open = openTransactions().find(name);
    if (open != openTransactions().end() && open->depth > 0 && m_database.isOpen()) {
        ++open->depth;
        m_joined = true;
        m_active = true;
        return;
    }
    m_active = m_database.isOpen() && m_database.transaction();
    if (!m_active) {
        m_error = m_database.lastError().text();
        logError("DatabaseTransaction::DatabaseTransaction", m_error);
        return;
    }
    openTransactions()[name] = OpenTransaction{1, false};
}

DatabaseTransaction::~DatabaseTransaction()
{
    // Does nothing after a commit, which clears m_active; a scope left early is undone here.
    rollback();
}

bool DatabaseTransaction::isOpenOn(const QSqlDatabase &database)
{
    const auto open = openTransactions().constFind(database.connectionName());
    return open != openTransactions().constEnd() && open->depth > 0;
}

void DatabaseTransaction::connectionReopened(const QSqlDatabase &database)
{
    const auto open = openTransactions().find(database.connectionName());
    if (open == openTransactions().end() || open->depth == 0)
        return;
    // Work done before the reconnect is gone, so the owner's commit must fail even though a new
    // transaction starts below for the remaining statements.
    open->failed = true;
    QSqlDatabase db = database;
    if (db.isOpen() && !db.transaction())
        logError("DatabaseTransaction::connectionReopened", db.lastError().text());
}

bool DatabaseTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    OpenTransaction &open = openTransactions()[m_database.connectionName()];
    if (m_joined) {
        --open.depth;
        return !open.failed;
    }
    // Copied first, because remove() destroys the entry that open refers to.
    const bool failed = open.failed;
    openTransactions().remove(m_database.connectionName());
    if (failed) {
        m_error = QStringLiteral("a part of the transaction failed");
        m_database.rollback();
        return false;
    }
    if (m_database.commit())
        return true;
    m_error = m_database.lastError().text();
    logError("DatabaseTransaction::commit", m_error);
    m_database.rollback();
    return false;
}

void DatabaseTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_joined) {
        OpenTransaction &open = openTransactions()[m_database.connectionName()];
        --open.depth;
        // A joined part cannot be undone alone, so the whole transaction is doomed: with depth 2,
        // an inner rollback leaves depth 1 and failed set, and the owner's commit then rolls back
        // and returns false.
        open.failed = true;
        return;
    }
    openTransactions().remove(m_database.connectionName());
    m_database.rollback();
}
