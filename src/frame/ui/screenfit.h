#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// The frame of a window of `size` with the frame's `margins`, centred on the free
// `area` and shrunk to it where it is larger, never below `minimum`.
QRect centredFrameOnScreen(const QSize &size, const QMargins &margins, const QRect &area,
                           const QSize &minimum);

// The free area of the screen the window is on (or would open on): the screen less its
// panels and docks.
QRect freeScreenArea(const QWidget *window);

// Grows a top-level window towards `wanted` as far as the free area of its screen allows,
// less the frame around it; a window never shrinks by it. A window that has grown past
// the area's edge moves back onto it.
void growWithinScreen(QWidget *window, const QSize &wanted);

// Gives every top-level window and dialog the application shows from now on its ScreenFit
// when it is first shown: each opens within the free area of its screen, its least size
// bounded by that area. Installed once, on the running application; later calls do nothing.
void fitEveryWindowToScreen();

// Keeps a top-level window whole on the screen it is on: its size is shrunk to the
// free area and its frame brought back onto it, at once, when the window is first
// shown, and once more when the window manager first reports the frame's margins
// (on X11 only after the window is mapped, often after the first zero-delay timer).
class ScreenFit : public QObject
{
    Q_OBJECT

public:
    explicit ScreenFit(QWidget *window);

    // Sizes and centres the window on its screen.
    void centre();
    // The least size the window keeps where its screen has room for it; on a smaller
    // screen (or at a larger scale) the least size is the screen's free area less the
    // frame, so that the whole window can be had on it.
    void setLeastSize(const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLeastSize(const QRect &area);
    void boundLeastSize(const QRect &area);
    void fitFrame();
    bool frameReported() const;
    void fitReportedFrame();

    QWidget *m_window;
    QSize m_leastSize;
    bool m_shown = false;
    // Until the window manager has reported the frame's margins once.
    bool m_awaitingFrame = false;
};
