#include "lockwaitlimit.h"

#include <frame/logging.h>

#include <QSqlDriver>
#include <QVariant>

#include <ibase.h>

#include <chrono>

LockWaitLimit::LockWaitLimit(const QSqlDatabase &database, int seconds)
{
    // The driver hands out the client library's handle of its attachment.
    const QVariant handle =
            database.isOpen() && database.driver() ? database.driver()->handle() : QVariant();
    bool ok = false;
    m_handle = handle.toUInt(&ok);
    if (!ok || m_handle == 0 || seconds <= 0)
        return;
    m_watcher = std::thread([this, seconds] { watch(seconds); });
}

LockWaitLimit::~LockWaitLimit()
{
    release();
}

void LockWaitLimit::release()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
    }
    m_stop.notify_all();
    if (m_watcher.joinable())
        m_watcher.join();
}

bool LockWaitLimit::expired()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_expired;
}

void LockWaitLimit::watch(int seconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_released; }))
        return;
    // Under the mutex: the owner cannot start its next statement before it
    // has released the limit, so only the waiting one is cancelled. With no
    // statement running the engine refuses the cancel and nothing stays pending.
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = m_handle;
    if (fb_cancel_operation(status, &handle, fb_cancel_raise) == 0) {
        m_expired = true;
        getLogging().debug(QStringLiteral("CommonCode\\database\\LockWaitLimit watch "
                                          "a lock wait was cut short after %1 s")
                                   .arg(seconds));
    }
}

bool LockWaitLimit::isCancelled(const QSqlError &error)
{
    // isc_cancelled, "operation was cancelled".
    return error.databaseText().contains(QLatin1String("operation was cancelled"),
                                         Qt::CaseInsensitive);
}
