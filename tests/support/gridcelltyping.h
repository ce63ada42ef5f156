#pragma once

// For window tests only: includes QtWidgets.

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

// Opens the grid cell's editor as a user does, types the text over what it holds and
// presses Enter.
inline void typeIntoGridCell(QTableView *grid, const QModelIndex &index, const QString &text)
{
    grid->setCurrentIndex(index);
    grid->edit(index);
    QLineEdit *line = nullptr;
    for (QWidget *child : grid->viewport()->findChildren<QWidget *>(
             QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            line = qobject_cast<QLineEdit *>(child);
    }
    ASSERT_NE(line, nullptr) << "column " << index.column();
    line->selectAll();
    line->insert(text);
    QTest::keyClick(line, Qt::Key_Return);
    // The delegate commits the text from a queued call.
    QCoreApplication::processEvents();
}
