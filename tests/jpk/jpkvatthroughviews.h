#pragma once

#include <jpk/jpkvat.h>
#include <masterdata/purchaser.h>

#include <QString>
#include <QStringList>
#include <QVariantList>

// JPK_VAT read through the register views the registers and statements print
// (the sales register and the purchase statement of the month), as the
// versions before the figures were stored wrote it: the tests compare the
// program's direct reads of the month with it. Each row gets what the writer
// reads beside the register's columns: the party's record, the kind of the
// invoice a correction corrects, and no kind of a missing stored row (the
// purchase statement's view works out a purchase without one itself).
class JpkVatThroughViews : public JpkVat
{
protected:
    Read salesRead(const QVariantList &period) const override
    {
        return {QStringLiteral("SELECT INV.*, CASE WHEN D.NR_FAKTURY IS NOT NULL THEN"
                               " COALESCE(D.RODZAJ, 0) END AS RODZAJ_KORYGOWANEJ, %1"
                               " FROM V_REJESTR_FAKTUR_ALL_SUMAN INV"
                               " LEFT JOIN FAKTURY_KORYG COR ON INV.RODZAJ = 254"
                               " AND COR.NR_F_KORYG = INV.NR_FAKTURY"
                               " AND COR.RODZAJ_KOR IN ('F', 'False')"
                               " LEFT JOIN FAKTURY D ON D.NR_FAKTURY = COR.NR_FAKTURY"
                               "%2 WHERE INV.DATA_WYST >= ? AND INV.DATA_WYST <= ?"
                               " AND INV.ID_SPRZEDAWCY = ? ORDER BY INV.DATA_WYST, INV.NR_FAKTURY")
                        .arg(partyColumns(), partyJoin(QStringLiteral("IDENT_KONTRAHENTA_DANE"))),
                period,
                {}};
    }
    Read purchasesRead(const QVariantList &period) const override
    {
        return {QStringLiteral("SELECT INV.*, CAST(NULL AS CHAR(1)) AS BEZ_KWOT, %1"
                               " FROM V_ZESTAWIENIE_FAKTUR_ZAK INV%2"
                               " WHERE INV.DATA_WYST >= ? AND INV.DATA_WYST <= ?"
                               " AND INV.ID_SPRZEDAWCY = ? ORDER BY INV.DATA_WYST, INV.NR_FAKTURY")
                        .arg(partyColumns(), partyJoin(QStringLiteral("ID_KONTRAHENTA_DANE"))),
                period,
                {}};
    }

private:
    static QString partyColumns()
    {
        QStringList columns;
        for (const QString &column : Purchaser::nameAndAddressColumns())
            columns << QStringLiteral("P.%1 AS P_%1").arg(column);
        return columns.join(QLatin1String(", "));
    }
    static QString partyJoin(const QString &key)
    {
        return QStringLiteral(" LEFT JOIN KONTRAHENCI P ON P.IDENT = INV.%1").arg(key);
    }
};
