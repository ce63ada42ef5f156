#include "workerthread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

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
