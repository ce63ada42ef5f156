#include "jpkviews.h"

#include <QStringList>

namespace {

// The gross unit price of a line: the net one for lines without tax, the
// gross divided by the quantity on gross-based documents, else the net one
// with its rate added. An export invoice has no basis of its own: it is
// reckoned from the net.
QString grossUnit(const QString &line, const QString &document)
{
    const QString byGross = document.isEmpty()
            ? QString()
            : QStringLiteral(" WHEN %2.LICZOD = 'brutto' THEN CASE WHEN %1.ILOSC = 0 THEN 0"
                             " ELSE %1.BRUTTO / %1.ILOSC END\n")
                      .arg(line, document);
    return QStringLiteral("CASE WHEN %1.BRUTTO = %1.NETTO THEN %1.NETTO_JEDN\n")
                   .arg(line)
           + byGross
           + QStringLiteral(" ELSE %1.NETTO_JEDN / 100 * (100 + CAST(%1.VAT AS NUMERIC(18,2)))\n END")
                     .arg(line);
}

// The lines of one table of documents, with the kind of their document as
// the invoice rows name it: numbers are unique only within one table, so a
// line belongs to the invoice row of its number and kind.
QString positionsSelect(const QString &lines, const QString &line, const QString &number,
                        const QString &documents, const QString &document,
                        const QString &documentNumber, const QString &kind)
{
    // Export invoices are standard sales: they keep no procedure or basis.
    const bool exported = kind == QLatin1String("EKSPORT");
    return QStringLiteral(" SELECT %2.%3, %2.NAZWA, %2.JM, %2.ILOSC, %2.NETTO_JEDN, %2.NETTO,"
                          " %2.VAT,\n %7,\n %2.BRUTTO, %9, CAST('%8' AS VARCHAR(7))\n"
                          " FROM %1 %2\n LEFT JOIN %4 %5 ON %2.%3 = %5.%6")
            .arg(lines, line, number, documents, document, documentNumber,
                 grossUnit(line, exported ? QString() : document), kind,
                 exported ? QStringLiteral("0") : document + QLatin1String(".ITYP"));
}

// The kind of a register row as the union of the invoice view names it: the
// register marks advance invoices 6, corrections 254 and export invoices 12,
// and gives a basic invoice its own kind. The same number may stand in
// several of those tables, so a row is paired by number and kind; an export
// invoice is a VAT invoice in the file.
QString registerKind()
{
    return QStringLiteral("CASE REJ.RODZAJ WHEN 6 THEN 'ZAL' WHEN 254 THEN 'KOREKTA'"
                          " WHEN 12 THEN 'EKSPORT' ELSE 'VAT' END");
}


// The amounts of the invoice file, in each document's own currency (a file
// in another currency than the złoty states its invoices as they were
// issued): the net and VAT of 23, 8 and 5 %, exempt, not subject and 0 %
// net, and the gross, reckoned by the rules of the sales register at a rate
// of one, so that a document in złoty has its register amounts.
const int s_rates[] = {23, 8, 5};

QString cast2(const QString &expression)
{
    return QStringLiteral("CAST(") + expression + QStringLiteral(" AS NUMERIC(18,2))");
}

QString isGross(const QString &basis)
{
    return QStringLiteral("%1.LICZOD = 'brutto'").arg(basis);
}

QString vatOfGross(const QString &gross, int rate)
{
    return cast2(QStringLiteral("%1 * %2/%3").arg(gross).arg(rate).arg(100 + rate));
}

QString vatOfNet(const QString &net, int rate)
{
    return cast2(QStringLiteral("%1 * %2/100").arg(net).arg(rate));
}

// The nine bucket amounts of one document from its rate buckets (alias
// `buckets`): a document on a gross basis (`basis` given) takes the VAT of
// each rate out of its gross, any other adds it to its net.
// `grossApart` rounds the gross and its VAT apart, as a correction does.
QStringList bucketAmounts(const QString &buckets, const QString &basis, bool grossApart = false)
{
    QStringList values;
    for (int rate : s_rates) {
        const QString net = QStringLiteral("%1.KWOTA_NETTO_STAWKA_%2").arg(buckets).arg(rate);
        const QString gross = QStringLiteral("%1.KWOTA_BRUTTO_STAWKA_%2").arg(buckets).arg(rate);
        if (basis.isEmpty()) {
            values << cast2(net) << vatOfNet(net, rate);
            continue;
        }
        const QString netOfGross =
                grossApart ? cast2(gross) + QLatin1String(" - ") + vatOfGross(gross, rate)
                           : cast2(gross + QLatin1String(" - ") + vatOfGross(gross, rate));
        values << QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                          .arg(isGross(basis), netOfGross, cast2(net))
               << QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                          .arg(isGross(basis), vatOfGross(gross, rate), vatOfNet(net, rate));
    }
    for (const char *column : {"KWOTA_NETTO_ZWOLNIENIE", "KWOTA_NETTO_NIEDOTYCZY",
                               "KWOTA_NETTO_STAWKA_0"})
        values << cast2(buckets + QLatin1Char('.') + QLatin1String(column));
    return values;
}

// The gross of a document from its stored totals (alias `document`).
QString headerGross(const QString &document, bool withBasis)
{
    const QString fromNet = cast2(document + QLatin1String(".NETTO")) + QLatin1String(" + ")
                            + cast2(document + QLatin1String(".WARTOSCVAT"));
    if (!withBasis)
        return fromNet;
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
            .arg(isGross(document), cast2(document + QLatin1String(".BRUTTO")), fromNet);
}

QString amountsSelect(const QString &number, const QString &kind, const QStringList &amounts,
                      const QString &from)
{
    return QStringLiteral(" SELECT %1, CAST('%2' AS VARCHAR(7)),\n %3\n%4")
            .arg(number, kind, amounts.join(QLatin1String(",\n ")), from);
}

// The parts printed on an advance invoice summed into their buckets; the VAT
// is the parts' own.
QString advanceParts()
{
    auto sum = [](const QString &test, const char *column) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN S.%2 ELSE 0 END) AS %3")
                .arg(test, QLatin1String(column));
    };
    QStringList sums = {QStringLiteral("S.NR_FAKTURY")};
    for (int rate : s_rates) {
        const QString test = QStringLiteral("S.VAT = '%1'").arg(rate);
        sums << sum(test, "NETTO").arg(QStringLiteral("N%1").arg(rate))
             << sum(test, "KWOTAVAT").arg(QStringLiteral("V%1").arg(rate));
    }
    sums << sum(QStringLiteral("S.VAT = 'zw.'"), "NETTO").arg(QStringLiteral("NZW"))
         << sum(QStringLiteral("S.VAT = 'np.' OR S.VAT = 'nd.'"), "NETTO")
                    .arg(QStringLiteral("NNP"))
         << sum(QStringLiteral("S.VAT = '0'"), "NETTO").arg(QStringLiteral("N0"));
    return QStringLiteral(" SELECT ") + sums.join(QLatin1String(", "))
           + QStringLiteral(" FROM V_REJESTR_FAKTUR_ZAL_STAWKI S GROUP BY S.NR_FAKTURY");
}

