#include "storableamounts.h"

#include "currency.h"
#include "idocumentitems.h"
#include "iitem.h"

#include <frame/amounts.h>

#include <initializer_list>

namespace {

// The amount, and the amount in zloty at the rate, are storable.
bool storable(std::initializer_list<double> amounts, double rate)
{
    for (const double value : amounts) {
        if (!isStorableAmount(value) || !isStorableAmount(value * rate))
            return false;
    }
    return true;
}

} // namespace

bool documentAmountsStorable(IdocumentItems &items)
{
    const double rate = items.getCurrency().unitRate();
    for (Iitem *line = items.first(); line; line = items.next()) {
        if (!isStorableAmount(line->getIlosc()) || !isStorableAmount(line->getRabatPr())
            || !storable({line->getNettoJedn(), line->getNetto(), line->getKwotaVat(),
                          line->getBruttoJedn(), line->getBrutto()},
                         rate))
            return false;
    }
    return storable({items.netTotal(false), items.vatTotal(false), items.grossTotal(false),
                     items.paid(), items.remaining()},
                    rate);
}
