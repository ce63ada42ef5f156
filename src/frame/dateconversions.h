#pragma once

#include <QDate>
#include <QString>

// Date texts of the printouts, file names, audit-file XML and SQL. Each
// function is named after the text it writes and never looks at the process
// locale. An invalid date gives the empty text.

int dayOf(const QDate &date);
int monthOf(const QDate &date);
int yearOf(const QDate &date);
// Day or month with at least two digits: "05".
QString dayText(const QDate &date);
QString monthText(const QDate &date);
// The year without leading zeros: "2017".
QString yearText(const QDate &date);
// True when the date lies in the month and year of currentDate().
bool isCurrentMonth(const QDate &date);

QString formatDatePl(const QDate &date);         // 05.03.2017
QString formatDateIso(const QDate &date);        // 2017-03-05
QString formatDateDmyDash(const QDate &date);    // 05-03-2017
QString formatDateUnderscore(const QDate &date); // 05_03_2017
QString formatDateSlash(const QDate &date);      // 05/03/2017
QString formatDateYmdSlash(const QDate &date);   // 2017/03/05

// "2017-03-05" -> "05.03.2017" by fixed positions; a text without "-" is
// returned unchanged.
QString isoTextToPl(const QString &text);
// "2017-03-05" -> "05-03-2017" by splitting at the dashes ("a-b" -> "b--a").
QString isoTextToDmyDash(const QString &text);

// The Polish name of the date's month: form 1 the genitive ("Marca"), any
// other form the nominative ("Marzec"); "" for an invalid date.
QString monthName(const QDate &date, int form);
// Lower-case Polish month names: "mar" / "marzec" (month 1 to 12).
QString polishMonthName(int month, bool abbreviated);
// Polish weekday names: "Pn" / "poniedziałek" (Qt day of week, Monday = 1).
QString polishDayName(int dayOfWeek, bool abbreviated);
