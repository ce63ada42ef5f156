#include "vatrates.h"
#include "rowstore.h"

#include <frame/amounts.h>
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

double VatRates::netTotal(int basis, double factor) const
{
    double sum = 0;
    for (const VatRate &rate : m_entries) {
        if (basis != 0)
            sum += roundTo(rate.getBrutto() * factor, 2) - roundTo(factor * rate.getKwotaVat(), 2);
        else
            sum += roundTo(factor * rate.getNetto(), 2);
    }
    return sum;
}

double VatRates::grossTotal(int basis, double factor) const
{
    double sum = 0;
    for (const VatRate &rate : m_entries) {
        if (basis == 1)
            sum += roundTo(factor * rate.getBrutto(), 2);
        else
            sum += roundTo(rate.getNetto() * factor, 2) + roundTo(factor * rate.getKwotaVat(), 2);
    }
    return sum;
}

double VatRates::vatTotal(double factor) const
{
    double sum = 0;
    for (const VatRate &rate : m_entries)
        sum += roundTo(rate.getKwotaVat() * factor, 2);
    return sum;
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
    const double total = grossTotal(1, 1);
    double given = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        const VatRate &rate = m_entries.at(i);
        const double share = total > 0 ? rate.getBrutto() / total : 0;
        const bool last = i == m_entries.size() - 1;
        const double gross = last ? amount - given : roundTo(share * amount, 2);
        given += gross;
        const double v = vatRateValue(rate.getVat());
        const double vat = v == -100 ? 0.0 : roundTo(v * gross / (v + 100), 2);
        const double net = gross - vat;
        vatSum += vat;
        netSum += net;
        const int row = table.appendRow();
        table.setValue(row, QStringLiteral("VAT"), vatRateText(rate.getVat()));
        table.setValue(row, QStringLiteral("KWOTAVAT"), vat);
        table.setValue(row, QStringLiteral("NETTO"), net);
        table.setValue(row, QStringLiteral("BRUTTO"), gross);
    }
}
