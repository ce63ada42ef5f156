/*
 * Turns a period code into its first and last day, both included. Months, quarters and years all
 * go through monthsFrom, so they differ only in start and length.
 */
#include "dateperiods.h"

static DateRange monthsFrom(int year, int month, int months)
{
    // Goes to the first day after the period and one back, which suits months of any length:
    // February 2024 ends on the 29th.
    const QDate from(year, month, 1);
    return { from, from.addMonths(months).addDays(-1) };
}

std::optional<DateRange> datePeriod(int code, const QDate &today)
{
    if (!today.isValid())
        return std::nullopt;
    const int year = today.year();
    const int month = today.month();
    switch (code) {
    case 1:
        return DateRange { today, today };
    case 2:
    case 6: {
        // A Sunday belongs to the week that began six days earlier.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        const int back = code == 6 ? -7 : 0;
        return DateRange { monday.addDays(back), monday.addDays(6 + back) };
    }
    case 3:
        return monthsFrom(year, month, 1);
    case 7: {
        // From January this gives December of the year before.
        const QDate previous = QDate(year, month, 1).addMonths(-1);
        return monthsFrom(previous.year(), previous.month(), 1);
    }
    case 4:
    case 8: {
        QDate anchor(year, month, 1);
        if (code == 8)
            anchor = anchor.addMonths(-3);
        // Whole-number division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7.
        const int first = (anchor.month() - 1) / 3 * 3 + 1;
        return monthsFrom(anchor.year(), first, 3);
    }
    case 5:
        return monthsFrom(year, 1, 12);
    case 9:
        return monthsFrom(year - 1, 1, 12);
    case 10:
        return DateRange { QDate(2000, 1, 1), today.addDays(365) };
    default:
        return std::nullopt;
    }
}

QDateTime orderedFromDate(const QDateTime &from, const QDateTime &to)
{
    if (from > to)
        return to.addDays(-1);
    return from;
}
