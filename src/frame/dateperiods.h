#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

struct DateRange
{
    QDate from;
    QDate to;
};

// The reporting period of a period code, seen from `today`: 1 today, 2 this
// week (Monday to Sunday), 3 this month, 4 this quarter, 5 this year, 6 to 9
// the previous week, month, quarter or year, 10 everything (2000-01-01 to
// today + 365 days); nothing for any other code.
std::optional<DateRange> datePeriod(int code, const QDate &today);

// The from-value that keeps a range in order: one day before `to` when
// `from` is later than `to`, else `from` unchanged.
QDateTime orderedFromDate(const QDateTime &from, const QDateTime &to);
