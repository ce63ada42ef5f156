#include "views.h"

#include "jpkviews.h"
#include "schemaconnection.h"
#include "viewamounts.h"

#include <functional>
#include <map>

using namespace ViewAmounts;

namespace {

// The fourteen bucket columns of the rate-bucket views, after NR_FAKTURY.
const QStringList s_bucketColumns = {
    QStringLiteral("KWOTA_BRUTTO_STAWKA_23"), QStringLiteral("KWOTA_BRUTTO_STAWKA_8"),
    QStringLiteral("KWOTA_BRUTTO_STAWKA_5"),  QStringLiteral("KWOTA_NETTO_STAWKA_23"),
    QStringLiteral("KWOTA_NETTO_STAWKA_8"),   QStringLiteral("KWOTA_NETTO_STAWKA_5"),
    QStringLiteral("KWOTA_NETTO_STAWKA_0"),   QStringLiteral("KWOTA_NETTO_ZWOLNIENIE"),
    QStringLiteral("KWOTA_NETTO_NIEDOTYCZY"), QStringLiteral("KWOTA_NETTO_STAWKA_X"),
    QStringLiteral("KWOTA_VAT_STAWKA_23"),    QStringLiteral("KWOTA_VAT_STAWKA_8"),
    QStringLiteral("KWOTA_VAT_STAWKA_5"),     QStringLiteral("KWOTA_VAT_STAWKA_X"),
};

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

QString unionOf(const QStringList &selects)
{
    return selects.join(QLatin1String("\n UNION ALL\n"));
}

// ID_KONTRAHENTA2 when it holds a text, else ID_KONTRAHENTA.
// The kind of a sales correction: a correction of an invoice or of an advance
// invoice. The program stores it as "False" / "True" (a boolean in the text
// column); rows brought from elsewhere may hold 'F' / 'T'. Both are read.
QString correctionOfInvoice(const QString &alias)
{
    return alias + QStringLiteral(".RODZAJ_KOR IN ('F', 'False')");
}

QString correctionOfAdvance(const QString &alias)
{
    return alias + QStringLiteral(".RODZAJ_KOR IN ('T', 'True')");
}

QString purchaserVersion(const QString &alias)
{
    return caseWhen(QStringLiteral("%1.ID_KONTRAHENTA2 <> ''").arg(alias),
                    alias + QLatin1String(".ID_KONTRAHENTA2"),
                    alias + QLatin1String(".ID_KONTRAHENTA"));
}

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

QString lineView(const QString &name, const QString &table, const QString &alias,
                 const QString &numberColumn)
{
    const QStringList values = QStringList{alias + QLatin1Char('.') + numberColumn}
                               + rateBuckets(alias);
    return createView(name, QStringList{QStringLiteral("NR_FAKTURY")} + s_bucketColumns,
                      select(values, QStringLiteral(" FROM %1 %2").arg(table, alias)));
}

QString documentView(const QString &name, const QString &lineViewName)
{
    QStringList values = {QStringLiteral("REJ.NR_FAKTURY")};
    for (const QString &column : s_bucketColumns)
        values << QStringLiteral("SUM(REJ.%1)").arg(column);
    return createView(name, QStringList{QStringLiteral("NR_FAKTURY")} + s_bucketColumns,
                      select(values, QStringLiteral(" FROM %1 REJ\n GROUP BY REJ.NR_FAKTURY")
                                             .arg(lineViewName)));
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
    return createView(name, QStringList{QStringLiteral("NR_FAKTURY")} + s_bucketColumns,
                      bucketsByRate(table, numberColumn));
}

const QStringList s_registerColumns = QStringList{
    QStringLiteral("NR_FAKTURY"), QStringLiteral("RODZAJ"), QStringLiteral("ID_SPRZEDAWCY"),
    QStringLiteral("DATA_WYST"), QStringLiteral("DATA_SPRZEDAZY"),
    QStringLiteral("IDENT_KONTRAHENTA"), QStringLiteral("IDENT_KONTRAHENTA_DANE"),
    QStringLiteral("KWOTA_BRUTTO"), QStringLiteral("KWOTA_VAT")} + registerBucketColumns();

const QStringList s_purchaseRegisterColumns = QStringList{
    QStringLiteral("IDENT"), QStringLiteral("NR_FAKTURY"), QStringLiteral("ID_SPRZEDAWCY"),
    QStringLiteral("DATA_WYST"), QStringLiteral("IDENT_KONTRAHENTA"),
    QStringLiteral("IDENT_KONTRAHENTA_DANE"), QStringLiteral("KWOTA_BRUTTO"),
    QStringLiteral("KWOTA_VAT")} + registerBucketColumns();

QString kindLine(int kind)
{
    return QString::number(kind);
}

QString vatSumaN()
{
    const QStringList values = QStringList{
        QStringLiteral("VRFV.NR_FAKTURY"), QStringLiteral("FKT.RODZAJ"),
        QStringLiteral("FKT.ID_SPRZEDAWCY"), QStringLiteral("FKT.DATA_WYST"),
        QStringLiteral("FKT.DATA_SP"), QStringLiteral("FKT.ID_KONTRAHENTA"),
        purchaserVersion(QStringLiteral("FKT")), headerGross(QStringLiteral("FKT")),
        converted(QStringLiteral("FKT"), QStringLiteral("WARTOSCVAT"))}
        + registerBuckets(QStringLiteral("VRFV"), QStringLiteral("FKT"),
                          QStringLiteral("FKT"));
    return createView(QStringLiteral("V_REJESTR_FAKTUR_VAT_SUMAN"), s_registerColumns,
                      select(values, QStringLiteral(
                                             " FROM V_REJESTR_FAKTUR_VAT_S VRFV\n"
                                             " LEFT JOIN FAKTURY FKT ON VRFV.NR_FAKTURY = "
                                             "FKT.NR_FAKTURY")));
}

QString expSuma()
{
    const QStringList values = QStringList{
        QStringLiteral("VRFV.NR_FAKTURY"), kindLine(12), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKT.DATA_WYST"), QStringLiteral("FKT.DATA_SP"),
        QStringLiteral("FKT.ID_KONTRAHENTA"), purchaserVersion(QStringLiteral("FKT")),
        converted(QStringLiteral("FKT"), QStringLiteral("NETTO")) + QLatin1String(" + ")
                + converted(QStringLiteral("FKT"), QStringLiteral("WARTOSCVAT")),
        converted(QStringLiteral("FKT"), QStringLiteral("WARTOSCVAT"))}
        + registerBuckets(QStringLiteral("VRFV"), QString(), QStringLiteral("FKT"));
    return createView(QStringLiteral("V_REJESTR_FAKTUR_EXP_SUMA"), s_registerColumns,
                      select(values, QStringLiteral(
                                             " FROM V_REJESTR_FAKTUR_EXP_S VRFV\n"
                                             " LEFT JOIN FAKTURY_EXPO FKT ON VRFV.NR_FAKTURY = "
                                             "FKT.NR_F_EXPO\n"
                                             " WHERE FKT.DATA_WYST >= '2017-01-01'")));
}

QString zalDane()
{
    const QStringList columns = {
        QStringLiteral("NR_F_ZAL"), QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("DATA_WYST"),
        QStringLiteral("DATA_SPRZEDAZY"), QStringLiteral("IDENT_KONTRAHENTA"),
        QStringLiteral("IDENT_KONTRAHENTA_DANE"), QStringLiteral("WPLACONO"),
        QStringLiteral("NETTO"), QStringLiteral("BRUTTO"), QStringLiteral("WARTOSCVAT"),
        QStringLiteral("LICZOD"), QStringLiteral("KURS"), QStringLiteral("KURS_WALUTY"),
        QStringLiteral("PRZELICZNIK")};
    const QStringList values = {
        QStringLiteral("FKT.NR_F_ZAL"), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKT.DATA_WYST"), QStringLiteral("FKT.DATA_SP"),
        QStringLiteral("FKT.ID_KONTRAHENTA"), purchaserVersion(QStringLiteral("FKT")),
        caseWhen(QStringLiteral("FKT.KONCOWA = 1"), QStringLiteral("FKT.WPLACONO + FKT.POZOSTALO"),
                 QStringLiteral("FKT.WPLACONO")),
        QStringLiteral("FKT.NETTO"), QStringLiteral("FKT.BRUTTO"),
        QStringLiteral("FKT.WARTOSCVAT"), QStringLiteral("FKT.LICZOD"),
        QStringLiteral("FKT.KURS"), QStringLiteral("FKT.KURS_WALUTY"),
        QStringLiteral("FKT.PRZELICZNIK")};
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ZAL_DANE"), columns,
                      select(values, QStringLiteral(" FROM FAKTURY_ZAL FKT")));
}

