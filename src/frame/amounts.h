#pragma once

#include <QString>

#include <stdexcept>

// Amount arithmetic of documents: rounding, amount texts and VAT. Amounts are
// doubles; rounding and amount texts work in four-decimal fixed point (whole
// ten-thousandths in a 64-bit integer). Texts use the decimal comma and never
// depend on the process locale.

// Raised by the strict amount readers when a text is not a number.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &text);
};

// For display and text formatting only; a document's amounts are computed with Money
// (money.h), rounded once. Rounds half away from zero to 0..4 decimal places (any
// other count means 2), after first bringing the value to whole ten-thousandths (an exact half of a
// ten-thousandth going to the even neighbour): 2.675 -> 2.68, 1.005 -> 1.01,
// -1.005 -> -1.01, 0.03125 at 4 places -> 0.0312. Never answers -0.0.
// Values of 9.2e14 and more, and values that are not finite, come back as they
// are.
double roundTo(double value, int digits);

// roundTo(value, digits) written with exactly `digits` decimals and the decimal
// comma, no thousands separator: (1234.5678, 2) -> "1234,57";
// (1.23456, 6) -> "1,230000" (rounded to 2, written with 6).
QString formatAmount(double value, int digits);
// formatAmount with "." as the decimal separator (audit-file XML).
QString formatAmountDot(double value, int digits);
// An amount typed into a field, re-written with `digits` decimals: "." counts as ",",
// blanks are dropped, and the text is rounded once from its digits, half away from
// zero, to `digits` (at most four; more are written as zeros): "1 234.5" -> "1234,50",
// "987,645" -> "987,65", "0,125" -> "0,13", "-1,005" -> "-1,01". A text that is no
// number gives zero: "0,00". Every field that takes an amount reads it through this.
QString formatMoneyText(const QString &text, int digits);
// The value formatMoneyText(text, digits) writes: ("987,645", 2) -> 987.65.
double typedAmount(const QString &text, int digits);
// The same read strictly: false, and *value left alone, when the text is no number.
bool readTypedAmount(const QString &text, int digits, double *value);
// The characters of a typed number that may stay: digits and, in decimal
// mode, a leading sign and the first "," ("." counts as ","); "0" when no
// digit remains.
QString sanitizeNumber(const QString &text, bool decimalMode);
// Optional leading "-", then only digits and at most one ",". A lone "-" or
// "," counts; "" and "+1" do not.
bool isNumber(const QString &text);
// a / b, or a when b is 0.
double safeDivide(double a, double b);
// The rate of a VAT-rate text: "23" -> 23, "5,5" -> 5.5; 0 for "", "zw.",
// "np.", "nd." and for anything that is not a number ("8%").
double vatRateValue(const QString &rate);
// gross * 100 / (rate + 100) in exact decimals, rounded once (half away from zero) to
// digits; 0 for the rate -100.
double netFromGross(double gross, double rate, int digits);
// net * (100 + rate) / 100 in exact decimals, rounded once to digits.
double grossFromNet(double net, double rate, int digits);
// The same on texts: the amount is read strictly (decimal comma, optional
// sign, surrounding blanks) and ConversionError is raised when it is no
// number ("12.50" with a dot, ""); the rate goes through vatRateValue.
QString netFromGrossText(const QString &gross, const QString &rate, int digits);
QString grossFromNetText(const QString &net, const QString &rate, int digits);
// Completes the amounts of one VAT rate in exact decimals, the VAT rounded once (half
// away from zero) to digits. Mode 1 (from gross): vat = gross * rate / (rate + 100),
// net = gross - vat; any other mode (from net): vat = net * rate / 100, gross = net + vat.
// Mode 1 with the rate -100 gives vat 0 and net = gross. 599,09 gross at 23 gives
// VAT 112,02 (112,02496), not 112,03.
void splitVat(int mode, const QString &rate, double &vat, double &net, double &gross,
              int digits);
// dividend / divisor in the shortest general form with up to 15 significant
// digits and the decimal comma ("2", "5" -> "2,5"); "0" when the divisor is 0.
// Both texts are first normalised with formatMoneyText(text, 4).
QString quotientText(const QString &divisor, const QString &dividend);

// Amounts and quantities of documents stay below this magnitude (ten thousand million),
// their value in zloty too. Below it every amount with four decimals survives the way
// into a NUMERIC(18,4) column and back unchanged (a double still tells ten-thousandths
// apart), and the registers' conversions into zloty, which work with eight decimals in
// 64 bits, cannot overflow.
constexpr double kAmountLimit = 1e10;
// True for a finite value whose magnitude, at four decimals, is below kAmountLimit.
bool isStorableAmount(double value);
// What the user is told when an amount or a quantity is at or beyond kAmountLimit.
QString amountLimitText();

// Strict reader of an amount text with the decimal comma: surrounding blanks,
// an optional sign, digits and an optional "," with more digits. Answers false
// and leaves *value alone when the text is no number.
bool parseAmountText(const QString &text, double *value);
