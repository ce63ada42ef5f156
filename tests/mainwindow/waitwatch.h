#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>

// What the window did while a road waited: whether the wait cursor was up and
// how often its event loop ran a timer.
class WaitWatch
{
public:
    WaitWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++m_ticks;
            const QCursor *cursor = QGuiApplication::overrideCursor();
            m_waitCursor = m_waitCursor || (cursor && cursor->shape() == Qt::WaitCursor);
        });
        m_timer.start(50);
    }
    int ticks() const { return m_ticks; }
    bool waitCursorShown() const { return m_waitCursor; }

private:
    QTimer m_timer;
    int m_ticks = 0;
    bool m_waitCursor = false;
};