// A correction holds the change: its corrected state less the amounts of
// the document it corrects, a row of `documents` (alias D) whose rate
// buckets are in `bucketView` (alias I); a correction made after another
// one (alias PK, its buckets PB) less that one's corrected state. Its gross
// is the sum of the changes, so that it is their net plus their VAT.
QString correctionSelect(const QString &documents, const QString &bucketView,
                         const QString &numberColumn, const QString &kindTest)
{
    const QString first = QStringLiteral("PK.NR_F_KORYG IS NULL");
    const QStringList after = bucketAmounts(QStringLiteral("B"), QStringLiteral("K"), true);
    const QStringList before = bucketAmounts(QStringLiteral("I"), QStringLiteral("D"));
    const QStringList previous = bucketAmounts(QStringLiteral("PB"), QStringLiteral("PK"), true);
    QStringList amounts;
    QStringList names;
    QStringList changes;
    for (int i = 0; i < after.size(); ++i) {
        amounts << QStringLiteral("COALESCE(%1, 0) - (CASE WHEN %2 THEN COALESCE(%3, 0)"
                                  " ELSE COALESCE(%4, 0) END)")
                           .arg(after.at(i), first, before.at(i), previous.at(i));
        names << QStringLiteral("A%1").arg(i);
        changes << QStringLiteral("X.A%1").arg(i);
    }
    const QString inner =
            QStringLiteral(" SELECT K.NR_F_KORYG,\n %1\n"
                           " FROM FAKTURY_KORYG K\n"
                           " JOIN %2 D ON D.%4 = K.NR_FAKTURY\n"
                           " LEFT JOIN V_REJESTR_FKTR_KORYGUJACYCH_S B"
                           " ON B.NR_FAKTURY = K.NR_F_KORYG\n"
                           " LEFT JOIN %3 I ON I.NR_FAKTURY = D.%4\n"
                           " LEFT JOIN FAKTURY_KORYG PK ON PK.NR_F_KORYG = K.NR_KOREKTY_POPRZ\n"
                           " LEFT JOIN V_REJESTR_FKTR_KORYGUJACYCH_S PB"
                           " ON PB.NR_FAKTURY = PK.NR_F_KORYG\n WHERE %5")
                    .arg(amounts.join(QLatin1String(",\n ")), documents, bucketView,
                         numberColumn, kindTest);
    return amountsSelect(QStringLiteral("X.NR"), QStringLiteral("KOREKTA"),
                         changes + QStringList{changes.join(QLatin1String(" + "))},
                         QStringLiteral(" FROM (\n%1\n) X (NR, %2)")
                                 .arg(inner, names.join(QLatin1String(", "))));
}

} // namespace

