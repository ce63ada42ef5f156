/*
 * Rounds, reads, writes and splits document amounts. Display rounding and typed texts go through
 * whole ten-thousandths in a qint64, while net, gross and VAT are computed with Money and rounded
 * once. A typed text passes parseTyped and parseFixed, which round from the digits themselves, and
 * leaves through fixedText or fixedToDouble. The strict readers take parseAmountText instead,
 * which yields an unrounded double, and readStrict turns its failure into an exception. The
 * functions share constants but no mutable state.
 */
#include "amounts.h"

#include "money.h"
#include "textconversions.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

namespace {

constexpr qint64 kScale = 10000; // ten-thousandths per unit
constexpr qint64 kSteps[5] = { 10000, 1000, 100, 10, 1 };
// Largest magnitude (in units) that roundTo handles in fixed point.
constexpr long double kFixedLimit = 9.2e18L;

// The result indexes kSteps, so it has to stay within 0..4.
int placesOf(int digits)
{
    return digits >= 0 && digits <= 4 ? digits : 2;
}

// ASCII digits only: parseFixed subtracts '0' from the character code, which would give wrong
// values for the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Rounds a fixed-point value to `places` (0..4) decimals on its magnitude, half away
// from zero.
qint64 roundFixed(qint64 value, int places)
{
    const qint64 step = kSteps[places];
    // With step 1, half would be 0, the test below would hold for every rest, and one
    // ten-thousandth too much would be added.
    if (step == 1)
        return value;
    const bool negative = value < 0;
    // Subtracting in unsigned arithmetic gives the right magnitude even for the smallest qint64,
    // whose plain negation would overflow.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(value)
                                       : static_cast<quint64>(value);
    quint64 units = magnitude / step;
    const quint64 rest = magnitude % step;
    const quint64 half = step / 2;
    if (rest >= half)
        ++units;
    const qint64 rounded = static_cast<qint64>(units * step);
    return negative ? -rounded : rounded;
}

// Writes a fixed-point value with `decimals` decimals; a value that is not a
// multiple of the written precision is cut, so callers round first.
QString fixedText(qint64 value, int decimals, QChar separator)
{
    const bool negative = value < 0;
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(value)
                                       : static_cast<quint64>(value);
    QString text = QString::number(magnitude / kScale);
    if (decimals > 0) {
        // The padding keeps the leading zeros of the fraction: 10005 is 1 and 0005, and without it
        // would read 1,5.
        QString fraction = QString::number(magnitude % kScale).rightJustified(4, QLatin1Char('0'));
        if (decimals < 4)
            fraction.truncate(decimals);
        else
            fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
        text += separator + fraction;
    }
    if (negative && magnitude != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Reads "[sign]digits[,digits]" into ten-thousandths, rounded once from its digits,
// half away from zero, to `places` (0..4) decimals: the first digit beyond them
// decides ("0,125" at 2 places is 0,13; "987,645" is 987,65).
bool parseFixed(const QString &text, qint64 *out, int places = 4)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    QString whole;
    QString fraction;
    bool comma = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c))
            (comma ? fraction : whole) += c;
        else if (c == QLatin1Char(',') && !comma)
            comma = true;
        else
            return false;
    }
    // A lone sign or comma is refused here, while ",5" and "5," pass.
    if (whole.isEmpty() && fraction.isEmpty())
        return false;

    const __int128 limit = INT64_MAX;
    __int128 value = 0;
    for (QChar c : whole) {
        value = value * 10 + (c.unicode() - '0');
        // Testing after each digit stops a long text before the 128-bit value itself could
        // overflow.
        if (value * kScale > limit)
            return false;
    }
    const int kept = placesOf(places);
    qint64 decimals = 0;
    for (int k = 0; k < kept; ++k)
        decimals = decimals * 10 + (k < fraction.size() ? fraction.at(k).unicode() - '0' : 0);
    if (fraction.size() > kept && fraction.at(kept).unicode() - '0' >= 5)
        ++decimals;
    // A rounding carry needs no special case: "1,999" at 2 places gives decimals 99 + 1 = 100,
    // times step 100 is 10000, one whole unit, so the result is 2,00.
    value = value * kScale + decimals * kSteps[kept];
    if (value > limit)
        return false;
    *out = negative ? -static_cast<qint64>(value) : static_cast<qint64>(value);
    return true;
}

double fixedToDouble(qint64 value)
{
    return value == 0 ? 0.0 : static_cast<double>(value) / kScale;
}

} // namespace

