/*
 * Turns dates into texts and numbers, and ISO texts into day-first texts, without the process
 * locale. The format functions only choose a separator and pass the date to dayFirst or yearFirst,
 * which check it and pad its parts. The isoTextTo functions work on the characters alone and do
 * not test whether the text is a date. Month and weekday names come from fixed UTF-8 tables.
 */
#include "dateconversions.h"

#include <platform/clock.h>

// Pads but does not cut: 5 gives "05", 12 stays "12" and a longer number keeps all its digits.
static QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

int dayOf(const QDate &date)
{
    return date.isValid() ? date.day() : 0;
}

int monthOf(const QDate &date)
{
    return date.isValid() ? date.month() : 0;
}

// 0 is a clear sign of an invalid date, as QDate has no year 0.
int yearOf(const QDate &date)
{
    return date.isValid() ? date.year() : 0;
}

QString dayText(const QDate &date)
{
    return date.isValid() ? twoDigits(date.day()) : QString();
}

QString monthText(const QDate &date)
{
    return date.isValid() ? twoDigits(date.month()) : QString();
}

// Unlike fourDigitYear this does not pad, so the year 987 gives "987" here and "0987" in the full
// dates.
QString yearText(const QDate &date)
{
    return date.isValid() ? QString::number(date.year()) : QString();
}

bool isCurrentMonth(const QDate &date)
{
    // Read once, so that month and year are compared with the same day even around midnight.
    const QDate today = currentDate();
    return date.isValid() && date.month() == today.month() && date.year() == today.year();
}

static QString fourDigitYear(const QDate &date)
{
    return QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}

static QString dayFirst(const QDate &date, QChar separator)
{
    // Without this test an invalid date, whose parts are all 0, would print as "00.00.0000".
    if (!date.isValid())
        return QString();
    return twoDigits(date.day()) + separator + twoDigits(date.month()) + separator
            + fourDigitYear(date);
}

static QString yearFirst(const QDate &date, QChar separator)
{
    if (!date.isValid())
        return QString();
    return fourDigitYear(date) + separator + twoDigits(date.month()) + separator
            + twoDigits(date.day());
}

QString formatDatePl(const QDate &date)
{
    return dayFirst(date, QLatin1Char('.'));
}

// With the year first and padded parts, four-digit years sort as text in date order.
QString formatDateIso(const QDate &date)
{
    return yearFirst(date, QLatin1Char('-'));
}

QString formatDateDmyDash(const QDate &date)
{
    return dayFirst(date, QLatin1Char('-'));
}

QString formatDateUnderscore(const QDate &date)
{
    return dayFirst(date, QLatin1Char('_'));
}

QString formatDateSlash(const QDate &date)
{
    return dayFirst(date, QLatin1Char('/'));
}

QString formatDateYmdSlash(const QDate &date)
{
    return yearFirst(date, QLatin1Char('/'));
}

QString isoTextToPl(const QString &text)
{
    if (!text.contains(QLatin1Char('-')))
        return text;
    // Day, month and year stand at positions 8, 5 and 0, and what follows position 9 is dropped:
    // "2017-03-05 12:30" gives "05.03.2017". A short text with a dash yields empty parts, so "a-b"
    // gives "..a-b".
    return text.mid(8, 2) + QLatin1Char('.') + text.mid(5, 2) + QLatin1Char('.')
            + text.mid(0, 4);
}

QString isoTextToDmyDash(const QString &text)
{
    // Without a dash the head is empty and the whole text is the rest, so
    // "a-b" gives "b--a" and "ab" gives "ab--".
    const auto split = [](const QString &whole, QString &before, QString &after) {
        const int dash = whole.indexOf(QLatin1Char('-'));
        before = dash >= 0 ? whole.left(dash) : QString();
        after = dash >= 0 ? whole.mid(dash + 1) : whole;
    };
    QString head, rest, middle, tail;
    split(text, head, rest);
    split(rest, middle, tail);
    // For "2017-03-05" head is "2017", middle "03" and tail "05". Only two dashes are split, so
    // anything after the day stays with it: "2017-03-05 12:30" gives "05 12:30-03-2017".
    return tail + QLatin1Char('-') + middle + QLatin1Char('-') + head;
}

QString monthName(const QDate &date, int form)
{
    static const char *const genitive[12] = {
        "Stycznia", "Lutego", "Marca", "Kwietnia", "Maja", "Czerwca",
        "Lipca", "Sierpnia", "Września", "Października", "Listopada", "Grudnia",
    };
    static const char *const nominative[12] = {
        "Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec",
        "Lipiec", "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień",
    };
    if (!date.isValid())
        return QString();
    // The validity test above keeps this between 0 and 11.
    const int index = date.month() - 1;
    return QString::fromUtf8(form == 1 ? genitive[index] : nominative[index]);
}

QString polishMonthName(int month, bool abbreviated)
{
    static const char *const shortNames[12] = {
        "sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru",
    };
    static const char *const longNames[12] = {
        "styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec",
        "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień",
    };
    // A month outside 1 to 12 would read past the tables, so it gives an empty text.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(abbreviated ? shortNames[month - 1] : longNames[month - 1]);
}

QString polishDayName(int dayOfWeek, bool abbreviated)
{
    static const char *const shortNames[7] = { "Pn", "Wt", "Śr", "Cz", "Pt", "So", "N" };
    static const char *const longNames[7] = {
        "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela",
    };
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return QString::fromUtf8(abbreviated ? shortNames[dayOfWeek - 1] : longNames[dayOfWeek - 1]);
}
