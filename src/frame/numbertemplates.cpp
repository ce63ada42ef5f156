/*
 * Expands numbering templates into document numbers and reshapes texts for use in file names.
 * expandNumberTemplate() walks the template once, sending counter runs to zeroPadded() and other
 * runs to formatDateRun(), which needs a run that is not empty and already in lower case. The
 * remaining functions work on plain text, apart from the expansion.
 */
#include "numbertemplates.h"

#include "dateconversions.h"
#include "textconversions.h"

// The width includes the sign: -7 in width 3 gives "-07". A longer value is kept whole, so 1234 in
// width 3 stays "1234".
static QString zeroPadded(qint64 value, int width)
{
    if (value < 0) // printf("%0*d") puts the sign before the zeros
        return QLatin1Char('-')
                + QString::number(-value).rightJustified(width - 1, QLatin1Char('0'));
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Formats one run of a date field the way the classic date patterns do; the
// run is already in lower case.
static QString formatDateRun(const QDate &date, const QString &run)
{
    const QChar letter = run.at(0);
    const int length = run.size();
    const bool dateField = letter == QLatin1Char('y') || letter == QLatin1Char('m')
            || letter == QLatin1Char('d');
    if (!dateField)
        return run;
    // The field vanishes but its separators stay: "#N/#MM" with 7 gives "7/".
    if (!date.isValid())
        return QString();
    if (letter == QLatin1Char('y')) {
        if (length <= 2)
            return QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'));
        return QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
    }
    if (letter == QLatin1Char('m')) {
        switch (length) {
        case 1: return QString::number(date.month());
        case 2: return monthText(date);
        case 3: return polishMonthName(date.month(), true);
        default: return polishMonthName(date.month(), false);
        }
    }
    if (letter == QLatin1Char('d')) {
        switch (length) {
        case 1: return QString::number(date.day());
        case 2: return dayText(date);
        case 3: return polishDayName(date.dayOfWeek(), true);
        case 4: return polishDayName(date.dayOfWeek(), false);
        case 5: return formatDateIso(date);
        default:
            return QString::number(date.day()) + QLatin1Char(' ')
                    + monthName(date, 1).toLower() + QLatin1Char(' ') + yearText(date);
        }
    }
    return run;
}

QString expandNumberTemplate(int number, const QDate &date, const QString &numberTemplate)
{
    QString result;
    const int size = numberTemplate.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = numberTemplate.at(i);
        if (c != QLatin1Char('#') || i + 1 >= size) {
            result += c;
            continue;
        }
        ++i;
        const QChar letter = numberTemplate.at(i);
        int run = 1;
        // The comparison minds case, so "#Mm" is a one-letter month field followed by a plain "m".
        while (i + run < size && numberTemplate.at(i + run) == letter)
            ++run;
        if (letter == QLatin1Char('N') || letter == QLatin1Char('n'))
            result += zeroPadded(number, run);
        else
            result += formatDateRun(date, numberTemplate.mid(i, run).toLower());
        // Moves i from the run's first letter to its last; the loop's own step then passes it. For
        // "#NNN/" it goes from 1 to 3, then to the "/" at 4.
        i += run - 1;
    }
    return result;
}

QString documentNumberToFileName(const QString &text)
{
    QString result = trimText(text);
    result.replace(QLatin1Char('\n'), QLatin1Char('_'));
    for (const char removed : { '\r', '\\', '/', '?', ':', '*', '"', '>', '<', '|' })
        result.remove(QLatin1Char(removed));
    // Done before the trailing "_" is dropped, so a final dot leaves no mark.
    result.replace(QLatin1Char('.'), QLatin1Char('_'));
    if (result.endsWith(QLatin1Char('_')))
        result.chop(1);
    // Done after that drop, so a blank bared by a removal stays: "a /" gives "a_".
    result.replace(QLatin1Char(' '), QLatin1Char('_'));
    return result;
}

QString slashesToUnderscores(const QString &text)
{
    QString result = text;
    return result.replace(QLatin1Char('/'), QLatin1Char('_'));
}

int countChar(const QString &text, QChar character)
{
    return static_cast<int>(text.count(character));
}