QString JpkViews::amounts()
{
    const QStringList invoiceAmounts =
            bucketAmounts(QStringLiteral("B"), QStringLiteral("F"))
            << headerGross(QStringLiteral("F"), true);
    const QStringList exportAmounts =
            bucketAmounts(QStringLiteral("B"), QString()) << headerGross(QStringLiteral("E"), false);
    QStringList partAmounts;
    for (const char *column : {"N23", "V23", "N8", "V8", "N5", "V5", "NZW", "NNP", "N0"})
        partAmounts << cast2(QStringLiteral("P.") + QLatin1String(column));
    partAmounts << cast2(QStringLiteral("D.WPLACONO"));
    return QStringLiteral("CREATE VIEW V_JPK_FA_KWOTY (NR_FAKTURY, RODZAJ_FAKTURY,"
                          " KWOTA_NETTO_STAWKA_23, KWOTA_VAT_STAWKA_23, KWOTA_NETTO_STAWKA_8,"
                          " KWOTA_VAT_STAWKA_8, KWOTA_NETTO_STAWKA_5, KWOTA_VAT_STAWKA_5,"
                          " KWOTA_NETTO_ZWOLNIENIE, KWOTA_NETTO_NIEDOTYCZY, KWOTA_NETTO_STAWKA_0,"
                          " KWOTA_BRUTTO)\n AS\n")
           + amountsSelect(QStringLiteral("F.NR_FAKTURY"), QStringLiteral("VAT"), invoiceAmounts,
                           QStringLiteral(" FROM V_REJESTR_FAKTUR_VAT_S B\n"
                                          " JOIN FAKTURY F ON F.NR_FAKTURY = B.NR_FAKTURY"))
           + QStringLiteral("\n UNION ALL\n")
           + amountsSelect(QStringLiteral("E.NR_F_EXPO"), QStringLiteral("EKSPORT"), exportAmounts,
                           QStringLiteral(" FROM V_REJESTR_FAKTUR_EXP_S B\n"
                                          " JOIN FAKTURY_EXPO E ON E.NR_F_EXPO = B.NR_FAKTURY"))
           + QStringLiteral("\n UNION ALL\n")
           + amountsSelect(QStringLiteral("P.NR_FAKTURY"), QStringLiteral("ZAL"), partAmounts,
                           QStringLiteral(" FROM (") + advanceParts()
                                   + QStringLiteral(") P\n JOIN V_REJESTR_FAKTUR_ZAL_DANE D ON"
                                                    " D.NR_F_ZAL = P.NR_FAKTURY"))
           + QStringLiteral("\n UNION ALL\n")
           // The corrected document's amounts: an invoice's as above, an
           // advance invoice's from its lines (what was paid on it is not
           // what its correction changes).
           + correctionSelect(QStringLiteral("FAKTURY"), QStringLiteral("V_REJESTR_FAKTUR_VAT_S"),
                              QStringLiteral("NR_FAKTURY"),
                              QStringLiteral("K.RODZAJ_KOR IN ('F', 'False')"))
           + QStringLiteral("\n UNION ALL\n")
           + correctionSelect(QStringLiteral("FAKTURY_ZAL"),
                              QStringLiteral("V_REJESTR_FAKTUR_ZAL_S"), QStringLiteral("NR_F_ZAL"),
                              QStringLiteral("K.RODZAJ_KOR IN ('T', 'True')"))
           + QStringLiteral("\n;");
}