// The numeric value of a rate text of alias; 0 for exempt and untaxed lines
// and any other text that is no number.
QString rateValue(const QString &alias)
{
    return QStringLiteral("CASE WHEN TRIM(%1.VAT) SIMILAR TO '[0-9]+([.,][0-9]+)?'"
                          " THEN CAST(REPLACE(TRIM(%1.VAT), ',', '.') AS NUMERIC(18,2))"
                          " ELSE 0 END").arg(alias);
}

// The advance received on each advance invoice spread over the rates of its
// order, in the document's currency, the way the printed invoice spreads it:
// each rate takes its share of the order's gross, rounded, the rate that
// comes last in the lines what is left, and the VAT of each part is taken
// out of it.
QString zalStawki()
{
    const QString rates = QStringLiteral(
            " SELECT P.NR_F_ZAL AS NR, P.VAT AS VAT, MIN(P.LP) AS FIRST_LP,\n"
            " CASE WHEN Z.LICZOD = 'brutto' THEN SUM(P.BRUTTO)\n"
            " ELSE SUM(P.NETTO) + CAST(SUM(P.NETTO) * (%1) / 100 AS NUMERIC(18,2)) END AS G\n"
            " FROM WYST_POZYCJE_ZAL P JOIN FAKTURY_ZAL Z ON Z.NR_F_ZAL = P.NR_F_ZAL\n"
            " GROUP BY P.NR_F_ZAL, P.VAT, Z.LICZOD")
                                  .arg(rateValue(QStringLiteral("P")));
    const QString orders = QStringLiteral(
            " SELECT R.NR, SUM(CAST(R.G AS NUMERIC(18,2))) AS GT, MAX(R.FIRST_LP) AS LAST_LP\n"
            " FROM (%1) R GROUP BY R.NR").arg(rates);
    const QString shares = QStringLiteral(
            " SELECT R.NR, R.VAT, R.FIRST_LP, O.LAST_LP, D.WPLACONO AS A,\n"
            " CASE WHEN O.GT > 0 THEN CAST(CAST(R.G AS DOUBLE PRECISION) / O.GT * D.WPLACONO"
            " AS NUMERIC(18,2)) ELSE 0 END AS SHARE\n"
            " FROM (%1) R JOIN (%2) O ON O.NR = R.NR\n"
            " JOIN V_REJESTR_FAKTUR_ZAL_DANE D ON D.NR_F_ZAL = R.NR").arg(rates, orders);
    const QString given = QStringLiteral(
            " SELECT S.NR, SUM(S.SHARE) AS GIVEN FROM (%1) S WHERE S.FIRST_LP <> S.LAST_LP"
            " GROUP BY S.NR").arg(shares);
    const QString part = QStringLiteral(
            "CASE WHEN S.FIRST_LP = S.LAST_LP THEN S.A - COALESCE(GV.GIVEN, 0) ELSE S.SHARE END");
    const QString vat = QStringLiteral("CAST((%1) * (%2) / ((%2) + 100) AS NUMERIC(18,2))")
                                .arg(part, rateValue(QStringLiteral("S")));
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ZAL_STAWKI"),
                      {QStringLiteral("NR_FAKTURY"), QStringLiteral("VAT"),
                       QStringLiteral("NETTO"), QStringLiteral("KWOTAVAT"),
                       QStringLiteral("BRUTTO")},
                      select({QStringLiteral("S.NR"), QStringLiteral("S.VAT"),
                              QStringLiteral("(%1) - %2").arg(part, vat), vat, part},
                             QStringLiteral(" FROM (%1) S\n LEFT JOIN (%2) GV ON GV.NR = S.NR")
                                     .arg(shares, given)));
}

