#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <memory>

// The program's notion of "now". Everything that reads today's date or the
// current time goes through currentDate()/currentTime(), so tests can fix it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
};

// A clock that always answers the same moment (tests).
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &moment) : m_moment(moment) {}
    QDateTime now() const override { return m_moment; }
    void set(const QDateTime &moment) { m_moment = moment; }

private:
    QDateTime m_moment;
};

const Clock &programClock();
// Takes ownership; nullptr restores the system clock.
void setProgramClock(std::unique_ptr<Clock> clock);
void resetProgramClock();

QDate currentDate();
QTime currentTime();
QDateTime currentDateTime();
