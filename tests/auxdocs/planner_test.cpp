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
    EXPECT_EQ(Planner::weekSunday(c.date), c.monday.addDays(6));
    EXPECT_EQ(Planner::dayColumn(c.date), QLatin1String(c.column));
    EXPECT_EQ(Planner::weekdayName(c.date), QString::fromUtf8(c.weekday));
}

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
    EXPECT_EQ(texts, QStringList(7, QString()));
    ASSERT_TRUE(Planner::writeDay(sunday, QStringLiteral("PN"), QStringLiteral("Przegląd")));
    ASSERT_TRUE(Planner::writeDay(sunday, QStringLiteral("ND"), QStringLiteral("Wolne")));
    ASSERT_TRUE(Planner::openWeek(sunday, &texts));
    EXPECT_EQ(texts.first(), QStringLiteral("Przegląd"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM NOTES")).toInt(), 1);
    EXPECT_FALSE(Planner::writeDay(sunday, QStringLiteral("PN = NULL, ND"), QString()));

    EXPECT_EQ(Planner::reminderText(QDate(2017, 1, 30)), QStringLiteral("Przegląd"));
    EXPECT_EQ(Planner::reminderText(sunday), QStringLiteral("Wolne"));
    EXPECT_EQ(Planner::reminderText(QDate(2017, 1, 31)), QString());
    // A week without a row.
    EXPECT_EQ(Planner::reminderText(QDate(2017, 2, 6)), QString());

    env.setNow(QDateTime(QDate(2017, 1, 30), QTime(8, 0)));
    showPlannerReminder();
    ASSERT_EQ(env.presenter().requests().size(), 1);
    EXPECT_EQ(env.presenter().requests().first().caption, QStringLiteral("Terminarz"));
    EXPECT_EQ(env.presenter().requests().first().text, QStringLiteral("Przegląd"));
    EXPECT_EQ(env.presenter().requests().first().icon, MessageIcon::None);
    // An empty day shows nothing.
    env.setNow(QDateTime(QDate(2017, 1, 31), QTime(8, 0)));
    showPlannerReminder();
    EXPECT_EQ(env.presenter().requests().size(), 1);
}

} // namespace