QString zalSumaN()
{
    // The advance invoice's parts per rate as printed on it, converted at its
    // rate. An advance invoice without lines has no row.
    // The parts are summed per rate before the buckets (one part per rate, so
    // the sums are the parts): the buckets then read stored sums rather than
    // the parts' own expressions again, which keeps the statements that read
    // this view quick to prepare.
    const QString parts = bucketsByRate(QStringLiteral("V_REJESTR_FAKTUR_ZAL_STAWKI"),
                                        QStringLiteral("NR_FAKTURY"));
    const QString spread = QStringLiteral(" (%1) VRFV (NR_FAKTURY, %2)")
                                   .arg(parts, s_bucketColumns.join(QLatin1String(", ")));
    const QString fkt = QStringLiteral("FKT");
    auto convertedPart = [&](const QString &column) {
        return inPln(QStringLiteral("VRFV.") + column, fkt);
    };
    QStringList values = QStringList{
        QStringLiteral("VRFV.NR_FAKTURY"), kindLine(6), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKT.DATA_WYST"), QStringLiteral("FKT.DATA_SPRZEDAZY"),
        QStringLiteral("FKT.IDENT_KONTRAHENTA"), QStringLiteral("FKT.IDENT_KONTRAHENTA_DANE"),
        converted(fkt, QStringLiteral("WPLACONO")),
        inPln(QStringLiteral("VRFV.KWOTA_VAT_STAWKA_23 + VRFV.KWOTA_VAT_STAWKA_8"
                             " + VRFV.KWOTA_VAT_STAWKA_5 + VRFV.KWOTA_VAT_STAWKA_X"),
              fkt)};
    for (const QString &column : registerBucketColumns())
        values << convertedPart(column);
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ZAL_SUMAN"), s_registerColumns,
                      select(values, QStringLiteral(" FROM") + spread + QStringLiteral(
                                             "\n LEFT JOIN V_REJESTR_FAKTUR_ZAL_DANE FKT ON "
                                             "FKT.NR_F_ZAL = VRFV.NR_FAKTURY")));
}

QString zalSumaNDoc()
{
    QStringList columns = s_registerColumns;
    columns.removeAll(QStringLiteral("RODZAJ"));
    columns.removeAll(QStringLiteral("DATA_SPRZEDAZY"));
    const QStringList values = QStringList{
        QStringLiteral("VRFV.NR_FAKTURY"), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKT.DATA_WYST"), QStringLiteral("FKT.ID_KONTRAHENTA"),
        purchaserVersion(QStringLiteral("FKT")),
        // The whole invoice, as its buckets are: a correction of it changes
        // its gross, not what was paid on it.
        headerGross(QStringLiteral("FKT")),
        converted(QStringLiteral("FKT"), QStringLiteral("WARTOSCVAT"))}
        + registerBuckets(QStringLiteral("VRFV"), QStringLiteral("FKT"),
                          QStringLiteral("FKT"));
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ZAL_SUMAN_DOC"), columns,
                      select(values, QStringLiteral(
                                             " FROM V_REJESTR_FAKTUR_ZAL_S VRFV\n"
                                             " LEFT JOIN FAKTURY_ZAL FKT ON FKT.NR_F_ZAL = "
                                             "VRFV.NR_FAKTURY")));
}

// A total of the corrected document after its correction (which holds the
// change), at the correction's rate.
QString afterCorrection(const QString &correction, const QString &document,
                        const QString &column)
{
    return inPln(QStringLiteral("%1.%3 + %2.%3").arg(correction, document, column), correction);
}

// The correction a correction was made after (alias PREV, its buckets
// PREV_ITEMS); none for the first correction of a document.
QString previousCorrection(const QString &headerTable, const QString &bucketView)
{
    return QStringLiteral(" LEFT JOIN %1 PREV ON PREV.NR_F_KORYG = AMD.NR_KOREKTY_POPRZ\n"
                          " LEFT JOIN %2 PREV_ITEMS ON PREV_ITEMS.NR_FAKTURY = PREV.NR_F_KORYG\n")
            .arg(headerTable, bucketView);
}

