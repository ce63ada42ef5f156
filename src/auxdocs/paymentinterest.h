#pragma once

#include <QDate>

// Interest of a payment demand.

// Whole days from `from` up to `until`, 0 when until is not after from.
int interestDays(const QDate &from, const QDate &until);
// rate % a year on remaining for days, in extended precision, rounded half up
// to grosze: (8, 30, 1000) -> 6.58.
double interestAmount(double rate, int days, double remaining);
