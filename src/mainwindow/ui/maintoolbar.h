#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The main window's button panel along the left edge ("Panel4"): the logo,
// "Wstecz" and "Dalej", the buttons of the program's tools and "Wyjście", with
// the version label under them. Each button is found by its object name; the
// window connects the ones whose actions exist and leaves the others disabled.
class MainToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit MainToolbar(QWidget *parent = nullptr);

    QToolButton *button(const char *name) const;
    void setVersionText(const QString &text);

private:
    QToolButton *addButton(const char *name, const QString &caption, const QString &hint,
                           int width = 95, int height = 55);
    QLabel *m_version = nullptr;
};

// The four small link buttons of the window's top-right corner: "btnJpk",
// "btnSklep", "btnSugestie", "btnWeb" (right to left: web, suggestions, shop,
// JPK).
class CornerButtons : public QWidget
{
    Q_OBJECT

public:
    explicit CornerButtons(QWidget *parent = nullptr);
    QToolButton *button(const char *name) const;
};
