#include "documenttypes.h"

bool documentTypes::takesFromStock() const
{
    // Purchases, the RR invoices of the purchase side among them, bring goods in.
    return kind != 11 && kind != 32 && kind != 33 && kind != 13 && correctionTarget == 0
           && !proForma;
}

bool documentTypes::hasVatSummary() const
{
    return kind != 12 && kind != 4 && kind != 13 && kind != 16;
}

bool documentTypes::itemsEditable() const
{
    return !(kind == 6 && advanceStage != 0 && correctionTarget != 2);
}
