#pragma once

#include <QScrollArea>

// A frameless scroll area around a window's contents that asks for the contents' whole
// size: the window opens showing all of it where the screen has room, and scrolls it
// where the screen is smaller than the contents (a small screen, a large scale), while
// what stands outside the area (the window's buttons) stays in sight.
class ContentScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    ContentScrollArea(QWidget *content, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
