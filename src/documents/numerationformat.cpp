/*
 * Turns a numbering format into the choices of a format builder and back, checks it for the tokens
 * it needs, and lays out the counter fields of an edition. Parsing and building meet in
 * NumerationFormatParts; a token of unknown length comes back from the round trip as its default.
 * No state is kept between calls.
 */
#include "numerationformat.h"

#include <frame/textconversions.h>

#include <QStringList>

#include <algorithm>

QString numerationFormatPart(const QString &format, QChar letter)
{
    const int hash = format.indexOf(QStringLiteral("#") + letter);
    if (hash < 0)
        return QString();
    QString part;
    // Starts on the letter itself, so a match yields at least one; "#NNNNN" stops at "NNNN".
    for (int i = hash + 1; i < format.size() && format.at(i) == letter && part.size() < 4; ++i)
        part += letter;
    return part;
}

// Keeps the part if it is one of the choices, else gives the fallback. isChoice tells the two
// apart, so a format without "#M" still gets "MM" but with the month off.
static QString choiceOr(const QString &part, const QStringList &choices, const QString &fallback,
                        bool *isChoice = nullptr)
{
    const bool found = choices.contains(part);
    if (isChoice)
        *isChoice = found;
    return found ? part : fallback;
}

NumerationFormatParts parseNumerationFormat(const QString &format)
{
    NumerationFormatParts parts;
    if (format.isEmpty())
        return parts;
    parts.number = choiceOr(numerationFormatPart(format, QLatin1Char('N')),
                            {"N", "NN", "NNN", "NNNN"}, QStringLiteral("NN"));
    parts.month = choiceOr(numerationFormatPart(format, QLatin1Char('M')),
                           {"M", "MM", "MMM", "MMMM"}, QStringLiteral("MM"), &parts.monthOn);
    // "#Y" and "#YYY" are no choices and become "YYYY".
    parts.year = choiceOr(numerationFormatPart(format, QLatin1Char('Y')), {"YY", "YYYY"},
                          QStringLiteral("YYYY"));

    // A prefix needs a slash ahead of the first token: "FV/#NN" has the slash at 2 and the hash at
    // 3, "#NN/#YYYY" has its hash at 0 and so no prefix.
    const int firstSlash = format.indexOf(QLatin1Char('/'));
    const int firstHash = format.indexOf(QLatin1Char('#'));
    if (firstSlash >= 0 && firstHash >= 0 && firstSlash < firstHash) {
        parts.prefix = removeHashes(format.left(firstSlash));
        parts.prefixOn = !parts.prefix.isEmpty();
    }
    // "#NN/#YYYY/K" has its last slash at 9 and its last hash at 4, so "K" is the suffix.
    const int lastSlash = format.lastIndexOf(QLatin1Char('/'));
    const int lastHash = format.lastIndexOf(QLatin1Char('#'));
    if (lastSlash >= 0 && lastHash >= 0 && lastSlash > lastHash) {
        parts.suffix = removeHashes(format.mid(lastSlash + 1));
        parts.suffixOn = !parts.suffix.isEmpty();
    }
    return parts;
}

// Number and year are always written; the default parts give "#NN/#MM/#YYYY".
QString buildNumerationFormat(const NumerationFormatParts &parts)
{
    QString format;
    if (parts.prefixOn && !parts.prefix.isEmpty())
        format += parts.prefix + QLatin1Char('/');
    format += QLatin1Char('#') + parts.number + QLatin1Char('/');
    if (parts.monthOn)
        format += QLatin1Char('#') + parts.month + QLatin1Char('/');
    format += QLatin1Char('#') + parts.year;
    if (parts.suffixOn && !parts.suffix.isEmpty())
        format += QLatin1Char('/') + parts.suffix;
    return format;
}

NumerationFormatCheck checkNumerationFormat(const QString &format, bool monthlyRestart)
{
    // Tested first, so a format lacking both "#M" and "#N" reports the month.
    if (monthlyRestart && !format.contains(QStringLiteral("#M")))
        return NumerationFormatCheck::MonthlyWithoutMonth;
    if (!format.contains(QStringLiteral("#N")) || !format.contains(QStringLiteral("#Y")))
        return NumerationFormatCheck::MissingCounterOrYear;
    return NumerationFormatCheck::Valid;
}

QList<NumerationCounterField> numerationCounterFields(int edition)
{
    // The counter index, not the place in the list, ties a field to its counter. Editions other
    // than 1 and 4 get all counters from 0 to 16.
    QList<NumerationCounterField> fields;
    if (edition == 1) {
        fields = {{0, "Rachunki", 1, 0},         {4, "Zlecenia", 1, 1},
                  {1, "Rachunki pro-forma", 2, 0}, {3, "Rachunki korygujące", 2, 1},
                  {11, "Noty księgowe", 3, 0},   {10, "Noty korygujące", 3, 1},
                  {12, "KP", 4, 0}};
    } else if (edition == 4) {
        fields = {{0, "Faktury", 1, 0},           {15, "Faktury unijne", 1, 1},
                  {1, "Faktury pro-forma", 2, 0}, {3, "Faktury korygujące", 2, 1},
                  {11, "Noty księgowe", 3, 0},    {5, "Paragony", 3, 1},
                  {12, "KP", 4, 0},               {7, "Faktury wewnętrzne", 4, 1},
                  {10, "Noty korygujące", 5, 0}};
    } else {
        fields = {{0, "Faktury", 1, 0},             {4, "Zlecenia", 1, 1},
                  {1, "Faktury pro-forma", 2, 0},   {3, "Faktury korygujące", 2, 1},
                  {2, "Faktury zakupowe", 3, 0},    {5, "Paragony", 3, 1},
                  {6, "Faktury eksportowa", 4, 0},  {7, "Faktury wewnętrzne", 4, 1},
                  {8, "Faktury zaliczkowe", 5, 0},  {9, "Faktury RR", 5, 1},
                  {11, "Noty księgowe", 6, 0},      {10, "Noty korygujące", 6, 1},
                  {13, "Wpisy PKPiR", 7, 0},        {12, "KP", 7, 1},
                  {14, "Faktury zagraniczne", 8, 0}, {15, "Faktury unijne", 8, 1},
                  {16, "Faktury korygujące RR", 9, 1}};
    }
    return fields;
}
