#include "workerthread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

// Only the main thread runs these loops.
static int s_localLoops = 0;

LocalLoopScope::LocalLoopScope()
{
    ++s_localLoops;
}

LocalLoopScope::~LocalLoopScope()
{
    --s_localLoops;
}

bool LocalLoopScope::active()
{
    return s_localLoops > 0;
}

void runInWorkerThread(const std::function<void()> &work)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    const LocalLoopScope waiting;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    // finished is queued into this thread, so it cannot get lost even when the
    // work ends before the loop starts.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}

bool runInWorkerThreadWithin(std::function<void()> work, int milliseconds)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Detached: a thread still blocked when the time is up is not waited for.
    std::thread([work = std::move(work), done] {
        work();
        done->store(true);
    }).detach();
    const QDeadlineTimer deadline(milliseconds);
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        while (!done->load() && !deadline.hasExpired())
            QThread::msleep(10);
        return done->load();
    }
    const LocalLoopScope waiting;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done->load() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done->load();
}
