/*
 * Keeps three tables keyed by widget, for colors, leave handlers and key handlers, and serves them
 * from one event filter. Registering fills a table and then installs the filter through watch.
 * Focus events travel on to the field after their handlers ran, while a registered key stops here.
 */
#include "fieldevents.h"

#include <frame/ui/colors.h>

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

FieldEvents::FieldEvents(QObject *parent) : QObject(parent) {}

void FieldEvents::watch(QWidget *field)
{
    // Keeps a single filter per field, however many handlers are registered.
    field->removeEventFilter(this);
    field->installEventFilter(this);
}

void FieldEvents::highlight(QWidget *field, IColors *colors)
{
    if (!field)
        return;
    m_colors.insert(field, colors);
    watch(field);
}

void FieldEvents::onExit(QWidget *field, std::function<void()> handler)
{
    if (!field)
        return;
    m_exits.insert(field, std::move(handler));
    watch(field);
}

void FieldEvents::onKey(QWidget *field, int key, std::function<void()> handler)
{
    if (!field)
        return;
    m_keys[field].insert(key, std::move(handler));
    // The numeric keypad sends Key_Enter, so a Return handler is stored for both keys.
    if (key == Qt::Key_Return)
        m_keys[field].insert(Qt::Key_Enter, m_keys[field].value(Qt::Key_Return));
    watch(field);
}

bool FieldEvents::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (IColors *colors = m_colors.value(watched))
            colors->onEnter(field);
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // An opening popup or a switch to another window does not count as leaving the field, so
        // neither the highlight nor the leave handler reacts.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (IColors *colors = m_colors.value(watched))
            colors->onExit(field);
        if (auto handler = m_exits.value(watched))
            handler();
        break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto keys = m_keys.value(watched);
        // Ctrl and Alt combinations pass through; Shift is not tested, so Shift+Escape counts as
        // Escape.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        if (!keys.contains(key->key()))
            break;
        // Accepting the override claims the key before shortcuts get it; Qt then sends it as a
        // KeyPress, and only there the handler runs.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (auto handler = keys.value(key->key()))
            handler();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
