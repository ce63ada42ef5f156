/*
 * Converts a document's rate to header columns and back. Writing stores both the rounded unit rate
 * and the exact quote with its multiplier; reading prefers the quote and falls back to the unit
 * rate.
 */
#include "storedrate.h"

#include "currency.h"

#include <QSqlRecord>

namespace {

const QString s_rate = QStringLiteral("KURS");
const QString s_quotedRate = QStringLiteral("KURS_WALUTY");
const QString s_multiplier = QStringLiteral("PRZELICZNIK");

} // namespace

HeaderColumns storedRateColumns(const currency &money)
{
    // A złoty document is stored at rate 1 whatever rate its list was given.
    if (money.isZloty())
        return {{s_rate, storedAmount(1.0)}, {s_quotedRate, 1.0}, {s_multiplier, 1}};
    // A quote of 1.3885 for 100 units gives KURS 0.0139, KURS_WALUTY 1.3885 and PRZELICZNIK 100.
    return {
        {s_rate, storedAmount(money.unitRate())},
        {s_quotedRate, money.getRate()},
        {s_multiplier, money.getMultiplier() > 1 ? money.getMultiplier() : 1},
    };
}

StoredRate storedRate(const QSqlRecord &row)
{
    StoredRate stored;
    const QVariant quoted = row.value(s_quotedRate);
    const double quotedRate = quoted.toDouble();
    // A column absent from the row yields a null value, so older tables take the fallback below as
    // well.
    if (!quoted.isNull() && quotedRate > 0) {
        stored.rate = quotedRate;
        stored.multiplier = qMax(1, row.value(s_multiplier).toInt());
        stored.kept = true;
        return stored;
    }
    const double perUnit = row.value(s_rate).toDouble();
    stored.rate = perUnit > 0 ? perUnit : 1.0;
    return stored;
}

void restoreStoredRate(currency &money, const QSqlRecord &row)
{
    // A złoty document is at rate 1 whatever its row holds.
    const StoredRate stored = money.isZloty() ? StoredRate() : storedRate(row);
    money.setRate(stored.rate);
    money.setMultiplier(stored.multiplier);
}

QString rateFieldText(double rate)
{
    // Fifteen significant digits hide binary rounding noise, so 4.2131 does not show as
    // 4.2130999999999999.
    QString text = QString::number(rate, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}
