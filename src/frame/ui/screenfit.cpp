#include "screenfit.h"

#include <QEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

QRect centredFrameOnScreen(const QSize &size, const QMargins &margins, const QRect &area,
                           const QSize &minimum)
{
    const QSize room = area.size().shrunkBy(margins);
    const QSize inner(qMax(minimum.width(), qMin(size.width(), room.width())),
                      qMax(minimum.height(), qMin(size.height(), room.height())));
    QRect frame(QPoint(), inner.grownBy(margins));
    frame.moveCenter(area.center());
    // A frame larger than the area (below the least size) keeps its title bar on it.
    frame.moveTo(qMax(frame.left(), area.left()), qMax(frame.top(), area.top()));
    return frame;
}

QRect freeScreenArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

static QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

void growWithinScreen(QWidget *window, const QSize &wanted)
{
    const QRect area = freeScreenArea(window);
    QSize grown = window->size().expandedTo(wanted);
    if (!area.isEmpty()) {
        const QMargins margins = frameMargins(window);
        grown = grown.boundedTo(area.size().shrunkBy(margins)).expandedTo(window->size());
        if (grown == window->size())
            return;
        window->resize(grown);
        // A shown window stays whole on the area: it moves back by what it grew past
        // its edge. One not shown yet is placed when it is shown.
        if (!window->isVisible())
            return;
        QRect frame = window->frameGeometry();
        frame.moveRight(std::min(frame.right(), area.right()));
        frame.moveBottom(std::min(frame.bottom(), area.bottom()));
        frame.moveLeft(std::max(frame.left(), area.left()));
        frame.moveTop(std::max(frame.top(), area.top()));
        window->move(frame.topLeft());
        return;
    }
    if (grown != window->size())
        window->resize(grown);
}

ScreenFit::ScreenFit(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void ScreenFit::setLeastSize(const QSize &size)
{
    m_leastSize = size;
    applyLeastSize(freeScreenArea(m_window));
}

void ScreenFit::applyLeastSize(const QRect &area)
{
    if (!m_leastSize.isValid())
        return;
    const QSize least = area.isEmpty()
            ? m_leastSize
            : m_leastSize.boundedTo(area.size().shrunkBy(frameMargins(m_window)));
    if (m_window->minimumSize() != least)
        m_window->setMinimumSize(least);
}

// A window's least size, as its layout sets it, is no larger than the area less the frame:
// the window must fit on the screen. The window's contents that cannot shrink that far are
// the window's to scroll.
void ScreenFit::boundLeastSize(const QRect &area)
{
    if (m_leastSize.isValid() || area.isEmpty())
        return;
    const QSize room = area.size().shrunkBy(frameMargins(m_window));
    const QSize least = m_window->minimumSize();
    if (least.width() > room.width() || least.height() > room.height())
        m_window->setMinimumSize(least.boundedTo(room));
}

void ScreenFit::centre()
{
    const QRect area = freeScreenArea(m_window);
    applyLeastSize(area);
    if (area.isEmpty())
        return;
    const QMargins margins = frameMargins(m_window);
    const QRect frame =
            centredFrameOnScreen(m_window->size(), margins, area, m_window->minimumSize());
    m_window->resize(frame.size().shrunkBy(margins));
    m_window->move(frame.topLeft());
}

void ScreenFit::fitFrame()
{
    const QRect area = freeScreenArea(m_window);
    applyLeastSize(area);
    boundLeastSize(area);
    if (area.isEmpty() || m_window->isMaximized() || m_window->isFullScreen()
        || area.contains(m_window->frameGeometry()))
        return;
    centre();
}

bool ScreenFit::frameReported() const
{
    return !frameMargins(m_window).isNull();
}

void ScreenFit::fitReportedFrame()
{
    if (!m_awaitingFrame || !frameReported())
        return;
    m_awaitingFrame = false;
    fitFrame();
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        if (!m_shown) {
            m_shown = true;
            fitFrame();
            m_awaitingFrame = !frameReported();
            QTimer::singleShot(0, this, &ScreenFit::fitReportedFrame);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // A window manager that decorates the window reports its frame after the
        // window is mapped, with a move of the window inside the frame: the fit made
        // before then left the frame's height off the screen. Fitted once, the window
        // is the user's to move.
        if (m_awaitingFrame && frameReported())
            QTimer::singleShot(0, this, &ScreenFit::fitReportedFrame);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// Whether a top-level widget is a window the user moves and closes: a main window, a
// dialog or a splash, not a menu, a completer's list or a tool tip.
bool isUserWindow(const QWidget *widget)
{
    if (!widget->isWindow() || widget->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool
        || type == Qt::SplashScreen;
}

class EveryWindowFit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        // The window's own fit (made here now) sees this first show itself: the
        // application's filters run before the window's.
        if (isUserWindow(window)
            && !window->findChild<ScreenFit *>(QString(), Qt::FindDirectChildrenOnly))
            new ScreenFit(window);
        return false;
    }
};

} // namespace

void fitEveryWindowToScreen()
{
    static QPointer<EveryWindowFit> installed;
    if (installed || !qApp)
        return;
    installed = new EveryWindowFit(qApp);
    qApp->installEventFilter(installed);
}