QString korSumN()
{
    const QStringList values = QStringList{
        QStringLiteral("AMD_ITEMS.NR_FAKTURY"), kindLine(254),
        QStringLiteral("INV_ITEMS.ID_SPRZEDAWCY"), QStringLiteral("AMD.DATA_WYST"),
        QStringLiteral("AMD.DATA_WYST"), QStringLiteral("INV_ITEMS.IDENT_KONTRAHENTA"),
        QStringLiteral("INV_ITEMS.IDENT_KONTRAHENTA_DANE")}
        + correctionTotals() + correctionBuckets();
    const QString common = QStringLiteral(
            " FROM V_REJESTR_FKTR_KORYGUJACYCH_S AMD_ITEMS\n"
            " LEFT JOIN FAKTURY_KORYG AMD ON AMD.NR_F_KORYG = AMD_ITEMS.NR_FAKTURY\n")
            + previousCorrection(QStringLiteral("FAKTURY_KORYG"),
                                 QStringLiteral("V_REJESTR_FKTR_KORYGUJACYCH_S"));
    const QString invoices = select(
            values, common + QStringLiteral(
                             " LEFT JOIN FAKTURY INV ON INV.NR_FAKTURY = AMD.NR_FAKTURY\n"
                             " LEFT JOIN V_REJESTR_FAKTUR_VAT_SUMAN INV_ITEMS ON "
                             "INV.NR_FAKTURY = INV_ITEMS.NR_FAKTURY\n"
                             " WHERE ") + correctionOfInvoice(QStringLiteral("AMD")));
    const QString advances = select(
            values, common + QStringLiteral(
                             " LEFT JOIN FAKTURY_ZAL INV ON INV.NR_F_ZAL = AMD.NR_FAKTURY\n"
                             " LEFT JOIN V_REJESTR_FAKTUR_ZAL_SUMAN_DOC INV_ITEMS ON "
                             "INV.NR_F_ZAL = INV_ITEMS.NR_FAKTURY\n"
                             " WHERE ") + correctionOfAdvance(QStringLiteral("AMD")));
    return createView(QStringLiteral("V_REJESTR_FKTR_KOR_SUMN"), s_registerColumns,
                      unionOf({invoices, advances}));
}

// The VAT RR invoices kept with the sales invoices: the firm buys from a
// farmer with them, so their VAT is the firm's input tax and they belong to
// the purchase register.
const QString s_rrKinds = QStringLiteral("(5, 9)");

QString allSumaN()
{
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ALL_SUMAN"), s_registerColumns,
                      unionOf({QStringLiteral(" SELECT * FROM V_REJESTR_FAKTUR_VAT_SUMAN\n"
                                              " WHERE RODZAJ IS NULL OR RODZAJ NOT IN ")
                                       + s_rrKinds,
                               QStringLiteral(" SELECT * FROM V_REJESTR_FKTR_KOR_SUMN"),
                               QStringLiteral(" SELECT * FROM V_REJESTR_FAKTUR_ZAL_SUMAN"),
                               QStringLiteral(" SELECT * FROM V_REJESTR_FAKTUR_EXP_SUMA")}));
}

QString orderOrNumber(const QString &alias, const QString &numberColumn)
{
    return caseWhen(QStringLiteral("%1.ZAMOWIENIE <> ''").arg(alias),
                    alias + QLatin1String(".ZAMOWIENIE"), numberColumn);
}

QString zakSuma()
{
    const QStringList values = QStringList{
        QStringLiteral("VRFV.NR_FAKTURY"),
        orderOrNumber(QStringLiteral("FKT"), QStringLiteral("VRFV.NR_FAKTURY")),
        QStringLiteral("FKT.ID_SPRZEDAWCY"), QStringLiteral("FKT.DATA_WYST"),
        QStringLiteral("FKT.ID_KONTRAHENTA"), purchaserVersion(QStringLiteral("FKT")),
        headerGross(QStringLiteral("FKT")),
        converted(QStringLiteral("FKT"), QStringLiteral("WARTOSCVAT"))}
        + registerBuckets(QStringLiteral("VRFV"), QStringLiteral("FKT"),
                          QStringLiteral("FKT"));
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ZAK_SUMA"), s_purchaseRegisterColumns,
                      select(values, QStringLiteral(
                                             " FROM V_REJESTR_FAKTUR_ZAK_S VRFV\n"
                                             " LEFT JOIN ZAKUPOWE FKT ON VRFV.NR_FAKTURY = "
                                             "FKT.NR_FAKTURY")));
}

QString zakKorSum()
{
    const QStringList values = QStringList{
        QStringLiteral("AMD.NR_FAKTURY"),
        orderOrNumber(QStringLiteral("AMD"), QStringLiteral("AMD.NR_FAKTURY")),
        QStringLiteral("INV_ITEMS.ID_SPRZEDAWCY"), QStringLiteral("AMD.DATA_WYST"),
        QStringLiteral("INV_ITEMS.IDENT_KONTRAHENTA"),
        QStringLiteral("INV_ITEMS.IDENT_KONTRAHENTA_DANE")}
        + correctionTotals() + correctionBuckets();
    // The corrected document's register row is found by its key, IDENT, not by
    // the display number, which is its order number when it has one.
    return createView(QStringLiteral("V_REJESTR_FKTR_ZAK_KOR_SUM"), s_purchaseRegisterColumns,
                      select(values, QStringLiteral(
                                             " FROM V_REJESTR_FKTR_ZAK_KOR_S AMD_ITEMS\n"
                                             " LEFT JOIN FAKTURY_KORYG_RR AMD ON AMD.NR_F_KORYG = "
                                             "AMD_ITEMS.NR_FAKTURY\n")
                             + previousCorrection(QStringLiteral("FAKTURY_KORYG_RR"),
                                                  QStringLiteral("V_REJESTR_FKTR_ZAK_KOR_S"))
                             + QStringLiteral(
                                             " LEFT JOIN ZAKUPOWE INV ON INV.NR_FAKTURY = "
                                             "AMD.NR_FAKTURY\n"
                                             " LEFT JOIN V_REJESTR_FAKTUR_ZAK_SUMA INV_ITEMS ON "
                                             "INV.NR_FAKTURY = INV_ITEMS.IDENT")));
}

