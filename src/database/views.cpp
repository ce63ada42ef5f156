/*
 * Builds the SQL text of the reporting views and creates or drops them through a SchemaConnection.
 * Data climbs in layers: stored figures in KWOTY_DOKUMENTOW feed the register and
 * correction-change views, and those feed the combined registers, the statements and the tax book.
 * Columns are matched by position throughout, so a list of names and the values selected for it
 * must keep the same length and order. builders() pairs each view name with the function that
 * makes its statement, in an order where a view comes after those it reads. dropOrder() is a
 * separate list, kept by hand, that runs the other way. Views that already exist must be dropped
 * before createAllViews runs.
 */
#include "views.h"

#include "bucketviews.h"
#include "jpkviews.h"
#include "schemaconnection.h"
#include "storedfigures.h"
#include "viewamounts.h"

#include <functional>
#include <map>

using namespace ViewAmounts;
using namespace BucketViews;

namespace {

// Joins selects whose columns correspond by position. UNION ALL keeps equal rows, which a plain
// UNION would merge: two documents with the same visible values must both count. A list of one
// select comes back unchanged, without the keyword.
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
    // A null or any other text in RODZAJ_KOR matches neither this test nor correctionOfAdvance, so
    // such a correction is in neither branch of V_KOREKTY_ZMIANA.
    return alias + QStringLiteral(".RODZAJ_KOR IN ('F', 'False')");
}

// Shares no value with correctionOfInvoice. The two tests filter the two branches of one UNION
// ALL, so an overlap would book a correction twice.
QString correctionOfAdvance(const QString &alias)
{
    return alias + QStringLiteral(".RODZAJ_KOR IN ('T', 'True')");
}

// The columns of a register row before its totals and buckets.
const QStringList s_registerKeys = {
    QStringLiteral("NR_FAKTURY"), QStringLiteral("RODZAJ"), QStringLiteral("ID_SPRZEDAWCY"),
    QStringLiteral("DATA_WYST"), QStringLiteral("DATA_SPRZEDAZY"),
    QStringLiteral("IDENT_KONTRAHENTA"), QStringLiteral("IDENT_KONTRAHENTA_DANE")};

// IDENT is the invoice's own number and the key to join on. NR_FAKTURY here is the number to
// display, which may be an order number (see orderOrNumber) and so cannot identify a row. Unlike
// the sales keys there is no RODZAJ and no sale date.
const QStringList s_purchaseRegisterKeys = {
    QStringLiteral("IDENT"), QStringLiteral("NR_FAKTURY"), QStringLiteral("ID_SPRZEDAWCY"),
    QStringLiteral("DATA_WYST"), QStringLiteral("IDENT_KONTRAHENTA"),
    QStringLiteral("IDENT_KONTRAHENTA_DANE")};

// A register row's totals, after its keys: the gross and the VAT, both the
// sums of its rate buckets.
const QStringList s_registerTotals = {QStringLiteral("KWOTA_BRUTTO"),
                                      QStringLiteral("KWOTA_VAT")};

// The full column list of a sales register: seven keys, gross, VAT, then the eleven buckets. The
// constants it adds up are defined above it because statics of one file are initialised from top
// to bottom; the bucket list is a function's static, so it is ready whenever it is first called.
const QStringList s_registerColumns = s_registerKeys + s_registerTotals + registerBucketColumns();

// The purchase counterpart: six keys, then the same totals and buckets. The views joined in
// V_REJESTR_FAKTUR_ZAK_ALL by SELECT * rely on this order.
const QStringList s_purchaseRegisterColumns =
        s_purchaseRegisterKeys + s_registerTotals + registerBucketColumns();

// A register view: the keys' values and the eleven buckets (each already in
// złoty) of each row of `from`; the totals are the buckets' sums.
QString registerView(const QString &name, const QStringList &keys, const QStringList &keyValues,
                     const QStringList &buckets, const QString &from)
{
    // bucketRowView names the inner columns `keys` and then the buckets, so keyValues must follow
    // `keys` one for one. The last argument makes a null bucket count as zero in the totals: with
    // net 100.00 and VAT 23.00 at 23% and the other buckets null, the row gets gross 123.00 and
    // VAT 23.00. The null buckets themselves are still shown as null.
    return bucketRowView(name, keys, s_registerTotals, select(keyValues + buckets, from), true);
}

// The eleven register buckets of a document as stored (alias).
QStringList storedBuckets(const QString &alias)
{
    // No rate is applied here, unlike in registerBuckets: the stored figures are already in złoty,
    // and converting them again would multiply them by the rate twice. The cast only fixes the
    // type at two places.
    QStringList values;
    // Walks the shared column list so that the values stand in the order bucketRowView gives its
    // names. bucketNet and bucketVat split that list by index, the first seven being net, so
    // another order would mix net with VAT.
    for (const QString &column : registerBucketColumns())
        values << cast2(alias + QLatin1Char('.') + column);
    return values;
}

// The stored figures of the documents of header alias (its number column),
// of kind, under alias VRFV; with inner set only documents that have them.
QString storedFiguresJoin(const QString &kind, const QString &header, const QString &number,
                          bool inner = true)
{
    // The kind is part of the join condition, so figures stored under the same number for another
    // kind of document do not match. With the inner join a document without stored figures gets no
    // register row at all; the statements and the tax book, which LEFT JOIN the register, then
    // find REJ's key null and fall back on the header's totals in registerTotals.
    return QStringLiteral("\n %1JOIN KWOTY_DOKUMENTOW VRFV ON VRFV.RODZAJ_DOK = '%2'"
                          " AND VRFV.NR_DOK = %3.%4")
            .arg(inner ? QString() : QStringLiteral("LEFT "), kind, header, number);
}

// Gives a register row a constant RODZAJ where the view does not take one from its table: 12 for
// the export register, 6 for the advance one, 254 for the corrections.
QString kindLine(int kind)
{
    return QString::number(kind);
}

