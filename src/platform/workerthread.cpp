#include "workerthread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

void runInWorkerThread(const std::function<void()> &work)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    // finished is queued into this thread, so it cannot get lost even when the
    // work ends before the loop starts.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}
