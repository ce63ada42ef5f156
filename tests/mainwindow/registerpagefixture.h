/*
 * Turns test steps into real mouse and key events, so a page, row or button is reached through the
 * widgets' own handlers, while stored and exec go straight to the main database. A page or sub-tab
 * has to be shown before a row on it is clicked, because the click is aimed at the row's place on
 * screen. withWindow wraps a trigger that may block in a modal window, and the lookup, typing and
 * clicking helpers taking a window fit inside its step.
 */
#pragma once

#include "issuingwindowfixture.h"

#include <frame/messages.h>
#include <registers/ui/registergrid.h>

#include <QAbstractButton>
#include <QTabBar>
#include <QTimer>

#include <functional>

// The main window's registers page driven by the mouse: pages, sub-tabs,
// grid rows and the modal windows the page's buttons open.
class RegisterPageTest : public IssuingWindowTest
{
protected:
    void saveBill(const char *price, const QString &purchaser = QStringLiteral("ACME"))
    {
        // Emitting the signal runs the slots bound to a user's choice; the box's own current text
        // is not changed by it.
        emit find<QComboBox>("cbbWystawNabywca")->textActivated(purchaser);
        addLine(QStringLiteral("Usługa księgowa"), "1", price);
        press("btnZapisz");
    }
    void showPage(int index)
    {
        QTabBar *bar = form->mainPages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        // A failed ASSERT leaves only this method, so the calling test goes on.
        ASSERT_EQ(form->mainPages()->currentIndex(), index);
    }
    QTabWidget *subTabs() { return find<QTabWidget>("ZakladkiArchiwum"); }
    void showSubTab(int index)
    {
        QTabBar *bar = subTabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(subTabs()->currentIndex(), index);
    }
    static void clickRow(RegisterGrid *grid, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // The rectangle is in viewport coordinates, hence the click on the viewport. Nothing
        // scrolls here, so the row must already be in view.
        const QRect rect = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    void clickRow(const char *gridName, int row, Qt::KeyboardModifiers modifiers = {})
    {
        clickRow(find<RegisterGrid>(gridName), row, modifiers);
    }
    // Runs trigger and then step on the modal window it opened (nullptr when
    // none did); a window the step left open is closed.
    template <typename Window>
    void withWindow(const std::function<void()> &trigger, std::function<void(Window *)> step)
    {
        bool ran = false;
        // Queued before the trigger, because a modal exec() returns only after its window closes;
        // that window's event loop is what fires the timer.
        QTimer::singleShot(0, [&] {
            ran = true;
            // A modal window of another type also gives the step nullptr.
            step(qobject_cast<Window *>(QApplication::activeModalWidget()));
            // Asked again since the step may have closed the window; one left open would keep the
            // trigger from returning.
            if (QWidget *left = QApplication::activeModalWidget())
                left->close();
        });
        trigger();
        // A trigger that opened no window may not have run an event loop, so the queued step is
        // delivered here.
        if (!ran)
            QCoreApplication::processEvents();
        ASSERT_TRUE(ran);
    }
    template <typename Window>
    void withWindow(QAbstractButton *button, std::function<void(Window *)> step)
    {
        withWindow<Window>([button] { QTest::mouseClick(button, Qt::LeftButton); },
                           std::move(step));
    }
    // Key clicks of any text (keyClicks knows ASCII only); a line feed is Enter.
    static void typeText(QWidget *widget, const QString &text)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(widget, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Selects the old text so that the first typed character replaces it; with an empty text
        // the old value stays and Return confirms it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    template <typename T>
    static T *child(QWidget *window, const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void click(QWidget *window, const char *button)
    {
        QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
    }
    QVariant stored(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(data.module()->mainDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        // An invalid QVariant means either a failed query or no row; otherwise it is the first
        // column of the first row.
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }
    void exec(const QString &sql)
    {
        QSqlQuery query(data.module()->mainDatabase());
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }
    int counter(CounterFamily family)
    {
        Numeration scheme;
        // Loaded anew on each call; -1 marks a scheme that could not be loaded.
        return scheme.load(QStringLiteral("standard")) ? scheme.counter(family) : -1;
    }
    QStringList boxTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            texts.append(request.text);
        return texts;
    }
    QPushButton *button(const char *name) { return find<QPushButton>(name); }
    // With KORTUM_SCREENSHOT_DIR set, a picture of the widget for a look.
    static void picture(QWidget *widget, const QString &name)
    {
        const QString folder = qEnvironmentVariable("KORTUM_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};
