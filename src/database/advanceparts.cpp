#include "advanceparts.h"

#include "storedfigures.h"
#include "viewamounts.h"

using ViewAmounts::caseWhen;

namespace StoredFigures {

// The numeric value of a rate text of alias; 0 for exempt and untaxed lines
// and any other text that is no number.
QString rateValue(const QString &alias)
{
    return QStringLiteral("CASE WHEN TRIM(%1.VAT) SIMILAR TO '[0-9]+([.,][0-9]+)?'"
                          " THEN CAST(REPLACE(TRIM(%1.VAT), ',', '.') AS NUMERIC(18,2))"
                          " ELSE 0 END").arg(alias);
}

namespace {

// How a rate's share of what was received is worked out.
enum class Share {
    // G × A / GT in exact integers (grosze, G to four places), its remainder
    // rounding it half away from zero: the printed invoice's share.
    Exact,
    // The binary quotient G / GT times A, then rounded: how documents stored
    // before the exact share were booked. Only the upgrade's fills use it.
    BinaryQuotient,
};

// The rate's share of what was received, rounded once to the grosz, from row S
// of the long division below: its quotient in grosze, the remainder R0 over the
// divisor DI rounding it half away from zero.
QString exactShare()
{
    return QStringLiteral(
            "S.SG * ((S.Q2 * 10000 + S.Q1) * 10000 + S.Q0"
            " + CASE WHEN 2 * S.R0 >= S.DI THEN 1 ELSE 0 END) * 0.01");
}

// GI × AI / DI of row I (GI the rate's gross in ten-thousandths, AI what was
// received in grosze, DI the order's gross in ten-thousandths, each below
// 10^14) as a long division in digits of 10 000: GI and AI are split into
// their high and low digits, so that no product or partial remainder passes
// the 64 bits of a BIGINT for any amount a document may hold (below ten
// billion). The quotient's three digits are Q2, Q1 and Q0, R0 its remainder.
QString longDivision(const QString &integers)
{
    const QString digits = QStringLiteral(
            " SELECT I.*, I.GI / 10000 AS G1, MOD(I.GI, 10000) AS G0,"
            " I.AI / 10000 AS A1, MOD(I.AI, 10000) AS A0 FROM (%1) I").arg(integers);
    const QString high = QStringLiteral(
            " SELECT D.*, (D.G1 * D.A1) / D.DI AS Q2, MOD(D.G1 * D.A1, D.DI) AS R2,"
            " D.G1 * D.A0 + D.G0 * D.A1 AS M, D.G0 * D.A0 AS N FROM (%1) D").arg(digits);
    const QString middle = QStringLiteral(
            " SELECT H.*, (H.R2 * 10000 + H.M) / H.DI AS Q1,"
            " MOD(H.R2 * 10000 + H.M, H.DI) AS R1 FROM (%1) H").arg(high);
    return QStringLiteral(
            " SELECT L.*, (L.R1 * 10000 + L.N) / L.DI AS Q0,"
            " MOD(L.R1 * 10000 + L.N, L.DI) AS R0 FROM (%1) L").arg(middle);
}

// What was received on each advance invoice whose lines pass the condition
// (on P, empty for all), spread over the rates of its order by their share of
// its gross, the last rate taking what is left; on a final invoice what was
// left to pay is spread too.
QString spreadParts(const QString &condition, Share share)
{
    const QString only = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    const QString rates = QStringLiteral(
            " SELECT P.NR_F_ZAL AS NR, P.VAT AS VAT, MIN(P.LP) AS FIRST_LP,\n"
            " CASE WHEN Z.LICZOD = 'brutto' THEN SUM(P.BRUTTO)\n"
            " ELSE SUM(P.NETTO) + CAST(SUM(P.NETTO) * (%1) / 100 AS NUMERIC(18,2)) END AS G\n"
            " FROM WYST_POZYCJE_ZAL P JOIN FAKTURY_ZAL Z ON Z.NR_F_ZAL = P.NR_F_ZAL%2\n"
            " GROUP BY P.NR_F_ZAL, P.VAT, Z.LICZOD")
                                  .arg(rateValue(QStringLiteral("P")), only);
    const QString orders = QStringLiteral(
            " SELECT R.NR, SUM(CAST(R.G AS NUMERIC(18,2))) AS GT, MAX(R.FIRST_LP) AS LAST_LP\n"
            " FROM (%1) R GROUP BY R.NR").arg(rates);
    // What was received: on the final invoice what is left to pay too.
    const QString received = caseWhen(QStringLiteral("D.KONCOWA = 1"),
                                      QStringLiteral("D.WPLACONO + D.POZOSTALO"),
                                      QStringLiteral("D.WPLACONO"));
    QString shares;
    if (share == Share::BinaryQuotient) {
        shares = QStringLiteral(
                " SELECT R.NR, R.VAT, R.FIRST_LP, O.LAST_LP, %3 AS A,\n"
                " CASE WHEN O.GT > 0 THEN CAST(CAST(R.G AS DOUBLE PRECISION) / O.GT * (%3)"
                " AS NUMERIC(18,2)) ELSE 0 END AS SHARE\n"
                " FROM (%1) R JOIN (%2) O ON O.NR = R.NR\n"
                " JOIN FAKTURY_ZAL D ON D.NR_F_ZAL = R.NR").arg(rates, orders, received);
    } else {
        // The integers: |G| and GT in ten-thousandths, |A| in grosze, the
        // sign of the product; then G × A over GT by long division.
        const QString integers = QStringLiteral(
                " SELECT R.NR, R.VAT, R.FIRST_LP, O.LAST_LP, %3 AS A, O.GT,\n"
                " CAST(ABS(R.G) * 10000 AS BIGINT) AS GI, CAST(ABS(%3) * 100 AS BIGINT) AS AI,\n"
                " CASE WHEN O.GT > 0 THEN CAST(O.GT * 100 AS BIGINT) * 100 ELSE 1 END AS DI,\n"
                " SIGN(R.G) * SIGN(%3) AS SG\n"
                " FROM (%1) R JOIN (%2) O ON O.NR = R.NR\n"
                " JOIN FAKTURY_ZAL D ON D.NR_F_ZAL = R.NR").arg(rates, orders, received);
        shares = QStringLiteral(
                " SELECT S.NR, S.VAT, S.FIRST_LP, S.LAST_LP, S.A,\n"
                " CASE WHEN S.GT > 0 THEN CAST(%2 AS NUMERIC(18,2)) ELSE 0 END AS SHARE\n"
                " FROM (%1) S").arg(longDivision(integers), exactShare());
    }
    const QString given = QStringLiteral(
            " SELECT S.NR, SUM(S.SHARE) AS GIVEN FROM (%1) S WHERE S.FIRST_LP <> S.LAST_LP"
            " GROUP BY S.NR").arg(shares);
    const QString part = QStringLiteral(
            "CASE WHEN S.FIRST_LP = S.LAST_LP THEN S.A - COALESCE(GV.GIVEN, 0) ELSE S.SHARE END");
    const QString vat = QStringLiteral("CAST((%1) * (%2) / ((%2) + 100) AS NUMERIC(18,2))")
                                .arg(part, rateValue(QStringLiteral("S")));
    return ViewAmounts::select(
            {QStringLiteral("S.NR AS NR_FAKTURY"), QStringLiteral("S.VAT AS VAT"),
             QStringLiteral("(%1) - %2 AS NETTO").arg(part, vat),
             vat + QStringLiteral(" AS KWOTAVAT"), part + QStringLiteral(" AS BRUTTO")},
            QStringLiteral(" FROM (%1) S\n LEFT JOIN (%2) GV ON GV.NR = S.NR").arg(shares, given));
}

// The invoices of each final invoice's chain (with onlyNumber that final
// invoice's alone) as TOP_NR, the final invoice, and NR, the final invoice
// itself and every invoice before it that NR_POD names, until an empty
// NR_POD, a missing invoice or a number met before.
QString chainOfFinals(const QString &onlyNumber)
{
    const QString only = onlyNumber.isEmpty()
            ? QString()
            : QStringLiteral(" AND Z.NR_F_ZAL = %1").arg(onlyNumber);
    return QStringLiteral(
                   "WITH RECURSIVE CH (TOP_NR, NR, NR_POD, PATH) AS (\n"
                   " SELECT Z.NR_F_ZAL, Z.NR_F_ZAL, Z.NR_POD,"
                   " CAST('|' || TRIM(Z.NR_F_ZAL) || '|' AS VARCHAR(4000))"
                   " FROM FAKTURY_ZAL Z WHERE Z.KONCOWA = 1%1\n"
                   " UNION ALL\n"
                   " SELECT CH.TOP_NR, E.NR_F_ZAL, E.NR_POD,"
                   " CAST(CH.PATH || TRIM(E.NR_F_ZAL) || '|' AS VARCHAR(4000))"
                   " FROM CH JOIN FAKTURY_ZAL E ON E.NR_F_ZAL = CH.NR_POD"
                   " WHERE POSITION('|' || TRIM(E.NR_F_ZAL) || '|' IN CH.PATH) = 0"
                   " AND CHAR_LENGTH(CH.PATH) < 3900)\n"
                   " SELECT CH.TOP_NR, CH.NR FROM CH")
            .arg(only);
}

} // namespace

QString advanceParts(const QString &onlyNumber, AdvanceRule rule)
{
    // A final invoice after advance invoices: one whose NR_POD names another
    // stored invoice.
    const QString afterAdvances = QStringLiteral(
            "COALESCE(Z.KONCOWA, 0) = 1 AND EXISTS (SELECT 1 FROM FAKTURY_ZAL E"
            " WHERE E.NR_F_ZAL = Z.NR_POD"
            " AND E.NR_F_ZAL <> Z.NR_F_ZAL)");
    // An advance invoice, or a final one alone: what was received on it,
    // spread over the order.
    // Documents saved now take the exact share; the upgrade's fills book what
    // the registers booked until then.
    const Share share = rule == AdvanceRule::Settled ? Share::Exact : Share::BinaryQuotient;
    const QString only = onlyNumber.isEmpty()
            ? QString()
            : QStringLiteral(" AND P.NR_F_ZAL = %1").arg(onlyNumber);
    const QString advances =
            spreadParts(QStringLiteral("NOT (%1)").arg(afterAdvances) + only, share);
    // A final invoice: each rate's gross and VAT of the order less what the
    // earlier advance invoices of its chain booked of that rate, so that the
    // chain's tax adds up to the order's.
    const QString chain = chainOfFinals(onlyNumber);
    const QString orderRates = QStringLiteral(
            " SELECT P.NR_F_ZAL AS NR, P.VAT AS VAT,\n"
            " CASE WHEN Z.LICZOD = 'brutto' THEN SUM(P.BRUTTO)\n"
            " ELSE SUM(P.NETTO) + CAST(SUM(P.NETTO) * (%1) / 100 AS NUMERIC(18,2)) END AS G,\n"
            " CASE WHEN Z.LICZOD = 'brutto'"
            " THEN CAST(SUM(P.BRUTTO) * (%1) / ((%1) + 100) AS NUMERIC(18,2))\n"
            " ELSE CAST(SUM(P.NETTO) * (%1) / 100 AS NUMERIC(18,2)) END AS V\n"
            " FROM WYST_POZYCJE_ZAL P JOIN FAKTURY_ZAL Z ON Z.NR_F_ZAL = P.NR_F_ZAL\n"
            " WHERE %3%2\n"
            " GROUP BY P.NR_F_ZAL, P.VAT, Z.LICZOD")
                                       .arg(rateValue(QStringLiteral("P")),
                                            onlyNumber.isEmpty()
                                                    ? QString()
                                                    : QStringLiteral(" AND P.NR_F_ZAL = %1")
                                                              .arg(onlyNumber),
                                            afterAdvances);
    const QString earlierParts = spreadParts(
            QStringLiteral("P.NR_F_ZAL IN (SELECT C.NR FROM (%1) C WHERE C.NR <> C.TOP_NR)")
                    .arg(chain),
            share);
    const QString earlier = QStringLiteral(
            " SELECT C.TOP_NR, E.VAT, SUM(E.BRUTTO) AS EB, SUM(E.KWOTAVAT) AS EV\n"
            " FROM (%1) C JOIN (%2) E ON E.NR_FAKTURY = C.NR WHERE C.NR <> C.TOP_NR\n"
            " GROUP BY C.TOP_NR, E.VAT").arg(chain, earlierParts);
    const QString finals = ViewAmounts::select(
            {QStringLiteral("O.NR AS NR_FAKTURY"), QStringLiteral("O.VAT AS VAT"),
             QStringLiteral("(O.G - COALESCE(E.EB, 0)) - (O.V - COALESCE(E.EV, 0)) AS NETTO"),
             QStringLiteral("O.V - COALESCE(E.EV, 0) AS KWOTAVAT"),
             QStringLiteral("O.G - COALESCE(E.EB, 0) AS BRUTTO")},
            QStringLiteral(" FROM (%1) O\n LEFT JOIN (%2) E ON E.TOP_NR = O.NR AND E.VAT = O.VAT")
                    .arg(orderRates, earlier));
    if (rule == AdvanceRule::SettledOwnRates)
        return advances + QStringLiteral("\n UNION ALL\n") + finals;
    // A rate an earlier advance invoice carried and the final invoice's order
    // no longer has (its lines taken off since): the final invoice takes what
    // the earlier invoices booked of it off with a minus, so that the chain
    // adds up to the order at every rate.
    const QString dropped = ViewAmounts::select(
            {QStringLiteral("E.TOP_NR AS NR_FAKTURY"), QStringLiteral("E.VAT AS VAT"),
             QStringLiteral("E.EV - E.EB AS NETTO"), QStringLiteral("-E.EV AS KWOTAVAT"),
             QStringLiteral("-E.EB AS BRUTTO")},
            QStringLiteral(" FROM (%1) E\n WHERE NOT EXISTS (SELECT 1 FROM WYST_POZYCJE_ZAL P"
                           " WHERE P.NR_F_ZAL = E.TOP_NR AND P.VAT = E.VAT)")
                    .arg(earlier));
    return advances + QStringLiteral("\n UNION ALL\n") + finals + QStringLiteral("\n UNION ALL\n")
            + dropped;
}

// The rule before final invoices settled the order less their chain: the
// final invoice's received amount spread afresh. Only the upgrade uses it,
// so that what was booked stays booked.
QString advancePartsAsBooked(const QString &onlyNumber)
{
    return spreadParts(onlyNumber.isEmpty() ? QString()
                                            : QStringLiteral("P.NR_F_ZAL = %1").arg(onlyNumber),
                       Share::BinaryQuotient);
}

} // namespace StoredFigures
