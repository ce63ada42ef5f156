#include "jpkviews.h"

#include "bucketviews.h"
#include "viewamounts.h"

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
           // The rate read as the registers read it, so "6,5" is 6,5 %.
           + QStringLiteral(" ELSE %1.NETTO_JEDN * (10000 + %2) / 10000\n END")
                     .arg(line, BucketViews::rateHundredths(line + QLatin1String(".VAT")));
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
                          " %2.VAT,\n %7,\n %2.BRUTTO, %9, CAST('%8' AS VARCHAR(7)), 1, %2.LP\n"
                          " FROM %1 %2\n LEFT JOIN %4 %5 ON %2.%3 = %5.%6")
            .arg(lines, line, number, documents, document, documentNumber,
                 grossUnit(line, exported ? QString() : document), kind,
                 exported ? QStringLiteral("0") : document + QLatin1String(".ITYP"));
}

// The lines a correction (alias K) states first, with their quantity and
// values negated: the state it corrects, as its printout shows it "before
// the correction". `from` joins that state's lines (alias P) and its header
// (alias H, whose basis gives their gross unit price) to K.
QString correctedLinesSelect(const QString &from)
{
    return QStringLiteral(" SELECT K.NR_F_KORYG, P.NAZWA, P.JM, -P.ILOSC, P.NETTO_JEDN, -P.NETTO,"
                          " P.VAT,\n %1,\n -P.BRUTTO, K.ITYP, CAST('KOREKTA' AS VARCHAR(7)), 0, P.LP\n"
                          " FROM FAKTURY_KORYG K\n")
            .arg(grossUnit(QStringLiteral("P"), QStringLiteral("H")))
           + from;
}

// A correction made after another one names it: it corrects that one's
// state; else it corrects its document.
const QString s_previousCorrection = QStringLiteral(
        "EXISTS (SELECT 1 FROM FAKTURY_KORYG X WHERE X.NR_F_KORYG = K.NR_KOREKTY_POPRZ)");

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
// issued), from the same rates of each document the registers convert: the
// net and VAT of the basic rate (23 or 22 %), of the first reduced one (8 or
// 7 %), of 5 % and of every other rate, the net of 0 %, exempt and not
// subject, and the gross, their sum.
const QStringList s_fields = {
    QStringLiteral("N23"), QStringLiteral("V23"), QStringLiteral("N8"), QStringLiteral("V8"),
    QStringLiteral("N5"),  QStringLiteral("V5"),  QStringLiteral("NX"), QStringLiteral("VX"),
    QStringLiteral("NZW"), QStringLiteral("NNP"), QStringLiteral("N0")};

// The columns of V_JPK_FA_KWOTY for the fields, in their order.
const QStringList s_fieldColumns = {
    QStringLiteral("KWOTA_NETTO_STAWKA_23"),   QStringLiteral("KWOTA_VAT_STAWKA_23"),
    QStringLiteral("KWOTA_NETTO_STAWKA_8"),    QStringLiteral("KWOTA_VAT_STAWKA_8"),
    QStringLiteral("KWOTA_NETTO_STAWKA_5"),    QStringLiteral("KWOTA_VAT_STAWKA_5"),
    QStringLiteral("KWOTA_NETTO_STAWKA_INNA"), QStringLiteral("KWOTA_VAT_STAWKA_INNA"),
    QStringLiteral("KWOTA_NETTO_ZWOLNIENIE"),  QStringLiteral("KWOTA_NETTO_NIEDOTYCZY"),
    QStringLiteral("KWOTA_NETTO_STAWKA_0")};

QString cast2(const QString &expression)
{
    return QStringLiteral("CAST(") + expression + QStringLiteral(" AS NUMERIC(18,2))");
}

// The fields of the file per document of one kind, as stored with it.
QString fieldsView(const QString &name, const char *kind)
{
    QStringList stored;
    for (const QString &field : s_fields)
        stored << QStringLiteral("JPK_") + field;
    return QStringLiteral("CREATE VIEW %1 (NR_FAKTURY, %2)\n AS\n SELECT NR_DOK, %3\n"
                          " FROM KWOTY_DOKUMENTOW WHERE RODZAJ_DOK = '%4'\n;")
            .arg(name, s_fields.join(QLatin1String(", ")), stored.join(QLatin1String(", ")),
                 QLatin1String(kind));
}

