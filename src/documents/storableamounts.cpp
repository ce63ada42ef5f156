#include "storableamounts.h"

#include "currency.h"
#include "idocumentitems.h"
#include "iitem.h"

#include <frame/amounts.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

using Wide = __int128;

// The amount in grosze as a document converts it: the amount at four places
// times the quote at four places, over the units it is quoted for, rounded once
// to the grosz, half away from zero (449,544950 is 449,54).
Wide inGrosze(double value, const currency &money)
{
    const Wide amount = std::llround(value * 1e4);
    const Wide quote = std::llround(money.getRate() * 1e4);
    const Wide units = money.getMultiplier() > 1 ? money.getMultiplier() : 1;
    const Wide product = amount * quote; // hundred-millionths of a złoty, times units
    const Wide grosz = units * 1000000;
    const Wide twice = 2 * (product >= 0 ? product : -product);
    const Wide rounded = (twice + grosz) / (2 * grosz);
    return product >= 0 ? rounded : -rounded;
}

// The amount, and the amount in zloty at the document's rate, are storable.
bool storable(std::initializer_list<double> amounts, const currency &money)
{
    static const Wide limit = Wide(kAmountLimit) * 100;
    for (const double value : amounts) {
        if (!isStorableAmount(value))
            return false;
        const Wide grosze = inGrosze(value, money);
        if (grosze >= limit || -grosze >= limit)
            return false;
    }
    return true;
}

} // namespace

bool documentAmountsStorable(IdocumentItems &items)
{
    const currency &money = items.getCurrency();
    if (!isStorableAmount(money.getRate()) || !isStorableAmount(money.unitRate()))
        return false;
    for (Iitem *line = items.first(); line; line = items.next()) {
        if (!isStorableAmount(line->getIlosc()) || !isStorableAmount(line->getRabatPr())
            || !storable({line->getNettoJedn(), line->getNetto(), line->getKwotaVat(),
                          line->getBruttoJedn(), line->getBrutto()},
                         money))
            return false;
    }
    return storable({items.netTotal(false), items.vatTotal(false), items.grossTotal(false),
                     items.paid(), items.remaining()},
                    money);
}

double inZloty(double amount, const currency &money)
{
    return double(inGrosze(amount, money)) / 100.0;
}