// The sales invoices that have stored figures of kind F. RODZAJ is the invoice's own, so VAT RR
// invoices are among the rows; allSumaN leaves them out and zakAll picks them up. V_KOREKTY_ZMIANA
// also reads this view, to find the seller and the parties of a corrected invoice.
QString vatSumaN()
{
    const QStringList values = {
        QStringLiteral("FKT.NR_FAKTURY"), QStringLiteral("FKT.RODZAJ"),
        QStringLiteral("FKT.ID_SPRZEDAWCY"), QStringLiteral("FKT.DATA_WYST"),
        QStringLiteral("FKT.DATA_SP"), QStringLiteral("FKT.ID_KONTRAHENTA"),
        purchaserVersion(QStringLiteral("FKT"))};
    return registerView(QStringLiteral("V_REJESTR_FAKTUR_VAT_SUMAN"), s_registerKeys, values,
                        storedBuckets(QStringLiteral("VRFV")),
                        QStringLiteral(" FROM FAKTURY FKT")
                                + storedFiguresJoin(QStringLiteral("F"), QStringLiteral("FKT"),
                                                    QStringLiteral("NR_FAKTURY")));
}

QString expSuma()
{
    // The order follows s_registerKeys: the number, the fixed kind, the seller, the two dates,
    // then the party and its version.
    const QStringList values = {
        QStringLiteral("FKT.NR_F_EXPO"), kindLine(12), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKT.DATA_WYST"), QStringLiteral("FKT.DATA_SP"),
        QStringLiteral("FKT.ID_KONTRAHENTA"), purchaserVersion(QStringLiteral("FKT"))};
    // The date condition cuts the register itself, so rows issued before 2017-01-01, or with a
    // null date, are missing from V_REJESTR_FAKTUR_ALL_SUMAN as well.
    return registerView(QStringLiteral("V_REJESTR_FAKTUR_EXP_SUMA"), s_registerKeys, values,
                        storedBuckets(QStringLiteral("VRFV")),
                        QStringLiteral(" FROM FAKTURY_EXPO FKT")
                                + storedFiguresJoin(QStringLiteral("E"), QStringLiteral("FKT"),
                                                    QStringLiteral("NR_F_EXPO"))
                                + QStringLiteral("\n WHERE FKT.DATA_WYST >= '2017-01-01'"));
}

// Prepares the advance invoice headers for the advance register: parties resolved, the advance
// worked out, and the amounts, their basis (LICZOD) and the rate columns passed on as they stand,
// in the document's currency.
QString zalDane()
{
    const QStringList columns = {
        QStringLiteral("NR_F_ZAL"), QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("DATA_WYST"),
        QStringLiteral("DATA_SPRZEDAZY"), QStringLiteral("IDENT_KONTRAHENTA"),
        QStringLiteral("IDENT_KONTRAHENTA_DANE"), QStringLiteral("WPLACONO"),
        QStringLiteral("NETTO"), QStringLiteral("BRUTTO"), QStringLiteral("WARTOSCVAT"),
        QStringLiteral("LICZOD"), QStringLiteral("KURS"), QStringLiteral("KURS_WALUTY"),
        QStringLiteral("PRZELICZNIK")};
    // The advance counted depends on KONCOWA. With WPLACONO 300 and POZOSTALO 700, a row with
    // KONCOWA = 1 gives 1000 and any other row, a null KONCOWA included, gives 300. If POZOSTALO
    // is null on a KONCOWA = 1 row, the sum is null too.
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

// The advance received on each advance invoice spread over the rates of its
// order, in the document's currency, the way the printed invoice spreads it.
QString zalStawki()
{
    // The body is StoredFigures' own select, so this list has to keep the number and order of the
    // values it yields; the names are attached by position.
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ZAL_STAWKI"),
                      {QStringLiteral("NR_FAKTURY"), QStringLiteral("VAT"),
                       QStringLiteral("NETTO"), QStringLiteral("KWOTAVAT"),
                       QStringLiteral("BRUTTO")},
                      StoredFigures::advanceParts());
}

// Reads kind P, the advance's parts, where zalSumaNDoc reads kind Z, the whole invoice. The two
// must not be swapped: this one goes into the combined sales register, the other serves
// corrections and the tax book.
QString zalSumaN()
{
    // The advance invoice's parts per rate as printed on it, as stored in
    // złoty. An advance invoice without lines has no row.
    const QStringList values = {
        QStringLiteral("FKT.NR_F_ZAL"), kindLine(6), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKT.DATA_WYST"), QStringLiteral("FKT.DATA_SPRZEDAZY"),
        QStringLiteral("FKT.IDENT_KONTRAHENTA"), QStringLiteral("FKT.IDENT_KONTRAHENTA_DANE")};
    return registerView(QStringLiteral("V_REJESTR_FAKTUR_ZAL_SUMAN"), s_registerKeys, values,
                        storedBuckets(QStringLiteral("VRFV")),
                        QStringLiteral(" FROM V_REJESTR_FAKTUR_ZAL_DANE FKT")
                                + storedFiguresJoin(QStringLiteral("P"), QStringLiteral("FKT"),
                                                    QStringLiteral("NR_F_ZAL")));
}

// Totals of the whole advance invoice. salesCorrectionChange takes the parties from here, and
// pkpir takes the net of the advance invoices it books.
QString zalSumaNDoc()
{
    // A copy of the register keys less the two this view does not carry. The five left match the
    // five values below, in order: number, seller, issue date, party, party version. Without these
    // columns the view does not fit a SELECT * union with the other registers.
    QStringList keys = s_registerKeys;
    keys.removeAll(QStringLiteral("RODZAJ"));
    keys.removeAll(QStringLiteral("DATA_SPRZEDAZY"));
    const QStringList values = {
        QStringLiteral("FKT.NR_F_ZAL"), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKT.DATA_WYST"), QStringLiteral("FKT.ID_KONTRAHENTA"),
        purchaserVersion(QStringLiteral("FKT"))};
    // The whole invoice, as its buckets are: a correction of it changes its
    // gross, not what was paid on it.
    return registerView(QStringLiteral("V_REJESTR_FAKTUR_ZAL_SUMAN_DOC"), keys, values,
                        storedBuckets(QStringLiteral("VRFV")),
                        QStringLiteral(" FROM FAKTURY_ZAL FKT")
                                + storedFiguresJoin(QStringLiteral("Z"), QStringLiteral("FKT"),
                                                    QStringLiteral("NR_F_ZAL")));
}

// The change of each correction in złoty, the one place every register,
// statement, the tax book and the audit files take it from: `keys` are the
// columns a reader finds the correction and its parties by, then its net,
// VAT and gross change and the eleven register buckets. Each bucket is the
// state after the correction at its own rate less the state before it as
// it was booked; the totals are the buckets' sums, so
// every row's gross is its net plus its VAT, and a document and its
// corrections add up to the state after the last one.
QString changeView(const QString &name, const QStringList &keys, const QStringList &selects)
{
    // Unlike registerView, this passes false, so one null bucket makes the totals that include it
    // null: 100.00 + NULL is NULL in SQL. A correction with no stored change then shows no amount
    // instead of a change of zero, which would look like a real result.
    return bucketRowView(name, keys,
                         {QStringLiteral("KWOTA_NETTO"), QStringLiteral("KWOTA_VAT"),
                          QStringLiteral("KWOTA_BRUTTO")},
                         unionOf(selects), false);
}