// The fields of one document (alias, its columns named prefix + field),
// rounded, and their sum, the gross.
QStringList documentFields(const QString &alias, const QString &prefix = QString())
{
    QStringList values;
    QStringList all;
    for (const QString &field : s_fields) {
        const QString value = QStringLiteral("COALESCE(%1.%2%3, 0)").arg(alias, prefix, field);
        values << cast2(value);
        all << value;
    }
    return values << cast2(all.join(QLatin1String(" + ")));
}

QString amountsSelect(const QString &number, const QString &kind, const QStringList &amounts,
                      const QString &from)
{
    return QStringLiteral(" SELECT %1, CAST('%2' AS VARCHAR(7)),\n %3\n%4")
            .arg(number, kind, amounts.join(QLatin1String(",\n ")), from);
}

// The stored fields of the documents of one kind, named as the fields.
QString storedFields(const char *kind)
{
    QStringList values = {QStringLiteral("NR_DOK AS NR_FAKTURY")};
    for (const QString &field : s_fields)
        values << QStringLiteral("JPK_%1 AS %1").arg(field);
    return QStringLiteral("(SELECT %1 FROM KWOTY_DOKUMENTOW WHERE RODZAJ_DOK = '%2')")
            .arg(values.join(QLatin1String(", ")), QLatin1String(kind));
}

// A correction's change as the invoice file stated it before each
// correction's change was stored: its state after (B) less the state of the
// correction it names (PB), or of the document it corrects (I, alias D a row
// of `documents`) where it names none.
QString correctionAsBookedSelect(const QString &documents, const char *documentKind,
                                 const QString &numberColumn, const QString &kindTest)
{
    const QString firstCorrection = QStringLiteral("PK.NR_F_KORYG IS NULL");
    QStringList changes;
    for (const QString &field : s_fields) {
        changes << cast2(QStringLiteral("COALESCE(B.%1, 0) - (CASE WHEN %2 THEN COALESCE(I.%1, 0)"
                                        " ELSE COALESCE(PB.%1, 0) END)")
                                 .arg(field, firstCorrection))
                   + QStringLiteral(" AS ") + field;
    }
    return ViewAmounts::select(
            QStringList{QStringLiteral("K.NR_F_KORYG")} + changes,
            QStringLiteral(" FROM FAKTURY_KORYG K\n"
                           " JOIN %1 D ON D.%3 = K.NR_FAKTURY\n"
                           " LEFT JOIN %2 B ON B.NR_FAKTURY = K.NR_F_KORYG\n"
                           " LEFT JOIN %4 I ON I.NR_FAKTURY = D.%3\n"
                           " LEFT JOIN FAKTURY_KORYG PK ON PK.NR_F_KORYG = K.NR_KOREKTY_POPRZ\n"
                           " LEFT JOIN %2 PB ON PB.NR_FAKTURY = PK.NR_F_KORYG\n WHERE %5")
                    .arg(documents, storedFields("K"), numberColumn,
                         storedFields(documentKind), kindTest));
}

// A correction holds its own change, stored with it (StoredFigures, kind C)
// against the state it was opened from, whatever links the corrections
// keep. Its gross is the sum of the changes, so that it is their net plus
// their VAT.
QString correctionSelect(const QString &documents, const QString &numberColumn,
                         const QString &kindTest)
{
    return amountsSelect(
            QStringLiteral("K.NR_F_KORYG"), QStringLiteral("KOREKTA"),
            documentFields(QStringLiteral("C"), QStringLiteral("JPK_")),
            QStringLiteral(" FROM FAKTURY_KORYG K\n"
                           " JOIN %1 D ON D.%2 = K.NR_FAKTURY\n"
                           " LEFT JOIN KWOTY_DOKUMENTOW C ON C.RODZAJ_DOK = 'C'"
                           " AND C.NR_DOK = K.NR_F_KORYG\n WHERE %3")
                    .arg(documents, numberColumn, kindTest));
}

// The rates the sales registers book among "the other rates" (their X
// columns), by the field JPK_VAT declares them in: 23 and 22 % (K_19/K_20),
// 8 and 7 % (K_17/K_18), 5 % (K_15/K_16), reverse charge "oo" (K_31), and
// the rates the file has no field for. Each as net and VAT per document,
// in the document's currency, over the rate sums of source.
const QStringList s_otherRateColumns = {
    QStringLiteral("N19"), QStringLiteral("V19"), QStringLiteral("N17"), QStringLiteral("V17"),
    QStringLiteral("N15"), QStringLiteral("V15"), QStringLiteral("N31"), QStringLiteral("NX"),
    QStringLiteral("VX")};

