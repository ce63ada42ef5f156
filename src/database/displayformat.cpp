/*
 * Picks a number format for a count of decimals and renders values with it; only the digits after
 * the format's point matter.
 */
#include "displayformat.h"

#include <cmath>

QString displayFormatForDecimals(int decimals)
{
    switch (decimals) {
    case 0:
        return QStringLiteral("#0");
    case 1:
        return QStringLiteral("#0.0");
    case 3:
        return QStringLiteral("#0.000");
    case 4:
        return QStringLiteral("#0.0000");
    default:
        return QStringLiteral("#0.00");
    }
}

QString applyDisplayFormat(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    // For "#0.00" the size is 5 and the point is at 2, so 5 - 2 - 1 = 2 decimals.
    const int point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(format.size()) - point - 1;
    // Half away from zero, as the amounts are rounded everywhere else.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(number * scale) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    // Rounding -0.004 to two places can leave "-0.00". The sign is dropped only when all digits
    // are zero, so "-0.50" keeps it.
    if (text == QLatin1String("-0") || text.startsWith(QLatin1String("-0."))) {
        bool allZero = true;
        for (const QChar c : text.mid(1))
            allZero = allZero && (c == QLatin1Char('0') || c == QLatin1Char('.'));
        if (allZero)
            text.remove(0, 1);
    }
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}
