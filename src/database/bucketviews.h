#pragma once

#include <QString>
#include <QStringList>

// The rate-bucket views: each line of a document in the bucket of its VAT
// rate (one view per line table) and the buckets summed per document.
namespace BucketViews {

// How the net and the VAT of one rate of a document follow from its lines.
enum class Basis {
    // From the document's basis (its header's LICZOD): the VAT of the rate's
    // net sum added to it, or the VAT of its gross sum taken out of it.
    OfHeader,
    // Always from the net sum (export invoices keep no basis).
    Net,
    // As the rows hold them (parts already split into net and VAT).
    AsStored,
};

// The lines of one kind of document: their table (or view) and the column
// of their document's number; for Basis::OfHeader the header table and its
// number column.
struct LineSource
{
    QString table;
    QString numberColumn;
    Basis basis;
    QString header;
    QString headerKey;
    // When set, an SQL value (a parameter of a trigger, say): only the lines
    // of the document of that number.
    QString onlyNumber = QString();
};

// The fourteen bucket columns, after NR_FAKTURY.
const QStringList &columns();
// A line view over table (alias): each line in the bucket of its rate.
QString lineView(const QString &name, const QString &table, const QString &alias,
                 const QString &numberColumn);
// One row per document and rate text of source: NR_FAKTURY, VAT (the text),
// KOD_STAWKI (its bucket, see bucketCode), STAWKA (the rate in hundredths of
// a percent, 0 for a text that is no number), and the rate's NETTO, KWOTAVAT
// and BRUTTO in the document's currency. Every register, statement and file
// takes a document's amounts from these rows, so the rule that splits a
// rate's sum into net and VAT lives here alone: the same for an invoice and
// for each state of its corrections.
QString rateSums(const LineSource &source);
// The bucket code of a rate text (1 to 3 for 23, 8 and 5 %, 4 for 0 %, 5
// exempt, 6 not subject, 7 any other rate, 0 none).
QString bucketCode(const QString &vat);
// The rate of a rate text in hundredths ("13,5" -> 1350), 0 for "zw." and the like.
QString rateHundredths(const QString &vat);
// The SELECT of the fourteen buckets per document of source (NR_FAKTURY and
// the buckets), and a view of it.
QString bucketsByRate(const LineSource &source);
QString documentByRateView(const QString &name, const LineSource &source);

} // namespace BucketViews
