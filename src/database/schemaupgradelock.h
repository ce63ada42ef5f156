#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// The lock that makes an upgrade of a server database one desk's at a time
// and visible to the others: the upgrading desk holds the rows of VERSION
// locked, over an attachment of its own, from before its first step until it
// writes the version it reached, in that same transaction. A desk that
// connects meanwhile finds the rows locked and waits (under the wait cursor,
// with the upgrade's notice), then reads the version the upgrade wrote; one
// that waits past the limit is told to connect again later and is left
// disconnected. The attachment also keeps the database open between the
// steps' reconnects.
class SchemaUpgradeLock
{
public:
    // How long a desk waits for another desk's upgrade.
    static constexpr int waitSeconds = 120;

    explicit SchemaUpgradeLock(const QSqlDatabase &database);
    ~SchemaUpgradeLock();

    SchemaUpgradeLock(const SchemaUpgradeLock &) = delete;
    SchemaUpgradeLock &operator=(const SchemaUpgradeLock &) = delete;

    // False when the attachment of its own could not be opened.
    bool isOpen() const;

    enum class Taken { Taken, Busy, Stopped, Failed };
    // Takes the lock, waiting while another desk holds it, up to `seconds`
    // (a stop asked for ends the wait). Taken: *version is the version
    // stored under the lock; Busy: another desk held it past the limit.
    // `waiting` is told once when a wait begins.
    Taken take(int seconds, const std::function<bool()> &stopAsked,
               const std::function<void()> &waiting, int *version);
    // Writes the version reached into VERSION in the lock's transaction and
    // commits: the others find the new version as the lock goes.
    bool finish(int version, QString *error);

private:
    QSqlDatabase database() const;

    QString m_name;
    bool m_held = false;
};

// What a desk that waited past the limit for another desk's upgrade is told.
QString upgradeElsewhereText();
