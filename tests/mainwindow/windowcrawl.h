#pragma once

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <typeinfo>
#include <utility>

// Presses every button of a window as a user could, and every button of each window that
// opens, one level down, and hands each window the program shows on the way to a check:
// the windows are found from what the program opens, not from a list. A window is closed
// (cancelled) once checked and pressed through.
class WindowCrawl : public QObject
{
public:
    using Check = std::function<QStringList(QWidget *window)>;

    explicit WindowCrawl(Check check) : m_check(std::move(check))
    {
        qApp->installEventFilter(this);
    }
    ~WindowCrawl() override { qApp->removeEventFilter(this); }

    // The buttons of `window` a user presses: push and tool buttons of the window itself
    // (not of a tab bar, a field, a list or a window inside it), the ones that close the
    // window last. Buttons whose object name is in `skipped` are left alone.
    static QList<QAbstractButton *> buttonsOf(QWidget *window, const QSet<QString> &skipped = {})
    {
        QList<QAbstractButton *> pressed;
        QList<QAbstractButton *> closing;
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if ((!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
                || button->window() != window || skipped.contains(button->objectName())
                || insideControl(button))
                continue;
            static const QSet<QString> closers = {
                    QStringLiteral("OK"),      QStringLiteral("Anuluj"),
                    QStringLiteral("Zamknij"), QStringLiteral("Zapisz"),
                    QStringLiteral("Wyjście"), QStringLiteral("Zakończ"),
                    QStringLiteral("Cancel"),  QStringLiteral("Close")};
            (closers.contains(button->text().remove(QLatin1Char('&')).trimmed()) ? closing
                                                                                  : pressed)
                    << button;
        }
        return pressed + closing;
    }

    // A button that is part of another control: a tab bar's arrows, a field's clear
    // button, a grid's corner, a scroll bar's.
    static bool insideControl(QWidget *widget)
    {
        for (QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
            if (qobject_cast<QTabBar *>(up) || qobject_cast<QLineEdit *>(up)
                || qobject_cast<QAbstractSpinBox *>(up) || qobject_cast<QComboBox *>(up)
                || qobject_cast<QScrollBar *>(up) || qobject_cast<QAbstractItemView *>(up))
                return true;
        }
        return false;
    }

    // Presses the button; every window it opens meanwhile (a modal one while the press
    // waits for it) is checked, pressed through when `depth` allows, and closed.
    void press(QAbstractButton *button, int depth)
    {
        ++m_pressing;
        m_pressDepth.append(depth);
        if (!m_polling) {
            m_polling = true;
            QTimer::singleShot(10, this, &WindowCrawl::poll);
        }
        button->click();
        // A menu popped up without waiting for a choice.
        closeMenu();
        m_pressDepth.removeLast();
        --m_pressing;
        // A menu the button popped up: each of its entries is chosen in turn.
        const QList<QPointer<QAction>> entries = std::exchange(m_menuEntries, {});
        for (const QPointer<QAction> &entry : entries) {
            if (!entry || !entry->isEnabled())
                continue;
            ++m_pressing;
            m_pressDepth.append(depth);
            if (!m_polling) {
                m_polling = true;
                QTimer::singleShot(10, this, &WindowCrawl::poll);
            }
            entry->trigger();
            m_pressDepth.removeLast();
            --m_pressing;
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            handlePending();
        }
        // Windows left open after the press (not modal): checked and closed now.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        handlePending();
    }

    // Presses every button of `window` at `depth`, then `restore` (the page the presses
    // left, for one).
    void pressEach(QWidget *window, int depth, const QSet<QString> &skipped = {},
                   const std::function<void()> &restore = {})
    {
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton *button : buttonsOf(window, skipped))
            buttons << button;
        for (const QPointer<QAbstractButton> &button : std::as_const(buttons)) {
            if (!window->isVisible())
                return;
            if (!button || !button->isVisible() || !button->isEnabled())
                continue;
            press(button, depth);
            if (restore)
                restore();
        }
    }

    // Each window the program showed, by class and name, with what its checks found.
    const QMap<QString, QStringList> &windows() const { return m_windows; }
    // The deepest level at which a window's buttons are pressed.
    int depthLimit = 2;
    // The buttons left alone in the windows that open.
    QSet<QString> skipped;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            const Qt::WindowType type = window->windowType();
            const bool pending = std::any_of(m_pending.cbegin(), m_pending.cend(),
                                             [window](const Pending &p) { return p.window == window; });
            if (window->isWindow() && m_pressing > 0
                && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && !pending)
                m_pending.append({window, m_pressDepth.isEmpty() ? 1 : m_pressDepth.last()});
        }
        return false;
    }

private:
    struct Pending
    {
        QPointer<QWidget> window;
        int depth;
    };

    // The window's class as the program names it (not every dialog declares itself to
    // the meta-object system).
    static QString nameOf(QWidget *window)
    {
        int status = 0;
        char *demangled = abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status);
        const QString className = status == 0 && demangled
                ? QString::fromLatin1(demangled)
                : QLatin1String(window->metaObject()->className());
        std::free(demangled);
        return window->objectName().isEmpty() || window->objectName() == className
                ? className
                : className + QLatin1Char(' ') + window->objectName();
    }

    void poll()
    {
        if (m_pressing == 0) {
            m_polling = false;
            return;
        }
        // The next look first: a window handled now may wait in a modal loop of its own.
        QTimer::singleShot(10, this, &WindowCrawl::poll);
        closeMenu();
        handlePending();
    }

    // A menu a button pops up is closed, its entries kept to be chosen one by one.
    void closeMenu()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            if (auto *menu = qobject_cast<QMenu *>(popup)) {
                for (QAction *entry : menu->actions()) {
                    if (!entry->isSeparator() && !entry->menu())
                        m_menuEntries << entry;
                }
            }
            popup->close();
        }
    }

    void handlePending()
    {
        while (!m_pending.isEmpty()) {
            const Pending next = m_pending.takeFirst();
            if (next.window && next.window->isVisible())
                handle(next.window, next.depth);
        }
    }

    void handle(QWidget *window, int depth)
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        if (!window->isVisible())
            return;
        const QString name = nameOf(window);
        QStringList &faults = m_windows[name];
        for (const QString &fault : m_check(window)) {
            if (!faults.contains(fault))
                faults << fault;
        }
        auto *dialog = qobject_cast<QDialog *>(window);
        // A window's buttons are pressed through once, wherever it opens from; Qt's own
        // dialogs (files, printers) are only looked at.
        const bool ownWindow = !name.startsWith(QLatin1Char('Q'));
        if (ownWindow && depth < depthLimit && !m_pressedThrough.contains(name)) {
            m_pressedThrough.insert(name);
            QPointer<QWidget> alive(window);
            pressEach(window, depth + 1, skipped);
            if (!alive)
                return;
        }
        if (!window->isVisible())
            return;
        if (dialog)
            dialog->reject();
        else
            window->close();
        if (window->isVisible())
            window->hide();
    }

    Check m_check;
    int m_pressing = 0;
    bool m_polling = false;
    QList<int> m_pressDepth;
    QList<Pending> m_pending;
    QSet<QString> m_pressedThrough;
    QList<QPointer<QAction>> m_menuEntries;
    QMap<QString, QStringList> m_windows;
};
