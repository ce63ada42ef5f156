/*
 * Checks the helpers that forms use to fill date fields, demand input and move the focus, using
 * real widgets. Periods come from the program's clock, which TestEnvironment sets, and messages go
 * to its presenter, where they can be counted and read. The focus tests show a window first and
 * put the focus on a known field, so that both a move and its absence can be seen.
 */
#include <frame/ui/formhelpers.h>
#include <support/testenvironment.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(FormHelpers, SetDatePeriodUsesTheProgramClock)
{
    TestEnvironment env;
    // 8 January 2017 is a Sunday, so the current week reaches back to Monday the 2nd.
    env.setNow(QDateTime(QDate(2017, 1, 8), QTime(10, 0)));
    QDateEdit from;
    QDateEdit to;
    setDatePeriod(2, &from, &to);
    EXPECT_EQ(from.date(), QDate(2017, 1, 2));
    EXPECT_EQ(to.date(), QDate(2017, 1, 8));

    env.setNow(QDateTime(QDate(2017, 1, 15), QTime(10, 0)));
    setDatePeriod(8, &from, &to);
    EXPECT_EQ(from.date(), QDate(2016, 10, 1));
    EXPECT_EQ(to.date(), QDate(2016, 12, 31));

    // An unknown code leaves the fields alone, so the dates of the previous call remain.
    setDatePeriod(42, &from, &to);
    EXPECT_EQ(from.date(), QDate(2016, 10, 1));
}

TEST(FormHelpers, FixDateRange)
{
    QDateEdit from(QDate(2017, 3, 10));
    QDateEdit to(QDate(2017, 3, 1));
    fixDateRange(&from, &to);
    // The start moves to the day before the end; equal dates, checked next, stay.
    EXPECT_EQ(from.date(), QDate(2017, 2, 28));
    from.setDate(QDate(2017, 3, 1));
    fixDateRange(&from, &to);
    EXPECT_EQ(from.date(), QDate(2017, 3, 1));
}

TEST(FormHelpers, RequireTextShowsTheMessageAndFocuses)
{
    TestEnvironment env;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit;
    auto *edit = new QLineEdit;
    auto *combo = new QComboBox;
    layout->addWidget(other);
    layout->addWidget(edit);
    layout->addWidget(combo);
    window.show();
    window.activateWindow();
    // The focus starts on another field, so the later check proves that the failed requirement
    // moved it.
    other->setFocus();

    // A single space is accepted: the text is not trimmed before the test for emptiness.
    edit->setText(QStringLiteral(" "));
    EXPECT_TRUE(requireEditText(edit, 5));
    EXPECT_EQ(env.presenter().count(), 0);

    edit->clear();
    EXPECT_FALSE(requireEditText(edit, 5));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Numer NIP jest niepoprawny!"));
    EXPECT_EQ(window.focusWidget(), edit);

    EXPECT_FALSE(requireControlText(combo, 5));
    EXPECT_EQ(env.presenter().count(), 2);
    // The first item added to an empty combo box becomes current, which gives it a text.
    combo->addItem(QStringLiteral("23"));
    EXPECT_TRUE(requireControlText(combo, 5));
}

TEST(FormHelpers, FocusControlIgnoresHiddenAndDisabledControls)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit;
    auto *disabled = new QLineEdit;
    auto *hidden = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(disabled);
    layout->addWidget(hidden);
    disabled->setEnabled(false);
    window.show();
    hidden->hide();
    first->setFocus();
    focusControl(disabled);
    focusControl(hidden);
    focusControl(nullptr);
    EXPECT_EQ(window.focusWidget(), first);
}
