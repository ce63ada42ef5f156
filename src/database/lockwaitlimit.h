#pragma once

#include <QSqlDatabase>
#include <QSqlError>

#include <condition_variable>
#include <mutex>
#include <thread>

// Bounds how long the statements run on a connection while it lives may wait
// for a row another desk's transaction holds. The driver starts its
// transactions with the engine's defaults, which wait for a lock without end,
// and offers no way to give them a lock time-out; so a watcher cancels the
// connection's running statement through the client library once the time is
// up. The cancelled statement fails, its transaction stays open for the
// caller to roll back.
//
//     LockWaitLimit limit(db);
//     const bool locked = query.exec();      // fails once the time is up
//     if (!locked && limit.expired()) ...    // another desk holds the row
class LockWaitLimit
{
public:
    // How long a write waits for a row another desk holds.
    static constexpr int writeSeconds = 3;

    LockWaitLimit(const QSqlDatabase &database, int seconds = writeSeconds);
    ~LockWaitLimit();

    LockWaitLimit(const LockWaitLimit &) = delete;
    LockWaitLimit &operator=(const LockWaitLimit &) = delete;

    // Stops watching; statements from now on wait as the engine lets them.
    void release();
    // Whether the time ran out and the running statement was cancelled.
    bool expired();

    // The statement failed because its wait was cut short here.
    static bool isCancelled(const QSqlError &error);

private:
    void watch(int seconds);

    unsigned int m_handle = 0;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_released = false;
    bool m_expired = false;
    std::thread m_watcher;
};
