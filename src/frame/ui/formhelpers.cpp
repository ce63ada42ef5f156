/*
 * Sets date pickers, moves the focus and checks that input controls hold text. The date rules come
 * from datePeriod() and orderedFromDate(); the functions here carry the values to and from the
 * pickers. The text check reads the control through controlText() and, when that is empty, shows
 * the message and then hands the control to focusControl().
 */
#include "formhelpers.h"

#include <frame/dateperiods.h>
#include <frame/messages.h>
#include <platform/clock.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

void setDatePeriod(int code, QDateTimeEdit *fromPicker, QDateTimeEdit *toPicker)
{
    if (!fromPicker || !toPicker)
        return;
    const std::optional<DateRange> period = datePeriod(code, currentDate());
    if (!period)
        return;
    fromPicker->setDate(period->from);
    toPicker->setDate(period->to);
}

void fixDateRange(QDateTimeEdit *fromPicker, QDateTimeEdit *toPicker)
{
    if (!fromPicker || !toPicker)
        return;
    const QDateTime from = fromPicker->dateTime();
    const QDateTime ordered = orderedFromDate(from, toPicker->dateTime());
    // A range already in order leaves the picker untouched.
    if (ordered != from)
        fromPicker->setDateTime(ordered);
}

void focusControl(QWidget *control)
{
    if (!control || !control->isVisible() || !control->isEnabled()
            || control->focusPolicy() == Qt::NoFocus)
        return;
    control->setFocus(Qt::OtherFocusReason);
}

static QString controlText(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(control))
        return rich->toPlainText();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        return spin->text();
    // Other widgets answer through their "text" property. One without it yields an empty string
    // and so counts as empty.
    return control->property("text").toString();
}

bool requireControlText(QWidget *control, int messageNumber)
{
    // A null control passes as filled, so the caller goes on.
    if (!control || !controlText(control).isEmpty())
        return true;
    showMessage(messageNumber, QString());
    focusControl(control);
    return false;
}

bool requireEditText(QLineEdit *edit, int messageNumber)
{
    return requireControlText(edit, messageNumber);
}

namespace {

class MouseEntrySelector : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Focus gained by keyboard or from code is left alone. The cast of watched below relies on
        // the filter being installed on line edits only.
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
            // The press that gave the focus places the cursor after this event:
            // the selection follows it.
            auto *edit = static_cast<QLineEdit *>(watched);
            // A zero timer fires once control is back in the event loop. With the edit as context,
            // the call is dropped if the edit is destroyed before that.
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
        // Answering false lets the edit handle the event itself.
        return false;
    }
};

} // namespace

void selectAllOnMouseEntry(QLineEdit *edit)
{
    // The filter is a child of the edit and is destroyed with it.
    if (edit)
        edit->installEventFilter(new MouseEntrySelector(edit));
}
