#pragma once

#include <documents/goodssource.h>
#include <masterdata/dbcontext.h>

// The document model's goods look-up over the goods register (TOWARY) and the
// program-wide stock-keeping switch: on the given connection, or on the data
// module's main connection of the moment.
class TowarGoodsSource : public GoodsSource
{
public:
    TowarGoodsSource() = default;
    explicit TowarGoodsSource(const DbContext &context);

    bool isWarehouseMode() const override;
    std::optional<GoodsRecord> find(const QString &ident) const override;
    std::optional<GoodsRecord> find(const QString &ident, const QString &name) const override;

private:
    DbContext context() const;

    DbContext m_context;
    bool m_ownContext = false;
};
