#pragma once

#include <QString>
#include <QVariant>

// Display formats of price and amount fields: "#0", "#0.0" ... "#0.0000".
// 1234.5 with "#0.00" -> "1234,50" (decimal comma, no thousands separator).
QString displayFormatForDecimals(int decimals);
QString applyDisplayFormat(const QVariant &value, const QString &format);