// The sums of the rate rows of alias (columns of BucketViews::rateSums) for
// each column of the split, over the rows that pass `only` (empty: all).
QStringList otherRateSumsOf(const QString &alias, const QString &only)
{
    const QString basic = QStringLiteral("%1.STAWKA IN (2300, 2200)").arg(alias);
    const QString first = QStringLiteral("%1.STAWKA IN (800, 700)").arg(alias);
    const QString second = QStringLiteral("%1.STAWKA = 500").arg(alias);
    const QString reverse =
            QStringLiteral("%1.STAWKA = 0 AND UPPER(TRIM(%1.VAT)) = 'OO'").arg(alias);
    const QString none = QStringLiteral("NOT (%1 OR %2 OR %3 OR (%4))")
                                 .arg(basic, first, second, reverse);
    auto sum = [&](const QString &test, const char *amount) {
        return QStringLiteral("SUM(CASE WHEN %1%2 THEN %3.%4 ELSE 0 END)")
                .arg(only.isEmpty() ? QString() : only + QLatin1String(" AND "), test, alias,
                     QLatin1String(amount));
    };
    return {sum(basic, "NETTO"), sum(basic, "KWOTAVAT"),
            sum(first, "NETTO"), sum(first, "KWOTAVAT"),
            sum(second, "NETTO"), sum(second, "KWOTAVAT"),
            sum(reverse, "NETTO"),
            sum(none, "NETTO"), sum(none, "KWOTAVAT")};
}

QString otherRateSums(const BucketViews::LineSource &source)
{
    const QStringList sums = otherRateSumsOf(QStringLiteral("S"), QString());
    QStringList values = {QStringLiteral("S.NR_FAKTURY AS NR_FAKTURY")};
    for (int i = 0; i < sums.size(); ++i)
        values << sums.at(i) + QLatin1String(" AS ") + s_otherRateColumns.at(i);
    return QStringLiteral("(SELECT %1\n FROM (\n%2\n) S WHERE S.KOD_STAWKI = 7"
                          " GROUP BY S.NR_FAKTURY)")
            .arg(values.join(QLatin1String(", ")), BucketViews::rateSums(source));
}

BucketViews::LineSource lineSource(const char *table, const char *number,
                                   BucketViews::Basis basis, const char *header)
{
    return BucketViews::LineSource{QLatin1String(table), QLatin1String(number), basis,
                                   QLatin1String(header), QLatin1String(number)};
}

// The other rates of the documents of one family in złoty, each sum of a
// field converted once at its document's rate.
QString familyOtherRates(char family, const QString &onlyNumber)
{
    using BucketViews::Basis;
    BucketViews::LineSource source;
    QString header;
    QString key;
    if (family == 'F') {
        source = lineSource("WYST_POZYCJE", "NR_FAKTURY", Basis::OfHeader, "FAKTURY");
        header = QStringLiteral("FAKTURY");
        key = QStringLiteral("NR_FAKTURY");
    } else if (family == 'Z') {
        source = lineSource("WYST_POZYCJE_ZAL", "NR_F_ZAL", Basis::OfHeader, "FAKTURY_ZAL");
        header = QStringLiteral("FAKTURY_ZAL");
        key = QStringLiteral("NR_F_ZAL");
    } else {
        source = lineSource("WYST_POZYCJE_KORYG", "NR_F_KORYG", Basis::OfHeader,
                            "FAKTURY_KORYG");
        header = QStringLiteral("FAKTURY_KORYG");
        key = QStringLiteral("NR_F_KORYG");
    }
    source.onlyNumber = onlyNumber;
    QStringList values = {QStringLiteral("I.NR_FAKTURY")};
    for (const QString &column : s_otherRateColumns)
        values << QStringLiteral("COALESCE(%1, 0) AS %2")
                          .arg(ViewAmounts::inPlnOnce(QStringLiteral("I.") + column,
                                                      QStringLiteral("H")),
                               column);
    return ViewAmounts::select(values, QStringLiteral(" FROM %1 I\n JOIN %2 H ON H.%3 ="
                                                      " I.NR_FAKTURY")
                                               .arg(otherRateSums(source), header, key));
}

