#pragma once

#include <QString>
#include <QStringList>

// The views the audit-file writers read: one row per issued invoice of the
// sales register with its procedure, kind and correction or advance data
// (V_JPK_FA), one row per invoice line (V_JPK_FA_POSITIONS), and for JPK_VAT
// the rates each sales register row books among its other rates, by the
// field the file declares them in (V_JPK_VAT_STAWKI_INNE).
namespace JpkViews {
// The amounts of each sales document in its own currency (V_JPK_FA_KWOTY).
QString amounts();
// The fields of the files per document of each kind of lines
// (V_JPK_FA_STAWKI_…, V_JPK_VAT_STAWKI_INNE), by name, in the order they are
// made.
const QStringList &fieldViews();
QString fields(const QString &name);
QString invoices();
QString positions();
// The columns of the other rates' split, in the order of the view: net and
// VAT of 23/22 %, of 8/7 %, of 5 %, the net of reverse charge, and net and
// VAT of the rates the file has no field for.
const QStringList &otherRateColumns();
// The sums of that split over the rate rows of alias (the columns of
// BucketViews::rateSums, one document's rows grouped), in the document's
// currency, the rates among the register's other rates only.
QStringList otherRateSums(const QString &alias);
// That split in złoty per document of one family, as rows (NR_FAKTURY, then
// otherRateColumns): 'F' invoices, 'Z' advance invoices' orders, 'K'
// corrections' states after them; only the document onlyNumber (an SQL
// value) when it is set.
QString otherRatesInPln(char family, const QString &onlyNumber = QString());
// Each sales correction's change as the files stated it before the changes
// were stored (against the correction it names, or its document): rows of
// (NR_F_KORYG, the invoice file's fields in the document's currency), and
// rows of (NR_F_KORYG, otherRateColumns in złoty).
QString correctionFieldsAsBooked();
QString correctionOtherRatesAsBooked();
} // namespace JpkViews
