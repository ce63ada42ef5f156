#pragma once

#include <QString>

// Texts of documents printed in a foreign language, beyond the fixed captions
// of the templates: payment form and term, the remarks caption, the note that
// names the VAT procedure, and amounts in words. Languages are the print
// language codes: 0 Polish, 1 English, 2 German, 3 Czech, 4 French, 5 Slovak.

// The translation of a payment form as stored in the header ("przelewem"):
// empty for Polish whatever the flag; for languages 1 to 5 the translation
// (empty for an unknown form, the form itself for the names of payment
// services: "bacs", "paypall", "PayPal", "PayU"),
// preceded by " - " when the separator flag is set, even when empty.
QString paymentFormText(const QString &form, int language, bool withSeparator);

// A payment term in a foreign language (1 to 5): "w dniu dostawy" and
// "zgodnie z umową" from the printout dictionary; a date-like term (two full
// stops) with "/" for English; the days counted in the language's own form:
// "14 dni" -> "14 jours", "1 dni" -> "1 day", "3 dni" -> "3 dny" (Czech).
QString translatePaymentTerm(const QString &term, int language);

// "Uwagi (remarks):" for English.
QString remarksCaption(int language);

// The caption of the basis of a VAT exemption ("Podstawa do zwolnienia z VAT")
// in the print language; empty outside 0 to 5.
QString exemptionCaption(int language);

// The note naming the VAT procedure, quoted as a report text; empty (unquoted)
// for procedures without a note (0, 2 and unknown codes).
QString vatProcedureNote(int procedure, int language);

// The value rounded to 2 places in words, the currency word after the whole
// units and the grosze as "NN/100":
// (1234.56, 0, "zł") -> "jeden tysiąc dwieście trzydzieści cztery zł 56/100",
// (0.76, 0, "zł") -> "zero zł 76/100"; words are joined by single blanks.
// Values of 10^12 and more give "" ("minus " alone when negative).
QString amountInWords(double value, int language, const QString &currencyWord);

// The same for a number text of digits, optional minus signs and optionally
// the decimal comma with two digits ("1234,56").
QString numberTextInWords(const QString &numberText, int language,
                          const QString &currencyWord);
