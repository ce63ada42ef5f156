#include "bucketviews.h"

#include "viewamounts.h"

using ViewAmounts::caseWhen;
using ViewAmounts::createView;
using ViewAmounts::select;

namespace BucketViews {

namespace {

// The fourteen bucket columns of the rate-bucket views, after NR_FAKTURY.
const QStringList s_columns = {
    QStringLiteral("KWOTA_BRUTTO_STAWKA_23"), QStringLiteral("KWOTA_BRUTTO_STAWKA_8"),
    QStringLiteral("KWOTA_BRUTTO_STAWKA_5"),  QStringLiteral("KWOTA_NETTO_STAWKA_23"),
    QStringLiteral("KWOTA_NETTO_STAWKA_8"),   QStringLiteral("KWOTA_NETTO_STAWKA_5"),
    QStringLiteral("KWOTA_NETTO_STAWKA_0"),   QStringLiteral("KWOTA_NETTO_ZWOLNIENIE"),
    QStringLiteral("KWOTA_NETTO_NIEDOTYCZY"), QStringLiteral("KWOTA_NETTO_STAWKA_X"),
    QStringLiteral("KWOTA_VAT_STAWKA_23"),    QStringLiteral("KWOTA_VAT_STAWKA_8"),
    QStringLiteral("KWOTA_VAT_STAWKA_5"),     QStringLiteral("KWOTA_VAT_STAWKA_X"),
};

// The fourteen rate buckets of one row of alias: its amount in the bucket of
// its rate, 0 in the others.
QStringList rateBuckets(const QString &alias)
{
    const QString vat = alias + QLatin1String(".VAT");
    auto bucket = [&](const QString &test, const char *amount) {
        return caseWhen(test, alias + QLatin1Char('.') + QLatin1String(amount),
                        QStringLiteral("0.0"));
    };
    auto is = [&](const char *rate) {
        return QStringLiteral("%1 = '%2'").arg(vat, QLatin1String(rate));
    };
    const QString other = QStringLiteral("%1 <> '23' AND %1 <> '8' AND %1 <> '5' AND %1 <> '0' "
                                         "AND %1 <> 'nd.' AND %1 <> 'zw.' AND %1 <> 'np.'")
                                  .arg(vat);
    const QString notSubject = QStringLiteral("%1 = 'np.' OR %1 = 'nd.'").arg(vat);
    return {
        bucket(is("23"), "BRUTTO"),
        bucket(is("8"), "BRUTTO"),
        bucket(is("5"), "BRUTTO"),
        bucket(is("23"), "NETTO"),
        bucket(is("8"), "NETTO"),
        bucket(is("5"), "NETTO"),
        bucket(is("0"), "NETTO"),
        bucket(is("zw."), "NETTO"),
        bucket(notSubject, "NETTO"),
        bucket(other, "NETTO"),
        bucket(is("23"), "KWOTAVAT"),
        bucket(is("8"), "KWOTAVAT"),
        bucket(is("5"), "KWOTAVAT"),
        bucket(other, "KWOTAVAT"),
    };
}



// The bucket a rate text falls into, as a small number: 1 to 3 for 23, 8
// and 5 %, 4 for 0 %, 5 exempt, 6 not subject ("np.", "nd."), 7 any other
// rate and 0 none (NULL), tested in the order rateBuckets tests the texts.
QString bucketCode(const QString &vat)
{
    return QStringLiteral("CASE WHEN %1 = '23' THEN 1 WHEN %1 = '8' THEN 2 WHEN %1 = '5' THEN 3"
                          " WHEN %1 = '0' THEN 4 WHEN %1 = 'zw.' THEN 5"
                          " WHEN %1 = 'np.' OR %1 = 'nd.' THEN 6"
                          " WHEN %1 IS NOT NULL THEN 7 ELSE 0 END")
            .arg(vat);
}

// rateBuckets of a row of alias whose KOD_STAWKI holds its bucketCode: the
// same amounts in the same buckets, told apart by a number instead of
// comparing the rate's text again for each of the fourteen.
QStringList codedBuckets(const QString &alias)
{
    const QString code = alias + QLatin1String(".KOD_STAWKI");
    auto bucket = [&](const QString &codes, const char *amount) {
        return caseWhen(codes, alias + QLatin1Char('.') + QLatin1String(amount),
                        QStringLiteral("0.0"));
    };
    auto is = [&](int value) { return QStringLiteral("%1 = %2").arg(code).arg(value); };
    return {
        bucket(is(1), "BRUTTO"),   bucket(is(2), "BRUTTO"),   bucket(is(3), "BRUTTO"),
        bucket(is(1), "NETTO"),    bucket(is(2), "NETTO"),    bucket(is(3), "NETTO"),
        bucket(is(4), "NETTO"),    bucket(is(5), "NETTO"),    bucket(is(6), "NETTO"),
        bucket(is(7), "NETTO"),    bucket(is(1), "KWOTAVAT"), bucket(is(2), "KWOTAVAT"),
        bucket(is(3), "KWOTAVAT"), bucket(is(7), "KWOTAVAT"),
    };
}

} // namespace

const QStringList &columns()
{
    return s_columns;
}

QString lineView(const QString &name, const QString &table, const QString &alias,
                 const QString &numberColumn)
{
    const QStringList values = QStringList{alias + QLatin1Char('.') + numberColumn}
                               + rateBuckets(alias);
    return createView(name, QStringList{QStringLiteral("NR_FAKTURY")} + s_columns,
                      select(values, QStringLiteral(" FROM %1 %2").arg(table, alias)));
}

QString documentView(const QString &name, const QString &lineViewName)
{
    QStringList values = {QStringLiteral("REJ.NR_FAKTURY")};
    for (const QString &column : s_columns)
        values << QStringLiteral("SUM(REJ.%1)").arg(column);
    return createView(name, QStringList{QStringLiteral("NR_FAKTURY")} + s_columns,
                      select(values, QStringLiteral(" FROM %1 REJ\n GROUP BY REJ.NR_FAKTURY")
                                             .arg(lineViewName)));
}

// The fourteen buckets per document (the values of documentView over a line
// view) from the rows of source summed per document and rate first: a
// document's lines of one rate take one pass through the buckets instead of
// one each. The rate's bucket is found once per rate, as the smallest
// bucketCode of its rows (the rows of one rate share it), and stored with the
// sums, so the buckets compare numbers. Over the lines, the index on the
// number and the rate hands the sums over in the number's order, so neither
// grouping sorts.
QString bucketsByRate(const QString &source, const QString &numberColumn)
{
    QStringList values = {QStringLiteral("REJ.NR_FAKTURY")};
    for (const QString &bucket : codedBuckets(QStringLiteral("REJ")))
        values << QStringLiteral("SUM(%1)").arg(bucket);
    return select(values,
                  QStringLiteral(" FROM (SELECT %1 AS NR_FAKTURY, SUM(NETTO) AS NETTO, "
                                 "SUM(KWOTAVAT) AS KWOTAVAT, SUM(BRUTTO) AS BRUTTO,\n"
                                 " MIN(%3) AS KOD_STAWKI\n"
                                 " FROM %2 GROUP BY %1, VAT) REJ\n"
                                 " GROUP BY REJ.NR_FAKTURY")
                          .arg(numberColumn, source, bucketCode(QStringLiteral("VAT"))));
}

QString documentByRateView(const QString &name, const QString &table,
                           const QString &numberColumn)
{
    return createView(name, QStringList{QStringLiteral("NR_FAKTURY")} + s_columns,
                      bucketsByRate(table, numberColumn));
}

} // namespace BucketViews
