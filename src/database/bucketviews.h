#pragma once

#include <QString>
#include <QStringList>

// The rate-bucket views: each line of a document in the bucket of its VAT
// rate (one view per line table) and the buckets summed per document.
namespace BucketViews {

// The fourteen bucket columns, after NR_FAKTURY.
const QStringList &columns();
// A line view over table (alias) and its sums per document.
QString lineView(const QString &name, const QString &table, const QString &alias,
                 const QString &numberColumn);
QString documentView(const QString &name, const QString &lineViewName);
// The SELECT of the fourteen buckets per document of the rows of source
// (NR_FAKTURY and the buckets), and a view of it over a line table.
QString bucketsByRate(const QString &source, const QString &numberColumn);
QString documentByRateView(const QString &name, const QString &table,
                           const QString &numberColumn);

} // namespace BucketViews
