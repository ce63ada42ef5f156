/*
 * Builds and runs the SQL that keeps one row of amounts per document and kind, split by tax rate,
 * in the document's currency and in złoty. createUpkeep installs row triggers that mark the
 * documents a transaction touches and a commit trigger that works their rows out afresh, replaces
 * those that differ and then measures what a marked correction changed. rowsSelect supplies the
 * figures both to the commit trigger and to the fills for documents already stored. Inserts go by
 * position, so column lists and selects must keep the same order, and fillAsBooked, which empties
 * the table, has to run before the other fills.
 */
#include "storedfigures.h"

#include "advanceparts.h"
#include "bucketviews.h"
#include "jpkviews.h"
#include "mainschema.h"
#include "schemaconnection.h"
#include "viewamounts.h"

#include <QSqlQuery>

using BucketViews::Basis;
using BucketViews::LineSource;
using ViewAmounts::caseWhen;

namespace StoredFigures {

namespace {

// Rows are found by RODZAJ_DOK and NR_DOK together. Besides the letters of kinds(), C and B hold a
// sales correction's change and the state before it, S and T the same for an RR purchase
// correction.
const QString s_table = QStringLiteral("KWOTY_DOKUMENTOW");
// The documents marked by the transaction, and the rows worked out for one.
const QString s_marks = QStringLiteral("KWOTY_DO_PRZELICZENIA");
const QString s_fresh = QStringLiteral("KWOTY_NOWE");
// Works out an advance invoice's rows into the fresh rows.
const QString s_advanceProcedure = QStringLiteral("KWOTY_ZALICZKI");

// The eleven register buckets in the currency, in the order of
// ViewAmounts::registerBucketColumns.
const QStringList s_currencyColumns = {
    QStringLiteral("WAL_NETTO_23"), QStringLiteral("WAL_NETTO_8"),
    QStringLiteral("WAL_NETTO_5"),  QStringLiteral("WAL_NETTO_0"),
    QStringLiteral("WAL_NETTO_ZW"), QStringLiteral("WAL_NETTO_NP"),
    QStringLiteral("WAL_NETTO_X"),  QStringLiteral("WAL_VAT_23"),
    QStringLiteral("WAL_VAT_8"),    QStringLiteral("WAL_VAT_5"),
    QStringLiteral("WAL_VAT_X")};

// The fields of the invoice file, in the currency: the basic rate (23 or
// 22 %), the first reduced one (8 or 7 %), 5 %, every other rate, then the
// net of exempt, not subject and 0 %.
const QStringList s_fileColumns = {
    QStringLiteral("JPK_N23"), QStringLiteral("JPK_V23"), QStringLiteral("JPK_N8"),
    QStringLiteral("JPK_V8"),  QStringLiteral("JPK_N5"),  QStringLiteral("JPK_V5"),
    QStringLiteral("JPK_NX"),  QStringLiteral("JPK_VX"),  QStringLiteral("JPK_NZW"),
    QStringLiteral("JPK_NNP"), QStringLiteral("JPK_N0")};

// JPK_VAT's split of the register's other rates, in złoty, for the change
// rows of sales corrections and the states they were opened from.
QStringList splitColumns()
{
    QStringList list;
    for (const QString &column : JpkViews::otherRateColumns())
        list << QStringLiteral("JPK_VAT_") + column;
    return list;
}

// Where the rows of a kind come from. The header stands apart from the one inside lines because E
// and P give their lines no header, while rowsSelect still needs one to join for the quote.
struct KindSource
{
    const char *kind;
    LineSource lines;
    QString header;
    QString headerKey;
};

LineSource lineSource(const char *table, const char *number, Basis basis, const char *header)
{
    return {QLatin1String(table), QLatin1String(number), basis,
            header ? QLatin1String(header) : QString(), QLatin1String(number)};
}

// The sources of a kind; the advance invoices' parts by the rule given.

KindSource kindSource(const QString &kind, const QString &onlyNumber, AdvanceRule advances)
{
    KindSource source;
    if (kind == QLatin1String("F")) {
        source = {"F", lineSource("WYST_POZYCJE", "NR_FAKTURY", Basis::OfHeader, "FAKTURY"),
                  QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY")};
    } else if (kind == QLatin1String("E")) {
        source = {"E", lineSource("WYST_POZYCJE_EXPO", "NR_F_EXPO", Basis::Net, nullptr),
                  QStringLiteral("FAKTURY_EXPO"), QStringLiteral("NR_F_EXPO")};
    } else if (kind == QLatin1String("Z")) {
        source = {"Z", lineSource("WYST_POZYCJE_ZAL", "NR_F_ZAL", Basis::OfHeader, "FAKTURY_ZAL"),
                  QStringLiteral("FAKTURY_ZAL"), QStringLiteral("NR_F_ZAL")};
    } else if (kind == QLatin1String("P")) {
        source = {"P", lineSource("", "NR_FAKTURY", Basis::AsStored, nullptr),
                  QStringLiteral("FAKTURY_ZAL"), QStringLiteral("NR_F_ZAL")};
        // The parts come from a select, so it stands in brackets under an alias where a table name
        // would go. SpreadAfresh has a select of its own; the other rules are passed on to
        // advanceParts.
        source.lines.table = QStringLiteral("(%1) ZS").arg(
                advances == AdvanceRule::SpreadAfresh ? advancePartsAsBooked(onlyNumber)
                                                      : advanceParts(onlyNumber, advances));
    } else if (kind == QLatin1String("K")) {
        source = {"K",
                  lineSource("WYST_POZYCJE_KORYG", "NR_F_KORYG", Basis::OfHeader,
                             "FAKTURY_KORYG"),
                  QStringLiteral("FAKTURY_KORYG"), QStringLiteral("NR_F_KORYG")};
    } else if (kind == QLatin1String("Q")) {
        source = {"Q", lineSource("POZYCJE_ZAK", "NR_FAKTURY", Basis::OfHeader, "ZAKUPOWE"),
                  QStringLiteral("ZAKUPOWE"), QStringLiteral("NR_FAKTURY")};
    } else if (kind == QLatin1String("R")) {
        source = {"R",
                  lineSource("WYST_POZYCJE_KORYG_RR", "NR_F_KORYG", Basis::OfHeader,
                             "FAKTURY_KORYG_RR"),
                  QStringLiteral("FAKTURY_KORYG_RR"), QStringLiteral("NR_F_KORYG")};
    }
    source.lines.onlyNumber = onlyNumber;
    return source;
}

// The tables whose rows make a document's figures: the kinds a change marks,
// the number column, and for a header the columns the figures depend on.
struct MarkedTable
{
    const char *table;
    const char *number;
    QStringList kinds;
    QStringList watched; // empty: every change of a line counts
};

const std::vector<MarkedTable> &markedTables()
{
    // A header update marks its document only when the number or a watched column changes, so
    // other edits of a header cost nothing at commit. Export invoices watch the rate alone, as
    // their lines are summed by Basis::Net and take no header; the other headers watch LICZOD too.
    const QStringList rate = {QStringLiteral("KURS"), QStringLiteral("KURS_WALUTY"),
                              QStringLiteral("PRZELICZNIK")};
    const QStringList rateAndBasis = rate + QStringList{QStringLiteral("LICZOD")};
    static const std::vector<MarkedTable> tables = {
        {"FAKTURY", "NR_FAKTURY", {QStringLiteral("F")}, rateAndBasis},
        {"WYST_POZYCJE", "NR_FAKTURY", {QStringLiteral("F")}, {}},
        {"FAKTURY_EXPO", "NR_F_EXPO", {QStringLiteral("E")}, rate},
        {"WYST_POZYCJE_EXPO", "NR_F_EXPO", {QStringLiteral("E")}, {}},
        {"FAKTURY_ZAL", "NR_F_ZAL", {QStringLiteral("Z"), QStringLiteral("P")},
         rateAndBasis + QStringList{QStringLiteral("WPLACONO"), QStringLiteral("POZOSTALO"),
                                    QStringLiteral("KONCOWA")}},
        {"WYST_POZYCJE_ZAL", "NR_F_ZAL", {QStringLiteral("Z"), QStringLiteral("P")}, {}},
        {"FAKTURY_KORYG", "NR_F_KORYG", {QStringLiteral("K")}, rateAndBasis},
        {"WYST_POZYCJE_KORYG", "NR_F_KORYG", {QStringLiteral("K")}, {}},
        {"ZAKUPOWE", "NR_FAKTURY", {QStringLiteral("Q")}, rateAndBasis},
        {"POZYCJE_ZAK", "NR_FAKTURY", {QStringLiteral("Q")}, {}},
        {"FAKTURY_KORYG_RR", "NR_F_KORYG", {QStringLiteral("R")}, rateAndBasis},
        {"WYST_POZYCJE_KORYG_RR", "NR_F_KORYG", {QStringLiteral("R")}, {}},
    };
    return tables;
}

// Writes the trigger that marks documents for the commit trigger. An insert or a counting update
// marks the number in NEW, a deletion the one in OLD, and a renumbering both: a line moved from
// invoice 5 to invoice 6 marks 5, which has lost it, and 6, which has gained it. Position 100 lets
// triggers of a lower position on the same table run first.
QString markTrigger(const MarkedTable &table)
{
    const QString number = QLatin1String(table.number);
    // The same document may be marked many times in a transaction; the commit trigger groups the
    // marks, so no test for an earlier one is made here.
    auto marks = [&](const QString &row) {
        QString text;
        for (const QString &kind : table.kinds)
            text += QStringLiteral("  INSERT INTO %1 (RODZAJ_DOK, NR_DOK) VALUES ('%2', %3.%4);\n")
                            .arg(s_marks, kind, row, number);
        return text;
    };
    // IS DISTINCT FROM also sees a change to or from null, which a plain comparison would pass
    // over. The number is tested too, so that a renumbered header marks its new number.
    QString changed = QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1").arg(number);
    for (const QString &column : table.watched)
        changed += QStringLiteral(" OR NEW.%1 IS DISTINCT FROM OLD.%1").arg(column);
    const QString updatedNew =
            table.watched.isEmpty() ? QStringLiteral("UPDATING") : QStringLiteral("UPDATING AND (%1)").arg(changed);
    return QStringLiteral("CREATE OR ALTER TRIGGER %1_KWOTY FOR %1 ACTIVE"
                          " AFTER INSERT OR UPDATE OR DELETE POSITION 100 AS\n"
                          "BEGIN\n"
                          " IF (INSERTING OR (%2)) THEN\n BEGIN\n%3 END\n"
                          " IF (DELETING OR (UPDATING AND NEW.%4 IS DISTINCT FROM OLD.%4)) THEN\n"
                          " BEGIN\n%5 END\n"
                          "END")
            .arg(QLatin1String(table.table), updatedNew, marks(QStringLiteral("NEW")), number,
                 marks(QStringLiteral("OLD")));
}

// The sales corrections the registers book: of invoices and of advance
// invoices.
QString countedCorrection(const QString &alias)
{
    return alias + QStringLiteral(".RODZAJ_KOR IN ('F', 'False', 'T', 'True')");
}

// The letter and the word mean the same, so callers test through this condition instead of
// comparing RODZAJ_KOR values with each other. A null makes the condition unknown, and then
// neither header join of correctedDocumentJoins matches.
QString ofAdvance(const QString &alias)
{
    return alias + QStringLiteral(".RODZAJ_KOR IN ('T', 'True')");
}

// The corrected document's stored figures of correction AMD, under DF (an
// invoice) or DZ (an advance invoice's order); none where its header is
// missing, as the registers never booked it.
QString correctedDocumentJoins()
{
    // AMD.NR_FAKTURY may name an invoice or an advance invoice, and nothing here keeps one number
    // from standing in both tables, so the kind of correction is part of the join. The figures are
    // joined by the header's number rather than the correction's, which leaves them null when the
    // header is gone.
    return QStringLiteral(
                   " LEFT JOIN FAKTURY DH ON DH.NR_FAKTURY = AMD.NR_FAKTURY AND NOT (%2)\n"
                   " LEFT JOIN %1 DF ON DF.RODZAJ_DOK = 'F' AND DF.NR_DOK = DH.NR_FAKTURY\n"
                   " LEFT JOIN FAKTURY_ZAL ZH ON ZH.NR_F_ZAL = AMD.NR_FAKTURY AND %2\n"
                   " LEFT JOIN %1 DZ ON DZ.RODZAJ_DOK = 'Z' AND DZ.NR_DOK = ZH.NR_F_ZAL\n")
            .arg(s_table, ofAdvance(QStringLiteral("AMD")));
}

QString correctedDocument(const QString &column)
{
    return caseWhen(ofAdvance(QStringLiteral("AMD")), QStringLiteral("DZ.") + column,
                    QStringLiteral("DF.") + column);
}

// A left join, so a document without a stored row of that kind keeps its place in the result with
// null figures. The selects rely on this when they test CHG.NR_DOK for null.
QString kindRow(const QString &alias, const char *kind, const QString &number)
{
    return QStringLiteral(" LEFT JOIN %1 %2 ON %2.RODZAJ_DOK = '%3' AND %2.NR_DOK = %4\n")
            .arg(s_table, alias, QLatin1String(kind), number);
}

QString cast2(const QString &value)
{
    return QStringLiteral("CAST(%1 AS NUMERIC(18,2))").arg(value);
}

// The booked state correction number was opened from: in złoty per register
// bucket and per field of JPK_VAT's other rates, and in its currency per
// field of the invoice file. For a correction whose change is stored (one
// saved before the changes were), its state after less that change; else the
// corrected document's figures plus every other stored change of its
// corrections.
QString bookedBeforeSelect(const QString &number)
{
    // The values follow the order of changeColumns, which the insert names. An example: an invoice
    // stands at 100.00 and another correction of it has a stored change of -20.00, so this
    // correction was opened from 80.00. If instead its own change of -20.00 is stored and its
    // state after is 80.00, the state before is 80.00 + 20.00 = 100.00, with no look at the
    // invoice.
    QStringList values = {QStringLiteral("'B'"), QStringLiteral("AMD.NR_F_KORYG"),
                          QStringLiteral("NULL"), QStringLiteral("NULL")};
    // Compares the corrections by whether they belong to an advance invoice, as 1 or 0, so that T
    // and True count as one kind and an invoice's correction is not added to an advance invoice of
    // the same number.
    const QString sameKind = QStringLiteral("%1 = %2").arg(
            caseWhen(ofAdvance(QStringLiteral("OK")), QStringLiteral("1"), QStringLiteral("0")),
            caseWhen(ofAdvance(QStringLiteral("AMD")), QStringLiteral("1"), QStringLiteral("0")));
    // The correction itself is left out, as its own change is what is being worked out. With no
    // other correction the SUM is null, which the callers turn into zero.
    auto others = [&](const QString &column) {
        return QStringLiteral(
                "(SELECT SUM(O.%1) FROM %2 O JOIN FAKTURY_KORYG OK ON OK.NR_F_KORYG = O.NR_DOK"
                " WHERE O.RODZAJ_DOK = 'C' AND OK.NR_FAKTURY = AMD.NR_FAKTURY"
                " AND OK.NR_F_KORYG <> AMD.NR_F_KORYG AND %3)")
                .arg(column, s_table, sameKind);
    };
    for (const QString &column : ViewAmounts::registerBucketColumns() + s_fileColumns) {
        // The commit trigger runs this before the old rows are replaced, so AK and CHG still hold
        // the correction as it was booked. In the other branch the document's figure stands
        // without a COALESCE: with no stored document the state before is null, and so is the
        // difference measured from it. The split below counts a missing figure as zero instead.
        values << cast2(caseWhen(QStringLiteral("CHG.NR_DOK IS NOT NULL"),
                                 QStringLiteral("COALESCE(AK.%1, 0) - CHG.%1").arg(column),
                                 QStringLiteral("%1 + COALESCE(%2, 0)")
                                         .arg(correctedDocument(column), others(column))));
    }
    const QStringList split = JpkViews::otherRateColumns();
    for (const QString &column : split) {
        const QString stored = QStringLiteral("JPK_VAT_") + column;
        values << cast2(caseWhen(
                QStringLiteral("CHG.NR_DOK IS NOT NULL"),
                QStringLiteral("COALESCE(AK.%1, 0) - COALESCE(CHG.%1, 0)").arg(stored),
                QStringLiteral("COALESCE(%1, 0) + COALESCE(%2, 0)")
                        .arg(correctedDocument(stored), others(stored))));
    }
    return ViewAmounts::select(
            values,
            QStringLiteral(" FROM FAKTURY_KORYG AMD\n")
                    + kindRow(QStringLiteral("CHG"), "C", QStringLiteral("AMD.NR_F_KORYG"))
                    + kindRow(QStringLiteral("AK"), "K", QStringLiteral("AMD.NR_F_KORYG"))
                    + correctedDocumentJoins()
                    + QStringLiteral(" WHERE AMD.NR_F_KORYG = ") + number);
}

// A correction's own change: its state after less the booked state it was
// opened from. A correction of an advance invoice that is not the final one
// changes the order, not the money received: it books no change in the
// registers or JPK_VAT, while the invoice file states the order's change.
QString changeSelect(const QString &number)
{
    // Reads the stored rows of kinds K and B, so both must be in place first. With 100.00 before
    // and 70.00 after, the change is -30.00. The quote is copied from the state after, and the
    // values follow the order of changeColumns.
    QStringList values = {QStringLiteral("'C'"), QStringLiteral("AMD.NR_F_KORYG"),
                          QStringLiteral("AK.KURS"), QStringLiteral("AK.PRZELICZNIK")};
    // A null KONCOWA, or an advance invoice that is missing, also counts as not final, since IS
    // DISTINCT FROM takes null as a value.
    const QString orderOnly = QStringLiteral("%1 AND ZH.KONCOWA IS DISTINCT FROM 1")
                                      .arg(ofAdvance(QStringLiteral("AMD")));
    for (const QString &column : ViewAmounts::registerBucketColumns())
        values << caseWhen(orderOnly, QStringLiteral("0"),
                           cast2(QStringLiteral("COALESCE(AK.%1, 0) - BB.%1").arg(column)));
    for (const QString &column : s_fileColumns)
        values << cast2(QStringLiteral("COALESCE(AK.%1, 0) - BB.%1").arg(column));
    for (const QString &column : splitColumns())
        values << caseWhen(orderOnly, QStringLiteral("0"),
                           cast2(QStringLiteral("COALESCE(AK.%1, 0) - BB.%1").arg(column)));
    return ViewAmounts::select(
            values, QStringLiteral(" FROM FAKTURY_KORYG AMD\n")
                            + kindRow(QStringLiteral("AK"), "K", QStringLiteral("AMD.NR_F_KORYG"))
                            + kindRow(QStringLiteral("BB"), "B", QStringLiteral("AMD.NR_F_KORYG"))
                            + QStringLiteral(" LEFT JOIN FAKTURY_ZAL ZH ON ZH.NR_F_ZAL = "
                                             "AMD.NR_FAKTURY\n WHERE AMD.NR_F_KORYG = ")
                            + number);
}

// The same for the corrections of VAT RR purchase invoices (kinds S, the
// change, and T, the state it was opened from), in złoty per register
// bucket: the corrected invoice's figures (kind Q) plus every other stored
// change of its corrections.
QString rrBookedBeforeSelect(const QString &number)
{
    // The values end with the register buckets, as rrChangeColumns does. With an invoice at 500.00
    // and another correction's change of -50.00, the state before is 450.00.
    QStringList values = {QStringLiteral("'T'"), QStringLiteral("AMD.NR_F_KORYG"),
                          QStringLiteral("NULL"), QStringLiteral("NULL")};
    for (const QString &column : ViewAmounts::registerBucketColumns()) {
        const QString others = QStringLiteral(
                "(SELECT SUM(O.%1) FROM %2 O JOIN FAKTURY_KORYG_RR OK ON OK.NR_F_KORYG = O.NR_DOK"
                " WHERE O.RODZAJ_DOK = 'S' AND OK.NR_FAKTURY = AMD.NR_FAKTURY"
                " AND OK.NR_F_KORYG <> AMD.NR_F_KORYG)")
                                       .arg(column, s_table);
        values << cast2(caseWhen(QStringLiteral("CHG.NR_DOK IS NOT NULL"),
                                 QStringLiteral("COALESCE(AK.%1, 0) - CHG.%1").arg(column),
                                 QStringLiteral("QD.%1 + COALESCE(%2, 0)").arg(column, others)));
    }
    return ViewAmounts::select(values, QStringLiteral(" FROM FAKTURY_KORYG_RR AMD\n")
                                               + kindRow(QStringLiteral("CHG"), "S",
                                                         QStringLiteral("AMD.NR_F_KORYG"))
                                               + kindRow(QStringLiteral("AK"), "R",
                                                         QStringLiteral("AMD.NR_F_KORYG"))
                                               + kindRow(QStringLiteral("QD"), "Q",
                                                         QStringLiteral("AMD.NR_FAKTURY"))
                                               + QStringLiteral(" WHERE AMD.NR_F_KORYG = ")
                                               + number);
}

// Measures against the stored T row, so the commit trigger stores that row first. Without one BB
// is null, and so is the difference.
QString rrChangeSelect(const QString &number)
{
    QStringList values = {QStringLiteral("'S'"), QStringLiteral("AMD.NR_F_KORYG"),
                          QStringLiteral("AK.KURS"), QStringLiteral("AK.PRZELICZNIK")};
    for (const QString &column : ViewAmounts::registerBucketColumns())
        values << cast2(QStringLiteral("COALESCE(AK.%1, 0) - BB.%1").arg(column));
    return ViewAmounts::select(
            values, QStringLiteral(" FROM FAKTURY_KORYG_RR AMD\n")
                            + kindRow(QStringLiteral("AK"), "R", QStringLiteral("AMD.NR_F_KORYG"))
                            + kindRow(QStringLiteral("BB"), "T", QStringLiteral("AMD.NR_F_KORYG"))
                            + QStringLiteral(" WHERE AMD.NR_F_KORYG = ") + number);
}

// Every stored RR purchase correction's change as the registers booked it
// before the changes were stored: its state after less the state of the
// correction it names, or of the corrected invoice where it names none.
QString rrChangesAsBookedSelect()
{
    // Covers every correction at once. A chain of 100.00, then 80.00, then 70.00 gives -20.00 and
    // -10.00 when the second correction names the first. A named correction that does not exist
    // counts as none named, because the test is on the joined PREV row; one that exists without a
    // stored row counts as zero.
    QStringList values = {QStringLiteral("'S'"), QStringLiteral("AMD.NR_F_KORYG"),
                          QStringLiteral("AK.KURS"), QStringLiteral("AK.PRZELICZNIK")};
    for (const QString &column : ViewAmounts::registerBucketColumns())
        values << cast2(QStringLiteral("COALESCE(AK.%1, 0) - (%2)")
                                .arg(column, caseWhen(QStringLiteral("PREV.NR_F_KORYG IS NULL"),
                                                      QStringLiteral("QD.") + column,
                                                      QStringLiteral("COALESCE(PK.%1, 0)")
                                                              .arg(column))));
    return ViewAmounts::select(
            values, QStringLiteral(" FROM FAKTURY_KORYG_RR AMD\n")
                            + kindRow(QStringLiteral("AK"), "R", QStringLiteral("AMD.NR_F_KORYG"))
                            + QStringLiteral(" LEFT JOIN FAKTURY_KORYG_RR PREV ON PREV.NR_F_KORYG"
                                             " = AMD.NR_KOREKTY_POPRZ\n")
                            + kindRow(QStringLiteral("PK"), "R", QStringLiteral("PREV.NR_F_KORYG"))
                            + kindRow(QStringLiteral("QD"), "Q", QStringLiteral("AMD.NR_FAKTURY")));
}

// Every stored sales correction's change as the registers booked it before
// the changes were stored: its state after less the state of the correction
// it names, or of the corrected document where it names none.
QString changesAsBookedSelect()
{
    // Gives only the values of rrChangeColumns, so the invoice file's fields and the split stay
    // null until fillFileChangesAsBooked sets them. Corrections of an advance invoice that is not
    // final get their difference here, not the zero that changeSelect gives.
    QStringList values = {QStringLiteral("'C'"), QStringLiteral("AMD.NR_F_KORYG"),
                          QStringLiteral("AK.KURS"), QStringLiteral("AK.PRZELICZNIK")};
    for (const QString &column : ViewAmounts::registerBucketColumns())
        values << cast2(QStringLiteral("COALESCE(AK.%1, 0) - (%2)")
                                .arg(column, caseWhen(QStringLiteral("PREV.NR_F_KORYG IS NULL"),
                                                      correctedDocument(column),
                                                      QStringLiteral("COALESCE(PK.%1, 0)")
                                                              .arg(column))));
    return ViewAmounts::select(
            values, QStringLiteral(" FROM FAKTURY_KORYG AMD\n")
                            + kindRow(QStringLiteral("AK"), "K", QStringLiteral("AMD.NR_F_KORYG"))
                            + QStringLiteral(" LEFT JOIN FAKTURY_KORYG PREV ON PREV.NR_F_KORYG = "
                                             "AMD.NR_KOREKTY_POPRZ\n")
                            + kindRow(QStringLiteral("PK"), "K", QStringLiteral("PREV.NR_F_KORYG"))
                            + correctedDocumentJoins() + QStringLiteral(" WHERE ")
                            + countedCorrection(QStringLiteral("AMD")));
}

// Writes the trigger that settles the marks when a transaction commits. For each marked document
// it empties the fresh rows, works them out, stores a correction's state before, removes the
// stored row if it differs, inserts the fresh one where none is left, and last stores the
// correction's change. The state before has to be read while the old rows still stand, and the
// change after the new row is in place; exchanging these steps would measure the change from the
// wrong figures.
QString commitTrigger()
{
    QString work;
    for (const QString &kind : kinds()) {
        // An advance invoice's rows walk its chain: more contexts than the
        // trigger's one request may hold, so a procedure of their own works
        // them out.
        if (kind == QLatin1String("P")) {
            work += QStringLiteral("  IF (R = '%1') THEN\n  EXECUTE PROCEDURE %2(:N);\n")
                            .arg(kind, s_advanceProcedure);
            continue;
        }
        // When the select finds nothing for the document, no fresh row is made, and the later
        // steps then remove its stored row and insert none.
        work += QStringLiteral("  IF (R = '%1') THEN\n  INSERT INTO %2 (%3)\n%4;\n")
                        .arg(kind, s_fresh, columns().join(QLatin1String(", ")),
                             rowsSelect(kind, Conversion::Once, AdvanceRule::Settled,
                                        QStringLiteral(":N")));
    }
    // A row stays as booked when the document's figures in its currency, its
    // quote and the split of its other rates are what they were (a line moved
    // between two rates without a field of their own changes the split alone).
    QStringList same = {QStringLiteral("W.RODZAJ_DOK = D.RODZAJ_DOK"),
                        QStringLiteral("W.NR_DOK = D.NR_DOK")};
    // The register buckets in złoty are left out of the comparison. Rows from fillAsBooked were
    // converted by FourPlacesFirst, while this trigger converts by Once; comparing the converted
    // amounts could replace the booked figures of a document saved again without a change. IS NOT
    // DISTINCT FROM lets two nulls count as equal, as in the split of purchases.
    for (const QString &column : QStringList{QStringLiteral("KURS"), QStringLiteral("PRZELICZNIK")}
                                         + s_currencyColumns + s_fileColumns + splitColumns())
        same << QStringLiteral("W.%1 IS NOT DISTINCT FROM D.%1").arg(column);
    const QString all = columns().join(QLatin1String(", "));
    QStringList fromFresh;
    for (const QString &column : columns())
        fromFresh << QStringLiteral("W.") + column;
    const QString kept = same.join(QLatin1String(" AND "));
    // A correction's own change: worked out again unless its state after it
    // stayed as booked and its change is stored. Its booked state before is
    // stored once, when the change is first worked out.
    struct Chain
    {
        const char *kind;
        const char *change;
        const char *before;
        QString exists;
        QStringList columns;
        QString beforeSelect;
        QString changeSelect;
    };
    const Chain chains[] = {
        {"K", "C", "B",
         QStringLiteral("EXISTS (SELECT 1 FROM FAKTURY_KORYG WHERE NR_F_KORYG = :N AND %1)")
                 .arg(countedCorrection(QStringLiteral("FAKTURY_KORYG"))),
         changeColumns(), bookedBeforeSelect(QStringLiteral(":N")),
         changeSelect(QStringLiteral(":N"))},
        {"R", "S", "T",
         QStringLiteral("EXISTS (SELECT 1 FROM FAKTURY_KORYG_RR WHERE NR_F_KORYG = :N)"),
         rrChangeColumns(), rrBookedBeforeSelect(QStringLiteral(":N")),
         rrChangeSelect(QStringLiteral(":N"))}};
    QString before;
    QString after;
    for (const Chain &chain : chains) {
        // KEPT alone is not enough: a correction can have an unchanged state and no stored change
        // yet, and then the change is still to be worked out.
        const QString changeKept =
                QStringLiteral("KEPT = 1 AND EXISTS (SELECT 1 FROM %1 WHERE RODZAJ_DOK = '%2'"
                               " AND NR_DOK = :N)")
                        .arg(s_table, QLatin1String(chain.change));
        const QString columnList = chain.columns.join(QLatin1String(", "));
        // KEPT is set when the stored row equals the fresh one, or when there is neither. This has
        // to be found out now, because after the replacement the two agree in any case. The state
        // before is inserted only if none is stored, so a correction saved again keeps measuring
        // from the same state: with 100.00 before, states of 80.00 and then 70.00 give changes of
        // -20.00 and then -30.00.
        before += QStringLiteral(
                          "  IF (R = '%1') THEN\n  BEGIN\n"
                          "   IF (EXISTS (SELECT 1 FROM %2 D JOIN %3 W ON %4 WHERE"
                          " D.RODZAJ_DOK = :R AND D.NR_DOK = :N) OR (NOT EXISTS (SELECT 1 FROM"
                          " %2 D WHERE D.RODZAJ_DOK = :R AND D.NR_DOK = :N) AND NOT EXISTS"
                          " (SELECT 1 FROM %3))) THEN KEPT = 1;\n")
                          .arg(QLatin1String(chain.kind), s_table, s_fresh, kept)
                  + QStringLiteral("   IF (%1 AND NOT (%2) AND NOT EXISTS (SELECT 1 FROM %3 WHERE"
                                   " RODZAJ_DOK = '%4' AND NR_DOK = :N)) THEN\n"
                                   "   INSERT INTO %3 (%5)\n%6;\n  END\n")
                            .arg(chain.exists, changeKept, s_table, QLatin1String(chain.before),
                                 columnList, chain.beforeSelect);
        // A correction that no longer counts loses both its state before and its change. One whose
        // change is not kept has only the change deleted and worked out anew, from the state
        // before, which stays, and from the K or R row just stored.
        after += QStringLiteral("  IF (R = '%1' AND NOT (%2)) THEN\n"
                                "   DELETE FROM %3 WHERE RODZAJ_DOK IN ('%4', '%5') AND"
                                " NR_DOK = :N;\n"
                                "  ELSE IF (R = '%1' AND NOT (%6)) THEN\n  BEGIN\n"
                                "   DELETE FROM %3 WHERE RODZAJ_DOK = '%5' AND NR_DOK = :N;\n")
                         .arg(QLatin1String(chain.kind), chain.exists, s_table,
                              QLatin1String(chain.before), QLatin1String(chain.change),
                              changeKept)
                 + QStringLiteral("   INSERT INTO %1 (%2)\n%3;\n  END\n")
                           .arg(s_table, columnList, chain.changeSelect);
    }
    // Marks of the corrections come last: their change is measured against
    // the documents' figures as this commit leaves them.
    return QStringLiteral(
                   "CREATE OR ALTER TRIGGER KWOTY_PRZY_ZATWIERDZENIU ACTIVE ON TRANSACTION COMMIT"
                   " POSITION 100 AS\n"
                   " DECLARE VARIABLE R VARCHAR(1);\n"
                   " DECLARE VARIABLE N VARCHAR(25);\n"
                   " DECLARE VARIABLE KEPT SMALLINT;\n"
                   "BEGIN\n"
                   " FOR SELECT RODZAJ_DOK, NR_DOK FROM %1 GROUP BY RODZAJ_DOK, NR_DOK"
                   " ORDER BY CASE WHEN RODZAJ_DOK IN ('K', 'R') THEN 1 ELSE 0 END, RODZAJ_DOK,"
                   " NR_DOK INTO :R, :N DO\n"
                   " BEGIN\n"
                   "  DELETE FROM %2;\n"
                   "%3"
                   "  KEPT = 0;\n"
                   "%8"
                   "  DELETE FROM %4 D WHERE D.RODZAJ_DOK = :R AND D.NR_DOK = :N AND NOT EXISTS"
                   " (SELECT 1 FROM %2 W WHERE %5);\n"
                   "  INSERT INTO %4 (%6) SELECT %7 FROM %2 W WHERE NOT EXISTS"
                   " (SELECT 1 FROM %4 D WHERE D.RODZAJ_DOK = W.RODZAJ_DOK"
                   " AND D.NR_DOK = W.NR_DOK);\n"
                   "%9"
                   " END\n"
                   "END")
            .arg(s_marks, s_fresh, work, s_table, kept, all, fromFresh.join(QLatin1String(", ")),
                 before, after);
}

// Does for kind P what the inserts inside the commit trigger do for the other kinds. The rows go
// into the temporary table, which the trigger reads in the same transaction. The procedure must
// exist before the trigger that calls it is created.
QString advanceProcedure()
{
    return QStringLiteral("CREATE OR ALTER PROCEDURE %1 (N VARCHAR(25)) AS\n"
                          "BEGIN\n"
                          " INSERT INTO %2 (%3)\n%4;\n"
                          "END")
            .arg(s_advanceProcedure, s_fresh, columns().join(QLatin1String(", ")),
                 rowsSelect(QStringLiteral("P"), Conversion::Once, AdvanceRule::Settled,
                            QStringLiteral(":N")));
}

// With ON COMMIT DELETE ROWS each transaction sees only its own rows, and they vanish when it
// ends. So the marks need no clearing, and users working at the same time do not meet each
// other's.
QString temporaryTable(const QString &name, const QStringList &definitions)
{
    return QStringLiteral("CREATE GLOBAL TEMPORARY TABLE %1 (%2) ON COMMIT DELETE ROWS")
            .arg(name, definitions.join(QLatin1String(", ")));
}

bool tableExists(SchemaConnection &connection, const QString &name);

} // namespace

// The kinds that rowsSelect can work out. C, B, S and T are absent because they derive from these
// rows; a loop over this list would otherwise ask kindSource for kinds it does not know.
const QStringList &kinds()
{
    static const QStringList list = {QStringLiteral("F"), QStringLiteral("E"),
                                     QStringLiteral("Z"), QStringLiteral("P"),
                                     QStringLiteral("K"), QStringLiteral("Q"),
                                     QStringLiteral("R")};
    return list;
}

// The order is tied to rowsSelect, which gives its values by position: kind, number, quote, then
// the currency buckets, the invoice file's fields, the złoty buckets and the split. A column moved
// here without its value there would store amounts under the wrong name.
const QStringList &columns()
{
    static const QStringList list = QStringList{QStringLiteral("RODZAJ_DOK"),
                                                QStringLiteral("NR_DOK"), QStringLiteral("KURS"),
                                                QStringLiteral("PRZELICZNIK")}
                                     + s_currencyColumns + s_fileColumns
                                     + ViewAmounts::registerBucketColumns() + splitColumns();
    return list;
}

const QStringList &otherRateSplitColumns()
{
    static const QStringList list = splitColumns();
    return list;
}

const QStringList &fileColumns()
{
    return s_fileColumns;
}

const QStringList &changeColumns()
{
    static const QStringList list = rrChangeColumns() + s_fileColumns + splitColumns();
    return list;
}

const QStringList &rrChangeColumns()
{
    static const QStringList list = QStringList{QStringLiteral("RODZAJ_DOK"),
                                                QStringLiteral("NR_DOK"), QStringLiteral("KURS"),
                                                QStringLiteral("PRZELICZNIK")}
                                     + ViewAmounts::registerBucketColumns();
    return list;
}

const QStringList &addedColumns()
{
    static const QStringList list = splitColumns();
    return list;
}

// Works from the stored rows of the corrections and of the corrected documents, so those must be
// filled first. The B rows are deleted with the changes and not filled: the commit trigger derives
// one from state and change when the correction is next saved with other figures.
bool fillChangesAsBooked(SchemaConnection &connection)
{
    return connection.useDynamic(QStringLiteral("DELETE FROM %1 WHERE RODZAJ_DOK IN ('B', 'C')")
                                         .arg(s_table),
                                 false, true)
           && connection.useDynamic(QStringLiteral("INSERT INTO %1 (%2)\n%3")
                                            .arg(s_table,
                                                 rrChangeColumns().join(QLatin1String(", ")),
                                                 changesAsBookedSelect()),
                                    false, true);
}

bool fillFileChangesAsBooked(SchemaConnection &connection)
{
    // The sales corrections' changes in the invoice file's fields and in
    // JPK_VAT's split, as the files stated them; then the states they were
    // opened from, where stored: the state after less the change, as a
    // correction saved again measures its change from.
    QStringList fileSet;
    QStringList beforeValues = {QStringLiteral("H.NR_F_KORYG")};
    for (const QString &column : s_fileColumns) {
        // The source selects name the fields without their prefix, so it is cut off by its length:
        // four characters turn JPK_N23 into N23, and for the split below eight turn JPK_VAT_N19
        // into N19. A prefix of another length would need another number here.
        fileSet << QStringLiteral("%1 = S.%2").arg(column, column.mid(4));
        beforeValues << cast2(QStringLiteral("COALESCE(K.%1, 0) - COALESCE(C.%1, 0)").arg(column))
                                + QStringLiteral(" AS ") + column;
    }
    QStringList splitSet;
    QStringList beforeSet;
    for (const QString &column : splitColumns()) {
        splitSet << QStringLiteral("%1 = S.%2").arg(column, column.mid(8));
        beforeValues << cast2(QStringLiteral("COALESCE(KS.%1, 0) - COALESCE(C.%2, 0)")
                                      .arg(column.mid(8), column))
                                + QStringLiteral(" AS ") + column;
    }
    for (const QString &column : s_fileColumns + splitColumns())
        beforeSet << QStringLiteral("%1 = S.%1").arg(column);
    const QString before = ViewAmounts::select(
            beforeValues,
            QStringLiteral(" FROM FAKTURY_KORYG H\n") + kindRow(QStringLiteral("K"), "K", QStringLiteral("H.NR_F_KORYG"))
                    + kindRow(QStringLiteral("C"), "C", QStringLiteral("H.NR_F_KORYG"))
                    + QStringLiteral(" LEFT JOIN (%1) KS ON KS.NR_FAKTURY = H.NR_F_KORYG")
                              .arg(JpkViews::otherRatesInPln('K')));
    // Only rows already stored are updated: a correction without a row of the given kind is passed
    // over, and no row is added.
    auto merge = [&](const char *kind, const QString &source, const QStringList &set) {
        return connection.useDynamic(
                QStringLiteral("MERGE INTO %1 D USING (%2) S ON D.RODZAJ_DOK = '%3' AND"
                               " D.NR_DOK = S.NR_F_KORYG WHEN MATCHED THEN UPDATE SET %4")
                        .arg(s_table, source, QLatin1String(kind), set.join(QLatin1String(", "))),
                false, true);
    };
    // Both merges into C come before the one into B, whose select subtracts the changes they have
    // just set. The first statement that fails ends the chain, and the caller gets false. The T
    // rows are deleted and not filled, as the commit trigger works them out when they are needed.
    return merge("C", JpkViews::correctionFieldsAsBooked(), fileSet)
           && merge("C", JpkViews::correctionOtherRatesAsBooked(), splitSet)
           && merge("B", before, beforeSet)
           // The RR purchase corrections' changes as the registers booked them.
           && connection.useDynamic(
                   QStringLiteral("DELETE FROM %1 WHERE RODZAJ_DOK IN ('S', 'T')").arg(s_table),
                   false, true)
           && connection.useDynamic(QStringLiteral("INSERT INTO %1 (%2)\n%3")
                                            .arg(s_table,
                                                 rrChangeColumns().join(QLatin1String(", ")),
                                                 rrChangesAsBookedSelect()),
                                    false, true);
}

// The select behind every row of kinds(): it adds a document's rate sums up into buckets and
// fields and groups them by document. The commit trigger passes :N and gets its one document,
// while the fills give no number and take the whole kind. Each value added here needs its column
// at the same place in columns().
QString rowsSelect(const QString &kind, Conversion conversion, AdvanceRule advances,
                   const QString &onlyNumber)
{
    const KindSource source = kindSource(kind, onlyNumber, advances);
    const QString h = QStringLiteral("FKT");
    // The register buckets: code of the rate's bucket, and whether the bucket
    // holds the net (else the VAT).
    struct Bucket
    {
        int code;
        bool net;
    };
    // Codes 1 to 7 stand in the order of the net columns, so 1 goes to WAL_NETTO_23, 4 to
    // WAL_NETTO_0 and 7 to WAL_NETTO_X. VAT has entries only for 1, 2, 3 and 7, which makes eleven
    // in all, as many as s_currencyColumns.
    const Bucket buckets[] = {{1, true},  {2, true},  {3, true},  {4, true},
                              {5, true},  {6, true},  {7, true},  {1, false},
                              {2, false}, {3, false}, {7, false}};
    QStringList values = {QStringLiteral("'%1'").arg(kind), QStringLiteral("S.NR_FAKTURY"),
                          ViewAmounts::quoteOf(h), ViewAmounts::unitsOf(h)};
    auto amount = [](bool net) {
        return net ? QStringLiteral("S.NETTO") : QStringLiteral("S.KWOTAVAT");
    };
    auto inBucket = [](int code) { return QStringLiteral("S.KOD_STAWKI = %1").arg(code); };
    for (const Bucket &b : buckets)
        values << QStringLiteral("SUM(%1)").arg(
                caseWhen(inBucket(b.code), amount(b.net), QStringLiteral("0.0")));
    // Rates are in hundredths of a percent, 2300 being 23 %. These fields go by the rate and not
    // by the bucket code: a row of code 7 at 2200 counts in JPK_N23, while the register keeps it
    // in WAL_NETTO_X. That is why the test for the other rates names the rates already taken;
    // without it such a row would be counted twice.
    const QString basic = QStringLiteral("S.STAWKA IN (2300, 2200)");
    const QString first = QStringLiteral("S.STAWKA IN (800, 700)");
    const QString second = QStringLiteral("S.STAWKA = 500");
    const QString other =
            QStringLiteral("S.KOD_STAWKI = 7 AND S.STAWKA NOT IN (2300, 2200, 800, 700, 500)");
    auto field = [](const QString &test, const char *column) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN S.%2 ELSE 0 END)")
                .arg(test, QLatin1String(column));
    };
    // Must follow s_fileColumns: net and VAT for each of the four groups of rates, then the net
    // alone for codes 5, 6 and 4, that is exempt, not subject and 0 %.
    values << field(basic, "NETTO") << field(basic, "KWOTAVAT") << field(first, "NETTO")
           << field(first, "KWOTAVAT") << field(second, "NETTO") << field(second, "KWOTAVAT")
           << field(other, "NETTO") << field(other, "KWOTAVAT")
           << field(inBucket(5), "NETTO") << field(inBucket(6), "NETTO")
           << field(inBucket(4), "NETTO");
    for (const Bucket &b : buckets) {
        // With Once the amount of each row of S is converted and the results are added; otherwise
        // the amounts are added first and their sum is converted.
        if (conversion == Conversion::Once) {
            values << QStringLiteral("SUM(%1)").arg(
                    caseWhen(inBucket(b.code), ViewAmounts::inPlnOnce(amount(b.net), h),
                             QStringLiteral("0.0")));
        } else {
            values << ViewAmounts::inPln(
                    QStringLiteral("SUM(%1)").arg(caseWhen(inBucket(b.code), amount(b.net),
                                                           QStringLiteral("0.0"))),
                    h);
        }
    }
    // The other rates split by JPK_VAT's fields: each field's sum in the
    // currency converted once. Purchases have none.
    const bool sales = kind != QLatin1String("Q") && kind != QLatin1String("R");
    for (const QString &sum : JpkViews::otherRateSums(QStringLiteral("S"))) {
        // Sales give zero where there is nothing to split, so null keeps its meaning of not yet
        // worked out, which fillOtherRatesAsFiled tests. Purchases give typed nulls, as each
        // column still needs a value at its place.
        values << (sales ? QStringLiteral("COALESCE(%1, 0)")
                                   .arg(ViewAmounts::inPlnOnce(sum, h))
                         : QStringLiteral("CAST(NULL AS NUMERIC(18,2))"));
    }
    // The quote's columns stand in GROUP BY because the select uses them outside the sums. The
    // header is joined from the left, so lines whose header is missing are not dropped by the
    // join.
    return ViewAmounts::select(
            values,
            QStringLiteral(" FROM (\n%1\n) S\n LEFT JOIN %2 FKT ON FKT.%3 = S.NR_FAKTURY\n"
                           " GROUP BY S.NR_FAKTURY, FKT.KURS_WALUTY, FKT.KURS, FKT.PRZELICZNIK")
                    .arg(BucketViews::rateSums(source.lines), source.header, source.headerKey));
}

