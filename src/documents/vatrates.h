#pragma once

#include "vatrate.h"

#include <QList>
#include <QStringList>
#include <QVector>

class RowStore;

// What an earlier advance invoice of a chain booked of one rate, in the
// document's currency: the rate's text as its lines name it, net, VAT and
// gross.
struct AdvancePart
{
    QString rate;
    double net = 0;
    double vat = 0;
    double gross = 0;
};

// The lines' amounts added up per rate text, in the order in which the texts
// first came; a VAT summary is made from it with one split per rate.
struct VatRateSums
{
    QStringList rates;
    QVector<double> amounts;

    // Adds a line's amount to its rate; answers the rate's index.
    int add(const QString &rateText, double amount);
    int indexOf(const QString &rateText) const;
};

// A document's VAT summary: one entry per rate text, in the order in which the
// texts were first added (compared exactly, case and blanks included).
class VatRates
{
public:
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const VatRate &at(int i) const { return m_entries.at(i); }
    const QList<VatRate> &entries() const { return m_entries; }
    QList<VatRate>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<VatRate>::const_iterator end() const { return m_entries.cend(); }
    void clear() { m_entries.clear(); }

    // The summary of lines whose nets (basis 0) or grosses (any other basis)
    // were added up per rate: the same as adding the lines to their rates one
    // by one.
    void setFromSums(const VatRateSums &sums, int basis);

    // Totals converted by factor (1, or the exchange rate per unit): each rate's net and
    // VAT are converted apart and rounded once to 2 places, its gross is their sum, and
    // the parts are added. The basis does not change the rule.
    double netTotal(int basis, double factor) const;
    double grossTotal(int basis, double factor) const;
    double vatTotal(double factor) const;

    // This summary becomes this minus the other.
    void subtract(const VatRates &other);

    // Replaces the rows of a print table (STAWKIVAT) by the summary.
    void writeTo(RowStore &table) const;
    // Spreads an amount over the rates by their share of the gross into a
    // print table (STAWKI_VAT_ZALICZKA); the VAT and net parts are added to
    // vatSum and netSum. The gross parts add up to the amount exactly.
    void spreadAmount(RowStore &table, double &vatSum, double &netSum, double amount) const;
    // What a final invoice settles, rate by rate, into the same table: each
    // rate's gross and VAT less the parts of that rate text (trailing blanks
    // aside) the earlier advance invoices booked, the net their difference;
    // vatSum and netSum as there. A rate only the earlier invoices name (its
    // lines taken off the order since) follows the order's rates with minus
    // what they booked of it.
    void settleAfter(RowStore &table, double &vatSum, double &netSum,
                     const QList<AdvancePart> &earlierParts) const;

private:
    QList<VatRate> m_entries;
};
