#pragma once

#include <QString>
#include <QStringList>

// The parts of the reporting views' statements, and those that put amounts
// into złoty and into the registers' rate buckets.
//
// An amount is converted at the rate its own document kept (the quote over
// the units it is quoted for, or KURS for an older row). The engine's exact
// arithmetic holds 18 digits: the amount is split into the whole units of
// the multiplier and what is left of them, so no product grows past the
// złoty value itself, and the result is the product the engine would give
// if it could hold amount times quote, to 8 places.
namespace ViewAmounts {

// "CREATE VIEW name (columns) AS body ;" and " SELECT values from".
QString createView(const QString &name, const QStringList &columns, const QString &body);
QString select(const QStringList &values, const QString &from);
QString cast2(const QString &expression);
QString caseWhen(const QString &condition, const QString &then, const QString &otherwise);
// The party a document of alias names: its version of the party
// (ID_KONTRAHENTA2) when it keeps one, else ID_KONTRAHENTA.
QString purchaserVersion(const QString &alias);
// amount (an SQL expression) times the rate of the document under alias.
QString times(const QString &amount, const QString &alias);
// An amount converted into złoty at alias's rate, rounded as a document
// rounds it: to 4 places first, then to grosze.
QString inPln(const QString &amount, const QString &alias);
QString converted(const QString &alias, const QString &column);
// An amount converted into złoty at alias's rate and rounded once to the
// grosz, half away from zero: the exact product is rounded, never a value
// already rounded to other places.
QString inPlnOnce(const QString &amount, const QString &alias);
// The quote of the document under alias and the units it is quoted for.
QString quoteOf(const QString &alias);
QString unitsOf(const QString &alias);

// A document's totals in złoty as its register row (alias REJ, found by
// `key`) holds them: the sums of its rate buckets. A document without lines
// has no register row; its header's totals (alias `header`), converted, stand
// for it. The registers' statements and the tax book read a document so.
struct Totals
{
    QString net;
    QString vat;
    QString gross;
};
Totals registerTotals(const QString &key, const QString &header);
// The net and VAT of a document's header (alias) converted into złoty at its
// rate: what its registers book when it has no stored figures.
QString headerNet(const QString &header);
QString headerVat(const QString &header);

// The eleven bucket columns of the register rows.
const QStringList &registerBucketColumns();
// The eleven register bucket values of one document: its rate buckets
// (alias `items`, the document's net and VAT per rate in its currency),
// each converted at the rate of `rateAlias`. Every state of a document, an
// invoice and each state after one of its corrections alike, is valued so.
QStringList registerBuckets(const QString &items, const QString &rateAlias);
// The net and VAT sums of the eleven register buckets of alias: the seven
// net buckets and the four VAT ones. With missingAsZero a bucket without
// amounts adds nothing; without, it leaves the sum without amounts.
QString bucketNet(const QString &alias, bool missingAsZero = false);
QString bucketVat(const QString &alias, bool missingAsZero = false);
// A view of rows with `keys` (names), then the totals named in `totals`
// (KWOTA_NETTO, KWOTA_VAT, KWOTA_BRUTTO, in the order given) and the eleven
// buckets, over `inner`, a SELECT (or a union of them) of the keys and the
// eleven buckets: each row's totals are the sums of its buckets, so its
// gross is its net plus its VAT. With missingAsZero a bucket without
// amounts adds nothing to them; without, it leaves the totals without amounts
// (a correction whose document is missing).
QString bucketRowView(const QString &name, const QStringList &keys, const QStringList &totals,
                      const QString &inner, bool missingAsZero);
// `inner` (a SELECT of `columns` values, or a union of them) as a derived
// table whose values are worked out once a row. The engine puts a derived
// table's expressions in place of each reference to its columns, so a column
// read several times (a bucket and the totals that add it up) would be
// reckoned again each time; a union's rows are copied out once, and the empty
// second branch makes one of any SELECT without changing its rows or types.
QString evaluatedOnce(const QString &inner, int columns);

} // namespace ViewAmounts
