#include "aitem.h"
#include "goodssource.h"
#include "precision.h"

#include <frame/amounts.h>
#include <frame/configuration.h>
#include <frame/money.h>

namespace {

// The numbers a line carries hold four decimals at most.
Money exact(double value)
{
    return Money::fromDouble(value, 4);
}

// The line value of the basis: the unit price times the quantity, rounded once, unless
// the line already holds a value from which that unit price was derived (a line value
// typed in, or read back with the unit price stored to four places). That value is kept,
// so that 1000,00 for 300 units does not turn into 300 x 3,3333 = 999,99 on the next
// recalculation.
Money keptLineValue(double lineValue, double unitPrice, const Money &quantity, int places)
{
    const Money value = exact(lineValue);
    if (!value.isZero() && Money::quotient(value, quantity, 4) == exact(unitPrice).rounded(4))
        return value.rounded(places);
    return Money::product(exact(unitPrice), quantity, places);
}

// The gross unit price of a net unit price, rounded once: the price the line states,
// not its value over its quantity (0,001 x 33,3333 is 33,33 a piece, not 30,00).
Money grossUnitPrice(const Money &netUnit, const Money &rate, int places)
{
    const Money hundred = Money::fromInt(100);
    return Money::mulDiv(netUnit, hundred + rate, hundred, places);
}

} // namespace

void Aitem::calculate(int basis, const QString &defaultVat)
{
    edit();
    if (getVat().isEmpty())
        setVat(defaultVat);
    const Money rate = vatRateMoney(getVat());
    const int p = getPrecision();
    const Money quantity = exact(getIlosc());

    if (quantity.isZero()) {
        // No value, but the unit price stays as typed, as on any other line.
        setNetto(0);
        setBrutto(0);
        setKwotaVat(0);
        if (basis == 1) {
            setNettoJedn(0);
            setBruttoJedn(exact(getBruttoJedn()).toDouble());
        } else {
            const Money unit = exact(getNettoJedn());
            setNettoJedn(unit.toDouble());
            setBruttoJedn(grossUnitPrice(unit, rate, p).toDouble());
        }
    } else if (basis == 1) {
        // The line's gross is always rounded to 2 places, whatever the precision.
        const Money gross = keptLineValue(getBrutto(), getBruttoJedn(), quantity, 2);
        const Money vat = vatInGross(gross, rate, p);
        const Money net = (gross - vat).rounded(p);
        setBrutto(gross.toDouble());
        setKwotaVat(vat.toDouble());
        setNetto(net.toDouble());
        setNettoJedn(Money::quotient(net, quantity, p).toDouble());
    } else {
        const Money net = keptLineValue(getNetto(), getNettoJedn(), quantity, p);
        const Money hundred = Money::fromInt(100);
        setNetto(net.toDouble());
        setBrutto(Money::mulDiv(net, hundred + rate, hundred, p).toDouble());
        setKwotaVat(vatOfNet(net, rate, p).toDouble());
        setBruttoJedn(grossUnitPrice(exact(getNettoJedn()), rate, p).toDouble());
    }
    post();
}

void Aitem::applyDiscount(int basis)
{
    edit();
    if (getRabatPr() == 0)
        setRabatPr(0);
    const Money wanted = exact(getRabatPr());
    const Money contained = exact(getRabatOld());
    const Money hundred = Money::fromInt(100);
    const int p = getPrecision();

    // Each price is worked out from the exact amounts and rounded once: the price without
    // a contained discount of e % is price * 100 / (100 - e), with d % it is
    // price * (100 - d) / 100. A contained discount of 100 % or more leaves no price to
    // go back from.
    const Money g = exact(getNettoJedn()).rounded(p);
    if (contained.isZero() || contained >= hundred)
        setNettoPr(g.toDouble());
    else
        setNettoPr(Money::mulDiv(g, hundred, hundred - contained, p).toDouble());

    if (wanted == contained) {
        post();
        return;
    }
    if (contained >= hundred) {
        setRabatOld(0);
        post();
        return;
    }
    if (wanted >= hundred) {
        setRabatPr(contained.toDouble());
        post();
        return;
    }
    const Money price = exact(basis == 1 ? getBruttoJedn() : getNettoJedn()).rounded(p);
    const Money undiscounted =
            contained.isZero() ? price : Money::mulDiv(price, hundred, hundred - contained, p);
    const Money discounted = Money::mulDiv(undiscounted, hundred - wanted, hundred, p);
    if (basis == 1)
        setBruttoJedn(discounted.toDouble());
    else
        setNettoJedn(discounted.toDouble());
    setRabatOld(wanted.toDouble());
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
        setIlosc(roundMoney(goods->stock, 4));
    else
        setIlosc(roundMoney(goods->packageCount, 4));

    setVat(getConfiguration()->editionType() == 1 ? QStringLiteral("0") : goods->vatRate);

    if (goods->packageContent == goods->ident) {
        setNettoJedn(roundMoney(goods->netPrice, 4));
        setBruttoJedn(roundMoney(goods->grossPrice, 4));
    } else if (const std::optional<GoodsRecord> content = source.find(goods->packageContent)) {
        setNettoJedn(roundMoney(content->netPrice, 4));
        setBruttoJedn(roundMoney(content->grossPrice, 4));
    }
}
