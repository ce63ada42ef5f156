#pragma once

#include <mainwindow/mainpages.h>
#include <mainwindow/ui/masterregisterpage.h>
#include <mainwindow/ui/tformmain.h>
#include <registers/registermodel.h>
#include <registers/ui/registergrid.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// A desk's registers reached with the mouse: a page shown, read anew, a row
// clicked.

// Brings every tab page that holds the widget to the front.
inline void showTabsHolding(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(up);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(widget) && tabs->currentIndex() != i)
                tabs->setCurrentIndex(i);
        }
    }
}

// The register page shown at the desk, read anew, with the record's row
// clicked; null when the row is not there.
inline MasterRegisterPage *chooseRegisterRow(TFormMain *main, int index, const QString &ident)
{
    QTabBar *bar = main->mainPages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    auto *page = main->page(index)->findChild<MasterRegisterPage *>();
    if (!page)
        return nullptr;
    QTest::mouseClick(page->btnRefresh, Qt::LeftButton);
    auto *model = static_cast<RegisterModel *>(page->grid->model());
    const int row = model->locate(QStringLiteral("IDENT"), ident);
    if (row < 0)
        return nullptr;
    page->grid->scrollTo(model->index(row, 1));
    const QRect rect = page->grid->visualRect(model->index(row, 1));
    QTest::mouseClick(page->grid->viewport(), Qt::LeftButton, {}, rect.center());
    return model->currentRow() == row ? page : nullptr;
}

// The bills register shown at the desk, read anew, with the bill's row
// clicked; null when the row is not there.
inline RegisterGrid *chooseBill(TFormMain *main, const QString &number)
{
    QTabBar *bar = main->mainPages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(PageFaktury).center());
    auto *grid = main->findChild<RegisterGrid *>(QStringLiteral("dbgrdFaktury0"));
    if (!grid)
        return nullptr;
    showTabsHolding(grid);
    // The navigation's refresh, beside the grid.
    for (QWidget *up = grid->parentWidget(); up; up = up->parentWidget()) {
        QToolButton *refresh = nullptr;
        for (QToolButton *button : up->findChildren<QToolButton *>()) {
            if (button->objectName().endsWith(QLatin1String("Refresh")) && button->isVisible())
                refresh = button;
        }
        if (refresh) {
            QTest::mouseClick(refresh, Qt::LeftButton);
            break;
        }
    }
    auto *model = static_cast<RegisterModel *>(grid->model());
    const int row = model->locate(QStringLiteral("NR_FAKTURY"), number);
    if (row < 0)
        return nullptr;
    grid->scrollTo(model->index(row, 1));
    const QRect rect = grid->visualRect(model->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    return model->currentRow() == row ? grid : nullptr;
}

// A button of the bills register's page, by its text or the end of its name.
inline QToolButton *billsButton(RegisterGrid *grid, const QString &text, const QString &nameEnd)
{
    for (QWidget *up = grid->parentWidget(); up; up = up->parentWidget()) {
        for (QToolButton *button : up->findChildren<QToolButton *>()) {
            if (button->isVisible()
                && ((!text.isEmpty() && button->text() == text)
                    || (!nameEnd.isEmpty() && button->objectName().endsWith(nameEnd))))
                return button;
        }
    }
    return nullptr;
}