// The other rates of every sales register row in złoty, as stored with
// each document, by family: an invoice (F), an export invoice (E), an
// advance invoice's parts of what was paid (Z, stored as kind P) and a
// correction's own change (K, stored as kind C).
QString otherRates()
{
    auto family = [](const char *name, const char *kind, const char *header,
                     const char *number) {
        QStringList values = {QStringLiteral("H.") + QLatin1String(number),
                              QStringLiteral("CAST('%1' AS VARCHAR(1))").arg(QLatin1String(name)),
                              QStringLiteral("H.DATA_WYST")};
        for (const QString &column : s_otherRateColumns)
            values << QStringLiteral("COALESCE(CAST(D.JPK_VAT_%1 AS NUMERIC(18,2)), 0)")
                              .arg(column);
        return ViewAmounts::select(
                values, QStringLiteral(" FROM %1 H\n JOIN KWOTY_DOKUMENTOW D ON D.RODZAJ_DOK ="
                                       " '%2' AND D.NR_DOK = H.%3")
                                .arg(QLatin1String(header), QLatin1String(kind),
                                     QLatin1String(number)));
    };
    QStringList changes = {QStringLiteral("K.NR_F_KORYG"), QStringLiteral("CAST('K' AS VARCHAR(1))"),
                           QStringLiteral("K.DATA_WYST")};
    for (const QString &column : s_otherRateColumns)
        changes << QStringLiteral("COALESCE(CAST(C.JPK_VAT_%1 AS NUMERIC(18,2)), 0)").arg(column);
    const QString correctionRows = ViewAmounts::select(
            changes, QStringLiteral(" FROM FAKTURY_KORYG K\n"
                                    " LEFT JOIN KWOTY_DOKUMENTOW C ON C.RODZAJ_DOK = 'C'"
                                    " AND C.NR_DOK = K.NR_F_KORYG"));
    const QStringList selects = {family("F", "F", "FAKTURY", "NR_FAKTURY"),
                                 family("E", "E", "FAKTURY_EXPO", "NR_F_EXPO"),
                                 family("Z", "P", "FAKTURY_ZAL", "NR_F_ZAL"), correctionRows};
    return ViewAmounts::createView(
            QStringLiteral("V_JPK_VAT_STAWKI_INNE"),
            QStringList{QStringLiteral("NR_FAKTURY"), QStringLiteral("RODZINA"),
                        QStringLiteral("DATA_WYST")}
                    + s_otherRateColumns,
            selects.join(QLatin1String("\n UNION ALL\n")));
}

} // namespace

QString JpkViews::fields(const QString &name)
{
    if (name == QLatin1String("V_JPK_FA_STAWKI_FAKTURY"))
        return fieldsView(name, "F");
    if (name == QLatin1String("V_JPK_FA_STAWKI_EKSPORT"))
        return fieldsView(name, "E");
    if (name == QLatin1String("V_JPK_FA_STAWKI_ZALICZKI"))
        return fieldsView(name, "P");
    if (name == QLatin1String("V_JPK_FA_STAWKI_ZAMOWIENIA"))
        return fieldsView(name, "Z");
    if (name == QLatin1String("V_JPK_VAT_STAWKI_INNE"))
        return otherRates();
    if (name == QLatin1String("V_JPK_FA_STAWKI_KOREKTY"))
        return fieldsView(name, "K");
    return QString();
}

const QStringList &JpkViews::fieldViews()
{
    static const QStringList names = {
        QStringLiteral("V_JPK_FA_STAWKI_FAKTURY"), QStringLiteral("V_JPK_FA_STAWKI_EKSPORT"),
        QStringLiteral("V_JPK_FA_STAWKI_ZALICZKI"), QStringLiteral("V_JPK_FA_STAWKI_ZAMOWIENIA"),
        QStringLiteral("V_JPK_FA_STAWKI_KOREKTY"), QStringLiteral("V_JPK_VAT_STAWKI_INNE")};
    return names;
}

const QStringList &JpkViews::otherRateColumns()
{
    return s_otherRateColumns;
}

QStringList JpkViews::otherRateSums(const QString &alias)
{
    return otherRateSumsOf(alias, alias + QLatin1String(".KOD_STAWKI = 7"));
}

QString JpkViews::otherRatesInPln(char family, const QString &onlyNumber)
{
    return familyOtherRates(family, onlyNumber);
}

QString JpkViews::correctionFieldsAsBooked()
{
    return correctionAsBookedSelect(QStringLiteral("FAKTURY"), "F", QStringLiteral("NR_FAKTURY"),
                                    QStringLiteral("K.RODZAJ_KOR IN ('F', 'False')"))
           + QStringLiteral("\n UNION ALL\n")
           + correctionAsBookedSelect(QStringLiteral("FAKTURY_ZAL"), "Z",
                                      QStringLiteral("NR_F_ZAL"),
                                      QStringLiteral("K.RODZAJ_KOR IN ('T', 'True')"));
}

