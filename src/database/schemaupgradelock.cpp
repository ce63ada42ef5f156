#include "schemaupgradelock.h"

#include "connectionfailures.h"
#include "lockwaitlimit.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// One try at the lock: long enough for a desk that only reads the version
// under it, short enough for a stop to be heard.
constexpr int trySeconds = 2;

} // namespace

SchemaUpgradeLock::SchemaUpgradeLock(const QSqlDatabase &database)
    : m_name(QStringLiteral("schema-upgrade-lock-%1").arg(quintptr(this), 0, 16))
{
    QSqlDatabase own = QSqlDatabase::cloneDatabase(database, m_name);
    own.open();
}

SchemaUpgradeLock::~SchemaUpgradeLock()
{
    {
        QSqlDatabase own = database();
        if (m_held)
            own.rollback();
        own.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase SchemaUpgradeLock::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool SchemaUpgradeLock::isOpen() const
{
    return database().isOpen();
}

SchemaUpgradeLock::Taken SchemaUpgradeLock::take(int seconds,
                                                 const std::function<bool()> &stopAsked,
                                                 const std::function<void()> &waiting,
                                                 int *version)
{
    QSqlDatabase own = database();
    const QDeadlineTimer deadline(seconds * 1000);
    bool told = false;
    for (;;) {
        if (!own.transaction())
            return Taken::Failed;
        bool found = false;
        QSqlError error;
        {
            LockWaitLimit limit(own, trySeconds);
            QSqlQuery query(own);
            query.setForwardOnly(true);
            // Every row fetched is locked; the first one's is the version.
            if (query.exec(QStringLiteral("SELECT VERSION FROM VERSION WITH LOCK"))) {
                while (query.next()) {
                    if (!found)
                        *version = query.value(0).toInt();
                    found = true;
                }
            }
            error = query.lastError();
        }
        if (found && !error.isValid()) {
            m_held = true;
            return Taken::Taken;
        }
        own.rollback();
        // Held by a desk that is upgrading (the wait was cut short), or changed by
        // it since this try began (read again at once).
        if (!LockWaitLimit::isCancelled(error) && !isWriteConflict(error))
            return Taken::Failed;
        if (stopAsked && stopAsked())
            return Taken::Stopped;
        if (deadline.hasExpired())
            return Taken::Busy;
        if (!told && waiting) {
            told = true;
            waiting();
        }
    }
}

bool SchemaUpgradeLock::finish(int version, QString *error)
{
    QSqlDatabase own = database();
    QSqlQuery query(own);
    if (!m_held || !query.exec(QStringLiteral("UPDATE VERSION SET VERSION=%1").arg(version))) {
        *error = query.lastError().text();
        return false;
    }
    m_held = false;
    if (own.commit())
        return true;
    *error = own.lastError().text();
    own.rollback();
    return false;
}

QString upgradeElsewhereText()
{
    return QStringLiteral("Baza danych jest właśnie uaktualniana na innym stanowisku.\n"
                          "Połącz się z nią ponownie za kilka minut, gdy uaktualnianie "
                          "się skończy.");
}
