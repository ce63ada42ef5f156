#pragma once

#include <QCheckBox>

#include <functional>

// A register's paid or done box answers the mouse only: the keyboard may
// move its tick, but only a released mouse button writes the row's state.
class ReleaseCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;
    std::function<void()> released;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QCheckBox::mouseReleaseEvent(event);
        if (released)
            released();
    }
};