bool createTable(SchemaConnection &connection)
{
    const TableDefinition *table = MainSchema::table(s_table);
    return table && connection.useDynamic(table->createStatement(), true, true);
}

// The temporary tables come first, then the row triggers, the procedure and the commit trigger,
// because each text names objects that must exist when it is compiled. Triggers and the procedure
// are replaced on every run through CREATE OR ALTER, while the tables are created only where they
// are missing. After the first failure nothing more is run.
bool createUpkeep(SchemaConnection &connection)
{
    const TableDefinition *table = MainSchema::table(s_table);
    if (!table)
        return false;
    // The rows worked out for a document: its own figures, without the
    // columns only a correction's change and its state before use.
    QStringList definitions;
    for (const ColumnDefinition &column : table->columns) {
        if (columns().contains(QLatin1String(column.name)))
            definitions << QStringLiteral("%1 %2").arg(QLatin1String(column.name), column.sqlType());
    }
    bool ok = true;
    if (!tableExists(connection, s_marks))
        ok = connection.useDynamic(
                temporaryTable(s_marks, {QStringLiteral("RODZAJ_DOK VARCHAR(1)"),
                                         QStringLiteral("NR_DOK VARCHAR(25)")}),
                false, true);
    if (ok && !tableExists(connection, s_fresh))
        ok = connection.useDynamic(temporaryTable(s_fresh, definitions), false, true);
    for (const MarkedTable &marked : markedTables())
        ok = ok && connection.useDynamic(markTrigger(marked), false, true);
    ok = ok && connection.useDynamic(advanceProcedure(), false, true);
    ok = ok && connection.useDynamic(commitTrigger(), false, true);
    return ok && connection.reconnect();
}

