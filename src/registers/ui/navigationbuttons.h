#pragma once

#include <QString>

class GridSelection;
class QBoxLayout;
class QToolButton;
class QWidget;

// The delete and refresh buttons of a register panel; the page connects them.
struct NavigationButtons
{
    QToolButton *remove = nullptr;
    QToolButton *refresh = nullptr;
};

// Adds the buttons under a register grid to row: "<prefix>First",
// "<prefix>Prior", "<prefix>Next" and "<prefix>Last", which move through the
// grid's list, then "<prefix>Delete" and "<prefix>Refresh".
NavigationButtons addNavigationButtons(QBoxLayout *row, const QString &prefix,
                                       GridSelection &selection, QWidget *parent);
