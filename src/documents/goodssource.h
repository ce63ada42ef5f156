#pragma once

#include <QString>

#include <optional>

// The values of a goods record (TOWARY) that document lines read.
struct GoodsRecord
{
    QString ident;
    QString name;
    QString unit;
    QString qualityClass;
    QString description;
    QString pkwiu;
    QString vatRate = QStringLiteral("23");
    double netPrice = 0;
    double grossPrice = 0;
    double stock = 0;
    double minimum = 0;         // -1: the goods are not stock-kept
    int packageCount = 1;       // contained units of a package, 1 for single goods
    QString packageContent;     // goods a package contains; its own ident for single goods

    bool isStockKept() const { return minimum != -1; }
};

// Where the document model finds goods and the stock-keeping switch. The
// master-data side installs one over the goods table; tests install a fake.
class GoodsSource
{
public:
    virtual ~GoodsSource() = default;
    // The program-wide stock-keeping switch.
    virtual bool isWarehouseMode() const = 0;
    virtual std::optional<GoodsRecord> find(const QString &ident) const = 0;
    // The record whose identifier and name both match.
    virtual std::optional<GoodsRecord> find(const QString &ident, const QString &name) const = 0;
};

// The installed source. Until one is installed there are no goods and stock
// keeping is off.
const GoodsSource &goodsSource();
// Does not take ownership; nullptr restores the empty source.
void setGoodsSource(const GoodsSource *source);

// The quantity the stock allows for a line of the goods: unchanged when stock
// keeping is off, skip is set or the goods are not stock-kept; 0 after the
// box "Brak towaru ( X ) w magazynie" when the stock is 0 and the quantity is
// not; the stock after the box "Brak wystarczającej ilości towaru ( X ) w
// magazynie !" / "Stan magazynu: N" when the stock is below the quantity.
double checkStock(const GoodsRecord &goods, double quantity, bool skip);
