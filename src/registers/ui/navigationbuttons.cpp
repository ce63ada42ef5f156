/*
 * Builds a register's six buttons from one table and appends them to the row in table order,
 * wiring the four moves to the selection and handing delete and refresh back unconnected.
 */
#include "navigationbuttons.h"

#include "registerwidgets.h"

#include <registers/gridhelpers.h>
#include <registers/gridselection.h>

#include <QBoxLayout>
#include <QToolButton>

NavigationButtons addNavigationButtons(QBoxLayout *row, const QString &prefix,
                                       GridSelection &selection, QWidget *parent)
{
    struct Button
    {
        const char *suffix;
        QString text;
        QString hint;
        void (*move)(GridSelection &);
    };
    const Button buttons[] = {
        {"First", QStringLiteral("|<"), QStringLiteral("Pierwsza pozycja"), gridFirst},
        {"Prior", QStringLiteral("<"), QStringLiteral("Poprzednia pozycja"), gridPrior},
        {"Next", QStringLiteral(">"), QStringLiteral("Następna pozycja"), gridNext},
        {"Last", QStringLiteral(">|"), QStringLiteral("Ostatnia pozycja"), gridLast},
        {"Delete", QStringLiteral("−"), QStringLiteral("Usuń pozycję"), nullptr},
        {"Refresh", QStringLiteral("↻"), QStringLiteral("Odśwież dane"), nullptr}};
    NavigationButtons made;
    for (const Button &button : buttons) {
        QToolButton *added = registerSpeedButton("", button.text, button.hint, parent);
        added->setObjectName(prefix + QLatin1String(button.suffix));
        row->addWidget(added);
        if (button.move) {
            const auto move = button.move;
            // The lambda holds copies of the pointer and the function, so nothing refers to the
            // loop variable; the selection as context ends the connection when it is destroyed.
            GridSelection *grid = &selection;
            QObject::connect(added, &QToolButton::clicked, grid, [grid, move] { move(*grid); });
        } else if (!made.remove) {
            // Entries without a move are told apart by order alone: the first becomes remove, the
            // second refresh, so Delete must stay before Refresh.
            made.remove = added;
        } else {
            made.refresh = added;
        }
    }
    return made;
}