QString zakAll()
{
    QStringList rr = {QStringLiteral("NR_FAKTURY"), QStringLiteral("NR_FAKTURY"),
                      QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("DATA_WYST"),
                      QStringLiteral("IDENT_KONTRAHENTA"), QStringLiteral("IDENT_KONTRAHENTA_DANE"),
                      QStringLiteral("KWOTA_BRUTTO"), QStringLiteral("KWOTA_VAT")};
    rr << registerBucketColumns();
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ZAK_ALL"), s_purchaseRegisterColumns,
                      unionOf({QStringLiteral(" SELECT * FROM V_REJESTR_FAKTUR_ZAK_SUMA"),
                               QStringLiteral(" SELECT * FROM V_REJESTR_FKTR_ZAK_KOR_SUM"),
                               select(rr, QStringLiteral(" FROM V_REJESTR_FAKTUR_VAT_SUMAN\n"
                                                         " WHERE RODZAJ IN ") + s_rrKinds)}));
}

const QStringList s_statementColumns = {
    QStringLiteral("NR_FAKTURY"), QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("DATA_WYST"),
    QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("ID_KONTRAHENTA_DANE"),
    QStringLiteral("KWOTA_NETTO"), QStringLiteral("KWOTA_BRUTTO"), QStringLiteral("KWOTA_VAT"),
    QStringLiteral("ZAPLACONA"), QStringLiteral("POZOSTALO"), QStringLiteral("FORMA_PL"),
    QStringLiteral("RODZAJ"), QStringLiteral("DATA_PL"), QStringLiteral("DATA_SP")};

QString zestawienieVat()
{
    const QStringList values = {
        QStringLiteral("FKT.NR_FAKTURY"), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKT.DATA_WYST"), QStringLiteral("FKT.ID_KONTRAHENTA"),
        purchaserVersion(QStringLiteral("FKT")), headerNet(QStringLiteral("FKT")),
        headerGross(QStringLiteral("FKT")),
        converted(QStringLiteral("FKT"), QStringLiteral("WARTOSCVAT")),
        QStringLiteral("FKT.ZAPLACONA"),
        caseWhen(QStringLiteral("WPLATY.SUMA IS NULL"),
                 converted(QStringLiteral("FKT"), QStringLiteral("POZOSTALO")),
                 cast2(QStringLiteral("CAST(%1 AS NUMERIC(18,4)) - WPLATY.SUMA")
                               .arg(times(QStringLiteral("FKT.POZOSTALO"),
                                          QStringLiteral("FKT"))))),
        QStringLiteral("FKT.FORMA_PL"), QStringLiteral("FKT.RODZAJ"),
        QStringLiteral("FKT.DATA_PL"), QStringLiteral("FKT.DATA_SP")};
    return createView(QStringLiteral("V_ZESTAWIENIE_FAKTUR_VAT"), s_statementColumns,
                      select(values, QStringLiteral(
                                             " FROM FAKTURY FKT\n"
                                             " LEFT OUTER JOIN (SELECT FAKTURA, SUM(KWOTA) AS "
                                             "SUMA FROM KP GROUP BY FAKTURA) WPLATY ON "
                                             "FKT.NR_FAKTURY = WPLATY.FAKTURA")));
}

// The change a sales correction makes to one total, in the home currency.
QString salesChange(const QString &column)
{
    return QLatin1String("(")
           + afterCorrection(QStringLiteral("FKTK"), QStringLiteral("FKT"), column)
           + QLatin1String(" - ") + converted(QStringLiteral("FKT"), column) + QLatin1String(")");
}

QString zestawienieKorygujacych()
{
    const QString grossChange = salesChange(QStringLiteral("BRUTTO"));
    const QString vatChange = salesChange(QStringLiteral("WARTOSCVAT"));
    const QString netChange = salesChange(QStringLiteral("NETTO"));
    const QStringList values = {
        QStringLiteral("FKTK.NR_F_KORYG"), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKTK.DATA_WYST"), QStringLiteral("FKT.ID_KONTRAHENTA"),
        purchaserVersion(QStringLiteral("FKT")),
        caseWhen(isGross(QStringLiteral("FKT")), grossChange + QLatin1String(" - ") + vatChange,
                 netChange),
        caseWhen(isGross(QStringLiteral("FKT")), grossChange,
                 netChange + QLatin1String(" + ") + vatChange),
        vatChange, QStringLiteral("FKT.ZAPLACONA"), grossChange,
        QStringLiteral("FKTK.FORMA_PL"), QStringLiteral("FKT.RODZAJ"),
        QStringLiteral("FKTK.DATA_PL"), QStringLiteral("FKTK.DATA_WYST")};
    return createView(QStringLiteral("V_ZESTAWIENIE_FKTR_KORYGUJACYCH"), s_statementColumns,
                      select(values, QStringLiteral(
                                             " FROM FAKTURY_KORYG FKTK\n"
                                             " LEFT JOIN FAKTURY FKT ON FKTK.NR_FAKTURY = "
                                             "FKT.NR_FAKTURY")));
}

QString zestawienieAll()
{
    const QStringList columns = {
        QStringLiteral("NR_FAKTURY"), QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("DATA_WYST"),
        QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("KWOTA_NETTO"),
        QStringLiteral("KWOTA_BRUTTO"), QStringLiteral("KWOTA_VAT"), QStringLiteral("ZAPLACONA"),
        QStringLiteral("POZOSTALO"), QStringLiteral("FORMA_PL"), QStringLiteral("RODZAJ"),
        QStringLiteral("DATA_PL"), QStringLiteral("DATA_SP"), QStringLiteral("FIRMA"),
        QStringLiteral("NIP")};
    QStringList selects;
    for (const char *source : {"V_ZESTAWIENIE_FAKTUR_VAT", "V_ZESTAWIENIE_FKTR_KORYGUJACYCH"}) {
        for (bool ownCompany : {false, true}) {
            QStringList values;
            for (int i = 0; i < 13; ++i)
                values << QLatin1String("ZES.") + columns.at(i);
            const QString party = ownCompany ? QStringLiteral("SP") : QStringLiteral("KNT");
            values << party + QLatin1String(".FIRMA") << party + QLatin1String(".NIP");
            const QString join =
                    ownCompany ? QStringLiteral(" LEFT JOIN SPRZEDAWCY SP ON ZES.ID_SPRZEDAWCY = "
                                                "SP.IDENT\n"
                                                " WHERE ZES.RODZAJ = 3 OR ZES.RODZAJ = 5 OR "
                                                "ZES.RODZAJ = 9")
                               : QStringLiteral(" LEFT JOIN KONTRAHENCI KNT ON "
                                                "ZES.ID_KONTRAHENTA_DANE = KNT.IDENT\n"
                                                " WHERE ZES.RODZAJ <> 3 AND ZES.RODZAJ <> 5 AND "
                                                "ZES.RODZAJ <> 9");
            selects << select(values, QStringLiteral(" FROM %1 ZES\n").arg(QLatin1String(source))
                                              + join);
        }
    }
    return createView(QStringLiteral("V_ZESTAWIENIE_FAKTUR_ALL"), columns, unionOf(selects));
}

