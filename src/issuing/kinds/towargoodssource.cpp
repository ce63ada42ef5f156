/*
 * Answers goods look-ups by loading a register entry into a temporary towar and copying it into a
 * plain GoodsRecord, with an empty result when the load fails.
 */
#include "towargoodssource.h"

#include <masterdata/towar.h>

static GoodsRecord recordOf(const towar &goods)
{
    GoodsRecord record;
    record.ident = goods.getIdent();
    record.name = goods.getName();
    record.unit = goods.getUnit();
    record.qualityClass = goods.getQualityClass();
    record.description = goods.getDescription();
    record.pkwiu = goods.getPkwiu();
    record.vatRate = goods.getVatRate();
    record.netPrice = goods.getNetPrice();
    record.grossPrice = goods.getGrossPrice();
    record.stock = goods.getStock();
    record.minimum = goods.getMinimum();
    record.packageCount = goods.getPackageCount();
    record.packageContent = goods.getPackageContent();
    return record;
}

TowarGoodsSource::TowarGoodsSource(const DbContext &context)
    : m_context(context), m_ownContext(true)
{
}

DbContext TowarGoodsSource::context() const
{
    // Worked out anew at each look-up, so a default-built source follows whichever connection is
    // the main one at that moment, while one built with a context keeps to it.
    return m_ownContext ? m_context : DbContext::main();
}

bool TowarGoodsSource::isWarehouseMode() const
{
    return towar::isWarehouseMode();
}

std::optional<GoodsRecord> TowarGoodsSource::find(const QString &ident) const
{
    towar goods;
    // An empty ident is answered here without a load; the overload with a name passes it on to
    // load.
    if (ident.isEmpty() || !goods.load(ident, false, context()))
        return std::nullopt;
    return recordOf(goods);
}

std::optional<GoodsRecord> TowarGoodsSource::find(const QString &ident,
                                                  const QString &name) const
{
    towar goods;
    if (!goods.load(ident, name, false, context()))
        return std::nullopt;
    return recordOf(goods);
}
