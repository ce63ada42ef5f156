/*
 * Holds one exchange rate against the zloty and turns it into the forms documents need. The
 * setters for table number and rate replace unusable input with a neutral value, while the
 * constructor and assign take values as they come. The amount per unit is worked out from rate and
 * multiplier on request and never stored, so the two fields must be kept in step by the caller.
 */
#include "currency.h"

#include <frame/money.h>

#include <frame/dateconversions.h>

currency::currency(const QString &code, int multiplier, double rate, const QString &date)
    : m_code(code), m_multiplier(multiplier), m_rate(rate), m_date(date)
{
}

void currency::assign(const currency &other)
{
    m_tableNo = other.m_tableNo;
    m_code = other.m_code;
    m_multiplier = other.m_multiplier;
    m_rate = other.m_rate;
    m_date = other.m_date;
}

void currency::setTable(const QString &tableNo)
{
    if (tableNo.isEmpty() || (tableNo[0] >= QLatin1Char('0') && tableNo[0] <= QLatin1Char('9')))
        m_tableNo = tableNo;
    else
        m_tableNo.clear();
}

QString currency::getCode(bool localSymbol) const
{
    // The match is exact, so "pln" or " PLN" comes back as stored although isZloty() accepts both.
    if (localSymbol && m_code == QLatin1String("PLN"))
        return QStringLiteral("zł");
    return m_code;
}

bool isZlotyCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("PLN"), Qt::CaseInsensitive) == 0
           || trimmed.compare(QStringLiteral("zł"), Qt::CaseInsensitive) == 0;
}

bool currency::isZloty() const
{
    return isZlotyCode(m_code);
}

void currency::setRate(double rate)
{
    // NaN fails the comparison too and becomes 1.0.
    m_rate = rate > 0 ? rate : 1.0;
}

double currency::unitRate() const
{
    // Returning here also keeps a multiplier of 0 out of the division.
    if (m_multiplier <= 1)
        return m_rate;
    // In decimals: 1,2345 per 100 is exactly 0,012345 per unit.
    return Money::quotient(Money::fromDouble(m_rate), Money::fromInt(m_multiplier),
                           Money::kPlaces)
            .toDouble();
}

QString currency::describe() const
{
    // The shortest general form of the rate with the decimal comma: 4,2843, 1.
    QString rate = QString::number(m_rate, 'g', 15);
    rate.replace(QLatin1Char('.'), QLatin1Char(','));
    QString text = rate + QStringLiteral(" zł / ") + QString::number(m_multiplier)
        + QLatin1Char(' ') + m_code;
    // The date is printed only behind a table number; without one it is left out even when set.
    if (m_printTable && !m_tableNo.isEmpty()) {
        text += QStringLiteral("    tabela ") + m_tableNo;
        if (!m_date.isEmpty())
            text += QStringLiteral("   ") + isoTextToPl(m_date);
    }
    return text;
}
