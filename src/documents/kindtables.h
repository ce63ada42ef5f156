#pragma once

#include <QString>

// Texts of the document-kind panel to codes and back. Text-to-code functions
// compare the lower-cased text exactly (no trimming, except isGrossBasis) and
// fall back to a fixed code; code-to-text functions fall back to that code's
// name.

qint16 documentKindOf(const QString &name);        // "faktura RR" -> 5; default 0
QString documentKindName(int kind);                // 33 -> "faktura RR"; default "faktura"
qint16 vatProcedureOf(const QString &name);        // default 0
QString vatProcedureName(int code);                // default "standard"
qint16 foreignCountryOf(const QString &name);      // default 0
QString foreignCountryName(int code);              // default "Wielka Brytania"
qint16 isVatVariant(const QString &name);          // 1 for "vat", else 0
QString vatVariantName(int code);                  // "vat" for 1, else "no vat"
qint16 irelandVariantOf(const QString &name);      // 0 for "standard", else 1
QString irelandVariantName(int code);              // "rachunek" for 1, else "standard"
qint32 printLanguageOf(const QString &name);       // default 1 (English)
QString printLanguageName(int code);               // default "angielski"
qint16 advanceStageOf(const QString &name);        // default 0
QString advanceStageName(int code);                // default "nowa"
// Only "brutto" (trimmed, any case) is the gross basis.
bool isGrossBasis(const QString &name);
QString calculationBasisName(int code);            // "brutto" for 1, else "netto"

// "DUPLIKAT z dnia dd.mm.yyyy" (today) when the flag is set, else empty;
// always in report-text quoting, so an empty caption is two double quotes.
QString duplicateCaption(bool duplicate);
