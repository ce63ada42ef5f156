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

QString rateHundredths(const QString &vat)
{
    return QStringLiteral("CASE WHEN TRIM(%1) SIMILAR TO '[0-9]+([.,][0-9]+)?'"
                          " THEN CAST(CAST(REPLACE(TRIM(%1), ',', '.') AS NUMERIC(9,2)) * 100"
                          " AS INTEGER) ELSE 0 END")
            .arg(vat);
}

// The lines summed per document and rate text first: a document's lines of
// one rate take one pass through the buckets instead of one each, and over a
// line table the index on the number and the rate hands the sums over in the
// number's order, so the grouping does not sort. The rate's bucket and value
// are found in the grouping, once per rate: the engine would reckon them again
// at every reference to a column of a derived table that does not group.
QString rateSums(const LineSource &source)
{
    const QString grouped =
            QStringLiteral("(SELECT %1 AS NR_FAKTURY, VAT, %3 AS KOD_STAWKI, %4 AS STAWKA,"
                           " SUM(NETTO) AS NETTO, SUM(KWOTAVAT) AS KWOTAVAT,"
                           " SUM(BRUTTO) AS BRUTTO\n"
                           " FROM %2%5 GROUP BY %1, VAT) L")
                    .arg(source.numberColumn, source.table, bucketCode(QStringLiteral("VAT")),
                         rateHundredths(QStringLiteral("VAT")),
                         source.onlyNumber.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" WHERE %1 = %2")
                                           .arg(source.numberColumn, source.onlyNumber));
    const QString rate = QStringLiteral("L.STAWKA");
    // The VAT of the rate's net sum, and the VAT contained in its gross sum,
    // each rounded to grosze once; the net of a gross sum is what is left.
    const QString ofNet =
            QStringLiteral("CAST(L.NETTO * %1 / 10000 AS NUMERIC(18,2))").arg(rate);
    const QString ofGross =
            QStringLiteral("CAST(L.BRUTTO * %1 / (10000 + %1) AS NUMERIC(18,2))").arg(rate);
    QString net;
    QString vat;
    QString from = QStringLiteral(" FROM ") + grouped;
    switch (source.basis) {
    case Basis::AsStored:
        net = QStringLiteral("L.NETTO");
        vat = QStringLiteral("L.KWOTAVAT");
        break;
    case Basis::Net:
        net = QStringLiteral("L.NETTO");
        vat = ofNet;
        break;
    case Basis::OfHeader: {
        const QString gross = QStringLiteral("H.LICZOD = 'brutto'");
        net = caseWhen(gross, QStringLiteral("L.BRUTTO - ") + ofGross,
                       QStringLiteral("L.NETTO"));
        vat = caseWhen(gross, ofGross, ofNet);
        from += QStringLiteral("\n LEFT JOIN %1 H ON H.%2 = L.NR_FAKTURY")
                        .arg(source.header, source.headerKey);
        break;
    }
    }
    return select({QStringLiteral("L.NR_FAKTURY"), QStringLiteral("L.VAT"),
                   QStringLiteral("L.KOD_STAWKI"), rate, net + QStringLiteral(" AS NETTO"),
                   vat + QStringLiteral(" AS KWOTAVAT"), QStringLiteral("L.BRUTTO")},
                  from);
}

// The fourteen buckets per document (NR_FAKTURY and the buckets) from the
// rates of source: each rate's net and VAT in the bucket of its rate.
QString bucketsByRate(const LineSource &source)
{
    QStringList values = {QStringLiteral("REJ.NR_FAKTURY")};
    for (const QString &bucket : codedBuckets(QStringLiteral("REJ")))
        values << QStringLiteral("SUM(%1)").arg(bucket);
    return select(values, QStringLiteral(" FROM (\n%1\n) REJ\n GROUP BY REJ.NR_FAKTURY")
                                  .arg(rateSums(source)));
}

QString documentByRateView(const QString &name, const LineSource &source)
{
    return createView(name, QStringList{QStringLiteral("NR_FAKTURY")} + s_columns,
                      bucketsByRate(source));
}

} // namespace BucketViews