// Empties the whole table, the corrections' changes and states before included, so the fills of
// the changes have to run after it. The commit trigger works by Once and Settled instead, and
// leaves these rows alone while a document's figures in its currency, its quote and its split stay
// the same.
bool fillAsBooked(SchemaConnection &connection)
{
    if (!connection.useDynamic(QStringLiteral("DELETE FROM ") + s_table, false, true))
        return false;
    for (const QString &kind : kinds()) {
        if (!connection.useDynamic(QStringLiteral("INSERT INTO %1 (%2)\n%3")
                                           .arg(s_table, columns().join(QLatin1String(", ")),
                                                rowsSelect(kind, Conversion::FourPlacesFirst,
                                                           AdvanceRule::SpreadAfresh)),
                                   false, true))
            return false;
    }
    return true;
}

bool fillOtherRatesAsFiled(SchemaConnection &connection, AdvanceRule advances,
                           bool onlyMissing)
{
    QStringList set;
    for (const QString &column : splitColumns())
        set << QStringLiteral("%1 = S.%1").arg(column);
    for (const char *kind : {"F", "E", "Z", "P", "K"}) {
        // The list of columns() names the select's values by position for the join and the SET.
        // One column, JPK_VAT_N19, is enough to tell a missing split, since rowsSelect gives sales
        // all their split values together and none of them null. Q and R are not among the kinds
        // here, as their split stays null.
        if (!connection.useDynamic(
                    QStringLiteral("MERGE INTO %1 D USING (%2) S (%3) ON D.RODZAJ_DOK ="
                                   " S.RODZAJ_DOK AND D.NR_DOK = S.NR_DOK"
                                   " WHEN MATCHED%5 THEN UPDATE SET %4")
                            .arg(s_table,
                                 rowsSelect(QLatin1String(kind), Conversion::Once, advances),
                                 columns().join(QLatin1String(", ")),
                                 set.join(QLatin1String(", ")),
                                 onlyMissing ? QStringLiteral(" AND D.JPK_VAT_N19 IS NULL")
                                             : QString()),
                    false, true))
            return false;
    }
    return true;
}

namespace {

// Unquoted names are stored in capitals in RDB$RELATIONS, so the name must be given in capitals,
// as the constants are. A query that fails gives false too, and the caller then tries to create
// the table.
bool tableExists(SchemaConnection &connection, const QString &name)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
    query.addBindValue(name);
    return query.exec() && query.next();
}

} // namespace

} // namespace StoredFigures