QString JpkViews::correctionOtherRatesAsBooked()
{
    // Its state at its own rate less the state it names, the correction it was
    // made after or its document; none for a correction of an advance invoice
    // that is not the final one.
    QStringList changes = {QStringLiteral("K.NR_F_KORYG")};
    for (const QString &column : s_otherRateColumns) {
        changes << QStringLiteral("CASE WHEN K.RODZAJ_KOR IN ('T', 'True') AND"
                                  " ZH.KONCOWA IS DISTINCT FROM 1 THEN 0 ELSE"
                                  " COALESCE(KI.%1, 0) - CASE WHEN PK.NR_F_KORYG IS NULL"
                                  " THEN COALESCE(DI.%1, ZI.%1, 0) ELSE COALESCE(PI.%1, 0) END END"
                                  " AS %1")
                           .arg(column);
    }
    return ViewAmounts::select(
            changes,
            QStringLiteral(" FROM FAKTURY_KORYG K\n"
                           " LEFT JOIN (%1) KI ON KI.NR_FAKTURY = K.NR_F_KORYG\n"
                           " LEFT JOIN FAKTURY_KORYG PK ON PK.NR_F_KORYG = K.NR_KOREKTY_POPRZ\n"
                           " LEFT JOIN (%1) PI ON PI.NR_FAKTURY = PK.NR_F_KORYG\n"
                           " LEFT JOIN FAKTURY D ON D.NR_FAKTURY = K.NR_FAKTURY"
                           " AND K.RODZAJ_KOR IN ('F', 'False')\n"
                           " LEFT JOIN (%2) DI ON DI.NR_FAKTURY = D.NR_FAKTURY\n"
                           " LEFT JOIN FAKTURY_ZAL Z ON Z.NR_F_ZAL = K.NR_FAKTURY"
                           " AND K.RODZAJ_KOR IN ('T', 'True')\n"
                           " LEFT JOIN (%3) ZI ON ZI.NR_FAKTURY = Z.NR_F_ZAL\n"
                           " LEFT JOIN FAKTURY_ZAL ZH ON ZH.NR_F_ZAL = K.NR_FAKTURY")
                    .arg(familyOtherRates('K', QString()), familyOtherRates('F', QString()),
                         familyOtherRates('Z', QString())));
}

