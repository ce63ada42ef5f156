/*
 * Tests the week planner: which week, column and weekday name a date belongs to, how a week's row
 * is opened and its days written, the reminder for the current day, and writes that meet another
 * desk's text. A week is one NOTES row found by its Sunday, with a column for each day. openWeek
 * must come before writeDay in these tests, since it makes the row; writeDay takes the text read
 * earlier as well as the new one, and that comparison decides whether texts are joined.
 */
#include "auxdocsfixture.h"

#include <auxdocs/planner.h>
#include <scaffolding/recordingpresenter.h>

namespace {

struct WeekCase
{
    const char *name;
    QDate date;
    QDate monday;
    const char *column;
    const char *weekday;
};

class PlannerWeekTest : public ::testing::TestWithParam<WeekCase>
{
};

TEST_P(PlannerWeekTest, TheWeekRunsFromMondayToTheSundayThatKeysIt)
{
    const WeekCase &c = GetParam();
    EXPECT_EQ(Planner::weekMonday(c.date), c.monday);
    // Sunday closes the week, six days after its Monday, and is the date that openWeek and
    // writeDay are given.
    EXPECT_EQ(Planner::weekSunday(c.date), c.monday.addDays(6));
    EXPECT_EQ(Planner::dayColumn(c.date), QLatin1String(c.column));
    EXPECT_EQ(Planner::weekdayName(c.date), QString::fromUtf8(c.weekday));
}

// Sunday 5 February still belongs to the week of 30 January, and the next day starts a new one.
// The newYear case crosses a year: 1 January 2017 is in the week that began on 26 December 2016.
INSTANTIATE_TEST_SUITE_P(
        Days, PlannerWeekTest,
        ::testing::Values(
                WeekCase{"wednesday", QDate(2017, 2, 1), QDate(2017, 1, 30), "SR", "Środa"},
                WeekCase{"sunday", QDate(2017, 2, 5), QDate(2017, 1, 30), "ND", "Niedziela"},
                WeekCase{"monday", QDate(2017, 2, 6), QDate(2017, 2, 6), "PN", "Poniedziałek"},
                WeekCase{"newYear", QDate(2017, 1, 1), QDate(2016, 12, 26), "ND", "Niedziela"}),
        [](const auto &info) { return std::string(info.param.name); });

class PlannerTest : public AuxDocsTest
{
};

TEST_F(PlannerTest, AWeekIsMadeOnceAndTheReminderReadsTodaysColumnOfItsSunday)
{
    const QDate sunday(2017, 2, 5);
    QStringList texts;
    ASSERT_TRUE(Planner::openWeek(sunday, &texts));
    // A newly made week returns seven empty texts, Monday first.
    EXPECT_EQ(texts, QStringList(7, QString()));
    QString stored;
    // The third argument is the text this desk read, empty for a new week, and the fourth is the
    // text to store.
    ASSERT_EQ(Planner::writeDay(sunday, QStringLiteral("PN"), QString(),
                                QStringLiteral("Przegląd"), &stored),
              Planner::DayWrite::Written);
    ASSERT_EQ(Planner::writeDay(sunday, QStringLiteral("ND"), QString(), QStringLiteral("Wolne"),
                                &stored),
              Planner::DayWrite::Written);
    ASSERT_TRUE(Planner::openWeek(sunday, &texts));
    EXPECT_EQ(texts.first(), QStringLiteral("Przegląd"));
    // Opening the same week again must find its row and add no second one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM NOTES")).toInt(), 1);
    // The column argument must be exactly one day column. This one would clear Monday if it were
    // pasted into the SQL, so the write fails and the next check finds Monday unchanged.
    EXPECT_EQ(Planner::writeDay(sunday, QStringLiteral("PN = NULL, ND"), QString(), QString(),
                                &stored),
              Planner::DayWrite::Failed);
    EXPECT_EQ(value(QStringLiteral("SELECT PN FROM NOTES")).toString(), QStringLiteral("Przegląd"));

    // 30 January is the Monday of the week kept under 5 February, so the PN text is read.
    EXPECT_EQ(Planner::reminderText(QDate(2017, 1, 30)), QStringLiteral("Przegląd"));
    EXPECT_EQ(Planner::reminderText(sunday), QStringLiteral("Wolne"));
    EXPECT_EQ(Planner::reminderText(QDate(2017, 1, 31)), QString());
    // A week without a row.
    EXPECT_EQ(Planner::reminderText(QDate(2017, 2, 6)), QString());

    // showPlannerReminder takes no date, so the test sets the clock to that Monday.
    env.setNow(QDateTime(QDate(2017, 1, 30), QTime(8, 0)));
    showPlannerReminder();
    ASSERT_EQ(env.presenter().requests().size(), 1);
    EXPECT_EQ(env.presenter().requests().first().caption, QStringLiteral("Terminarz"));
    EXPECT_EQ(env.presenter().requests().first().text, QStringLiteral("Przegląd"));
    EXPECT_EQ(env.presenter().requests().first().icon, MessageIcon::None);
    // An empty day shows nothing.
    env.setNow(QDateTime(QDate(2017, 1, 31), QTime(8, 0)));
    showPlannerReminder();
    // The count stays at 1 because Tuesday's column is empty.
    EXPECT_EQ(env.presenter().requests().size(), 1);
}

} // namespace