QString zestawienieZak()
{
    QStringList columns = s_statementColumns;
    columns.removeAll(QStringLiteral("RODZAJ"));
    columns.insert(1, QStringLiteral("ZAMOWIENIE"));
    columns << QStringLiteral("ZDARZENIE");
    const QString purchaseGross = headerGross(QStringLiteral("FKT"));
    const QStringList purchases = {
        QStringLiteral("FKT.NR_FAKTURY"), QStringLiteral("FKT.ZAMOWIENIE"),
        QStringLiteral("FKT.ID_SPRZEDAWCY"), QStringLiteral("FKT.DATA_WYST"),
        QStringLiteral("FKT.ID_KONTRAHENTA"), purchaserVersion(QStringLiteral("FKT")),
        headerNet(QStringLiteral("FKT")), purchaseGross,
        converted(QStringLiteral("FKT"), QStringLiteral("WARTOSCVAT")),
        QStringLiteral("FKT.ZAPLACONA"),
        converted(QStringLiteral("FKT"), QStringLiteral("POZOSTALO")),
        QStringLiteral("FKT.FORMA_PL"), QStringLiteral("FKT.DATA_PL"),
        QStringLiteral("FKT.DATA_SP"), QStringLiteral("FKT.ZDARZENIE")};
    const QString correctionGross =
            caseWhen(isGross(QStringLiteral("FKT")),
                     converted(QStringLiteral("FKTKRG"), QStringLiteral("BRUTTO")),
                     converted(QStringLiteral("FKTKRG"), QStringLiteral("NETTO"))
                             + QLatin1String(" + ")
                             + converted(QStringLiteral("FKTKRG"), QStringLiteral("WARTOSCVAT")));
    const QStringList corrections = {
        QStringLiteral("FKTKRG.NR_F_KORYG"), QStringLiteral("FKT.ZAMOWIENIE"),
        QStringLiteral("FKT.ID_SPRZEDAWCY"), QStringLiteral("FKTKRG.DATA_WYST"),
        QStringLiteral("FKT.ID_KONTRAHENTA"), purchaserVersion(QStringLiteral("FKT")),
        caseWhen(isGross(QStringLiteral("FKT")),
                 converted(QStringLiteral("FKTKRG"), QStringLiteral("BRUTTO"))
                         + QLatin1String(" - ")
                         + converted(QStringLiteral("FKTKRG"), QStringLiteral("WARTOSCVAT")),
                 converted(QStringLiteral("FKTKRG"), QStringLiteral("NETTO"))),
        correctionGross, converted(QStringLiteral("FKTKRG"), QStringLiteral("WARTOSCVAT")),
        QStringLiteral("FKT.ZAPLACONA"), correctionGross, QStringLiteral("FKTKRG.FORMA_PL"),
        QStringLiteral("FKTKRG.DATA_PL"), QStringLiteral("FKTKRG.DATA_WYST"),
        QStringLiteral("FKT.ZDARZENIE")};
    return createView(
            QStringLiteral("V_ZESTAWIENIE_FAKTUR_ZAK"), columns,
            unionOf({select(purchases, QStringLiteral(" FROM ZAKUPOWE FKT")),
                     select(purchases, QStringLiteral(" FROM FAKTURY FKT\n WHERE FKT.RODZAJ IN ")
                                               + s_rrKinds),
                     select(corrections,
                            QStringLiteral(" FROM FAKTURY_KORYG_RR FKTKRG\n"
                                           " LEFT JOIN ZAKUPOWE FKT ON FKTKRG.NR_FAKTURY = "
                                           "FKT.NR_FAKTURY"))}));
}

