#include "vatrates.h"
#include "rowstore.h"

#include <frame/amounts.h>
#include <frame/money.h>
#include <frame/textconversions.h>

#include <algorithm>

int VatRateSums::add(const QString &rateText, double amount)
{
    int index = indexOf(rateText);
    if (index < 0) {
        rates.append(rateText);
        amounts.append(0.0);
        index = int(rates.size()) - 1;
    }
    amounts[index] += amount;
    return index;
}

int VatRateSums::indexOf(const QString &rateText) const
{
    // A document has a handful of rates: a scan beats a hash.
    for (int i = 0; i < rates.size(); ++i) {
        if (rates[i] == rateText)
            return i;
    }
    return -1;
}

void VatRates::setFromSums(const VatRateSums &sums, int basis)
{
    // A rate's VAT and other amount follow from its running total alone, so
    // one split of the total gives what a split after every line gives.
    m_entries.clear();
    m_entries.reserve(sums.rates.size());
    for (int i = 0; i < sums.rates.size(); ++i) {
        VatRate rate(sums.rates[i]);
        if (basis == 0)
            rate.addNetto(sums.amounts[i]);
        else
            rate.addBrutto(sums.amounts[i]);
        m_entries.append(rate);
    }
}

namespace {

// A rate's amounts hold four decimals at most.
Money exact(double amount)
{
    return Money::fromDouble(amount, 4);
}

// A rate's amount in the currency of the totals: converted at factor and rounded once to
// the grosz; at factor 1 the amount itself.
Money convertedPart(double amount, const Money &factor)
{
    return Money::product(exact(amount), factor, 2);
}

Money factorOf(double factor)
{
    return Money::fromDouble(factor);
}

} // namespace

// Each rate's net and VAT are converted apart, each rounded once to the grosz; its gross
// is their sum. Converting the gross and taking the net as a difference books another
// net than the register's.
double VatRates::netTotal(int, double factor) const
{
    const Money f = factorOf(factor);
    Money sum;
    for (const VatRate &rate : m_entries)
        sum += convertedPart(rate.getNetto(), f);
    return sum.toDouble();
}

double VatRates::grossTotal(int, double factor) const
{
    const Money f = factorOf(factor);
    Money sum;
    for (const VatRate &rate : m_entries)
        sum += convertedPart(rate.getNetto(), f) + convertedPart(rate.getKwotaVat(), f);
    return sum.toDouble();
}

double VatRates::vatTotal(double factor) const
{
    const Money f = factorOf(factor);
    Money sum;
    for (const VatRate &rate : m_entries)
        sum += convertedPart(rate.getKwotaVat(), f);
    return sum.toDouble();
}

void VatRates::subtract(const VatRates &other)
{
    for (const VatRate &theirs : other.m_entries) {
        auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const VatRate &rate) {
            return rate.getVat() == theirs.getVat();
        });
        if (found != m_entries.end()) {
            found->subtract(theirs);
        } else {
            VatRate negated = theirs;
            negated.negate();
            m_entries.append(negated);
        }
    }
}

void VatRates::writeTo(RowStore &table) const
{
    table.clear();
    for (const VatRate &rate : m_entries) {
        const int row = table.appendRow();
        table.setValue(row, QStringLiteral("VAT"), vatRateText(rate.getVat()));
        table.setValue(row, QStringLiteral("KwotaVat"), rate.getKwotaVat());
        table.setValue(row, QStringLiteral("Netto"), rate.getNetto());
        table.setValue(row, QStringLiteral("Brutto"), rate.getBrutto());
    }
}

void VatRates::spreadAmount(RowStore &table, double &vatSum, double &netSum,
                            double amount) const
{
    table.clear();
    Money total;
    for (const VatRate &rate : m_entries)
        total += exact(rate.getBrutto());
    const Money paid = exact(amount);
    Money given;
    Money vats;
    Money nets;
    for (int i = 0; i < m_entries.size(); ++i) {
        const VatRate &rate = m_entries.at(i);
        const bool last = i == m_entries.size() - 1;
        // The rate's share of the paid amount, rounded once to the grosz.
        Money gross;
        if (last)
            gross = paid - given;
        else if (total > Money())
            gross = Money::mulDiv(paid, exact(rate.getBrutto()), total, 2);
        given += gross;
        const Money vat = vatInGross(gross, vatRateMoney(rate.getVat()), 2);
        const Money net = gross - vat;
        vats += vat;
        nets += net;
        const int row = table.appendRow();
        table.setValue(row, QStringLiteral("VAT"), vatRateText(rate.getVat()));
        table.setValue(row, QStringLiteral("KWOTAVAT"), vat.toDouble());
        table.setValue(row, QStringLiteral("NETTO"), net.toDouble());
        table.setValue(row, QStringLiteral("BRUTTO"), gross.toDouble());
    }
    vatSum = (exact(vatSum) + vats).toDouble();
    netSum = (exact(netSum) + nets).toDouble();
}

void VatRates::settleAfter(RowStore &table, double &vatSum, double &netSum,
                           const QList<AdvancePart> &earlierParts) const
{
    table.clear();
    // The database compares rate texts as CHAR values: trailing blanks do
    // not count.
    auto sameRate = [](const QString &a, const QString &b) {
        return withoutTrailingBlanks(a) == withoutTrailingBlanks(b);
    };
    Money vatTotal;
    Money netTotal;
    // One row of the settlement: the rate's gross and VAT less what the
    // earlier invoices booked of that rate, the net their difference.
    auto settle = [&](const QString &rate, Money vat, Money gross) {
        for (const AdvancePart &part : earlierParts) {
            if (!sameRate(part.rate, rate))
                continue;
            vat -= Money::fromDouble(part.vat, 2);
            gross -= Money::fromDouble(part.gross, 2);
        }
        const Money net = gross - vat;
        vatTotal += vat;
        netTotal += net;
        const int row = table.appendRow();
        table.setValue(row, QStringLiteral("VAT"), vatRateText(rate));
        table.setValue(row, QStringLiteral("KWOTAVAT"), vat.toDouble());
        table.setValue(row, QStringLiteral("NETTO"), net.toDouble());
        table.setValue(row, QStringLiteral("BRUTTO"), gross.toDouble());
    };
    for (const VatRate &rate : m_entries)
        settle(rate.getVat(), exact(rate.getKwotaVat()).rounded(2),
               exact(rate.getBrutto()).rounded(2));
    // A rate an earlier advance invoice carried and the order no longer has
    // (its lines taken off since) is taken off too: the final invoice states
    // minus what the earlier invoices booked of it, rate by rate in the order
    // they were first met.
    QList<QString> dropped;
    for (const AdvancePart &part : earlierParts) {
        const bool kept = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                      [&](const VatRate &rate) {
                                          return sameRate(part.rate, rate.getVat());
                                      });
        const bool listed = std::any_of(dropped.cbegin(), dropped.cend(),
                                        [&](const QString &rate) {
                                            return sameRate(part.rate, rate);
                                        });
        if (!kept && !listed)
            dropped.append(withoutTrailingBlanks(part.rate));
    }
    for (const QString &rate : std::as_const(dropped))
        settle(rate, Money(), Money());
    vatSum = (exact(vatSum) + vatTotal).toDouble();
    netSum = (exact(netSum) + netTotal).toDouble();
}
