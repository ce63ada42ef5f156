#pragma once

#include <QString>

// What was received on advance invoices, spread over the rates of their
// orders, for the stored figures' own statements (advanceParts itself is in
// storedfigures.h).
namespace StoredFigures {

// The numeric value of a rate text of alias; 0 for exempt and untaxed lines
// and any other text that is no number.
QString rateValue(const QString &alias);

// The rule before final invoices settled the order less their chain: the
// final invoice's received amount spread afresh (the upgrade's alone).
QString advancePartsAsBooked(const QString &onlyNumber);

} // namespace StoredFigures
