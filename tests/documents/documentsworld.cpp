/*
 * Sets up the global state that the document model reads, and takes it down again. The constructor
 * resets precision and print settings, installs a configuration for edition 1 and makes the goods
 * member the goods source. Tests fill that source through add, and lookups walk its list in
 * insertion order.
 */
#include "documentsworld.h"

#include <documents/precision.h>
#include <documents/printsettings.h>
#include <frame/configuration.h>

#include <QCoreApplication>

// The reference points into the list, so finish with it before the next add, which may move the
// records.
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
    setEdition(1);
    setGoodsSource(&goods);
}

// The installed pointers lead to members that are destroyed after this body, so both are withdrawn
// first.
DocumentsWorld::~DocumentsWorld()
{
    setGoodsSource(nullptr);
    setConfiguration(nullptr);
    resetPrintSettings();
    resetPrecision();
}

void DocumentsWorld::Release::operator()(IConfiguration *configuration) const
{
    configuration->release();
}

void DocumentsWorld::setEdition(int edition)
{
    m_configuration.reset(newConfiguration(edition, programVersion(),
                                           QCoreApplication::applicationFilePath()));
    setConfiguration(m_configuration.get());
}
