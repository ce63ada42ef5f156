/*
 * Does exact decimal arithmetic on scaled integers. Text and finite doubles enter through parse(),
 * which rounds while it reads the digits. Products and quotients are formed in Wide, pass through
 * divideRounded() once at the wanted place and are scaled back by a power of ten; fitsUnits() then
 * chooses between fromUnits() and outOfRange(). The tax and conversion functions at the end reduce
 * to mulDiv(), so they share its rounding and its handling of invalid operands.
 */
#include "money.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

using Wide = __int128;

// Indexed by a number of decimal places, so an index must pass clampPlaces() first.
// kPowers[kPlaces - kept] is one step of the last kept place in units: 1000000 for two places.
constexpr qint64 kPowers[9] = { 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                100000000 };
constexpr qint64 kUnit = kPowers[Money::kPlaces];

int clampPlaces(int places)
{
    return places < 0 ? 0 : (places > Money::kPlaces ? Money::kPlaces : places);
}

// num / den rounded half away from zero; den is never 0.
Wide divideRounded(Wide num, Wide den)
{
    // The sign is set aside because integer division truncates towards zero. For -25 / 10 the
    // magnitudes give q = 2 and r = 5; 5 * 2 >= 10 carries to 3, and the result is -3.
    const bool negative = (num < 0) != (den < 0);
    const Wide n = num < 0 ? -num : num;
    const Wide d = den < 0 ? -den : den;
    Wide q = n / d;
    const Wide r = n % d;
    if (r * 2 >= d)
        ++q;
    return negative ? -q : q;
}

// The range is symmetric: INT64_MIN is refused, so a value accepted here can be negated in 64
// bits.
bool fitsUnits(Wide value)
{
    return value <= INT64_MAX && value >= -INT64_MAX;
}

// Takes ASCII digits only, since parse() gets the digit's value by subtracting '0'.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// The units stay 0, so isZero() is true for an invalid value and the ordering operators rank it as
// zero; only isValid() and equality tell it from a real zero.
Money Money::invalid(double approximate)
{
    Money m;
    m.m_valid = false;
    m.m_approximate = approximate;
    return m;
}

Money Money::fromUnits(qint64 units)
{
    Money m;
    m.m_units = units;
    return m;
}

Money Money::fromInt(qint64 whole)
{
    const Wide units = static_cast<Wide>(whole) * kUnit;
    return fitsUnits(units) ? fromUnits(static_cast<qint64>(units)) : outOfRange(units);
}

