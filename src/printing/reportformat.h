#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Value formatting of the report layer. Our own rules, never the process locale:
// decimal ",", thousands " ", classic date patterns.

// Number by a display format:
//   "%2.2n" 1234.5 -> "1 234,50"   (n: grouped, d decimals)
//   "%2.2f" 1234.5 -> "1234,50"    (f: fixed, d decimals)
//   "%d"    12.0   -> "12"
//   "#,##0.00" 1234.5 -> "1 234,50", "#0.00" 0 -> "0,00"
// Rounds half away from zero. An empty or unknown format gives the plain number.
QString formatReportNumber(double value, const QString &format);

// Date by a classic pattern: "dd.mm.yyyy", "yyyy-mm-dd", "d.m.yy"; hh, nn, ss for time.
// An empty format gives "yyyy-mm-dd".
QString formatReportDate(const QDateTime &value, const QString &format);

// Any variable or field value as printed text with the object's format.
// Numbers and dates go through the two functions above; texts are printed as
// they are, except that a single-line text wrapped in straight double quotes
// (a report string value) is printed without the quotes.
QString formatReportValue(const QVariant &value, const QString &format);

// A report string value without its enclosing straight double quotes.
QString unquoteReportText(const QString &text);