// NR_F_KORYG is the correction's own number, by which the statements and the tax book join to the
// change; NR_FAKTURY is the document it corrects.
const QStringList s_changeKeys = {
    QStringLiteral("NR_F_KORYG"), QStringLiteral("NR_FAKTURY"), QStringLiteral("ID_SPRZEDAWCY"),
    QStringLiteral("DATA_WYST"), QStringLiteral("IDENT_KONTRAHENTA"),
    QStringLiteral("IDENT_KONTRAHENTA_DANE")};

// The sales corrections, of invoices and of advance invoices: each its own
// change as stored at its save (StoredFigures, kind C), whatever links the
// corrections keep.
QString salesCorrectionChange()
{
    // Number and date come from the correction, seller and parties from the register row of the
    // document it corrects, amounts from the stored change. Both branches below use this one list,
    // which works because both register views expose the same names under INV_ITEMS.
    const QStringList values = QStringList{
        QStringLiteral("AMD.NR_F_KORYG"), QStringLiteral("AMD.NR_FAKTURY"),
        QStringLiteral("INV_ITEMS.ID_SPRZEDAWCY"), QStringLiteral("AMD.DATA_WYST"),
        QStringLiteral("INV_ITEMS.IDENT_KONTRAHENTA"),
        QStringLiteral("INV_ITEMS.IDENT_KONTRAHENTA_DANE")}
        + storedBuckets(QStringLiteral("CHG"));
    // A LEFT JOIN, so a correction without stored figures keeps its row, with null buckets and
    // therefore null totals.
    const QString common = QStringLiteral(
            " FROM FAKTURY_KORYG AMD\n"
            " LEFT JOIN KWOTY_DOKUMENTOW CHG ON CHG.RODZAJ_DOK = 'C'"
            " AND CHG.NR_DOK = AMD.NR_F_KORYG\n");
    // The corrected invoice is looked up in the sales register, which holds only invoices with
    // stored figures. When it is not found, the correction stays in the view with null seller and
    // parties, and its amounts are unaffected.
    const QString invoices = select(
            values, common + QStringLiteral(
                             " LEFT JOIN V_REJESTR_FAKTUR_VAT_SUMAN INV_ITEMS ON "
                             "INV_ITEMS.NR_FAKTURY = AMD.NR_FAKTURY\n"
                             " WHERE ") + correctionOfInvoice(QStringLiteral("AMD")));
    // The same for advance invoices, looked up in the view of whole invoices. Advance corrections
    // need their own branch because their NR_FAKTURY refers to another table's numbers.
    const QString advances = select(
            values, common + QStringLiteral(
                             " LEFT JOIN V_REJESTR_FAKTUR_ZAL_SUMAN_DOC INV_ITEMS ON "
                             "INV_ITEMS.NR_FAKTURY = AMD.NR_FAKTURY\n"
                             " WHERE ") + correctionOfAdvance(QStringLiteral("AMD")));
    return changeView(QStringLiteral("V_KOREKTY_ZMIANA"), s_changeKeys, {invoices, advances});
}

QString korSumN()
{
    // Reshapes a change into a register row. The correction's number goes into NR_FAKTURY, and its
    // issue date serves as both issue and sale date. Gross stands before VAT, as in
    // s_registerTotals, though the change view lists net, VAT, gross.
    QStringList values = {
        QStringLiteral("Z.NR_F_KORYG"), kindLine(254), QStringLiteral("Z.ID_SPRZEDAWCY"),
        QStringLiteral("Z.DATA_WYST"), QStringLiteral("Z.DATA_WYST"),
        QStringLiteral("Z.IDENT_KONTRAHENTA"), QStringLiteral("Z.IDENT_KONTRAHENTA_DANE"),
        QStringLiteral("Z.KWOTA_BRUTTO"), QStringLiteral("Z.KWOTA_VAT")};
    for (const QString &column : registerBucketColumns())
        values << QStringLiteral("Z.") + column;
    // Uses createView and not registerView because the totals are already added up. Summing again
    // through registerView would turn the null totals of a correction without figures into zeros.
    return createView(QStringLiteral("V_REJESTR_FKTR_KOR_SUMN"), s_registerColumns,
                      select(values, QStringLiteral(" FROM V_KOREKTY_ZMIANA Z")));
}

// The VAT RR invoices kept with the sales invoices: the firm buys from a
// farmer with them, so their VAT is the firm's input tax and they belong to
// the purchase register.
const QString s_rrKinds = QStringLiteral("(5, 9)");

QString allSumaN()
{
    // The test for a null RODZAJ is needed because NULL NOT IN (5, 9) is unknown, not true, and
    // would drop invoices without a kind. SELECT * fits only while all four views share
    // s_registerColumns: a column added to one of them must be added to each.
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ALL_SUMAN"), s_registerColumns,
                      unionOf({QStringLiteral(" SELECT * FROM V_REJESTR_FAKTUR_VAT_SUMAN\n"
                                              " WHERE RODZAJ IS NULL OR RODZAJ NOT IN ")
                                       + s_rrKinds,
                               QStringLiteral(" SELECT * FROM V_REJESTR_FKTR_KOR_SUMN"),
                               QStringLiteral(" SELECT * FROM V_REJESTR_FAKTUR_ZAL_SUMAN"),
                               QStringLiteral(" SELECT * FROM V_REJESTR_FAKTUR_EXP_SUMA")}));
}

// A null ZAMOWIENIE makes the comparison unknown, so CASE takes the ELSE branch just as for an
// empty text. With ZAMOWIENIE 'A/7' and number '12' the result is 'A/7'; with ZAMOWIENIE null or
// empty it is '12'.
QString orderOrNumber(const QString &alias, const QString &numberColumn)
{
    return caseWhen(QStringLiteral("%1.ZAMOWIENIE <> ''").arg(alias),
                    alias + QLatin1String(".ZAMOWIENIE"), numberColumn);
}