QString JpkViews::invoices()
{
    return QStringLiteral(
            "CREATE VIEW V_JPK_FA (DATA_WYST, NR_FAKTURY, ID_SPRZEDAWCY, ID_SPRZEDAWCY2,"
            " ID_KONTRAHENTA, ID_KONTRAHENTA2, KWOTA_NETTO_STAWKA_23, KWOTA_VAT_STAWKA_23,"
            " KWOTA_NETTO_STAWKA_8, KWOTA_VAT_STAWKA_8, KWOTA_NETTO_STAWKA_5,"
            " KWOTA_VAT_STAWKA_5, KWOTA_NETTO_ZWOLNIENIE, KWOTA_NETTO_NIEDOTYCZY,"
            " KWOTA_NETTO_STAWKA_0, KWOTA_BRUTTO, WALUTA, TYP, DATA_SP, RODZAJ_FAKTURY,"
            " PRZYCZYNA_KOREKTY, NR_KORYG, DATA_KORYG, ZAL_ZAPLATA, ZAL_PODATEK)\n"
            " AS\n"
            " SELECT REJ.DATA_WYST, REJ.NR_FAKTURY, REJ.ID_SPRZEDAWCY, FKT.ID_SPRZEDAWCY2,"
            " REJ.IDENT_KONTRAHENTA, REJ.IDENT_KONTRAHENTA_DANE, AMT.KWOTA_NETTO_STAWKA_23,"
            " AMT.KWOTA_VAT_STAWKA_23, AMT.KWOTA_NETTO_STAWKA_8, AMT.KWOTA_VAT_STAWKA_8,"
            " AMT.KWOTA_NETTO_STAWKA_5, AMT.KWOTA_VAT_STAWKA_5, AMT.KWOTA_NETTO_ZWOLNIENIE,"
            " AMT.KWOTA_NETTO_NIEDOTYCZY, AMT.KWOTA_NETTO_STAWKA_0, AMT.KWOTA_BRUTTO,"
            " FKT.WALUTA, FKT.TYP, FKT.DATA_SP, FKT.RODZAJ, KOR.PRZYCZ_KOR, KOR.NR_FAKTURY,"
            " CASE WHEN KOR.RODZAJ_KOR IN ('T', 'True') THEN COALESCE(KZ.DATA_WYST, KF.DATA_WYST)"
            " ELSE COALESCE(KF.DATA_WYST, KZ.DATA_WYST) END, ZAL.WPLACONO, ZAL.WARTOSCVAT\n"
            " FROM V_REJESTR_FAKTUR_ALL_SUMAN REJ\n"
            " LEFT JOIN (\n"
            " SELECT WALUTA, ITYP AS TYP, NR_F_ZAL AS NR_FAKTURY, DATA_SP, ID_SPRZEDAWCY2,"
            " CAST('ZAL' AS VARCHAR(7)) AS RODZAJ FROM FAKTURY_ZAL\n"
            " UNION ALL\n"
            " SELECT WALUTA, ITYP, NR_FAKTURY, DATA_SP, ID_SPRZEDAWCY2, 'VAT' FROM FAKTURY\n"
            " UNION ALL\n"
            " SELECT WALUTA, ITYP, NR_F_KORYG, DATA_WYST, CAST(NULL AS VARCHAR(100)),"
            " 'KOREKTA' FROM FAKTURY_KORYG\n"
            " UNION ALL\n"
            " SELECT WALUTA, 0, NR_F_EXPO, DATA_SP, ID_SPRZEDAWCY2, 'EKSPORT' FROM FAKTURY_EXPO\n"
            " ) FKT ON FKT.NR_FAKTURY = REJ.NR_FAKTURY AND FKT.RODZAJ = %1\n"
            " LEFT JOIN V_JPK_FA_KWOTY AMT ON AMT.NR_FAKTURY = REJ.NR_FAKTURY"
            " AND AMT.RODZAJ_FAKTURY = FKT.RODZAJ\n"
            " LEFT JOIN FAKTURY_KORYG KOR ON KOR.NR_F_KORYG = REJ.NR_FAKTURY"
            " AND REJ.RODZAJ = 254\n"
            " LEFT JOIN FAKTURY KF ON KF.NR_FAKTURY = KOR.NR_FAKTURY\n"
            " LEFT JOIN FAKTURY_ZAL KZ ON KZ.NR_F_ZAL = KOR.NR_FAKTURY\n"
            " LEFT JOIN FAKTURY_ZAL ZAL ON ZAL.NR_F_ZAL = REJ.NR_FAKTURY AND REJ.RODZAJ = 6\n;")
            .arg(registerKind());
}

