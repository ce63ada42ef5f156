#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// The frame of a window of `size` with the frame's `margins`, centred on the free
// `area` and shrunk to it where it is larger, never below `minimum`.
QRect centredFrameOnScreen(const QSize &size, const QMargins &margins, const QRect &area,
                           const QSize &minimum);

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitFrame();
    bool frameReported() const;
    void fitReportedFrame();

    QWidget *m_window;
    bool m_shown = false;
    // Until the window manager has reported the frame's margins once.
    bool m_awaitingFrame = false;
};
