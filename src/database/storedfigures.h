#pragma once

#include <QString>
#include <QStringList>

class SchemaConnection;

// Each document's figures per rate bucket, worked out once when the document
// is stored and read as stored by the registers, the statements, the tax book
// and both audit files (table KWOTY_DOKUMENTOW, one row per document).
//
// A row holds, for one document of one kind:
// - the quote and its units it was converted at (KURS, PRZELICZNIK);
// - in the document's currency, the net and VAT of each register bucket
//   (WAL_*) and of each field of the invoice file (JPK_*), each rate's net and
//   VAT split by the document's basis and rounded once;
// - in złoty, the eleven register buckets (KWOTA_NETTO_STAWKA_23 ...
//   KWOTA_VAT_STAWKA_X): each rate's net and VAT converted apart at the quote
//   over its units and rounded once to the grosz, half away from zero, the
//   bucket the sum of its rates;
// - for the sales kinds (F, E, Z, P, K), in złoty, the register's other rates
//   (its X bucket) split by the field of JPK_VAT they are declared in
//   (JPK_VAT_N19 ... JPK_VAT_VX): each field's sum in the currency converted
//   once. The file reads them as stored.
//
// The kinds (RODZAJ_DOK): F invoices, bills, receipts and RR invoices kept
// with the sales (FAKTURY), E export invoices, Z the whole order of an
// advance invoice, P the advance received on it spread over its rates, K a
// sales correction's state after it, Q a purchase invoice, R an RR
// correction's state after it. An RR correction's change is its stored state less
// the stored state it corrected.
//
// The rows are written in the transaction of the save that changes a
// document's lines, its quote, basis or advance, whatever road the save takes:
// the tables mark the document, and the commit works out its row. A row whose
// figures in the currency and quote are unchanged keeps its złoty amounts as
// they were booked.
namespace StoredFigures {

enum class Conversion {
    // Each rate's net and VAT converted and rounded once.
    Once,
    // The rule of the registers before the figures were stored: each bucket's
    // sum converted, to four places first and then to the grosz. Only the
    // upgrade uses it, so that what was booked stays booked.
    FourPlacesFirst,
};

// Which rule spreads what was received on a final invoice after advance
// invoices over its rates.
enum class AdvanceRule {
    // The order less what the earlier invoices of its chain booked, rate by
    // rate, a rate the order no longer has taken off with a minus: the rule
    // of every document saved now.
    Settled,
    // The same on the order's own rates alone, a rate only earlier invoices
    // carried left out: how final invoices were booked and filed between
    // the two. Only the upgrade uses it.
    SettledOwnRates,
    // The final invoice's received amount spread afresh, as documents stored
    // before the chain was settled were booked and filed. Only the upgrade
    // uses it.
    SpreadAfresh,
};

// Beside them, for each sales correction of an invoice or an advance
// invoice: C its own change in złoty per register bucket (its state after
// less the booked state it was opened from; none for a correction of an
// advance invoice that is not the final one, which changes the order and not
// the money), and B that booked state, kept from its first save.

// The kinds, in the order their rows are worked out.
const QStringList &kinds();
// The columns of a row, in stored order.
const QStringList &columns();
// The SELECT of the rows of kind (columns() in order): every document of the
// kind, or with onlyNumber (an SQL value) that document alone.
QString rowsSelect(const QString &kind, Conversion conversion, AdvanceRule advances,
                   const QString &onlyNumber = QString());

// The table of the rows.
bool createTable(SchemaConnection &connection);
// The marks and the commit's work: the temporary tables and the triggers.
bool createUpkeep(SchemaConnection &connection);
// Every stored document's rows as the registers booked them before (in the
// caller's transaction; rows already there are replaced).
bool fillAsBooked(SchemaConnection &connection);
// The split of the other rates (JPK_VAT_N19 ... JPK_VAT_VX) of every stored
// document of the sales kinds, worked out from its lines as JPK_VAT read it
// before the split was stored, advance invoices' parts by the rule given (in
// the caller's transaction; other columns and the corrections' change rows
// stay as they are). With onlyMissing, only rows that hold no split yet.
bool fillOtherRatesAsFiled(SchemaConnection &connection, AdvanceRule advances,
                           bool onlyMissing);
// The columns of that split, in stored order.
const QStringList &otherRateSplitColumns();
// The fields of the invoice file a row holds in the document's currency.
const QStringList &fileColumns();

// The columns of a sales correction's change row and of its booked state
// row (kinds C and B), and of an RR purchase correction's (kinds S and T).
const QStringList &changeColumns();
const QStringList &rrChangeColumns();
// The columns added to the table after it was first made.
const QStringList &addedColumns();
// Every stored sales correction's change as the registers booked it before
// the changes were stored (in the caller's transaction; B and C rows already
// there are replaced).
bool fillChangesAsBooked(SchemaConnection &connection);
// Every stored sales correction's change in the fields of both files, and
// every RR purchase correction's change, as they were stated before those
// changes were stored (in the caller's transaction).
bool fillFileChangesAsBooked(SchemaConnection &connection);

// The advance received on each advance invoice spread over the rates of its
// order (NR_FAKTURY, VAT, NETTO, KWOTAVAT, BRUTTO), in its currency; with
// onlyNumber that invoice alone. A final invoice after advance invoices
// settles by the rule given (Settled or SettledOwnRates).
QString advanceParts(const QString &onlyNumber = QString(),
                     AdvanceRule rule = AdvanceRule::Settled);

} // namespace StoredFigures
