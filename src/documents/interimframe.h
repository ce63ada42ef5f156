#pragma once

#include <QDate>
#include <QString>

// Interim copies of the frame's amount, VAT-text and edition helpers that the
// document model needs before the frame's own versions are available. They
// follow the frame's rules exactly and are to be replaced by the frame's
// functions (frame/amounts.h and the configuration) once those exist; nothing
// outside src/documents may use them.
namespace interim {

// Half away from zero to 0..4 places (any other count means 2), decided on
// the value first brought to whole ten-thousandths: 2.675 -> 2.68.
double roundTo(double value, int digits);

// "23" -> 23; "", "zw.", "nd.", "np." and texts that are not numbers -> 0.
double vatRateValue(const QString &rateText);

// "23" -> "23%"; texts beginning with "nd", "zw" or "np" stay as they are.
QString vatRateText(const QString &rateText);

// Completes one rate's amounts: mode 1 from gross, any other mode from net.
void splitVat(int mode, const QString &rateText, double &vat, double &net, double &gross,
              int digits);

// The shortest general form with a decimal comma: 4.2843 -> "4,2843", 1.0 -> "1".
QString formatGeneral(double value);

// A report-variable value: straight double quotes become „ and ” in turn; a
// text without a line feed is then wrapped in straight double quotes.
QString quoteReportText(const QString &text);

// "dd.mm.yyyy"
QString formatDatePl(const QDate &date);

// The running edition (1 is the bills edition). Tests may set another one.
int editionType();
void setEditionType(int edition);
void resetEditionType();

} // namespace interim
