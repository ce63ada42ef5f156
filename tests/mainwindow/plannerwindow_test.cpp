/*
 * Drives the weekly planner through the main window by clicks and keys, and compares what its
 * fields show with the rows of NOTES. One row holds one week: DATA is the Sunday that ends it, and
 * a column such as WT or SR holds the text of one day. A day's text reaches the table when the
 * focus leaves its field or the window closes, so the tests press Tab or Escape before they query.
 * The expected titles and dates rest on the test's today being 2017-01-31.
 */
#include "registerpagefixture.h"

#include <auxdocs/ui/tformnotes.h>

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// "Terminarz" opened from the main window's button panel.
class PlannerWindowTest : public RegisterPageTest
{
protected:
    QToolButton *plannerButton() { return find<QToolButton>("btnMainNotes"); }
    static QString label(QWidget *window, const char *name)
    {
        return child<QLabel>(window, name)->text();
    }
};

TEST_F(PlannerWindowTest, APickedDateShowsItsWeekAndADayTextIsKeptWhenLeft)
{
    ASSERT_TRUE(plannerButton()->isEnabled());
    // The lambda works on the window the button opened and ends by closing it, so the queries
    // after it see what closing stored. A failed ASSERT in the lambda leaves the lambda alone; the
    // checks below it still run.
    withWindow<TFormNotes>(plannerButton(), [&](TFormNotes *w) {
        ASSERT_NE(w, nullptr);
        // Focus moves (and the texts they store) need the active window.
        QApplication::setActiveWindow(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Terminarz"));
        // Today (Tuesday 2017-01-31): its week, its title and its day's field.
        EXPECT_EQ(label(w, "lblTytul"), QStringLiteral("Wtorek, 31 Stycznia"));
        EXPECT_EQ(w->focusWidget(), child<QPlainTextEdit>(w, "memoWT"));

        auto *picker = child<QDateEdit>(w, "DateTimePicker1");
        picker->setFocus();
        // Select all first, so that the typed date replaces the whole old one.
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(picker, QStringLiteral("2017-02-06"));
        // 2017-02-06 is itself a Monday, so the label of the week's first day equals the typed
        // date.
        EXPECT_EQ(label(w, "lblDataPN"), QStringLiteral("2017-02-06"));
        // And back to Wednesday 2017-02-01 with "Poprzedni tydzień".
        click(w, "btnPoprzedni");
        // The step back is seven days: from Monday 2017-02-06 to Monday 2017-01-30.
        EXPECT_EQ(picker->date(), QDate(2017, 1, 30));
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(picker, QStringLiteral("2017-02-01"));
        EXPECT_EQ(label(w, "lblDzienTygodnia"), QStringLiteral("Środa"));
        EXPECT_EQ(label(w, "lblDataPN"), QStringLiteral("2017-01-30"));
        EXPECT_EQ(label(w, "lblDataND"), QStringLiteral("2017-02-05"));
        // The list starts with Sunday although Sunday closes the week: index 0 is 2017-02-05 and
        // index 1 the Monday six days before it. Index 0 is also the date that keys the week's row
        // in NOTES.
        EXPECT_EQ(w->weekDates().first(), QDate(2017, 2, 5));
        EXPECT_EQ(w->weekDates().at(1), QDate(2017, 1, 30));

        auto *wednesday = child<QPlainTextEdit>(w, "memoSR");
        wednesday->setFocus();
        typeText(wednesday, QStringLiteral("Spotkanie z księgową\no 10:00"));
        // Tab has to move the focus and not add a tab character: the text read back ends with
        // "10:00".
        QTest::keyClick(wednesday, Qt::Key_Tab);
        EXPECT_EQ(stored(QStringLiteral("SELECT SR FROM NOTES WHERE DATA = '2017-02-05'")),
                  QStringLiteral("Spotkanie z księgową\no 10:00"));
        picture(w, QStringLiteral("terminarz"));
        // The week lies on the notebook page: its paper shows between the fields.
        const QImage shown = w->grab().toImage();
        // This point must stay free of fields, or the check would compare a field's pixel with the
        // page.
        const QPoint paper(w->width() / 2, w->height() / 2);
        EXPECT_EQ(shown.pixelColor(paper), TFormNotes::background().pixelColor(paper))
                << shown.pixelColor(paper).name().toStdString();
        // Without this the comparison above would also pass for a page painted in the plain window
        // colour.
        EXPECT_NE(shown.pixelColor(paper), w->palette().color(QPalette::Window));
        click(w, "btnNastepny");
        EXPECT_EQ(label(w, "lblDataPN"), QStringLiteral("2017-02-06"));
        // The same field now stands for 2017-02-08, so Wednesday's text of the week before must be
        // gone from it.
        EXPECT_TRUE(child<QPlainTextEdit>(w, "memoSR")->toPlainText().isEmpty());
        QTest::keyClick(picker, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    // Nothing was typed in the week ending 2017-02-12, it was just shown, and yet it has its row.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM NOTES WHERE DATA IN ('2017-02-05', "
                                    "'2017-02-12')")).toInt(),
              2);

    // Reopened on today's week, which is the same one: the text is there.
    withWindow<TFormNotes>(plannerButton(), [&](TFormNotes *w) {
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(w);
        EXPECT_EQ(label(w, "lblDataND"), QStringLiteral("2017-02-05"));
        auto *tuesday = child<QPlainTextEdit>(w, "memoWT");
        EXPECT_EQ(child<QPlainTextEdit>(w, "memoSR")->toPlainText(),
                  QStringLiteral("Spotkanie z księgową\no 10:00"));
        typeText(tuesday, QStringLiteral("Przelewy"));
        // Closing stores the field still being written.
        QTest::keyClick(tuesday, Qt::Key_Escape);
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT WT FROM NOTES WHERE DATA = '2017-02-05'")),
              QStringLiteral("Przelewy"));
}

// Two desks write one day of the week: the later write keeps the earlier desk's text,
// adds its own below it, shows both and says so.
TEST_F(PlannerWindowTest, ADayTextAnotherDeskStoredMeanwhileIsKeptBesideThisDesksAndTold)
{
    withWindow<TFormNotes>(plannerButton(), [&](TFormNotes *w) {
        ASSERT_NE(w, nullptr);
        // The other desk's planner, opened on the same week after this one.
        {
            // A second planner over the same database plays the other desk. The inner braces
            // destroy it before the first planner goes on.
            TFormNotes other(nullptr);
            other.show();
            QApplication::setActiveWindow(&other);
            auto *tuesday = child<QPlainTextEdit>(&other, "memoWT");
            tuesday->setFocus();
            typeText(tuesday, QStringLiteral("Bank 9:00"));
            QTest::keyClick(tuesday, Qt::Key_Escape);
            EXPECT_FALSE(other.isVisible());
        }
        EXPECT_EQ(stored(QStringLiteral("SELECT WT FROM NOTES WHERE DATA = '2017-02-05'")),
                  QStringLiteral("Bank 9:00"));
        // Messages so far are dropped, so the count of 1 below belongs to this desk's write.
        env.presenter().clear();

        QApplication::setActiveWindow(w);
        auto *tuesday = child<QPlainTextEdit>(w, "memoWT");
        // The field still shows what was read when the window opened, not "Bank 9:00". The
        // conflict depends on this stale text: this desk writes without having seen the other's.
        EXPECT_EQ(tuesday->toPlainText(), QString());
        tuesday->setFocus();
        typeText(tuesday, QStringLiteral("Przelewy"));
        QTest::keyClick(tuesday, Qt::Key_Tab);
        EXPECT_EQ(stored(QStringLiteral("SELECT WT FROM NOTES WHERE DATA = '2017-02-05'")),
                  QStringLiteral("Bank 9:00\nPrzelewy"));
        // The field takes over the joined text as well, so closing the window finds nothing new to
        // store.
        EXPECT_EQ(tuesday->toPlainText(), QStringLiteral("Bank 9:00\nPrzelewy"));
        picture(w, QStringLiteral("terminarz-dwa-stanowiska"));
        ASSERT_EQ(env.presenter().count(), 1);
        EXPECT_EQ(env.presenter().last().text,
                  QStringLiteral("Tekst na dzień Wtorek 2017-01-31 został w tym czasie zmieniony "
                                 "na innym stanowisku.\nZachowano oba teksty: tamten, a pod nim "
                                 "wpisany tutaj."));
        // Closed without a further change: nothing more is written or told.
        env.presenter().clear();
        QTest::keyClick(child<QDateEdit>(w, "DateTimePicker1"), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(env.presenter().count(), 0);
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT WT FROM NOTES WHERE DATA = '2017-02-05'")),
              QStringLiteral("Bank 9:00\nPrzelewy"));
}

// The reminder takes the column of today's weekday from the row of today's week: Tuesday
// 2017-01-31 is WT in the row dated 2017-02-05.
TEST_F(PlannerWindowTest, TheInvoicingEditionRemindsOfTodaysTextWhenTheWindowIsActivated)
{
    // The row must be there before the window opens, since its activation brings the reminder.
    exec(QStringLiteral("INSERT INTO NOTES (DATA, WT) VALUES ('2017-02-05', 'Zapłacić ZUS')"));
    env.presenter().clear();
    openWindow(0);
    // Lets pending events, the activation among them, be handled before the messages are read.
    QCoreApplication::processEvents();
    QStringList reminders;
    // Other messages may be among the requests, so the reminders are picked out by their caption.
    for (const MessageRequest &request : env.presenter().requests()) {
        if (request.caption == QStringLiteral("Terminarz"))
            reminders.append(request.text);
    }
    ASSERT_FALSE(reminders.isEmpty());
    EXPECT_EQ(reminders.first(), QStringLiteral("Zapłacić ZUS"));

    // The bills edition has no reminder.
    env.presenter().clear();
    // The row with today's text is still stored, so a missing reminder here comes from the edition
    // and not from an empty day.
    openWindow(1);
    QCoreApplication::processEvents();
    for (const MessageRequest &request : env.presenter().requests())
        EXPECT_NE(request.caption, QStringLiteral("Terminarz"));
}

} // namespace
