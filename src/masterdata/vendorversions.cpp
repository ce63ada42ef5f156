// The seller's document usage test and versioned update. Until the version
// rows and the identifier cascade are built here, no seller counts as used and
// every update changes the row in place.
#include "vendor.h"

bool Vendor::isUsed(const QString &ident, const DbContext &context)
{
    Q_UNUSED(ident);
    Q_UNUSED(context);
    return false;
}

bool Vendor::updateVersioned(const DbContext &context)
{
    return updateInPlace(context);
}
