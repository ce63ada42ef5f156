#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class IColors;
class QWidget;

// Routes the focus and key events of a form's fields to the form's handlers:
// the focus highlight, leave handlers and keys that do something else than Qt
// would (Escape that must not close a dialog, Enter that runs a check). A
// handled key is consumed.
class FieldEvents : public QObject
{
public:
    explicit FieldEvents(QObject *parent);

    // Entering and leaving the field switch its highlight.
    void highlight(QWidget *field, IColors *colors);
    // Runs when the field loses the focus (after the highlight is reset).
    void onExit(QWidget *field, std::function<void()> handler);
    // Runs instead of the key's own meaning; an empty handler just swallows it.
    void onKey(QWidget *field, int key, std::function<void()> handler = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *field);

    QHash<QObject *, IColors *> m_colors;
    QHash<QObject *, std::function<void()>> m_exits;
    QHash<QObject *, QHash<int, std::function<void()>>> m_keys;
};
