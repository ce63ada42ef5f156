#include "windowfocuscolours.h"

#include "colors.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

WindowFocusColours::WindowFocusColours(QWidget *window, IColors *colors)
    : QObject(window), m_window(window), m_colors(colors)
{
    qApp->installEventFilter(this);
}

void WindowFocusColours::watch(QWidget *window, IColors *colors)
{
    if (window && colors)
        new WindowFocusColours(window, colors);
}

bool WindowFocusColours::isInputField(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget)) {
        // The line edit of a combo or spin box is painted with its box.
        const QWidget *parent = widget->parentWidget();
        return !qobject_cast<const QComboBox *>(parent)
               && !qobject_cast<const QAbstractSpinBox *>(parent);
    }
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QTextEdit *>(widget);
}

bool WindowFocusColours::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    auto *field = qobject_cast<QWidget *>(watched);
    // isAncestorOf stops at window borders: a dialog's fields are the dialog's.
    if (!field || !m_window || !m_window->isAncestorOf(field) || !isInputField(field))
        return false;
    if (type == QEvent::FocusIn) {
        m_colors->onEnter(field);
    } else {
        // A pop-up or another window taking the focus leaves the field current.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            m_colors->onExit(field);
    }
    return false;
}
