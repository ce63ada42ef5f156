/*
 * Keeps windows painting during a blocking call by giving it to a worker thread and turning a
 * local event loop until that thread ends. An application-wide filter discards user input and
 * close events while the loop runs. Called off the main thread, the work runs in place.
 */
#include "networkwait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <memory>

namespace {

// Swallows what the user does while a network call runs.
class InputBlocker : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::Close:
            // Returning true keeps the event from its receiver; ignore() also leaves a close
            // request unaccepted, so the window stays open.
            event->ignore();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void runNetworkWait(const std::function<void()> &work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    // Queued to this thread, so a worker that ends before exec() still ends the loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    InputBlocker blocker;
    app->installEventFilter(&blocker);
    thread->start();
    loop.exec();
    app->removeEventFilter(&blocker);
    // finished is emitted shortly before the thread really ends, and destroying a QThread that
    // still runs aborts the program.
    thread->wait();
}