QString pkpir()
{
    const QStringList columns = {
        QStringLiteral("NR_FAKTURY"), QStringLiteral("IDENT_SPRZEDAWCY"),
        QStringLiteral("DATA_WYSTAWIENIA"), QStringLiteral("IDENT_KONTRAHENTA"),
        QStringLiteral("IDENT_KONTRAHENTA_DANE"), QStringLiteral("KWOTA_NETTO"),
        QStringLiteral("ZDARZENIE"), QStringLiteral("KOL")};
    auto row = [](const QString &number, const QString &date, const QString &net,
                  const QString &from) {
        return select({number, QStringLiteral("FKT.ID_SPRZEDAWCY"), date,
                       QStringLiteral("FKT.ID_KONTRAHENTA"),
                       purchaserVersion(QStringLiteral("FKT")),
                       net, QStringLiteral("FKT.ZDARZENIE"), QStringLiteral("FKT.KOL")},
                      from);
    };
    // The net change of a correction with four separately rounded terms.
    const auto after = [](const char *column) {
        return afterCorrection(QStringLiteral("FKTK"), QStringLiteral("FKT"),
                               QLatin1String(column));
    };
    const auto before = [](const char *column) {
        return converted(QStringLiteral("FKT"), QLatin1String(column));
    };
    const QString fourTerms = caseWhen(
            isGross(QStringLiteral("FKTK")),
            after("BRUTTO") + QLatin1String(" - ") + before("BRUTTO") + QLatin1String(" - ")
                    + after("WARTOSCVAT") + QLatin1String(" + ") + before("WARTOSCVAT"),
            after("NETTO") + QLatin1String(" - ") + before("NETTO"));
    const QString salesCorrection = caseWhen(
            isGross(QStringLiteral("FKTK")),
            salesChange(QStringLiteral("BRUTTO")) + QLatin1String(" - ")
                    + salesChange(QStringLiteral("WARTOSCVAT")),
            salesChange(QStringLiteral("NETTO")));
    const QString fktDate = QStringLiteral("FKT.DATA_WYST");
    const QString fktkDate = QStringLiteral("FKTK.DATA_WYST");
    const QStringList selects = {
        row(QStringLiteral("FKT.NR_FAKTURY"), fktDate, headerNet(QStringLiteral("FKT")),
            QStringLiteral(" FROM FAKTURY FKT")),
        row(QStringLiteral("FKT.NR_DOKUMENTU"), fktDate, QStringLiteral("FKT.KWOTA"),
            QStringLiteral(" FROM KSIEGA FKT")),
        row(orderOrNumber(QStringLiteral("FKT"), QStringLiteral("FKT.NR_FAKTURY")), fktDate,
            headerNet(QStringLiteral("FKT")), QStringLiteral(" FROM ZAKUPOWE FKT")),
        row(QStringLiteral("FKTK.NR_F_KORYG"), fktkDate, salesCorrection,
            QStringLiteral(" FROM FAKTURY_KORYG FKTK\n"
                           " LEFT JOIN FAKTURY FKT ON FKTK.NR_FAKTURY = FKT.NR_FAKTURY\n"
                           " WHERE ") + correctionOfInvoice(QStringLiteral("FKTK"))),
        row(QStringLiteral("FKTK.NR_F_KORYG"), fktkDate, fourTerms,
            QStringLiteral(" FROM FAKTURY_KORYG FKTK\n"
                           " LEFT JOIN FAKTURY_ZAL FKT ON FKTK.NR_FAKTURY = FKT.NR_F_ZAL\n"
                           " WHERE ") + correctionOfAdvance(QStringLiteral("FKTK"))
                + QStringLiteral(" AND FKT.KONCOWA = 1")),
        row(orderOrNumber(QStringLiteral("FKTK"), QStringLiteral("FKTK.NR_F_KORYG")), fktkDate,
            fourTerms,
            QStringLiteral(" FROM FAKTURY_KORYG_RR FKTK\n"
                           " LEFT JOIN ZAKUPOWE FKT ON FKTK.NR_FAKTURY = FKT.NR_FAKTURY")),
        row(QStringLiteral("FKT.NR_F_ZAL"), fktDate, headerNet(QStringLiteral("FKT")),
            QStringLiteral(" FROM FAKTURY_ZAL FKT\n WHERE FKT.KONCOWA = 1")),
    };
    return createView(QStringLiteral("V_PKPIR"), columns, unionOf(selects));
}

using Builder = std::function<QString()>;

const std::vector<std::pair<QString, Builder>> &builders()
{
    auto line = [](const char *name, const char *table, const char *alias, const char *number) {
        return std::make_pair(QString::fromLatin1(name), Builder([=] {
                                  return lineView(QLatin1String(name), QLatin1String(table),
                                                  QLatin1String(alias), QLatin1String(number));
                              }));
    };
    auto doc = [](const char *name, const char *lines) {
        return std::make_pair(QString::fromLatin1(name), Builder([=] {
                                  return documentView(QLatin1String(name), QLatin1String(lines));
                              }));
    };
    auto byRate = [](const char *name, const char *table, const char *number) {
        return std::make_pair(QString::fromLatin1(name), Builder([=] {
                                  return documentByRateView(QLatin1String(name),
                                                            QLatin1String(table),
                                                            QLatin1String(number));
                              }));
    };
    auto view = [](const char *name, QString (*build)()) {
        return std::make_pair(QString::fromLatin1(name), Builder(build));
    };
    static const std::vector<std::pair<QString, Builder>> s_builders = {
        view("V_REJESTR_FAKTUR_ZAL_DANE", &zalDane),
        line("V_REJESTR_FAKTUR_VATN", "WYST_POZYCJE", "WSTPZC", "NR_FAKTURY"),
        byRate("V_REJESTR_FAKTUR_VAT_S", "WYST_POZYCJE", "NR_FAKTURY"),
        view("V_REJESTR_FAKTUR_VAT_SUMAN", &vatSumaN),
        line("V_REJESTR_FAKTUR_EXP", "WYST_POZYCJE_EXPO", "WSTPZC", "NR_F_EXPO"),
        doc("V_REJESTR_FAKTUR_EXP_S", "V_REJESTR_FAKTUR_EXP"),
        view("V_REJESTR_FAKTUR_EXP_SUMA", &expSuma),
        line("V_REJESTR_FAKTUR_ZAL", "WYST_POZYCJE_ZAL", "WSTPZC", "NR_F_ZAL"),
        doc("V_REJESTR_FAKTUR_ZAL_S", "V_REJESTR_FAKTUR_ZAL"),
        view("V_REJESTR_FAKTUR_ZAL_SUMAN_DOC", &zalSumaNDoc),
        view("V_REJESTR_FAKTUR_ZAL_STAWKI", &zalStawki),
        view("V_REJESTR_FAKTUR_ZAL_SUMAN", &zalSumaN),
        line("V_REJESTR_FKTR_KORYGUJACYCHN", "WYST_POZYCJE_KORYG", "WSTPZCK", "NR_F_KORYG"),
        doc("V_REJESTR_FKTR_KORYGUJACYCH_S", "V_REJESTR_FKTR_KORYGUJACYCHN"),
        view("V_REJESTR_FKTR_KOR_SUMN", &korSumN),
        view("V_REJESTR_FAKTUR_ALL_SUMAN", &allSumaN),
        line("V_REJESTR_FAKTUR_ZAK", "POZYCJE_ZAK", "WSTPZC", "NR_FAKTURY"),
        doc("V_REJESTR_FAKTUR_ZAK_S", "V_REJESTR_FAKTUR_ZAK"),
        view("V_REJESTR_FAKTUR_ZAK_SUMA", &zakSuma),
        line("V_REJESTR_FKTR_ZAK_KOR", "WYST_POZYCJE_KORYG_RR", "WSTPZCK", "NR_F_KORYG"),
        doc("V_REJESTR_FKTR_ZAK_KOR_S", "V_REJESTR_FKTR_ZAK_KOR"),
        view("V_REJESTR_FKTR_ZAK_KOR_SUM", &zakKorSum),
        view("V_REJESTR_FAKTUR_ZAK_ALL", &zakAll),
        view("V_ZESTAWIENIE_FAKTUR_VAT", &zestawienieVat),
        view("V_ZESTAWIENIE_FKTR_KORYGUJACYCH", &zestawienieKorygujacych),
        view("V_ZESTAWIENIE_FAKTUR_ALL", &zestawienieAll),
        view("V_ZESTAWIENIE_FAKTUR_ZAK", &zestawienieZak),
        view("V_PKPIR", &pkpir),
        view("V_JPK_FA_POSITIONS", &JpkViews::positions),
        view("V_JPK_FA_KWOTY", &JpkViews::amounts),
        view("V_JPK_FA", &JpkViews::invoices),
    };
    return s_builders;
}

} // namespace