// Collects the integer digits and the kept fraction digits in one integer, then scales it to
// units. "112,02496" at two places gives 11202, the 4 does not carry, and 11202 * 1000000 is the
// result in units.
std::optional<Money> Money::parse(const QString &text, int places)
{
    places = clampPlaces(places);
    int i = 0;
    QString source = text;
    // Blanks go wherever they stand, so grouped digits such as "1 234,50" are read as one number.
    source.remove(QLatin1Char(' '));
    source.remove(QChar(0x00A0));
    bool negative = false;
    if (i < source.size() && (source.at(i) == QLatin1Char('-') || source.at(i) == QLatin1Char('+'))) {
        negative = source.at(i) == QLatin1Char('-');
        ++i;
    }
    Wide value = 0;
    bool separator = false;
    bool digit = false;
    int fractionDigits = 0;
    bool carry = false;
    bool overflow = false;
    for (; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (isDigit(c)) {
            digit = true;
            const int d = c.unicode() - '0';
            if (!separator) {
                if (!overflow)
                    value = value * 10 + d;
                // Stops the accumulation once the integer part is too large, so a long run of
                // digits cannot overflow Wide as well.
                overflow = overflow || value > INT64_MAX;
            } else if (fractionDigits < places) {
                value = value * 10 + d;
                ++fractionDigits;
            } else if (fractionDigits == places) {
                // The first digit beyond the places decides: from half up it carries.
                carry = d >= 5;
                // Counting one past `places` makes the later digits match no branch: 2,0049 at two
                // places is decided by the first 4 and stays 2,00.
                ++fractionDigits;
            }
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !separator) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    // One digit on either side of the separator is enough: "5," and ",5" pass, while "", "-" and
    // "," do not.
    if (!digit || overflow)
        return std::nullopt;
    const int kept = qMin(fractionDigits, places);
    if (carry)
        ++value;
    value *= kPowers[Money::kPlaces - kept];
    if (!fitsUnits(value))
        return std::nullopt;
    return fromUnits(static_cast<qint64>(negative ? -value : value));
}

Money Money::fromText(const QString &text, int places)
{
    return parse(text, places).value_or(Money());
}

Money Money::fromDouble(double value, int places)
{
    if (!std::isfinite(value))
        return invalid(value);
    // The 'f' format matters because parse() refuses an exponent. A finite double too large for
    // the units fails there too and keeps its size as the approximate value.
    return parse(QString::number(value, 'f', QLocale::FloatingPointShortest), places)
            .value_or(invalid(value));
}

Money Money::outOfRange(__int128 units)
{
    return invalid(static_cast<double>(static_cast<long double>(units) / kUnit));
}

double Money::toDouble() const
{
    if (!m_valid)
        return m_approximate;
    if (m_units == 0)
        return 0.0;
    // Through the decimal text, so the double is the one nearest the exact value.
    return toText(kPlaces, QLatin1Char('.')).toDouble();
}

QString Money::toText(int decimals, QChar separator) const
{
    const int kept = clampPlaces(decimals);
    // Rounding comes first, so the digits cut off below are zeros and the cut cannot change the
    // amount.
    const qint64 value = rounded(kept).m_units;
    const bool negative = value < 0;
    // Negated as unsigned, because fromUnits() accepts INT64_MIN, whose magnitude has no signed
    // 64-bit form.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(value)
                                       : static_cast<quint64>(value);
    QString text = QString::number(magnitude / kUnit);
    if (decimals > 0) {
        // The padding restores leading zeros: 0,05 has the remainder 5000000, which becomes
        // "05000000" and is cut to "05".
        QString fraction = QString::number(magnitude % kUnit)
                                   .rightJustified(kPlaces, QLatin1Char('0'));
        fraction.truncate(kept);
        text += separator + fraction.leftJustified(decimals, QLatin1Char('0'));
    }
    if (negative && magnitude != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

Money Money::rounded(int places) const
{
    if (!m_valid)
        return *this;
    const qint64 step = kPowers[kPlaces - clampPlaces(places)];
    const Wide r = divideRounded(m_units, step) * step;
    return fitsUnits(r) ? fromUnits(static_cast<qint64>(r)) : outOfRange(r);
}

Money Money::product(const Money &a, const Money &b, int places)
{
    if (!a.m_valid || !b.m_valid)
        return invalid(a.toDouble() * b.toDouble());
    const int kept = clampPlaces(places);
    // The product carries the scale twice; dividing by kUnit removes one, and the extra power
    // rounds in the same division. For 1,5 * 0,25 at two places the quotient 37,5 carries to 38,
    // giving 0,38.
    const Wide num = static_cast<Wide>(a.m_units) * b.m_units;
    const Wide r = divideRounded(num, static_cast<Wide>(kUnit) * kPowers[kPlaces - kept])
            * kPowers[kPlaces - kept];
    return fitsUnits(r) ? fromUnits(static_cast<qint64>(r)) : outOfRange(r);
}

Money Money::mulDiv(const Money &a, const Money &b, const Money &c, int places)
{
    if (!a.m_valid || !b.m_valid || !c.m_valid || c.m_units == 0)
        return invalid(std::numeric_limits<double>::quiet_NaN());
    const int kept = clampPlaces(places);
    const Wide num = static_cast<Wide>(a.m_units) * b.m_units;
    // The scales of b and c cancel, which leaves that of a. 99,99 * 23 / 100 at two places comes
    // to 2299,77 steps, rounds to 2300 and gives 23,00; its numerator already exceeds 64 bits.
    const Wide den = static_cast<Wide>(c.m_units) * kPowers[kPlaces - kept];
    const Wide r = divideRounded(num, den) * kPowers[kPlaces - kept];
    return fitsUnits(r) ? fromUnits(static_cast<qint64>(r)) : outOfRange(r);
}

Money Money::quotient(const Money &a, const Money &b, int places)
{
    if (!a.m_valid || !b.m_valid || b.m_units == 0)
        return invalid(std::numeric_limits<double>::quiet_NaN());
    const int kept = clampPlaces(places);
    // Both scales cancel here, so the numerator is raised by the wanted places first: 1 / 3 at two
    // places is 100 / 3, rounded to 33 steps of 0,01.
    const Wide num = static_cast<Wide>(a.m_units) * kPowers[kept];
    const Wide r = divideRounded(num, b.m_units) * kPowers[kPlaces - kept];
    return fitsUnits(r) ? fromUnits(static_cast<qint64>(r)) : outOfRange(r);
}

Money Money::operator-() const
{
    Money m = *this;
    m.m_units = -m_units;
    return m;
}

Money &Money::operator+=(const Money &other)
{
    const Wide sum = static_cast<Wide>(m_units) + other.m_units;
    if (!m_valid || !other.m_valid)
        return *this = invalid(toDouble() + other.toDouble());
    if (!fitsUnits(sum))
        return *this = outOfRange(sum);
    m_units = static_cast<qint64>(sum);
    return *this;
}

Money &Money::operator-=(const Money &other)
{
    return *this += -other;
}

Money vatOfNet(const Money &net, const Money &rate, int places)
{
    return Money::mulDiv(net, rate, Money::fromInt(100), places);
}

Money vatInGross(const Money &gross, const Money &rate, int places)
{
    const Money base = Money::fromInt(100) + rate;
    if (base.isZero())
        return Money();
    return Money::mulDiv(gross, rate, base, places);
}

Money converted(const Money &amount, const Money &quote, qint64 units, int places)
{
    // 250 at a quote of 2,65 for 100 units is 6,625, which becomes 6,63 at two places.
    return Money::mulDiv(amount, quote, Money::fromInt(units == 0 ? 1 : units), places);
}

// The exemption marks and a real zero rate give the same result, so a caller that must tell them
// apart has to look at the text.
Money vatRateMoney(const QString &rate)
{
    if (rate.isEmpty() || rate == QLatin1String("zw.") || rate == QLatin1String("nd.")
            || rate == QLatin1String("np."))
        return Money();
    return Money::parse(rate, 4).value_or(Money());
}

double roundMoney(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    // A finite value beyond the range of Money comes back unchanged, as the approximate value of
    // an invalid amount.
    return Money::fromDouble(value).rounded(places).toDouble();
}
