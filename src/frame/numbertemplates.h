#pragma once

#include <QDate>
#include <QString>

// Document numbers from numbering templates, and texts made safe for file names.

// Expands a numbering template: "#" followed by a run of one repeated letter
// is a field, every other character is copied. A run of N (or n) is the
// counter padded with zeros to the run's length; runs of Y, M and D are date
// fields: (7, 2017-03-05, "#N/#MM/#YYYY") -> "7/03/2017",
// "#NNN/#YY" -> "007/17", "#M" -> "3", "#MMM" -> "mar", "#MMMM" -> "marzec",
// "#DDD"/"#DDDD" the weekday name, "#DDDDD" the short date "2017-03-05",
// six or more D the long date "5 marca 2017". Other runs are copied in lower
// case ("##N" -> "#N"), and a "#" at the very end is copied as it stands.
QString expandNumberTemplate(int number, const QDate &date, const QString &numberTemplate);

// " FV 1/03/2017. " -> "FV_1032017": trimmed, line feeds become "_", CR and
// \ / ? : * " > < | are removed, "." becomes "_", one trailing "_" is
// dropped, blanks become "_".
QString documentNumberToFileName(const QString &text);
// "1/03/2017" -> "1_03_2017"
QString slashesToUnderscores(const QString &text);
// How often the character occurs in the text (case-sensitive).
int countChar(const QString &text, QChar character);
