/*
 * Answers the current date and time from one replaceable clock, or from the system clock while
 * none is set.
 */
#include "clock.h"

static std::unique_ptr<Clock> s_clock;

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

const Clock &programClock()
{
    static const Clock systemClock;
    // A reference to a set clock ends when that clock is replaced or reset.
    return s_clock ? *s_clock : systemClock;
}

void setProgramClock(std::unique_ptr<Clock> clock)
{
    s_clock = std::move(clock);
}

void resetProgramClock()
{
    s_clock.reset();
}

QDate currentDate()
{
    return programClock().now().date();
}

QTime currentTime()
{
    return programClock().now().time();
}

QDateTime currentDateTime()
{
    return programClock().now();
}
