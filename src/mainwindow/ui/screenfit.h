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
// free area and its frame brought back onto it, at once and again when the window
// is first shown (the window manager gives the frame's margins only then).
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

    QWidget *m_window;
    bool m_shown = false;
};
