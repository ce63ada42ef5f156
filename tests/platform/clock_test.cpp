/*
 * Checks that TestEnvironment pins the program's date and time, that setNow moves them, and that
 * the system clock returns once it is destroyed.
 */
#include <platform/clock.h>
#include <support/testenvironment.h>

#include <gtest/gtest.h>

TEST(Clock, TestEnvironmentFixesTheProgramClock)
{
    TestEnvironment env;
    EXPECT_EQ(currentDate(), QDate(2017, 1, 31));
    EXPECT_EQ(currentTime(), QTime(14, 5, 9));
    env.setNow(QDateTime(QDate(2020, 2, 29), QTime(1, 2, 3)));
    EXPECT_EQ(currentDate(), QDate(2020, 2, 29));
}

TEST(Clock, ResetGoesBackToTheSystemClock)
{
    {
        TestEnvironment env;
    }
    EXPECT_EQ(currentDate(), QDate::currentDate());
}
