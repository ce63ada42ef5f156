#pragma once

#include <QString>

// One rate of a document's VAT summary. Its VAT is always recomputed from the
// rate's accumulated total and rounded to 2 places.
class VatRate
{
public:
    VatRate() = default;
    explicit VatRate(const QString &vat) : m_vat(vat) {}

    QString getVat() const { return m_vat; }
    double getNetto() const { return m_netto; }
    double getBrutto() const { return m_brutto; }
    double getKwotaVat() const { return m_kwotaVat; }

    // Adds a line's net (gross) and completes VAT and gross (net) from the total.
    void addNetto(double amount);
    void addBrutto(double amount);
    // Multiplies the three amounts by -1.
    void negate();
    // Subtracts the other's amounts when both have the same rate text.
    void subtract(const VatRate &other);

private:
    QString m_vat;
    double m_netto = 0;
    double m_brutto = 0;
    double m_kwotaVat = 0;
};
