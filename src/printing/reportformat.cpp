/*
 * Turns field values into printed text under a format string, with a decimal comma and spaces
 * between thousands. formatReportValue chooses by the value's type: numbers go to
 * formatReportNumber, dates to formatReportDate, and text is unquoted and formatted as a number
 * only if both it and the format are numeric. Number formats come in a printf-like and a picture
 * form, and nearly all of them end in composeNumber, which lays out the digits from roundedDigits.
 */
#include "reportformat.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

// Digits of |value| rounded half away from zero to `decimals` places.
// Rounding the text of a nine-decimal representation avoids binary artefacts
// (1.005 is stored as 1.00499999...).
static QString roundedDigits(double value, int decimals, bool *negative)
{
    // The result has no separator; its last `decimals` characters are the fraction. 1.005 at two
    // places gives "1.005000000", whose third decimal 5 rounds "100" up to "101".
    QString text = QString::number(std::fabs(value), 'f', 9);
    const int dot = text.indexOf(QLatin1Char('.'));
    QString intPart = text.left(dot);
    QString fraction = text.mid(dot + 1);
    const bool up = fraction.at(decimals) >= QLatin1Char('5');
    QString digits = intPart + fraction.left(decimals);
    if (up) {
        int i = digits.size() - 1;
        while (i >= 0) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit: 9.996 at two places turns "999" into "000" and then
        // "1000", which is 10,00.
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    *negative = value < 0 && digits.count(QLatin1Char('0')) != digits.size();
    return digits;
}

// Puts a space wherever a multiple of three digits remains: "1234567" becomes "1 234 567".
static QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits.at(i);
    }
    return out;
}

// Rounds to required plus optional places, then drops trailing zeros from the optional ones only.
// With one of each, 12.5 gives "1250", split into "12" and "50", and prints as "12,5".
static QString composeNumber(double value, int decimals, int minIntDigits, bool grouped,
                             int optionalDecimals = 0)
{
    bool negative = false;
    const int places = decimals + optionalDecimals;
    const QString digits = roundedDigits(value, places, &negative);
    QString intPart = digits.left(digits.size() - places);
    QString fraction = digits.right(places);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    // Without a required integer digit 0.5 prints as ",50" at two places, and zero under "#.##"
    // prints as an empty string.
    if (intPart == QLatin1String("0") && minIntDigits == 0)
        intPart.clear();
    // Padding comes before grouping, so the added zeros are grouped too: 7 under "0,000" prints as
    // "0 007".
    while (intPart.size() < minIntDigits)
        intPart.prepend(QLatin1Char('0'));
    while (fraction.size() > decimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString out = grouped ? groupThousands(intPart) : intPart;
    if (!fraction.isEmpty())
        out += QLatin1Char(',') + fraction;
    // roundedDigits reports no sign when all digits are zero, so -0.004 at two places prints
    // "0,00" without a minus.
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

// Whole numbers print without a fraction; the 1e15 bound keeps the cast well inside qint64. Others
// get up to 15 significant digits, so 2.5 prints as "2,5".
static QString plainNumber(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString formatReportNumber(double value, const QString &format)
{
    if (!std::isfinite(value))
        return QString();
    // For 1234.5, "%.2n" gives "1 234,50", "%.2f" gives "1234,50" and "%d" gives "1235". Without a
    // precision n, f and m use two places; a width is accepted but has no effect.
    static const QRegularExpression printfLike(
            QStringLiteral("^%-?(\\d*)(?:\\.(\\d+))?([nfdgm])$"));
    const auto match = printfLike.match(format);
    if (match.hasMatch()) {
        const QChar kind = match.captured(3).at(0);
        const int decimals = match.captured(2).isEmpty() ? 2 : match.captured(2).toInt();
        if (kind == QLatin1Char('d'))
            return composeNumber(value, 0, 1, false);
        if (kind == QLatin1Char('g'))
            return plainNumber(value);
        return composeNumber(value, decimals, 1, kind != QLatin1Char('f'));
    }
    // Only the count of zeros and hashes and the presence of a comma matter: "#,##0.00" means one
    // integer digit at least, grouping and two fixed places. The pattern also matches an empty
    // format, hence the separate test for it.
    static const QRegularExpression picture(QStringLiteral("^[#0,]*(\\.[#0]*)?$"));
    if (!format.isEmpty() && picture.match(format).hasMatch()) {
        const int dot = format.indexOf(QLatin1Char('.'));
        const QString intSpec = dot < 0 ? format : format.left(dot);
        const QString fracSpec = dot < 0 ? QString() : format.mid(dot + 1);
        const int required = fracSpec.count(QLatin1Char('0'));
        const int optional = fracSpec.count(QLatin1Char('#'));
        return composeNumber(value, required, intSpec.count(QLatin1Char('0')),
                             intSpec.contains(QLatin1Char(',')), optional);
    }
    return plainNumber(value);
}

QString formatReportDate(const QDateTime &value, const QString &format)
{
    if (!value.isValid())
        return QString();
    const QString pattern = format.isEmpty() ? QStringLiteral("yyyy-mm-dd") : format;
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < pattern.size() && pattern.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    // The letters are read regardless of case, with n for minutes because m is the month. Up to
    // two y print 2024 as "24", more print "2024"; the other letters are taken at most two at a
    // time, two meaning a leading zero. Other characters are copied.
    while (i < pattern.size()) {
        const QChar c = pattern.at(i).toLower();
        int n = 0;
        if (c == QLatin1Char('y')) {
            n = run(c);
            out += n <= 2 ? QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'))
                          : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        } else if (c == QLatin1Char('m') || c == QLatin1Char('d') || c == QLatin1Char('h')
                   || c == QLatin1Char('n') || c == QLatin1Char('s')) {
            n = qMin(run(c), 2);
            int v = 0;
            switch (c.unicode()) {
            case 'm': v = date.month(); break;
            case 'd': v = date.day(); break;
            case 'h': v = time.hour(); break;
            case 'n': v = time.minute(); break;
            default: v = time.second(); break;
            }
            out += n == 2 ? QString::number(v).rightJustified(2, QLatin1Char('0'))
                          : QString::number(v);
        } else {
            n = 1;
            out += pattern.at(i);
        }
        i += n;
    }
    return out;
}

QString unquoteReportText(const QString &text)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')))
        return text.mid(1, text.size() - 2);
    return text;
}

QString formatReportValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return formatReportNumber(value.toDouble(), format);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return formatReportDate(QDateTime(value.toDate(), QTime(0, 0)), format);
    case QMetaType::QDateTime:
        return formatReportDate(value.toDateTime(),
                                format.isEmpty() ? QStringLiteral("yyyy-mm-dd hh:nn:ss") : format);
    default:
        break;
    }
    const QString text = unquoteReportText(value.toString());
    if (!format.isEmpty() && value.typeId() == QMetaType::QString) {
        // A number stored as text (a NUMERIC field read as text) still takes the format.
        bool ok = false;
        const double number = QString(text).replace(QLatin1Char(','), QLatin1Char('.'))
                                      .toDouble(&ok);
        // Has to accept the same formats as the two patterns in formatReportNumber. Without this
        // test the text "007" under some other format would reach plainNumber and lose its zeros.
        static const QRegularExpression numberFormat(
                QStringLiteral("^(%-?\\d*(\\.\\d+)?[nfdgm]|[#0,]*(\\.[#0]*)?)$"));
        if (ok && numberFormat.match(format).hasMatch())
            return formatReportNumber(number, format);
    }
    return text;
}
