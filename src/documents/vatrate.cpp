/*
 * Keeps the net, gross and VAT of one rate in step: each addition moves one running total and
 * splits that whole total anew, instead of summing VAT rounded per line.
 */
#include "vatrate.h"

#include <frame/amounts.h>

void VatRate::addNetto(double amount)
{
    m_netto += amount;
    splitVat(0, m_vat, m_kwotaVat, m_netto, m_brutto, 2);
}

void VatRate::addBrutto(double amount)
{
    m_brutto += amount;
    splitVat(1, m_vat, m_kwotaVat, m_netto, m_brutto, 2);
}

void VatRate::negate()
{
    m_netto = -m_netto;
    m_brutto = -m_brutto;
    m_kwotaVat = -m_kwotaVat;
}

void VatRate::subtract(const VatRate &other)
{
    if (other.m_vat != m_vat)
        return;
    m_netto -= other.m_netto;
    m_brutto -= other.m_brutto;
    m_kwotaVat -= other.m_kwotaVat;
}
