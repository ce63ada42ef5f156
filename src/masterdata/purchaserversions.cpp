// The purchaser's document usage test and versioned update. Until the version
// rows and the identifier cascade are built here, no purchaser counts as used
// and every update changes the row in place.
#include "purchaser.h"

bool Purchaser::isUsed(const QString &ident, const DbContext &context)
{
    Q_UNUSED(ident);
    Q_UNUSED(context);
    return false;
}

bool Purchaser::updateVersioned(const DbContext &context)
{
    return updateInPlace(context);
}
