#include "documentsworld.h"

#include <documents/interimframe.h>
#include <documents/precision.h>
#include <documents/printsettings.h>

GoodsRecord &FakeGoods::add(const QString &ident, const QString &name, double stock)
{
    GoodsRecord record;
    record.ident = ident;
    record.name = name;
    record.stock = stock;
    record.packageContent = ident;
    records.append(record);
    return records.last();
}

std::optional<GoodsRecord> FakeGoods::find(const QString &ident) const
{
    for (const GoodsRecord &record : records) {
        if (record.ident == ident)
            return record;
    }
    return std::nullopt;
}

std::optional<GoodsRecord> FakeGoods::find(const QString &ident, const QString &name) const
{
    for (const GoodsRecord &record : records) {
        if (record.ident == ident && record.name == name)
            return record;
    }
    return std::nullopt;
}

DocumentsWorld::DocumentsWorld()
{
    resetPrecision();
    resetPrintSettings();
    interim::setEditionType(1);
    setGoodsSource(&goods);
}

DocumentsWorld::~DocumentsWorld()
{
    setGoodsSource(nullptr);
    interim::resetEditionType();
    resetPrintSettings();
    resetPrecision();
}
