#pragma once

#include "messages.h"

#include <QString>

// The second catalogue of numbered notices. A number it does not know gives
// an empty warning. Notice 79 names the current month and year.
CatalogueText noticeOf(unsigned number);
// Shows notice `number`; `extra` is accepted for the callers' sake but no
// notice uses it.
void showNotice(unsigned number, const QString &extra = QString());

// Warns that document `documentNumber` cannot be deleted because of `reason`:
// 0 a correction, 1 another linked document, 2 a cash receipt, 3 a
// correcting note was issued to it. The wording follows the edition (bills
// or invoices). Any other reason shows nothing.
void showCannotDelete(const QString &documentNumber, int reason);
