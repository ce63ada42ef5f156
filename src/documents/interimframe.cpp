/*
 * Stateless helpers for amounts, rate texts and report texts, plus one process-wide edition value.
 * Amounts pass through roundTo(), which works in whole ten-thousandths to keep binary fractions
 * from deciding a half. splitVat() gets its rate from vatRateValue(), so an exempt or unreadable
 * rate text simply yields no VAT.
 */
#include "interimframe.h"

#include <cmath>
#include <cstdint>

namespace interim {

double roundTo(double value, int digits)
{
    // NaN and infinity have no integer form, so they must leave before the cast below.
    if (!std::isfinite(value))
        return value;
    const int places = digits >= 0 && digits <= 4 ? digits : 2;
    static const int64_t steps[] = {10000, 1000, 100, 10, 1};
    const int64_t step = steps[places];
    // The four-decimal value, an exact half going to the even neighbour.
    const long double scaled = std::fabs(static_cast<long double>(value)) * 10000.0L;
    const int64_t fixed = static_cast<int64_t>(std::nearbyintl(scaled));
    // Adding 5000 before the integer division rounds halves up. For 2.675 to 2 places, fixed is
    // 26750 and step 100: 2675000 + 5000 over 10000 gives 268, times 100 is 26800, hence 2.68.
    const int64_t rounded = (fixed * (10000 / step) + 5000) / 10000 * step;
    const double magnitude = static_cast<double>(rounded) / 10000.0;
    // Keeps a small negative such as -0.004 from becoming a negative zero.
    if (rounded == 0)
        return 0.0;
    return value < 0 ? -magnitude : magnitude;
}

double vatRateValue(const QString &rateText)
{
    if (rateText.isEmpty() || rateText == QLatin1String("zw.")
        || rateText == QLatin1String("nd.") || rateText == QLatin1String("np."))
        return 0.0;
    QString text = rateText;
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    text.remove(QLatin1Char(' '));
    // An optional sign, digits and at most one decimal comma.
    int i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool digit = false;
    bool comma = false;
    for (int k = i; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digit = true;
        } else if (c == QLatin1Char(',') && !comma) {
            comma = true;
        } else {
            return 0.0;
        }
    }
    if (!digit)
        return 0.0;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? roundTo(v, 2) : 0.0;
}

QString vatRateText(const QString &rateText)
{
    const QString head = rateText.left(2);
    if (head == QLatin1String("nd") || head == QLatin1String("zw")
        || head == QLatin1String("np"))
        return rateText;
    return rateText + QLatin1Char('%');
}

void splitVat(int mode, const QString &rateText, double &vat, double &net, double &gross,
              int digits)
{
    const double rate = vatRateValue(rateText);
    if (mode == 1) {
        // At -100 the divisor would be zero. Gross 123 at rate 23 gives VAT 23, and net is the
        // remainder, 100, so only the VAT is rounded.
        vat = rate == -100.0 ? 0.0 : roundTo(gross * rate / (rate + 100.0), digits);
        net = gross - vat;
    } else {
        vat = roundTo(net * rate * 0.01, digits);
        gross = net + vat;
    }
}

QString formatGeneral(double value)
{
    // Fifteen significant digits hide the binary tail: 0.1 + 0.2 gives "0,3".
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString quoteReportText(const QString &text)
{
    QString result;
    result.reserve(text.size() + 2);
    bool opening = true;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            result += opening ? QChar(0x201E) : QChar(0x201D);
            opening = !opening;
        } else {
            result += c;
        }
    }
    // The inner quotes are already converted here; only the outer pair is left off.
    if (text.contains(QLatin1Char('\n')))
        return result;
    return QLatin1Char('"') + result + QLatin1Char('"');
}

QString formatDatePl(const QDate &date)
{
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

// Starts from the build's KORTUM_EDITION; a changed value holds for the whole process until
// resetEditionType().
static int s_edition = KORTUM_EDITION;

int editionType()
{
    return s_edition;
}

void setEditionType(int edition)
{
    s_edition = edition;
}

void resetEditionType()
{
    s_edition = KORTUM_EDITION;
}

} // namespace interim
