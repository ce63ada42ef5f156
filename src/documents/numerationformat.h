#pragma once

#include <QList>
#include <QString>

// A numbering format taken apart into the choices of the format builder:
// prefix/#N.../#M.../#Y.../suffix, each part joined by "/".
struct NumerationFormatParts
{
    QString number = QStringLiteral("NN");
    bool monthOn = true;
    QString month = QStringLiteral("MM");
    QString year = QStringLiteral("YYYY");
    bool prefixOn = false;
    QString prefix;
    bool suffixOn = false;
    QString suffix;
};

// The run of `letter` that follows the first "#" + letter (capital), at most
// four letters: ("FV/#NNN/#YY", 'N') -> "NNN"; "" when there is none.
QString numerationFormatPart(const QString &format, QChar letter);
// The builder's choices for a stored format; an empty format gives the
// defaults. A part that is no choice takes the default ("NN", "MM" with the
// month off, "YYYY"); prefix and suffix are cleaned of "#" and blanks.
NumerationFormatParts parseNumerationFormat(const QString &format);
// "FV/#NNN/#YY/K" from its parts; an empty prefix or suffix is left out even
// when ticked.
QString buildNumerationFormat(const NumerationFormatParts &parts);

enum class NumerationFormatCheck {
    Valid,
    // The monthly restart is on but the format has no "#M" (notice 76).
    MonthlyWithoutMonth,
    // The format lacks "#N" or "#Y" (message 82); lower case does not count.
    MissingCounterOrYear,
};
NumerationFormatCheck checkNumerationFormat(const QString &format, bool monthlyRestart);

// One counter edit of the numbering settings: the counter's index in the
// scheme's field order (0 invoices .. 16 RR corrections), its caption and its
// place (row from 1, column 0 left or 1 right).
struct NumerationCounterField
{
    int counter = 0;
    QString caption;
    int row = 0;
    int column = 0;
};

// The counters an edition shows, row by row, left before right.
QList<NumerationCounterField> numerationCounterFields(int edition);
