#pragma once

#include <documents/goodssource.h>
#include <masterdata/dbcontext.h>

// The document model's goods look-up over the goods register (TOWARY) and the
// program-wide stock-keeping switch, on the given connection.
class TowarGoodsSource : public GoodsSource
{
public:
    explicit TowarGoodsSource(const DbContext &context = DbContext::main());

    bool isWarehouseMode() const override;
    std::optional<GoodsRecord> find(const QString &ident) const override;
    std::optional<GoodsRecord> find(const QString &ident, const QString &name) const override;

private:
    DbContext m_context;
};
