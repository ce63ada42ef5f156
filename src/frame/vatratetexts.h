#pragma once

#include <QString>
#include <QStringList>

// The VAT rate texts the program knows: the rates of the rate list in their order,
// then the texts of no rate ("nd.", "np.") and of the exempt ("zw.").
const QStringList &knownVatRates();

// The known rate a typed rate names, written as the rate list writes it:
// "8" -> "8", " 23 % " -> "23", "5.0" -> "5", "13.5" -> "13,5", "ZW" -> "zw.".
// Empty for a text that names no known rate ("238", "2323%", "8x", "-8", "").
QString knownVatRate(const QString &typed);
