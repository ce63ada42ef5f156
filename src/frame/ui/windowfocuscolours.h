#pragma once

#include <QObject>
#include <QPointer>

class IColors;
class QWidget;

// Highlights the focused input field of one window — its edits, combo boxes, spin and
// date boxes and text areas, those added later included — through the focus colours,
// for windows whose fields do not forward their focus events one by one. Fields of the
// window's own dialogs are theirs to highlight.
class WindowFocusColours : public QObject
{
public:
    // Watches the window while it lives; the colours outlive it.
    static void watch(QWidget *window, IColors *colors);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowFocusColours(QWidget *window, IColors *colors);
    static bool isInputField(const QWidget *widget);

    QPointer<QWidget> m_window;
    IColors *m_colors;
};
