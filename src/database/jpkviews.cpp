#include "jpkviews.h"

namespace {

// The gross unit price of a line: the net one for lines without tax, the
// gross divided by the quantity on gross-based documents, else the net one
// with its rate added.
QString grossUnit(const QString &line, const QString &document)
{
    return QStringLiteral(
                   "CASE WHEN %1.BRUTTO = %1.NETTO THEN %1.NETTO_JEDN\n"
                   " WHEN %2.LICZOD = 'brutto' THEN CASE WHEN %1.ILOSC = 0 THEN 0"
                   " ELSE %1.BRUTTO / %1.ILOSC END\n"
                   " ELSE %1.NETTO_JEDN / 100 * (100 + CAST(%1.VAT AS NUMERIC(18,2)))\n END")
            .arg(line, document);
}

// The lines of one table of documents, with the kind of their document as
// the invoice rows name it: numbers are unique only within one table, so a
// line belongs to the invoice row of its number and kind.
QString positionsSelect(const QString &lines, const QString &line, const QString &number,
                        const QString &documents, const QString &document,
                        const QString &documentNumber, const QString &kind)
{
    return QStringLiteral(" SELECT %2.%3, %2.NAZWA, %2.JM, %2.ILOSC, %2.NETTO_JEDN, %2.NETTO,"
                          " %2.VAT,\n %7,\n %2.BRUTTO, %5.ITYP, CAST('%8' AS VARCHAR(7))\n"
                          " FROM %1 %2\n LEFT JOIN %4 %5 ON %2.%3 = %5.%6")
            .arg(lines, line, number, documents, document, documentNumber,
                 grossUnit(line, document), kind);
}

// The kind of a register row as the union of the invoice view names it: the
// register marks advance invoices 6, corrections 254 and export invoices 12
// (which have no row there), and gives a basic invoice its own kind. The
// same number may stand in several of those tables, so a row is paired by
// number and kind.
QString registerKind()
{
    return QStringLiteral("CASE REJ.RODZAJ WHEN 6 THEN 'ZAL' WHEN 254 THEN 'KOREKTA'"
                          " WHEN 12 THEN NULL ELSE 'VAT' END");
}

} // namespace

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
            " REJ.IDENT_KONTRAHENTA, REJ.IDENT_KONTRAHENTA_DANE, REJ.KWOTA_NETTO_STAWKA_23,"
            " REJ.KWOTA_VAT_STAWKA_23, REJ.KWOTA_NETTO_STAWKA_8, REJ.KWOTA_VAT_STAWKA_8,"
            " REJ.KWOTA_NETTO_STAWKA_5, REJ.KWOTA_VAT_STAWKA_5, REJ.KWOTA_NETTO_ZWOLNIENIE,"
            " REJ.KWOTA_NETTO_NIEDOTYCZY, REJ.KWOTA_NETTO_STAWKA_0, REJ.KWOTA_BRUTTO,"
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
            " ) FKT ON FKT.NR_FAKTURY = REJ.NR_FAKTURY AND FKT.RODZAJ = %1\n"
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
            + QStringLiteral("\n;");
}