ConversionError::ConversionError(const QString &text)
    : std::runtime_error(("'" + text + "' is not a valid floating point value").toStdString())
{
}

double roundTo(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    const qint64 step = kSteps[placesOf(digits)];
    // The product is formed in extended precision, so 2.675 (stored as
    // 2.67499999999999982...) still lands on 26750 ten-thousandths.
    const long double scaled = std::fabs(static_cast<long double>(value)) * 10000.0L;
    // Beyond this limit the cast to qint64 below could overflow.
    if (scaled >= kFixedLimit)
        return value;
    long double whole = std::floor(scaled);
    const long double fraction = scaled - whole;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0))
        whole += 1;
    const auto tenThousandths = static_cast<qint64>(whole);
    // The second rounding works on integers and on the magnitude, so halves go away from zero:
    // 26750 + 50 = 26800 gives 2.68. Because the ten-thousandths were rounded first, 1.23499 at 2
    // places becomes 12350 and then 1.24.
    qint64 rounded = (tenThousandths + step / 2) / step * step;
    if (value < 0)
        rounded = -rounded;
    return fixedToDouble(rounded);
}

bool isStorableAmount(double value)
{
    // Rounding comes before the comparison, so 9999999999.99996, which would be written as
    // 10000000000, is refused.
    return std::isfinite(value) && std::fabs(roundTo(value, 4)) < kAmountLimit;
}

QString amountLimitText()
{
    return QStringLiteral("Kwota lub ilość jest za duża. Kwoty i ilości dokumentu "
                          "(także po przeliczeniu na złote) muszą być mniejsze niż "
                          "10 000 000 000.");
}

QString formatAmount(double value, int digits)
{
    const double rounded = roundTo(value, digits);
    // The written count is bounded apart from the rounding: roundTo takes 6 as 2 places, yet six
    // decimals are written.
    const int decimals = qBound(0, digits, 18);
    // From here on the value times kScale would no longer fit a qint64, so the double is written
    // directly.
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e14)
        return QString::number(rounded, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
    // The product can lie a hair beside the whole number it stands for; a plain cast could then
    // lose one ten-thousandth.
    const qint64 fixed = std::llround(rounded * kScale);
    return fixedText(roundFixed(fixed, qMin(decimals, 4)), decimals, QLatin1Char(','));
}

QString formatAmountDot(double value, int digits)
{
    // There is no thousands separator, so the only comma to replace is the decimal one.
    return formatAmount(value, digits).replace(QLatin1Char(','), QLatin1Char('.'));
}

// A typed amount in ten-thousandths, rounded once from its text to `digits` (at most 4).
static bool parseTyped(const QString &text, int digits, qint64 *value)
{
    QString normalised = text;
    // Both separators become commas, so "1.234,50" ends up with two and is refused by parseFixed.
    normalised.replace(QLatin1Char('.'), QLatin1Char(','));
    // Only the ordinary space is dropped; a no-break space makes the text unreadable.
    normalised.remove(QLatin1Char(' '));
    // Counts above 4 are cut to 4 here, unlike in roundTo, where they mean 2.
    return parseFixed(normalised, value, qBound(0, digits, 4));
}

QString formatMoneyText(const QString &text, int digits)
{
    qint64 value = 0;
    if (!parseTyped(text, digits, &value))
        value = 0;
    // The value was already rounded to the written precision, or to four places when more are
    // written, so the cut in fixedText loses nothing.
    return fixedText(value, qBound(0, digits, 18), QLatin1Char(','));
}

bool readTypedAmount(const QString &text, int digits, double *value)
{
    qint64 fixed = 0;
    if (!parseTyped(text, digits, &fixed))
        return false;
    *value = fixedToDouble(fixed);
    return true;
}

double typedAmount(const QString &text, int digits)
{
    double value = 0;
    return readTypedAmount(text, digits, &value) ? value : 0.0;
}

QString sanitizeNumber(const QString &text, bool decimalMode)
{
    QString source = trimText(text);
    if (decimalMode)
        source.replace(QLatin1Char('.'), QLatin1Char(','));
    QString kept;
    bool digitSeen = false;
    bool commaKept = false;
    for (int i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (isDigit(c)) {
            kept += c;
            // The sign counts only as the first character after trimming: "-5" keeps it, "a-5"
            // becomes "5". Outside decimal mode separators vanish and the digits close up, so
            // "12,5" becomes "125".
            digitSeen = true;
        } else if (decimalMode && i == 0
                   && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            kept += c;
        } else if (decimalMode && c == QLatin1Char(',') && !commaKept) {
            kept += c;
            commaKept = true;
        }
    }
    return digitSeen ? kept : QStringLiteral("0");
}

