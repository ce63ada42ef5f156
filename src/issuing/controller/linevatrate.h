#pragma once

#include <QString>

// A line's VAT rate from typed or outside text, the one rule of the VAT cell and of the
// order files. *rate is the rate as the rate list writes it ("23 %" -> "23"), empty for an
// empty text (the line takes the default rate). False, with the reason in the user's
// words in *refusal, for a text that names no rate, and in the bills edition (1), whose
// seller charges no VAT, for any rate but 0.
bool acceptLineVatRate(int edition, const QString &text, QString *rate, QString *refusal);
