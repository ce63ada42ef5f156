#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStyle>
#include <QTabWidget>

class QStyleOptionTabWidgetFrame;

// A tab widget for the large pages of the main window. The style draws the
// frame around the pages with translucent lines the whole height and width
// of the window, which costs several milliseconds at every repaint of the
// window (every change of page). When the style fills the inside of the frame
// with one colour, this widget keeps the frame's edges as drawn once for its
// size, palette and state, and puts them and the colour on the screen after
// that; otherwise the style draws it every time.
class PageTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit PageTabWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Frame
    {
        QRect rect;
        qint64 paletteKey = 0;
        QStyle::State state;
        qreal ratio = 1;
        // The one colour inside; invalid when the style draws anything else there.
        QColor inside;
        // The top, bottom, left and right edges as the style drew them.
        QPixmap edges[4];
    };

    Frame drawnFrame(const QStyleOptionTabWidgetFrame &option) const;

    // The frames of the last few states (the widget's focus and the mouse over
    // it change the state, not the frame).
    QList<Frame> m_frames;
};
