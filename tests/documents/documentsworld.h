#pragma once

#include <documents/goodssource.h>
#include <support/testenvironment.h>

#include <QList>

#include <memory>

class IConfiguration;

// Goods the tests make up, with the stock-keeping switch.
class FakeGoods : public GoodsSource
{
public:
    bool warehouse = false;
    QList<GoodsRecord> records;

    GoodsRecord &add(const QString &ident, const QString &name, double stock);

    bool isWarehouseMode() const override { return warehouse; }
    std::optional<GoodsRecord> find(const QString &ident) const override;
    std::optional<GoodsRecord> find(const QString &ident, const QString &name) const override;
};

// A clean world for the document model: the test environment, precision 2,
// fresh print settings, the bills edition and the fake goods installed.
class DocumentsWorld
{
public:
    DocumentsWorld();
    ~DocumentsWorld();

    // Installs the configuration of another edition.
    void setEdition(int edition);

    TestEnvironment env;
    FakeGoods goods;

private:
    struct Release
    {
        void operator()(IConfiguration *configuration) const;
    };
    std::unique_ptr<IConfiguration, Release> m_configuration;
};
