#include "viewamounts.h"

namespace ViewAmounts {

namespace {

const int s_rates[] = {23, 8, 5};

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

QString bucket(const QString &items, const char *kind, int rate)
{
    return QStringLiteral("%1.KWOTA_%2_STAWKA_%3").arg(items, QLatin1String(kind)).arg(rate);
}

// The corrected state of a correction (buckets `items`, header `basis`) in
// złoty: as registerBuckets, except that the net of 23, 8 and 5 % of a
// gross-based correction takes its converted gross and converted VAT apart.
QStringList correctedState(const QString &items, const QString &basis)
{
    QStringList state = registerBuckets(items, basis, basis);
    for (int i = 0; i < 3; ++i) {
        const QString g = bucket(items, "BRUTTO", s_rates[i]);
        state[i] = caseWhen(isGross(basis),
                            inPln(g, basis) + QLatin1String(" - ")
                                    + inPln(vatOfGross(g, s_rates[i]), basis),
                            inPln(bucket(items, "NETTO", s_rates[i]), basis));
    }
    return state;
}

const QString s_firstCorrection = QStringLiteral("PREV.NR_F_KORYG IS NULL");

} // namespace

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

QString isGross(const QString &alias)
{
    return QStringLiteral("%1.LICZOD = 'brutto'").arg(alias);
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

QString converted(const QString &alias, const QString &column)
{
    return inPln(alias + QLatin1Char('.') + column, alias);
}

QString headerNet(const QString &alias)
{
    return caseWhen(isGross(alias),
                    converted(alias, QStringLiteral("BRUTTO")) + QLatin1String(" - ")
                            + converted(alias, QStringLiteral("WARTOSCVAT")),
                    converted(alias, QStringLiteral("NETTO")));
}

QString headerGross(const QString &alias)
{
    return caseWhen(isGross(alias), converted(alias, QStringLiteral("BRUTTO")),
                    converted(alias, QStringLiteral("NETTO")) + QLatin1String(" + ")
                            + converted(alias, QStringLiteral("WARTOSCVAT")));
}

QString vatOfGross(const QString &grossColumn, int rate)
{
    return cast2(QStringLiteral("%1 * %2/%3").arg(grossColumn).arg(rate).arg(100 + rate));
}

QString vatOfNet(const QString &netColumn, int rate)
{
    return cast2(QStringLiteral("%1 * %2/100").arg(netColumn).arg(rate));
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

QStringList registerBuckets(const QString &items, const QString &basisAlias,
                            const QString &rateAlias)
{
    QStringList values;
    for (int rate : s_rates) {
        const QString net = inPln(bucket(items, "NETTO", rate), rateAlias);
        if (basisAlias.isEmpty()) {
            values << net;
            continue;
        }
        const QString g = bucket(items, "BRUTTO", rate);
        values << caseWhen(isGross(basisAlias),
                           inPln(QStringLiteral("%1 - (%2)").arg(g, vatOfGross(g, rate)),
                                 rateAlias),
                           net);
    }
    for (const char *column : {"KWOTA_NETTO_STAWKA_0", "KWOTA_NETTO_ZWOLNIENIE",
                               "KWOTA_NETTO_NIEDOTYCZY", "KWOTA_NETTO_STAWKA_X"})
        values << inPln(items + QLatin1Char('.') + QLatin1String(column), rateAlias);
    for (int rate : s_rates) {
        const QString net = inPln(vatOfNet(bucket(items, "NETTO", rate), rate), rateAlias);
        if (basisAlias.isEmpty()) {
            values << net;
            continue;
        }
        values << caseWhen(isGross(basisAlias),
                           inPln(vatOfGross(bucket(items, "BRUTTO", rate), rate), rateAlias),
                           net);
    }
    values << inPln(items + QLatin1String(".KWOTA_VAT_STAWKA_X"), rateAlias);
    return values;
}

QStringList correctionBuckets()
{
    const QStringList after = correctedState(QStringLiteral("AMD_ITEMS"), QStringLiteral("AMD"));
    const QStringList previous =
            correctedState(QStringLiteral("PREV_ITEMS"), QStringLiteral("PREV"));
    QStringList values;
    for (int i = 0; i < after.size(); ++i) {
        const QString document = QStringLiteral("INV_ITEMS.") + registerBucketColumns().at(i);
        values << QStringLiteral("COALESCE(%1, 0) - (%2)")
                          .arg(after.at(i), caseWhen(s_firstCorrection, document,
                                                     QStringLiteral("COALESCE(%1, 0)")
                                                             .arg(previous.at(i))));
    }
    return values;
}

QString bucketNet(const QString &alias)
{
    QStringList terms;
    for (int i = 0; i < 7; ++i)
        terms << alias + QLatin1Char('.') + registerBucketColumns().at(i);
    return terms.join(QLatin1String(" + "));
}

QString bucketVat(const QString &alias)
{
    QStringList terms;
    for (int i = 7; i < registerBucketColumns().size(); ++i)
        terms << alias + QLatin1Char('.') + registerBucketColumns().at(i);
    return terms.join(QLatin1String(" + "));
}

} // namespace ViewAmounts