QString JpkViews::positions()
{
    return QStringLiteral("CREATE VIEW V_JPK_FA_POSITIONS (NR_FAKTURY, NAZWA_TOWARU, MIARA, "
                          "ILOSC, NET_UNIT, NET, STAWKA_VAT, GROSS_UNIT, GROSS, TYP, "
                          "RODZAJ_FAKTURY)\n AS\n")
            + positionsSelect(QStringLiteral("WYST_POZYCJE"), QStringLiteral("WP"),
                              QStringLiteral("NR_FAKTURY"), QStringLiteral("FAKTURY"),
                              QStringLiteral("F"), QStringLiteral("NR_FAKTURY"),
                              QStringLiteral("VAT"))
            + QStringLiteral("\n UNION ALL\n")
            + positionsSelect(QStringLiteral("WYST_POZYCJE_ZAL"), QStringLiteral("WPZ"),
                              QStringLiteral("NR_F_ZAL"), QStringLiteral("FAKTURY_ZAL"),
                              QStringLiteral("Z"), QStringLiteral("NR_F_ZAL"), QStringLiteral("ZAL"))
            + QStringLiteral("\n UNION ALL\n")
            + positionsSelect(QStringLiteral("WYST_POZYCJE_EXPO"), QStringLiteral("WPE"),
                              QStringLiteral("NR_F_EXPO"), QStringLiteral("FAKTURY_EXPO"),
                              QStringLiteral("E"), QStringLiteral("NR_F_EXPO"),
                              QStringLiteral("EKSPORT"))
            + QStringLiteral("\n;");
}
