#pragma once

#include <registers/gridhelpers.h>

#include <QCheckBox>
#include <QSignalBlocker>

#include <functional>

class GridSelection;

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

// A register's bold "paid" box: released, it marks the current row of the
// selection unpaid when the box was ticked and paid when it was not, whatever
// else is selected.
inline ReleaseCheckBox *newPaidBox(const QString &text, const QString &name, QWidget *parent,
                                   std::function<GridSelection &()> selection)
{
    auto *paid = new ReleaseCheckBox(text, parent);
    paid->setObjectName(name);
    QFont bold = paid->font();
    bold.setBold(true);
    paid->setFont(bold);
    paid->released = [paid, selection = std::move(selection)] {
        // The release has moved the tick already; a mark not written takes it back.
        const bool shown = !paid->isChecked();
        if (!markCurrentRow(selection(), QStringLiteral("ZAPLACONA"), paid->isChecked() ? 0 : 1)) {
            const QSignalBlocker blocker(paid);
            paid->setChecked(shown);
        }
    };
    return paid;
}