QStringList Views::creationOrder()
{
    QStringList names;
    for (const auto &b : builders())
        names << b.first;
    return names;
}

QString Views::statement(const QString &viewName)
{
    for (const auto &b : builders()) {
        if (b.first == viewName)
            return b.second();
    }
    return QString();
}

QStringList Views::dropOrder()
{
    return {
        QStringLiteral("V_JPK_FA"),
        QStringLiteral("V_JPK_FA_KWOTY"),
        QStringLiteral("V_JPK_FA_POSITIONS"),
        QStringLiteral("V_PKPIR_ALL"),
        QStringLiteral("V_PKPIR"),
        QStringLiteral("V_ZESTAWIENIE_FAKTUR_ALL"),
        QStringLiteral("V_ZESTAWIENIE_FAKTUR_VAT"),
        QStringLiteral("V_ZESTAWIENIE_FKTR_KORYGUJACYCH"),
        QStringLiteral("V_ZESTAWIENIE_FAKTUR_ZAK"),
        QStringLiteral("V_REJESTR_FKTR_KOR_SUM_NEW"),
        QStringLiteral("V_REJESTR_FAKTUR_ALL_SUMAN"),
        QStringLiteral("V_REJESTR_FAKTUR_ALLN"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAK_ALL"),
        QStringLiteral("V_REJESTR_FKTR_ZAK_KOR_SUM"),
        QStringLiteral("V_REJESTR_FKTR_ZAK_KOR_S"),
        QStringLiteral("V_REJESTR_FKTR_ZAK_KOR"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAK_SUMA"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAK_S"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAK"),
        QStringLiteral("V_REJESTR_FKTR_KOR_SUMN"),
        QStringLiteral("V_REJESTR_FKTR_KORYGUJACYCH_S"),
        QStringLiteral("V_REJESTR_FKTR_KORYGUJACYCHN"),
        QStringLiteral("V_REJESTR_FAKTUR_VAT_SUMAN"),
        QStringLiteral("V_REJESTR_FAKTUR_VAT_S"),
        QStringLiteral("V_REJESTR_FAKTUR_VATN"),
        QStringLiteral("V_REJESTR_FAKTUR_EXP_SUMA"),
        QStringLiteral("V_REJESTR_FAKTUR_EXP_S"),
        QStringLiteral("V_REJESTR_FAKTUR_EXP"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAL_SUMAN"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAL_STAWKI"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAL_SUMAN_DOC"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAL_S"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAL"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAL_DANE"),
        QStringLiteral("V_REJESTR_KORYGUJACYCH_NEW"),
        QStringLiteral("V_REJESTR_FAKTUR_ALL_SUMA"),
        QStringLiteral("V_REJESTR_FAKTUR_ALL"),
        QStringLiteral("V_REJESTR_FKTR_KORYGUJACYCH_SUM"),
        QStringLiteral("V_REJESTR_FKTR_KORYGUJACYCH"),
        QStringLiteral("V_REJESTR_FAKTUR_VAT_SUMA"),
        QStringLiteral("V_REJESTR_FAKTUR_VAT"),
        QStringLiteral("V_REJESTR_ALL"),
        QStringLiteral("V_REJESTR_FAKTUR"),
        QStringLiteral("V_REJESTR_FKT_KORYGUJACYCH"),
    };
}

bool createAllViews(SchemaConnection &connection)
{
    for (const auto &b : builders()) {
        if (!connection.execSql(b.second()))
            return false;
    }
    return true;
}

void dropView(SchemaConnection &connection, const QString &viewName)
{
    connection.useDynamic(QStringLiteral("DROP VIEW ") + viewName + QLatin1Char(';'), true,
                          false);
}

void dropAllViews(SchemaConnection &connection)
{
    for (const QString &name : Views::dropOrder())
        dropView(connection, name);
}
