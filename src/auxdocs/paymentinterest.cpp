#include "paymentinterest.h"

#include <cmath>

int interestDays(const QDate &from, const QDate &until)
{
    if (!from.isValid() || !until.isValid())
        return 0;
    const qint64 days = from.daysTo(until);
    return days > 0 ? int(days) : 0;
}

double interestAmount(double rate, int days, double remaining)
{
    // The product is formed in extended precision and only then stored as a
    // double, so that the grosz of a half lands where a hand calculation puts it.
    const long double percent = 0.01L;
    const long double perDay = 1.0L / 365.0L;
    const double x = double(static_cast<long double>(rate) * days * percent
                            * static_cast<long double>(remaining) * perDay);
    const double hundredfold = x * 100;
    double cents = std::floor(hundredfold);
    if (hundredfold - cents >= 0.5)
        cents += 1;
    return cents * 0.01;
}