QString zakSuma()
{
    // The same number column is used twice: plain as IDENT, the join key, and through
    // orderOrNumber as the number shown. Readers that need a particular invoice have to match on
    // IDENT.
    const QStringList values = {
        QStringLiteral("FKT.NR_FAKTURY"),
        orderOrNumber(QStringLiteral("FKT"), QStringLiteral("FKT.NR_FAKTURY")),
        QStringLiteral("FKT.ID_SPRZEDAWCY"), QStringLiteral("FKT.DATA_WYST"),
        QStringLiteral("FKT.ID_KONTRAHENTA"), purchaserVersion(QStringLiteral("FKT"))};
    return registerView(QStringLiteral("V_REJESTR_FAKTUR_ZAK_SUMA"), s_purchaseRegisterKeys,
                        values, storedBuckets(QStringLiteral("VRFV")),
                        QStringLiteral(" FROM ZAKUPOWE FKT")
                                + storedFiguresJoin(QStringLiteral("Q"), QStringLiteral("FKT"),
                                                    QStringLiteral("NR_FAKTURY")));
}

// The corrections of the VAT RR invoices kept with the purchases, each its
// own change as stored at its save (StoredFigures, kind S), whatever links
// the corrections keep; the corrected invoice's register row is found by its
// key, IDENT, not by the display number, which is its order number when it
// has one.
QString rrCorrectionChange()
{
    // Six values for s_changeKeys, then the display number as a seventh key. The order number in
    // it is the correction's own ZAMOWIENIE, not the one of the invoice it corrects, with the
    // corrected invoice's number as the fallback.
    const QStringList values = QStringList{
        QStringLiteral("AMD.NR_F_KORYG"), QStringLiteral("AMD.NR_FAKTURY"),
        QStringLiteral("INV_ITEMS.ID_SPRZEDAWCY"), QStringLiteral("AMD.DATA_WYST"),
        QStringLiteral("INV_ITEMS.IDENT_KONTRAHENTA"),
        QStringLiteral("INV_ITEMS.IDENT_KONTRAHENTA_DANE"),
        orderOrNumber(QStringLiteral("AMD"), QStringLiteral("AMD.NR_FAKTURY"))}
        + storedBuckets(QStringLiteral("CHG"));
    // Both joins are LEFT, as for the sales corrections: a missing change leaves the amounts null,
    // a missing invoice leaves the seller and parties null, and the correction's row remains.
    const QString from =
            QStringLiteral(" FROM FAKTURY_KORYG_RR AMD\n"
                           " LEFT JOIN KWOTY_DOKUMENTOW CHG ON CHG.RODZAJ_DOK = 'S'"
                           " AND CHG.NR_DOK = AMD.NR_F_KORYG\n"
                           " LEFT JOIN V_REJESTR_FAKTUR_ZAK_SUMA INV_ITEMS ON "
                           "INV_ITEMS.IDENT = AMD.NR_FAKTURY");
    // The extra key goes at the end, after s_changeKeys, because the values list puts it there,
    // just before the buckets.
    return changeView(QStringLiteral("V_KOREKTY_RR_ZMIANA"),
                      s_changeKeys + QStringList{QStringLiteral("NR_WYSWIETLANY")},
                      {select(values, from)});
}

QString zakKorSum()
{
    // IDENT is the number of the corrected invoice, so in V_REJESTR_FAKTUR_ZAK_ALL an invoice and
    // its corrections share it. A join by IDENT that expects one row per invoice must therefore
    // use V_REJESTR_FAKTUR_ZAK_SUMA, as the statements here do.
    QStringList values = {
        QStringLiteral("Z.NR_FAKTURY"), QStringLiteral("Z.NR_WYSWIETLANY"),
        QStringLiteral("Z.ID_SPRZEDAWCY"), QStringLiteral("Z.DATA_WYST"),
        QStringLiteral("Z.IDENT_KONTRAHENTA"), QStringLiteral("Z.IDENT_KONTRAHENTA_DANE"),
        QStringLiteral("Z.KWOTA_BRUTTO"), QStringLiteral("Z.KWOTA_VAT")};
    for (const QString &column : registerBucketColumns())
        values << QStringLiteral("Z.") + column;
    // As in korSumN, the change's totals are passed through and not added up again, so null totals
    // stay null.
    return createView(QStringLiteral("V_REJESTR_FKTR_ZAK_KOR_SUM"), s_purchaseRegisterColumns,
                      select(values, QStringLiteral(" FROM V_KOREKTY_RR_ZMIANA Z")));
}

QString zakAll()
{
    // RR invoices from the sales register have no separate key, so their number fills both IDENT
    // and NR_FAKTURY. The columns are named one by one because the sales register also has RODZAJ
    // and a sale date, which SELECT * would bring in and shift the rest.
    QStringList rr = {QStringLiteral("NR_FAKTURY"), QStringLiteral("NR_FAKTURY"),
                      QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("DATA_WYST"),
                      QStringLiteral("IDENT_KONTRAHENTA"), QStringLiteral("IDENT_KONTRAHENTA_DANE"),
                      QStringLiteral("KWOTA_BRUTTO"), QStringLiteral("KWOTA_VAT")};
    rr << registerBucketColumns();
    // The third branch takes exactly the sales rows that allSumaN leaves out. Both use s_rrKinds,
    // so a sales invoice's row lands in one of the two combined registers and never in both.
    return createView(QStringLiteral("V_REJESTR_FAKTUR_ZAK_ALL"), s_purchaseRegisterColumns,
                      unionOf({QStringLiteral(" SELECT * FROM V_REJESTR_FAKTUR_ZAK_SUMA"),
                               QStringLiteral(" SELECT * FROM V_REJESTR_FKTR_ZAK_KOR_SUM"),
                               select(rr, QStringLiteral(" FROM V_REJESTR_FAKTUR_VAT_SUMAN\n"
                                                         " WHERE RODZAJ IN ") + s_rrKinds)}));
}

// The order here is net, gross, VAT, while the Totals struct holds net, vat, gross. The lists
// below write the gross before the VAT for this reason; following the struct's order would swap
// the two figures without any error.
const QStringList s_statementColumns = {
    QStringLiteral("NR_FAKTURY"), QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("DATA_WYST"),
    QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("ID_KONTRAHENTA_DANE"),
    QStringLiteral("KWOTA_NETTO"), QStringLiteral("KWOTA_BRUTTO"), QStringLiteral("KWOTA_VAT"),
    QStringLiteral("ZAPLACONA"), QStringLiteral("POZOSTALO"), QStringLiteral("FORMA_PL"),
    QStringLiteral("RODZAJ"), QStringLiteral("DATA_PL"), QStringLiteral("DATA_SP")};

