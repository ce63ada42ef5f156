#pragma once

#include "headerrow.h"

class QSqlRecord;
class currency;

// The rate of a stored document header. KURS keeps the PLN value of one unit,
// rounded to 4 places, for everything that converts stored amounts in SQL
// (registers, balances, views). KURS_WALUTY and PRZELICZNIK keep the rate as
// the document gave it (for PRZELICZNIK units, unrounded), so a document
// read back converts and prints exactly as it did when it was issued. A zloty
// document is stored at rate 1 for one unit, whatever rate its list holds.
HeaderColumns storedRateColumns(const currency &money);

struct StoredRate
{
    double rate = 1.0;  // PLN for `multiplier` units
    int multiplier = 1;
    // The row kept the quote and its multiplier; false for a row written
    // before they were kept, whose rate is KURS alone.
    bool kept = false;
};

// The rate a stored header row holds. A row written before the document's own
// rate was kept (or a table without those columns) gives KURS for one unit.
StoredRate storedRate(const QSqlRecord &row);

// Puts the stored rate and its multiplier into money; money of the zloty (its
// code set first) gets rate 1 for one unit whatever the row holds.
void restoreStoredRate(currency &money, const QSqlRecord &row);

// A rate as the rate field shows it: the shortest general form with the
// decimal comma (4.2131 -> "4,2131", 1.0 -> "1").
QString rateFieldText(double rate);
