#include "aitem.h"
#include "goodssource.h"
#include "precision.h"

#include <frame/amounts.h>
#include <frame/configuration.h>

namespace {

// The line value of the basis: the unit price times the quantity, unless the line
// already holds a value from which that unit price was derived (a line value typed in,
// or read back with the unit price stored to four places). That value is kept, so that
// 1000,00 for 300 units does not turn into 300 x 3,3333 = 999,99 on the next
// recalculation.
double keptLineValue(double lineValue, double unitPrice, double quantity, int places)
{
    if (lineValue != 0 && roundTo(lineValue / quantity, 4) == roundTo(unitPrice, 4))
        return roundTo(lineValue, places);
    return roundTo(unitPrice * quantity, places);
}

} // namespace

void Aitem::calculate(int basis, const QString &defaultVat)
{
    edit();
    if (getVat().isEmpty())
        setVat(defaultVat);
    const double v = vatRateValue(getVat());
    const int p = getPrecision();
    const double quantity = getIlosc();

    if (quantity == 0) {
        setNetto(0);
        setBrutto(0);
        setKwotaVat(0);
        if (basis == 1) {
            setNettoJedn(0);
            setBruttoJedn(roundTo(getBruttoJedn(), p));
        } else {
            setBruttoJedn(0);
            setNettoJedn(roundTo(getNettoJedn(), p));
        }
    } else if (basis == 1) {
        // The line's gross is always rounded to 2 places, whatever the precision.
        setBrutto(keptLineValue(getBrutto(), getBruttoJedn(), quantity, 2));
        setKwotaVat(roundTo(getBrutto() * (v / (v + 100)), p));
        setNetto(roundTo(getBrutto() - getKwotaVat(), p));
        setNettoJedn(roundTo(getNetto() / quantity, p));
    } else {
        setNetto(keptLineValue(getNetto(), getNettoJedn(), quantity, p));
        setBrutto(roundTo(getNetto() * ((100 + v) * 0.01), p));
        setKwotaVat(roundTo(getNetto() * v * 0.01, p));
        setBruttoJedn(roundTo(getBrutto() / quantity, p));
    }
    post();
}

void Aitem::applyDiscount(int basis)
{
    edit();
    if (getRabatPr() == 0)
        setRabatPr(0);
    const double wanted = getRabatPr();
    const double contained = getRabatOld();
    const int p = getPrecision();

    // A contained discount of 100 % or more leaves no price to go back from.
    const double g = roundTo(getNettoJedn(), p);
    if (contained == 0 || contained >= 100)
        setNettoPr(g);
    else
        setNettoPr(roundTo(g / (1 - contained * 0.01), p));

    if (wanted == contained) {
        post();
        return;
    }
    if (contained >= 100) {
        setRabatOld(0);
        post();
        return;
    }
    if (wanted >= 100) {
        setRabatPr(contained);
        post();
        return;
    }
    const double price = roundTo(basis == 1 ? getBruttoJedn() : getNettoJedn(), p);
    const double undiscounted = roundTo(price / (1 - contained * 0.01), p);
    const double discounted = roundTo(undiscounted - undiscounted * wanted * 0.01, p);
    if (basis == 1)
        setBruttoJedn(discounted);
    else
        setNettoJedn(discounted);
    setRabatOld(wanted);
    post();
}

void Aitem::fillFromGoods(const QString &ident, bool limitToStock)
{
    const GoodsSource &source = goodsSource();
    const std::optional<GoodsRecord> goods = source.find(ident);
    if (!goods)
        return;
    setIdent(goods->ident);
    setNazwa(goods->name);
    setJm(goods->unit);
    setKlasa(goods->qualityClass);
    setOpis(goods->description);
    setPkwiu(goods->pkwiu);

    // The goods' numbers as the line's columns keep them (four places).
    if (limitToStock && goods->isStockKept() && goods->stock < 1)
        setIlosc(roundTo(goods->stock, 4));
    else
        setIlosc(roundTo(goods->packageCount, 4));

    setVat(getConfiguration()->editionType() == 1 ? QStringLiteral("0") : goods->vatRate);

    if (goods->packageContent == goods->ident) {
        setNettoJedn(roundTo(goods->netPrice, 4));
        setBruttoJedn(roundTo(goods->grossPrice, 4));
    } else if (const std::optional<GoodsRecord> content = source.find(goods->packageContent)) {
        setNettoJedn(roundTo(content->netPrice, 4));
        setBruttoJedn(roundTo(content->grossPrice, 4));
    }
}