QString zestawienieVat()
{
    // Expressions, not amounts: each is a CASE that reads the register row REJ, or converts the
    // header's totals when REJ.NR_FAKTURY is null.
    const Totals invoice = registerTotals(QStringLiteral("NR_FAKTURY"), QStringLiteral("FKT"));
    // POZOSTALO is in the document's currency and the payments in KP are taken off in złoty, so it
    // is converted first. With 100 left at a quote of 4.3210 for 1 unit that is 432.10; payments
    // of 200.00 leave 232.10. The payments come off the value at four places, and the rounding to
    // the grosz is last. Without payments SUMA is null, which would make the difference null,
    // hence the separate case.
    const QStringList values = {
        QStringLiteral("FKT.NR_FAKTURY"), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKT.DATA_WYST"), QStringLiteral("FKT.ID_KONTRAHENTA"),
        purchaserVersion(QStringLiteral("FKT")), invoice.net, invoice.gross, invoice.vat,
        QStringLiteral("FKT.ZAPLACONA"),
        caseWhen(QStringLiteral("WPLATY.SUMA IS NULL"),
                 converted(QStringLiteral("FKT"), QStringLiteral("POZOSTALO")),
                 cast2(QStringLiteral("CAST(%1 AS NUMERIC(18,4)) - WPLATY.SUMA")
                               .arg(times(QStringLiteral("FKT.POZOSTALO"),
                                          QStringLiteral("FKT"))))),
        QStringLiteral("FKT.FORMA_PL"), QStringLiteral("FKT.RODZAJ"),
        QStringLiteral("FKT.DATA_PL"), QStringLiteral("FKT.DATA_SP")};
    // Payments are summed per invoice before the join. Joining KP directly would repeat an invoice
    // once for each of its payments, and its totals with it.
    return createView(QStringLiteral("V_ZESTAWIENIE_FAKTUR_VAT"), s_statementColumns,
                      select(values, QStringLiteral(
                                             " FROM FAKTURY FKT\n"
                                             " LEFT JOIN V_REJESTR_FAKTUR_VAT_SUMAN REJ ON "
                                             "REJ.NR_FAKTURY = FKT.NR_FAKTURY\n"
                                             " LEFT OUTER JOIN (SELECT FAKTURA, SUM(KWOTA) AS "
                                             "SUMA FROM KP GROUP BY FAKTURA) WPLATY ON "
                                             "FKT.NR_FAKTURY = WPLATY.FAKTURA")));
}

QString zestawienieKorygujacych()
{
    // The amounts are the change, and the gross change also stands for what is left to pay.
    // ZAPLACONA and RODZAJ are the corrected invoice's, while the payment form and dates are the
    // correction's, its issue date filling DATA_SP.
    const QStringList values = {
        QStringLiteral("FKTK.NR_F_KORYG"), QStringLiteral("FKT.ID_SPRZEDAWCY"),
        QStringLiteral("FKTK.DATA_WYST"), QStringLiteral("FKT.ID_KONTRAHENTA"),
        purchaserVersion(QStringLiteral("FKT")), QStringLiteral("Z.KWOTA_NETTO"),
        QStringLiteral("Z.KWOTA_BRUTTO"), QStringLiteral("Z.KWOTA_VAT"),
        QStringLiteral("FKT.ZAPLACONA"), QStringLiteral("Z.KWOTA_BRUTTO"),
        QStringLiteral("FKTK.FORMA_PL"), QStringLiteral("FKT.RODZAJ"),
        QStringLiteral("FKTK.DATA_PL"), QStringLiteral("FKTK.DATA_WYST")};
    // No filter on the kind of correction is set here. One whose NR_FAKTURY finds no row in
    // FAKTURY keeps its amounts but has a null seller, party and RODZAJ.
    return createView(QStringLiteral("V_ZESTAWIENIE_FKTR_KORYGUJACYCH"), s_statementColumns,
                      select(values, QStringLiteral(
                                             " FROM FAKTURY_KORYG FKTK\n"
                                             " LEFT JOIN FAKTURY FKT ON FKTK.NR_FAKTURY = "
                                             "FKT.NR_FAKTURY\n"
                                             " LEFT JOIN V_KOREKTY_ZMIANA Z ON Z.NR_F_KORYG = "
                                             "FKTK.NR_F_KORYG")));
}

