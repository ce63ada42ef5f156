#pragma once

#include <jpk/jpkvat.h>

#include <QString>
#include <QVariantList>

// JPK_VAT read through the register views the registers and statements print
// (the sales register and the purchase statement of the month), as the
// versions before the figures were stored wrote it: the tests compare the
// program's direct reads of the month with it.
class JpkVatThroughViews : public JpkVat
{
protected:
    Read salesRead(const QVariantList &period) const override
    {
        return {QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ALL_SUMAN INV WHERE"
                               " INV.DATA_WYST >= ? AND INV.DATA_WYST <= ? AND ID_SPRZEDAWCY = ?"
                               " ORDER BY INV.DATA_WYST, INV.NR_FAKTURY"),
                period,
                {}};
    }
    Read purchasesRead(const QVariantList &period) const override
    {
        return {QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ZAK INV WHERE"
                               " INV.DATA_WYST >= ? AND INV.DATA_WYST <= ? AND ID_SPRZEDAWCY = ?"
                               " ORDER BY INV.DATA_WYST, INV.NR_FAKTURY"),
                period,
                {}};
    }
};
