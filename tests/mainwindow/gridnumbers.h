#pragma once

#include <registers/ui/registergrid.h>

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

// Clicks the rows of a register grid whose first column holds the numbers:
// the first by a plain click, the others with Ctrl, as a user selects them.
inline void selectGridNumbers(RegisterGrid *grid, const QStringList &numbers)
{
    bool first = true;
    for (const QString &number : numbers) {
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->index(r, 0).data().toString() == number)
                row = r;
        }
        ASSERT_GE(row, 0) << number.toStdString();
        const QRect rect = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton,
                          first ? Qt::KeyboardModifiers() : Qt::ControlModifier, rect.center());
        first = false;
    }
}
