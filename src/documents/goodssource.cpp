/*
 * Keeps the one installed source of goods records and limits line quantities to the stock.
 * checkStock asks the source only for the stock-keeping switch; the stock itself comes from the
 * record passed in.
 */
#include "goodssource.h"

#include <platform/messagepresenter.h>

namespace {

class NoGoods : public GoodsSource
{
public:
    bool isWarehouseMode() const override { return false; }
    std::optional<GoodsRecord> find(const QString &) const override { return std::nullopt; }
    std::optional<GoodsRecord> find(const QString &, const QString &) const override
    {
        return std::nullopt;
    }
};

// Not owned: whoever installs a source must keep it alive until another one, or nullptr, replaces
// it.
const GoodsSource *s_source = nullptr;

void warn(const QString &text)
{
    MessageRequest request;
    request.icon = MessageIcon::Warning;
    request.caption = QStringLiteral("Uwaga");
    request.text = text;
    messagePresenter().present(request);
}

} // namespace

const GoodsSource &goodsSource()
{
    // Static, so the reference handed out stays valid after the call.
    static const NoGoods none;
    return s_source ? *s_source : none;
}

void setGoodsSource(const GoodsSource *source)
{
    s_source = source;
}

double checkStock(const GoodsRecord &goods, double quantity, bool skip)
{
    if (!goodsSource().isWarehouseMode() || skip || !goods.isStockKept())
        return quantity;
    if (goods.stock == 0 && quantity != 0) {
        warn(QStringLiteral("Brak towaru ( ") + goods.name + QStringLiteral(" ) w magazynie"));
        return 0;
    }
    // With a stock of 5, a quantity of 8 is cut to 5, while exactly 5 passes without a message.
    if (quantity > goods.stock) {
        warn(QStringLiteral("Brak wystarczającej ilości towaru ( ") + goods.name
             + QStringLiteral(" ) w magazynie !\nStan magazynu: ")
             + QString::number(goods.stock, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
        return goods.stock;
    }
    return quantity;
}
