#pragma once

#include "iitem.h"

// The line arithmetic both line forms share; it works only through the
// getters and setters, so it runs the same on a row of a row store.
class Aitem : public Iitem
{
public:
    void calculate(int basis, const QString &defaultVat) override;
    void applyDiscount(int basis) override;
    void fillFromGoods(const QString &ident, bool limitToStock) override;
};