QString JpkViews::amounts()
{
    return QStringLiteral("CREATE VIEW V_JPK_FA_KWOTY (NR_FAKTURY, RODZAJ_FAKTURY, %1,"
                          " KWOTA_BRUTTO)\n AS\n")
                   .arg(s_fieldColumns.join(QLatin1String(", ")))
           + amountsSelect(QStringLiteral("F.NR_FAKTURY"), QStringLiteral("VAT"),
                           documentFields(QStringLiteral("B")),
                           QStringLiteral(" FROM V_JPK_FA_STAWKI_FAKTURY B\n"
                                          " JOIN FAKTURY F ON F.NR_FAKTURY = B.NR_FAKTURY"))
           + QStringLiteral("\n UNION ALL\n")
           + amountsSelect(QStringLiteral("E.NR_F_EXPO"), QStringLiteral("EKSPORT"),
                           documentFields(QStringLiteral("B")),
                           QStringLiteral(" FROM V_JPK_FA_STAWKI_EKSPORT B\n"
                                          " JOIN FAKTURY_EXPO E ON E.NR_F_EXPO = B.NR_FAKTURY"))
           + QStringLiteral("\n UNION ALL\n")
           // An advance invoice states the parts of what was paid on it.
           + amountsSelect(QStringLiteral("P.NR_FAKTURY"), QStringLiteral("ZAL"),
                           documentFields(QStringLiteral("P")),
                           QStringLiteral(" FROM V_JPK_FA_STAWKI_ZALICZKI P\n"
                                          " JOIN V_REJESTR_FAKTUR_ZAL_DANE D ON"
                                          " D.NR_F_ZAL = P.NR_FAKTURY"))
           + QStringLiteral("\n UNION ALL\n")
           // A correction's change of an invoice, or of an advance invoice's
           // order (what was paid on it is not what its correction changes).
           + correctionSelect(QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"),
                              QStringLiteral("K.RODZAJ_KOR IN ('F', 'False')"))
           + QStringLiteral("\n UNION ALL\n")
           + correctionSelect(QStringLiteral("FAKTURY_ZAL"), QStringLiteral("NR_F_ZAL"),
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
            " PRZYCZYNA_KOREKTY, NR_KORYG, DATA_KORYG, ZAL_ZAPLATA, ZAL_PODATEK,"
            " KWOTA_NETTO_STAWKA_INNA, KWOTA_VAT_STAWKA_INNA)\n"
            " AS\n"
            " SELECT REJ.DATA_WYST, REJ.NR_FAKTURY, REJ.ID_SPRZEDAWCY, FKT.ID_SPRZEDAWCY2,"
            " REJ.IDENT_KONTRAHENTA, REJ.IDENT_KONTRAHENTA_DANE, AMT.KWOTA_NETTO_STAWKA_23,"
            " AMT.KWOTA_VAT_STAWKA_23, AMT.KWOTA_NETTO_STAWKA_8, AMT.KWOTA_VAT_STAWKA_8,"
            " AMT.KWOTA_NETTO_STAWKA_5, AMT.KWOTA_VAT_STAWKA_5, AMT.KWOTA_NETTO_ZWOLNIENIE,"
            " AMT.KWOTA_NETTO_NIEDOTYCZY, AMT.KWOTA_NETTO_STAWKA_0, AMT.KWOTA_BRUTTO,"
            " FKT.WALUTA, FKT.TYP, FKT.DATA_SP, FKT.RODZAJ, KOR.PRZYCZ_KOR, KOR.NR_FAKTURY,"
            " CASE WHEN KOR.RODZAJ_KOR IN ('T', 'True') THEN COALESCE(KZ.DATA_WYST, KF.DATA_WYST)"
            " ELSE COALESCE(KF.DATA_WYST, KZ.DATA_WYST) END, ZAL.WPLACONO, ZAL.WARTOSCVAT,"
            " AMT.KWOTA_NETTO_STAWKA_INNA, AMT.KWOTA_VAT_STAWKA_INNA\n"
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
    // KOLEJNOSC puts a correction's lines before it (0) ahead of its own (1),
    // each part in the order of its lines (LP).
    return QStringLiteral("CREATE VIEW V_JPK_FA_POSITIONS (NR_FAKTURY, NAZWA_TOWARU, MIARA, "
                          "ILOSC, NET_UNIT, NET, STAWKA_VAT, GROSS_UNIT, GROSS, TYP, "
                          "RODZAJ_FAKTURY, KOLEJNOSC, LP)\n AS\n")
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
            + QStringLiteral("\n UNION ALL\n")
            // A correction states the lines of the state it corrects, negated,
            // and then its own: they add up to its change, as its row does.
            + positionsSelect(QStringLiteral("WYST_POZYCJE_KORYG"), QStringLiteral("WPK"),
                              QStringLiteral("NR_F_KORYG"), QStringLiteral("FAKTURY_KORYG"),
                              QStringLiteral("KH"), QStringLiteral("NR_F_KORYG"),
                              QStringLiteral("KOREKTA"))
            + QStringLiteral("\n UNION ALL\n")
            + correctedLinesSelect(QStringLiteral(
                    " JOIN FAKTURY_KORYG H ON H.NR_F_KORYG = K.NR_KOREKTY_POPRZ\n"
                    " JOIN WYST_POZYCJE_KORYG P ON P.NR_F_KORYG = H.NR_F_KORYG"))
            + QStringLiteral("\n UNION ALL\n")
            + correctedLinesSelect(QStringLiteral(
                    " JOIN FAKTURY H ON H.NR_FAKTURY = K.NR_FAKTURY\n"
                    " JOIN WYST_POZYCJE P ON P.NR_FAKTURY = H.NR_FAKTURY\n"
                    " WHERE K.RODZAJ_KOR IN ('F', 'False') AND NOT ")
                                   + s_previousCorrection)
            + QStringLiteral("\n UNION ALL\n")
            + correctedLinesSelect(QStringLiteral(
                    " JOIN FAKTURY_ZAL H ON H.NR_F_ZAL = K.NR_FAKTURY\n"
                    " JOIN WYST_POZYCJE_ZAL P ON P.NR_F_ZAL = H.NR_F_ZAL\n"
                    " WHERE K.RODZAJ_KOR IN ('T', 'True') AND NOT ")
                                   + s_previousCorrection)
            + QStringLiteral("\n;");
}
