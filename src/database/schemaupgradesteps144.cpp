#include "schemaupgradeactions.h"

using namespace UpgradeActions;

namespace {

// A line's gross unit price as it was typed or computed. Lines stored before keep what
// their loader derived from them: the gross over the quantity, to the four places the
// column keeps, from which the stored gross is computed again unchanged; a line without
// quantity has none.
Action grossUnitPrice(const char *table, const char *fill)
{
    return add(table, "BRUTTO_JEDN", "NUMERIC(18,4)", {sql(fill)});
}

#define GROSS_UNIT_FILL(table)                                                                \
    "UPDATE " table " SET BRUTTO_JEDN = CASE WHEN ILOSC <> 0"                                \
    " THEN CAST(BRUTTO / ILOSC AS NUMERIC(18,4)) ELSE 0 END WHERE BRUTTO_JEDN IS NULL;"

} // namespace

void appendStepsFrom144(UpgradeSteps &steps)
{
    // Version 145: the lines keep their gross unit price, so that a stored document is
    // loaded and printed with the unit price it was computed from.
    steps.push_back(step(143, 144, 144, {
        grossUnitPrice("WYST_POZYCJE", GROSS_UNIT_FILL("WYST_POZYCJE")),
        grossUnitPrice("WYST_POZYCJE_ZAL", GROSS_UNIT_FILL("WYST_POZYCJE_ZAL")),
        grossUnitPrice("WYST_POZYCJE_PROFORMA", GROSS_UNIT_FILL("WYST_POZYCJE_PROFORMA")),
        grossUnitPrice("WYST_POZYCJE_EXPO", GROSS_UNIT_FILL("WYST_POZYCJE_EXPO")),
        grossUnitPrice("WYST_POZYCJE_KORYG", GROSS_UNIT_FILL("WYST_POZYCJE_KORYG")),
        grossUnitPrice("WYST_POZYCJE_KORYG_RR", GROSS_UNIT_FILL("WYST_POZYCJE_KORYG_RR")),
        grossUnitPrice("WYST_POZYCJE_ZAGR", GROSS_UNIT_FILL("WYST_POZYCJE_ZAGR")),
        grossUnitPrice("POZYCJE_ZAK", GROSS_UNIT_FILL("POZYCJE_ZAK")),
        grossUnitPrice("POZYCJE_ZLECENIA", GROSS_UNIT_FILL("POZYCJE_ZLECENIA")),
        grossUnitPrice("POZYCJE_ZBIORCZE", GROSS_UNIT_FILL("POZYCJE_ZBIORCZE")),
    }));
}