// A day's text written over the one this desk read: where another desk stored another
// text meanwhile, the day keeps that text and this desk's below it, never one without
// the other.
TEST_F(PlannerTest, ADayChangedAtAnotherDeskKeepsBothTexts)
{
    struct Case
    {
        const char *name;
        const char *read;    // what this desk read
        const char *other;   // what the day holds at the write (another desk's, or as read)
        const char *typed;   // what this desk writes
        Planner::DayWrite result;
        const char *stored;  // what the day holds after
    };
    // Texts are joined only if the day no longer holds what was read and also differs from what is
    // typed; two desks typing "ZUS" store it once. The other desk's text comes first. If one side
    // is empty, the other stands alone without a line break, but the result is still Joined.
    const Case cases[] = {
            {"unchanged meanwhile", "Przegląd", "Przegląd", "Przegląd auta", Planner::DayWrite::Written,
             "Przegląd auta"},
            {"empty read, text typed", "", "", "ZUS", Planner::DayWrite::Written, "ZUS"},
            {"cleared here", "ZUS", "ZUS", "", Planner::DayWrite::Written, ""},
            {"another desk wrote", "", "Bank 9:00", "ZUS", Planner::DayWrite::Joined,
             "Bank 9:00\nZUS"},
            {"another desk changed it", "Bank", "Bank 9:00", "Bank, ZUS",
             Planner::DayWrite::Joined, "Bank 9:00\nBank, ZUS"},
            {"both typed the same", "", "ZUS", "ZUS", Planner::DayWrite::Written, "ZUS"},
            {"cleared here, changed there", "Bank", "Bank 9:00", "", Planner::DayWrite::Joined,
             "Bank 9:00"},
            {"cleared there", "Bank", "", "Bank, ZUS", Planner::DayWrite::Joined, "Bank, ZUS"},
    };
    QDate sunday(2017, 2, 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own week, the first ending on 12 February, so no text is left over
        // from the case before.
        sunday = sunday.addDays(7);
        QStringList texts;
        ASSERT_TRUE(Planner::openWeek(sunday, &texts));
        QString stored;
        // A fresh day is already empty, so an empty read text needs no write.
        if (*c.read) {
            ASSERT_EQ(Planner::writeDay(sunday, QStringLiteral("SR"), QString(),
                                        QString::fromUtf8(c.read), &stored),
                      Planner::DayWrite::Written);
        }
        // The other desk's write passes the text that is stored at this point as its read text, so
        // it counts as an ordinary change and returns Written. If nothing changed meanwhile, it is
        // skipped.
        if (QByteArray(c.other) != QByteArray(c.read)) {
            ASSERT_EQ(Planner::writeDay(sunday, QStringLiteral("SR"), QString::fromUtf8(c.read),
                                        QString::fromUtf8(c.other), &stored),
                      Planner::DayWrite::Written);
        }
        // This desk still passes its old read text, which is what reveals the change in between.
        // The last argument hands back what the day now holds.
        EXPECT_EQ(Planner::writeDay(sunday, QStringLiteral("SR"), QString::fromUtf8(c.read),
                                    QString::fromUtf8(c.typed), &stored),
                  c.result);
        EXPECT_EQ(stored, QString::fromUtf8(c.stored));
        ASSERT_TRUE(Planner::openWeek(sunday, &texts));
        // Index 2 is Wednesday, the SR column, counting from Monday at 0. Reading the week again
        // confirms that the reported text was really stored.
        EXPECT_EQ(texts.at(2), QString::fromUtf8(c.stored));
    }
}