QString zestawienieAll()
{
    // The first thirteen names are read from the source statement under the same name; FIRMA and
    // NIP come from the joined party table. ID_KONTRAHENTA_DANE is left out of the result and used
    // only to join.
    const QStringList columns = {
        QStringLiteral("NR_FAKTURY"), QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("DATA_WYST"),
        QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("KWOTA_NETTO"),
        QStringLiteral("KWOTA_BRUTTO"), QStringLiteral("KWOTA_VAT"), QStringLiteral("ZAPLACONA"),
        QStringLiteral("POZOSTALO"), QStringLiteral("FORMA_PL"), QStringLiteral("RODZAJ"),
        QStringLiteral("DATA_PL"), QStringLiteral("DATA_SP"), QStringLiteral("FIRMA"),
        QStringLiteral("NIP")};
    QStringList selects;
    // Two sources times two kinds of party give four selects, all united by position.
    for (const char *source : {"V_ZESTAWIENIE_FAKTUR_VAT", "V_ZESTAWIENIE_FKTR_KORYGUJACYCH"}) {
        // For RODZAJ 3, 5 and 9 the name and tax number come from the seller's table, for other
        // kinds from the contractor's.
        for (bool ownCompany : {false, true}) {
            QStringList values;
            // 13 is the count of columns before FIRMA and NIP. Inserting a column among them means
            // raising this limit, or the values would no longer line up with the names.
            for (int i = 0; i < 13; ++i)
                values << QLatin1String("ZES.") + columns.at(i);
            const QString party = ownCompany ? QStringLiteral("SP") : QStringLiteral("KNT");
            values << party + QLatin1String(".FIRMA") << party + QLatin1String(".NIP");
            // The two conditions exclude each other, so a row appears once. A null RODZAJ
            // satisfies neither, since a comparison with NULL is unknown, and such a row is left
            // out of the view.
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
    // Derived from the sales statement's columns: RODZAJ goes, ZAMOWIENIE becomes the second
    // column and ZDARZENIE the last, fifteen in all. A change to s_statementColumns therefore also
    // calls for a change in both value lists below.
    QStringList columns = s_statementColumns;
    columns.removeAll(QStringLiteral("RODZAJ"));
    columns.insert(1, QStringLiteral("ZAMOWIENIE"));
    columns << QStringLiteral("ZDARZENIE");
    // The amounts of a purchase are its register row's: the purchase
    // register's (by its key, IDENT) or the sales one's for an RR invoice
    // kept with the sales.
    auto purchases = [](const QString &key) {
        // `key` must be a column of the view joined as REJ, since registerTotals writes REJ.key
        // into the SQL: IDENT for the purchase register, NR_FAKTURY for the sales one, which has
        // no IDENT.
        const Totals purchase = registerTotals(key, QStringLiteral("FKT"));
        // What is left to pay is the header's own figure converted at its rate; payments from KP
        // are not joined in this view.
        return QStringList{
        QStringLiteral("FKT.NR_FAKTURY"), QStringLiteral("FKT.ZAMOWIENIE"),
        QStringLiteral("FKT.ID_SPRZEDAWCY"), QStringLiteral("FKT.DATA_WYST"),
        QStringLiteral("FKT.ID_KONTRAHENTA"), purchaserVersion(QStringLiteral("FKT")),
        purchase.net, purchase.gross, purchase.vat, QStringLiteral("FKT.ZAPLACONA"),
        converted(QStringLiteral("FKT"), QStringLiteral("POZOSTALO")),
        QStringLiteral("FKT.FORMA_PL"), QStringLiteral("FKT.DATA_PL"),
        QStringLiteral("FKT.DATA_SP"), QStringLiteral("FKT.ZDARZENIE")};
    };
    // The same fifteen positions filled from a correction: its own number, dates and payment form,
    // the purchase's order number, parties and event, and the change from V_KOREKTY_RR_ZMIANA,
    // whose gross also fills POZOSTALO.
    const QStringList corrections = {
        QStringLiteral("FKTKRG.NR_F_KORYG"), QStringLiteral("FKT.ZAMOWIENIE"),
        QStringLiteral("FKT.ID_SPRZEDAWCY"), QStringLiteral("FKTKRG.DATA_WYST"),
        QStringLiteral("FKT.ID_KONTRAHENTA"), purchaserVersion(QStringLiteral("FKT")),
        QStringLiteral("Z.KWOTA_NETTO"), QStringLiteral("Z.KWOTA_BRUTTO"),
        QStringLiteral("Z.KWOTA_VAT"), QStringLiteral("FKT.ZAPLACONA"),
        QStringLiteral("Z.KWOTA_BRUTTO"), QStringLiteral("FKTKRG.FORMA_PL"),
        QStringLiteral("FKTKRG.DATA_PL"), QStringLiteral("FKTKRG.DATA_WYST"),
        QStringLiteral("FKT.ZDARZENIE")};
    // The purchase register is matched by IDENT, because its NR_FAKTURY may hold an order number
    // and would miss the invoice. The second branch brings in the RR invoices kept in FAKTURY,
    // using the same alias so that one value list serves both tables.
    return createView(
            QStringLiteral("V_ZESTAWIENIE_FAKTUR_ZAK"), columns,
            unionOf({select(purchases(QStringLiteral("IDENT")),
                            QStringLiteral(" FROM ZAKUPOWE FKT\n"
                                                      " LEFT JOIN V_REJESTR_FAKTUR_ZAK_SUMA REJ"
                                                      " ON REJ.IDENT = FKT.NR_FAKTURY")),
                     select(purchases(QStringLiteral("NR_FAKTURY")),
                            QStringLiteral(" FROM FAKTURY FKT\n"
                                                      " LEFT JOIN V_REJESTR_FAKTUR_VAT_SUMAN REJ"
                                                      " ON REJ.NR_FAKTURY = FKT.NR_FAKTURY\n"
                                                      " WHERE FKT.RODZAJ IN ")
                                               + s_rrKinds),
                     select(corrections,
                            QStringLiteral(" FROM FAKTURY_KORYG_RR FKTKRG\n"
                                           " LEFT JOIN ZAKUPOWE FKT ON FKTKRG.NR_FAKTURY = "
                                           "FKT.NR_FAKTURY\n"
                                           " LEFT JOIN V_KOREKTY_RR_ZMIANA Z ON Z.NR_F_KORYG = "
                                           "FKTKRG.NR_F_KORYG"))}));
}

QString pkpir()
{
    // Eight columns, filled by row() below in the same order, for each of the seven sources.
    const QStringList columns = {
        QStringLiteral("NR_FAKTURY"), QStringLiteral("IDENT_SPRZEDAWCY"),
        QStringLiteral("DATA_WYSTAWIENIA"), QStringLiteral("IDENT_KONTRAHENTA"),
        QStringLiteral("IDENT_KONTRAHENTA_DANE"), QStringLiteral("KWOTA_NETTO"),
        QStringLiteral("ZDARZENIE"), QStringLiteral("KOL")};
    // Each source must give its document the alias FKT and have the seller, party, ZDARZENIE and
    // KOL columns there. For a correction FKT is the document it corrects, so the correction is
    // booked under that document's event and column.
    auto row = [](const QString &number, const QString &date, const QString &net,
                  const QString &from) {
        return select({number, QStringLiteral("FKT.ID_SPRZEDAWCY"), date,
                       QStringLiteral("FKT.ID_KONTRAHENTA"),
                       purchaserVersion(QStringLiteral("FKT")),
                       net, QStringLiteral("FKT.ZDARZENIE"), QStringLiteral("FKT.KOL")},
                      from);
    };
    // A correction's income is its net change as every register books it.
    const QString change = QStringLiteral("Z.KWOTA_NETTO");
    // Shared by the two branches that read FAKTURY_KORYG. It ends with a line break because a
    // WHERE clause is appended straight after it.
    const QString salesChange = QStringLiteral(
            " LEFT JOIN V_KOREKTY_ZMIANA Z ON Z.NR_F_KORYG = FKTK.NR_F_KORYG\n");
    // Documents are booked on their own issue date.
    const QString fktDate = QStringLiteral("FKT.DATA_WYST");
    // A correction is booked on the date it was issued, not on that of the document it corrects,
    // so it falls into its own period.
    const QString fktkDate = QStringLiteral("FKTK.DATA_WYST");
    // A document's income is its register row's net.
    const QString net = registerTotals(QStringLiteral("NR_FAKTURY"), QStringLiteral("FKT")).net;
    // Differs from `net` only in the key tested for null. Both give the register's gross less its
    // VAT, for example 123.00 - 23.00 = 100.00, or the converted header net when there is no
    // register row.
    const QString purchaseNet = registerTotals(QStringLiteral("IDENT"), QStringLiteral("FKT")).net;
    // The KSIEGA amounts go in as they are, with no conversion. Advance invoices and their
    // corrections enter only with KONCOWA = 1; in the correction branch that test also removes
    // rows whose advance invoice is not found, since the joined KONCOWA is then null. `net` serves
    // both FAKTURY and FAKTURY_ZAL, as both registers are joined as REJ with a NR_FAKTURY key.
    const QStringList selects = {
        row(QStringLiteral("FKT.NR_FAKTURY"), fktDate, net,
            QStringLiteral(" FROM FAKTURY FKT\n LEFT JOIN V_REJESTR_FAKTUR_VAT_SUMAN REJ ON "
                           "REJ.NR_FAKTURY = FKT.NR_FAKTURY")),
        row(QStringLiteral("FKT.NR_DOKUMENTU"), fktDate, QStringLiteral("FKT.KWOTA"),
            QStringLiteral(" FROM KSIEGA FKT")),
        row(orderOrNumber(QStringLiteral("FKT"), QStringLiteral("FKT.NR_FAKTURY")), fktDate,
            purchaseNet,
            QStringLiteral(" FROM ZAKUPOWE FKT\n LEFT JOIN V_REJESTR_FAKTUR_ZAK_SUMA REJ ON "
                           "REJ.IDENT = FKT.NR_FAKTURY")),
        row(QStringLiteral("FKTK.NR_F_KORYG"), fktkDate, change,
            QStringLiteral(" FROM FAKTURY_KORYG FKTK\n"
                           " LEFT JOIN FAKTURY FKT ON FKTK.NR_FAKTURY = FKT.NR_FAKTURY\n")
                + salesChange + QStringLiteral(" WHERE ")
                + correctionOfInvoice(QStringLiteral("FKTK"))),
        row(QStringLiteral("FKTK.NR_F_KORYG"), fktkDate, change,
            QStringLiteral(" FROM FAKTURY_KORYG FKTK\n"
                           " LEFT JOIN FAKTURY_ZAL FKT ON FKTK.NR_FAKTURY = FKT.NR_F_ZAL\n")
                + salesChange + QStringLiteral(" WHERE ")
                + correctionOfAdvance(QStringLiteral("FKTK"))
                + QStringLiteral(" AND FKT.KONCOWA = 1")),
        row(orderOrNumber(QStringLiteral("FKTK"), QStringLiteral("FKTK.NR_F_KORYG")), fktkDate,
            change,
            QStringLiteral(" FROM FAKTURY_KORYG_RR FKTK\n"
                           " LEFT JOIN ZAKUPOWE FKT ON FKTK.NR_FAKTURY = FKT.NR_FAKTURY\n"
                           " LEFT JOIN V_KOREKTY_RR_ZMIANA Z ON Z.NR_F_KORYG = "
                           "FKTK.NR_F_KORYG")),
        row(QStringLiteral("FKT.NR_F_ZAL"), fktDate, net,
            QStringLiteral(" FROM FAKTURY_ZAL FKT\n LEFT JOIN V_REJESTR_FAKTUR_ZAL_SUMAN_DOC REJ"
                           " ON REJ.NR_FAKTURY = FKT.NR_F_ZAL\n WHERE FKT.KONCOWA = 1")),
    };
    return createView(QStringLiteral("V_PKPIR"), columns, unionOf(selects));
}

using Builder = std::function<QString()>;

// The single list of views that creationOrder, statement and createAllViews all read. It stores
// functions and not text, so a statement is put together only when its builder is called.
const std::vector<std::pair<QString, Builder>> &builders()
{
    // The inner lambda copies the pointers, not the characters, and runs later, so these helpers
    // must be given string literals, which live as long as the program.
    auto line = [](const char *name, const char *table, const char *alias, const char *number) {
        return std::make_pair(QString::fromLatin1(name), Builder([=] {
                                  return lineView(QLatin1String(name), QLatin1String(table),
                                                  QLatin1String(alias), QLatin1String(number));
                              }));
    };
    // The rate buckets of each document of a line table, its basis taken
    // from its header (the table and number column given) or, without a
    // header, always from the net.
    auto byRate = [](const char *name, const char *table, const char *number,
                     const char *header = nullptr) {
        // A null header selects Basis::Net and leaves the header table's name empty. The export
        // lines are the one source registered that way.
        return std::make_pair(QString::fromLatin1(name), Builder([=] {
                                  const LineSource source = {
                                      QLatin1String(table), QLatin1String(number),
                                      header ? Basis::OfHeader : Basis::Net,
                                      QLatin1String(header), QLatin1String(number)};
                                  return documentByRateView(QLatin1String(name), source);
                              }));
    };
    auto view = [](const char *name, QString (*build)()) {
        return std::make_pair(QString::fromLatin1(name), Builder(build));
    };
    // The lambda keeps its own copy of the name. The reference it comes from belongs to a loop
    // that has ended by the time the builder is called.
    auto fields = [](const QString &name) {
        return std::make_pair(name, Builder([=] { return JpkViews::fields(name); }));
    };
    // Filled once, on the first call, by a lambda invoked on the spot. Capturing the helpers above
    // by reference works because they are needed only while the list is being filled.
    static const std::vector<std::pair<QString, Builder>> s_builders = [&] {
        // The order matters: the engine refuses a view over one that does not exist yet.
        // V_KOREKTY_ZMIANA, for instance, comes after V_REJESTR_FAKTUR_VAT_SUMAN and
        // V_REJESTR_FAKTUR_ZAL_SUMAN_DOC, which it reads, and before V_REJESTR_FKTR_KOR_SUMN,
        // which reads it. A new view goes below everything it selects from, and into dropOrder as
        // well.
        std::vector<std::pair<QString, Builder>> list = {
        view("V_REJESTR_FAKTUR_ZAL_DANE", &zalDane),
        line("V_REJESTR_FAKTUR_VATN", "WYST_POZYCJE", "WSTPZC", "NR_FAKTURY"),
        byRate("V_REJESTR_FAKTUR_VAT_S", "WYST_POZYCJE", "NR_FAKTURY", "FAKTURY"),
        view("V_REJESTR_FAKTUR_VAT_SUMAN", &vatSumaN),
        line("V_REJESTR_FAKTUR_EXP", "WYST_POZYCJE_EXPO", "WSTPZC", "NR_F_EXPO"),
        byRate("V_REJESTR_FAKTUR_EXP_S", "WYST_POZYCJE_EXPO", "NR_F_EXPO"),
        view("V_REJESTR_FAKTUR_EXP_SUMA", &expSuma),
        line("V_REJESTR_FAKTUR_ZAL", "WYST_POZYCJE_ZAL", "WSTPZC", "NR_F_ZAL"),
        byRate("V_REJESTR_FAKTUR_ZAL_S", "WYST_POZYCJE_ZAL", "NR_F_ZAL", "FAKTURY_ZAL"),
        view("V_REJESTR_FAKTUR_ZAL_SUMAN_DOC", &zalSumaNDoc),
        view("V_REJESTR_FAKTUR_ZAL_STAWKI", &zalStawki),
        view("V_REJESTR_FAKTUR_ZAL_SUMAN", &zalSumaN),
        line("V_REJESTR_FKTR_KORYGUJACYCHN", "WYST_POZYCJE_KORYG", "WSTPZCK", "NR_F_KORYG"),
        byRate("V_REJESTR_FKTR_KORYGUJACYCH_S", "WYST_POZYCJE_KORYG", "NR_F_KORYG",
               "FAKTURY_KORYG"),
        view("V_KOREKTY_ZMIANA", &salesCorrectionChange),
        view("V_REJESTR_FKTR_KOR_SUMN", &korSumN),
        view("V_REJESTR_FAKTUR_ALL_SUMAN", &allSumaN),
        line("V_REJESTR_FAKTUR_ZAK", "POZYCJE_ZAK", "WSTPZC", "NR_FAKTURY"),
        byRate("V_REJESTR_FAKTUR_ZAK_S", "POZYCJE_ZAK", "NR_FAKTURY", "ZAKUPOWE"),
        view("V_REJESTR_FAKTUR_ZAK_SUMA", &zakSuma),
        line("V_REJESTR_FKTR_ZAK_KOR", "WYST_POZYCJE_KORYG_RR", "WSTPZCK", "NR_F_KORYG"),
        byRate("V_REJESTR_FKTR_ZAK_KOR_S", "WYST_POZYCJE_KORYG_RR", "NR_F_KORYG",
               "FAKTURY_KORYG_RR"),
        view("V_KOREKTY_RR_ZMIANA", &rrCorrectionChange),
        view("V_REJESTR_FKTR_ZAK_KOR_SUM", &zakKorSum),
        view("V_REJESTR_FAKTUR_ZAK_ALL", &zakAll),
        view("V_ZESTAWIENIE_FAKTUR_VAT", &zestawienieVat),
        view("V_ZESTAWIENIE_FKTR_KORYGUJACYCH", &zestawienieKorygujacych),
        view("V_ZESTAWIENIE_FAKTUR_ALL", &zestawienieAll),
        view("V_ZESTAWIENIE_FAKTUR_ZAK", &zestawienieZak),
        view("V_PKPIR", &pkpir),
        view("V_JPK_FA_POSITIONS", &JpkViews::positions),
        };
        // One entry for each name JpkViews lists, so a field view added there is created, and
        // dropped through dropOrder, without a change here.
        for (const QString &name : JpkViews::fieldViews())
            list.push_back(fields(name));
        // The amounts and then the invoices come last; dropOrder begins with the same two in
        // reverse.
        list.push_back(view("V_JPK_FA_KWOTY", &JpkViews::amounts));
        list.push_back(view("V_JPK_FA", &JpkViews::invoices));
        return list;
    }();
    return s_builders;
}

} // namespace

// Returns the names only, without building any statement.
QStringList Views::creationOrder()
{
    QStringList names;
    for (const auto &b : builders())
        names << b.first;
    return names;
}

QString Views::statement(const QString &viewName)
{
    // An exact, case-sensitive match. A name without a builder gives a null string, including the
    // names that are listed only for dropping, such as V_PKPIR_ALL.
    for (const auto &b : builders()) {
        if (b.first == viewName)
            return b.second();
    }
    return QString();
}

// A view has to go before the views it reads, because the engine refuses to drop one that another
// still depends on. The list also holds names that builders() does not create, so it cannot be
// made by reversing creationOrder. A view missing here would survive dropAllViews, block the
// dropping of those beneath it and make its own CREATE VIEW fail.
QStringList Views::dropOrder()
{
    QStringList names = {
        QStringLiteral("V_JPK_FA"),
        QStringLiteral("V_JPK_FA_KWOTY")};
    // The field views are dropped in the same order as they are created, which holds only as long
    // as none of them reads another.
    names << JpkViews::fieldViews();
    // From here on the readers come first: tax book and statements, combined registers, correction
    // changes, then the single registers with their per-rate and line views.
    return names + QStringList{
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
        QStringLiteral("V_KOREKTY_RR_ZMIANA"),
        QStringLiteral("V_REJESTR_FKTR_ZAK_KOR_S"),
        QStringLiteral("V_REJESTR_FKTR_ZAK_KOR"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAK_SUMA"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAK_S"),
        QStringLiteral("V_REJESTR_FAKTUR_ZAK"),
        QStringLiteral("V_REJESTR_FKTR_KOR_SUMN"),
        QStringLiteral("V_KOREKTY_ZMIANA"),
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

// Stops at the first statement that fails and returns false. The views made before it are not
// removed here. Nothing is dropped first either, and CREATE VIEW fails on a name already in use,
// so dropAllViews belongs before this on a database that has the views.
bool createAllViews(SchemaConnection &connection)
{
    for (const auto &b : builders()) {
        if (!connection.execSql(b.second()))
            return false;
    }
    return true;
}

// Reports no result to the caller. The name is put into the statement unquoted, so it has to be a
// plain identifier like those in dropOrder.
void dropView(SchemaConnection &connection, const QString &viewName)
{
    connection.useDynamic(QStringLiteral("DROP VIEW ") + viewName + QLatin1Char(';'), true,
                          false);
}

// Goes through the whole list whatever becomes of a single drop, since dropView returns nothing to
// test.
void dropAllViews(SchemaConnection &connection)
{
    for (const QString &name : Views::dropOrder())
        dropView(connection, name);
}