bool isNumber(const QString &text)
{
    if (text.isEmpty() || text.count(QLatin1Char(',')) >= 2)
        return false;
    const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (int i = start; i < text.size(); ++i) {
        if (!isDigit(text.at(i)) && text.at(i) != QLatin1Char(','))
            return false;
    }
    return true;
}

double safeDivide(double a, double b)
{
    return b == 0 ? a : a / b;
}

double vatRateValue(const QString &rate)
{
    if (rate.isEmpty() || rate == QLatin1String("zw.") || rate == QLatin1String("nd.")
            || rate == QLatin1String("np."))
        return 0;
    // The rate is rounded to two decimals as well: "5,555" counts as 5.56.
    return typedAmount(rate, 2);
}

double netFromGross(double gross, double rate, int digits)
{
    // This rate would make the divisor 100 + rate zero.
    if (rate == -100)
        return 0;
    const Money r = Money::fromDouble(rate, 4);
    // One mulDiv multiplies and divides with a single rounding at the end: 100 gross at 23 is
    // 10000 / 123 = 81.3008..., so 81.30.
    return Money::mulDiv(Money::fromDouble(gross), Money::fromInt(100), Money::fromInt(100) + r,
                         placesOf(digits))
            .toDouble();
}

double grossFromNet(double net, double rate, int digits)
{
    const Money r = Money::fromDouble(rate, 4);
    return Money::mulDiv(Money::fromDouble(net), Money::fromInt(100) + r, Money::fromInt(100),
                         placesOf(digits))
            .toDouble();
}

bool parseAmountText(const QString &text, double *value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    int i = 0;
    if (trimmed.at(0) == QLatin1Char('-') || trimmed.at(0) == QLatin1Char('+'))
        ++i;
    bool comma = false;
    bool digit = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (isDigit(c))
            digit = true;
        else if (c == QLatin1Char(',') && !comma)
            comma = true;
        else
            return false;
    }
    if (!digit)
        return false;
    QString cText = trimmed;
    cText.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double result = QLocale::c().toDouble(cText, &ok);
    if (!ok)
        return false;
    *value = result;
    return true;
}

static double readStrict(const QString &text)
{
    double value = 0;
    // Only the amount is read strictly. In the two functions below an unreadable rate counts as 0
    // instead of throwing, so the amount comes back merely rounded.
    if (!parseAmountText(text, &value))
        throw ConversionError(text);
    return value;
}

QString netFromGrossText(const QString &gross, const QString &rate, int digits)
{
    return formatAmount(netFromGross(readStrict(gross), vatRateValue(rate), digits), digits);
}

QString grossFromNetText(const QString &net, const QString &rate, int digits)
{
    return formatAmount(grossFromNet(readStrict(net), vatRateValue(rate), digits), digits);
}

void splitVat(int mode, const QString &rate, double &vat, double &net, double &gross,
              int digits)
{
    // The amounts carried in doubles hold four decimals at most: their four-place value is
    // exact, and the VAT is rounded from it once.
    const Money value = vatRateMoney(rate);
    // The mode decides which amount is input: gross in mode 1, net otherwise. The input is left as
    // passed and the other two are overwritten. The third amount is a difference or a sum of the
    // rounded VAT, not rounded on its own, so the three agree: 100 gross at 23 gives VAT 18.70 and
    // net 81.30; 10.01 net gives VAT 2.30 and gross 12.31.
    if (mode == 1) {
        const Money g = Money::fromDouble(gross, 4);
        const Money v = vatInGross(g, value, placesOf(digits));
        vat = v.toDouble();
        net = (g - v).toDouble();
    } else {
        const Money n = Money::fromDouble(net, 4);
        const Money v = vatOfNet(n, value, placesOf(digits));
        vat = v.toDouble();
        gross = (n + v).toDouble();
    }
}

QString quotientText(const QString &divisor, const QString &dividend)
{
    const double below = typedAmount(divisor, 4);
    const double above = typedAmount(dividend, 4);
    // An unreadable divisor was read as 0, and one such as "0,00004" rounds to 0 at four places,
    // so both end here too.
    if (below == 0)
        return QStringLiteral("0");
    return QString::number(above / below, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}
