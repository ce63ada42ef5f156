#include "viewamounts.h"

namespace ViewAmounts {

// The quote of the document under alias (KURS for a row stored before the
// quote was kept) and the number of units it is quoted for.
QString quoteOf(const QString &alias)
{
    return QStringLiteral("COALESCE(CAST(%1.KURS_WALUTY AS NUMERIC(18,4)), %1.KURS)").arg(alias);
}

QString unitsOf(const QString &alias)
{
    return QStringLiteral("COALESCE(%1.PRZELICZNIK, 1)").arg(alias);
}

QString createView(const QString &name, const QStringList &columns, const QString &body)
{
    return QStringLiteral("CREATE VIEW %1 (%2)\n AS\n%3\n;")
            .arg(name, columns.join(QLatin1String(", ")), body);
}

QString select(const QStringList &values, const QString &from)
{
    return QStringLiteral(" SELECT\n ") + values.join(QLatin1String(",\n ")) + QLatin1Char('\n')
           + from;
}

QString cast2(const QString &expression)
{
    return QStringLiteral("CAST(") + expression + QStringLiteral(" AS NUMERIC(18,2))");
}

QString caseWhen(const QString &condition, const QString &then, const QString &otherwise)
{
    return QStringLiteral("CASE WHEN %1\n THEN %2\n ELSE %3\n END")
            .arg(condition, then, otherwise);
}

QString purchaserVersion(const QString &alias)
{
    return caseWhen(QStringLiteral("%1.ID_KONTRAHENTA2 <> ''").arg(alias),
                    alias + QLatin1String(".ID_KONTRAHENTA2"),
                    alias + QLatin1String(".ID_KONTRAHENTA"));
}

QString headerNet(const QString &header)
{
    return caseWhen(QStringLiteral("%1.LICZOD = 'brutto'").arg(header),
                    converted(header, QStringLiteral("BRUTTO")) + QLatin1String(" - ")
                            + converted(header, QStringLiteral("WARTOSCVAT")),
                    converted(header, QStringLiteral("NETTO")));
}

QString headerVat(const QString &header)
{
    return converted(header, QStringLiteral("WARTOSCVAT"));
}

Totals registerTotals(const QString &key, const QString &header)
{
    const QString missing = QStringLiteral("REJ.%1 IS NULL").arg(key);
    const QString net = headerNet(header);
    const QString vat = headerVat(header);
    return {caseWhen(missing, net, QStringLiteral("REJ.KWOTA_BRUTTO - REJ.KWOTA_VAT")),
            caseWhen(missing, vat, QStringLiteral("REJ.KWOTA_VAT")),
            caseWhen(missing, QStringLiteral("%1 + %2").arg(net, vat),
                     QStringLiteral("REJ.KWOTA_BRUTTO"))};
}

// amount = whole * units + rest, where whole is the amount over the units
// cut to the amount's own places: whole * quote is exact and the size of the
// złoty value, and rest * quote stays below units * quote. Both parts keep
// the places of amount times quote, and the engine cuts rest * quote / units
// there just as it cuts amount * quote / units.
QString times(const QString &amount, const QString &alias)
{
    const QString whole = QStringLiteral("(%1) / %2").arg(amount, unitsOf(alias));
    return QStringLiteral("(%1 * %2 + ((%3) - %1 * %4) * %2 / %4)")
            .arg(whole, quoteOf(alias), amount, unitsOf(alias));
}

QString inPln(const QString &amount, const QString &alias)
{
    return cast2(QStringLiteral("CAST(") + times(amount, alias)
                 + QStringLiteral(" AS NUMERIC(18,4))"));
}

// times() keeps at least six places, and whatever it cuts off lies beyond
// them: a half grosz (three places) is never crossed, so rounding its value
// to the grosz is rounding the exact product.
QString inPlnOnce(const QString &amount, const QString &alias)
{
    return cast2(times(amount, alias));
}

QString converted(const QString &alias, const QString &column)
{
    return inPln(alias + QLatin1Char('.') + column, alias);
}

const QStringList &registerBucketColumns()
{
    static const QStringList columns = {
        QStringLiteral("KWOTA_NETTO_STAWKA_23"), QStringLiteral("KWOTA_NETTO_STAWKA_8"),
        QStringLiteral("KWOTA_NETTO_STAWKA_5"),  QStringLiteral("KWOTA_NETTO_STAWKA_0"),
        QStringLiteral("KWOTA_NETTO_ZWOLNIENIE"), QStringLiteral("KWOTA_NETTO_NIEDOTYCZY"),
        QStringLiteral("KWOTA_NETTO_STAWKA_X"),  QStringLiteral("KWOTA_VAT_STAWKA_23"),
        QStringLiteral("KWOTA_VAT_STAWKA_8"),    QStringLiteral("KWOTA_VAT_STAWKA_5"),
        QStringLiteral("KWOTA_VAT_STAWKA_X"),
    };
    return columns;
}

QStringList registerBuckets(const QString &items, const QString &rateAlias)
{
    QStringList values;
    for (const QString &column : registerBucketColumns())
        values << inPln(items + QLatin1Char('.') + column, rateAlias);
    return values;
}

namespace {

// The sum of the buckets [from, to) of alias.
QString bucketSum(const QString &alias, int from, int to, bool missingAsZero)
{
    QStringList terms;
    for (int i = from; i < to; ++i) {
        const QString bucket = alias + QLatin1Char('.') + registerBucketColumns().at(i);
        terms << (missingAsZero ? QStringLiteral("COALESCE(%1, 0)").arg(bucket) : bucket);
    }
    return terms.join(QLatin1String(" + "));
}

} // namespace

QString bucketNet(const QString &alias, bool missingAsZero)
{
    return bucketSum(alias, 0, 7, missingAsZero);
}

QString bucketVat(const QString &alias, bool missingAsZero)
{
    return bucketSum(alias, 7, int(registerBucketColumns().size()), missingAsZero);
}

QString evaluatedOnce(const QString &inner, int columns)
{
    QStringList nothing;
    for (int i = 0; i < columns; ++i)
        nothing << QStringLiteral("NULL");
    return inner + QStringLiteral("\n UNION ALL\n SELECT ") + nothing.join(QLatin1String(", "))
           + QStringLiteral(" FROM RDB$DATABASE WHERE 1 = 0");
}

QString bucketRowView(const QString &name, const QStringList &keys, const QStringList &totals,
                      const QString &inner, bool missingAsZero)
{
    const QString r = QStringLiteral("R");
    // A bucket without amounts (lines stored without them) adds nothing when
    // missingAsZero, else makes the sum NULL.
    const QString net = bucketNet(r, missingAsZero);
    const QString vat = bucketVat(r, missingAsZero);
    QStringList values;
    for (const QString &key : keys)
        values << r + QLatin1Char('.') + key;
    for (const QString &total : totals) {
        if (total == QLatin1String("KWOTA_NETTO"))
            values << cast2(net);
        else if (total == QLatin1String("KWOTA_VAT"))
            values << cast2(vat);
        else
            values << cast2(net + QLatin1String(" + ") + vat);
    }
    for (const QString &column : registerBucketColumns())
        values << r + QLatin1Char('.') + column;
    const QStringList innerColumns = keys + registerBucketColumns();
    return createView(name, keys + totals + registerBucketColumns(),
                      select(values, QStringLiteral(" FROM (\n%1\n) R (%2)")
                                             .arg(evaluatedOnce(inner, int(innerColumns.size())),
                                                  innerColumns.join(QLatin1String(", ")))));
}

} // namespace ViewAmounts
