/*
 * Looks up the towns of a post code in a Firebird database and offers them in a choice list. The
 * constructor only registers a named connection; fill() sets its path and login, opens it, reads
 * the towns and closes it again, and the destructor removes it.
 */
#include "postcodes.h"

#include "choicelist.h"

#include <database/databasecreator.h>
#include <frame/inifile.h>
#include <frame/logging.h>

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int postCodeLength = 6;

// A missing ini file or key leaves the defaults of DatabaseCredentials in place.
DatabaseCredentials credentials()
{
    DatabaseCredentials result;
    if (IIniFile *ini = getIniFile()) {
        const QString section = QStringLiteral("Connection");
        result.user = ini->getString(section, QStringLiteral("User"), result.user);
        result.password = ini->getString(section, QStringLiteral("Password"), result.password);
    }
    return result;
}

} // namespace

PostCodes::PostCodes(const QString &databasePath, ILogging *log)
    : m_databasePath(databasePath), m_log(log)
{
    // Shared by all instances, so each gets its own connection name (postcodes-0, postcodes-1) and
    // one object's destructor cannot remove another's connection.
    static QAtomicInt s_counter;
    m_connectionName = QStringLiteral("postcodes-%1").arg(s_counter.fetchAndAddRelaxed(1));
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
}

PostCodes::~PostCodes()
{
    {
        // The handle lives in an inner block because Qt requires that no QSqlDatabase object for a
        // connection is left when removeDatabase is called. The false keeps this look-up from
        // opening the connection.
        QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void PostCodes::release()
{
    // The object must have been created with new, as createPostCodes does, and must not be used
    // afterwards.
    delete this;
}

void PostCodes::fill(const QString &postCode, IChoiceList &towns)
{
    if (postCode.size() != postCodeLength)
        return;
    // Taken before the list is cleared, so that the typed town can be put back below, even when
    // the look-up fails.
    const QString saved = towns.text();
    towns.clear();

    QString failure;
    {
        QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
        const DatabaseCredentials login = credentials();
        database.setDatabaseName(m_databasePath);
        database.setUserName(login.user);
        database.setPassword(login.password);
        if (!database.open()) {
            failure = database.lastError().text();
        } else {
            QSqlQuery query(database);
            query.setForwardOnly(true);
            if (!query.prepare(QStringLiteral("SELECT V FROM T WHERE C = ?"))) {
                failure = query.lastError().text();
            } else {
                query.addBindValue(postCode);
                if (!query.exec())
                    failure = query.lastError().text();
                while (failure.isEmpty() && query.next())
                    towns.addItem(query.value(0).toString());
            }
        }
        database.close();
    }
    if (!failure.isEmpty() && m_log)
        m_log->error(QStringLiteral("CommonCode\\class\\PostCodes PostCodes::fill ") + failure);

    // With nothing typed, the first town found is selected. Otherwise the typed town is selected
    // if the list has it, and put back as free text if not.
    if (saved.isEmpty()) {
        if (towns.count() > 0)
            towns.setCurrentIndex(0);
        return;
    }
    const int index = towns.findText(saved);
    if (index >= 0)
        towns.setCurrentIndex(index);
    else
        towns.setText(saved);
}

IPostCodes *createPostCodes(const QString &databasePath, ILogging *log)
{
    return new PostCodes(databasePath, log);
}
