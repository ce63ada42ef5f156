#include "schemaupgradeactions.h"

#include "schemaindexes.h"
#include "storedfigures.h"
#include "tablecreators.h"

using namespace UpgradeActions;

void appendSaveMarkStep(UpgradeSteps &steps)
{
    // Version 147: each desk's mark of its last document save, so that a save
    // whose commit got no answer can be told as stored or not once the server
    // answers again. The views are made again with the version.
    steps.push_back(step(143, 146, 146, {ensure("ZNACZNIKI_ZAPISU", createZNACZNIKI_ZAPISU)}));
}

namespace {

// The columns of the stored figures added after the table was made, there
// before the commit's work that writes them is made.
Actions addSplitColumns()
{
    Actions actions;
    for (const char *column : {"JPK_VAT_N19", "JPK_VAT_V19", "JPK_VAT_N17", "JPK_VAT_V17",
                               "JPK_VAT_N15", "JPK_VAT_V15", "JPK_VAT_N31", "JPK_VAT_NX",
                               "JPK_VAT_VX"})
        actions.push_back(add("KWOTY_DOKUMENTOW", column, "NUMERIC(18,4)"));
    return actions;
}

Action makeUpkeep()
{
    return {[](SchemaUpgrade &upgrade) {
                return StoredFigures::createUpkeep(upgrade.connection());
            },
            true, {}};
}

bool storeFileChangesAsBooked(SchemaUpgrade &upgrade)
{
    return StoredFigures::fillFileChangesAsBooked(upgrade.connection());
}

bool storeChangesAsBooked(SchemaUpgrade &upgrade)
{
    return StoredFigures::fillChangesAsBooked(upgrade.connection());
}

// The split of the other rates JPK_VAT declares, stored once for every
// document by the rule of advance invoices the file was written with until
// then: a database that passes the step of the settled chains in the same
// run gets it there, before the rule changes; the step that stores the split
// fills only what no step filled before (a database already past the
// settled chains, whose files used them).
bool storeOtherRatesSpreadAfresh(SchemaUpgrade &upgrade)
{
    return StoredFigures::fillOtherRatesAsFiled(
            upgrade.connection(), StoredFigures::AdvanceRule::SpreadAfresh, false);
}

bool storeOtherRatesSettled(SchemaUpgrade &upgrade)
{
    return StoredFigures::fillOtherRatesAsFiled(
            upgrade.connection(), StoredFigures::AdvanceRule::SettledOwnRates, true);
}

// The split's columns in the rows the commit works out, there before the
// commit's work that fills them is made again.
Actions addSplitToFreshRows()
{
    Actions actions;
    for (const char *column : {"JPK_VAT_N19", "JPK_VAT_V19", "JPK_VAT_N17", "JPK_VAT_V17",
                               "JPK_VAT_N15", "JPK_VAT_V15", "JPK_VAT_N31", "JPK_VAT_NX",
                               "JPK_VAT_VX"})
        actions.push_back(add("KWOTY_NOWE", column, "NUMERIC(18,4)"));
    return actions;
}

} // namespace

void appendCorrectionChangeStep(UpgradeSteps &steps)
{
    // Version 148: each sales correction's own change stored with it, measured
    // against the booked state it was opened from. The stored corrections get,
    // once, the change the registers booked for them until now; the commit's
    // work is made again to store the changes from then on. The views are
    // made again with the version.
    steps.push_back(step(143, 147, 147,
                         join({addSplitColumns(),
                               {tested(onceBy("store corrections' changes", storeChangesAsBooked)),
                                makeUpkeep()}})));
}

void appendCorrectionFileChangeStep(UpgradeSteps &steps)
{
    // Version 149: a sales correction's change stored in the fields of both
    // audit files too, and an RR purchase correction's change as the sales
    // ones are, each against the booked state it was opened from. The stored
    // corrections get, once, the changes the files and the purchase registers
    // stated for them until now.
    steps.push_back(step(143, 148, 148,
                         join({addSplitColumns(),
                               {tested(onceBy("store corrections' file changes",
                                              storeFileChangesAsBooked)),
                                makeUpkeep()}})));
}

void appendFinalInvoiceStep(UpgradeSteps &steps)
{
    // Version 150: a final invoice after advance invoices settles the order
    // less what they booked, rate by rate. The commit's work is made again;
    // the stored figures of documents already saved stay as booked. A
    // database that comes this way stores JPK_VAT's split of the other rates
    // here, before the rule changes, as the file stated it until now.
    steps.push_back(step(143, 149, 149,
                         {tested(onceBy("store JPK_VAT other-rate split before settled chains",
                                        storeOtherRatesSpreadAfresh)),
                          makeUpkeep()}));
}

void appendOtherRatesSplitStep(UpgradeSteps &steps)
{
    // Version 151: every sales document stores JPK_VAT's split of its other
    // rates with its figures, and the file reads it as stored. The stored
    // documents get, once, the split the file stated for them until now (a
    // database that came through the step before has it already); the
    // commit's work is made again to store it from then on; a final invoice
    // saved from then on also takes off, with a minus, a rate only its
    // earlier advance invoices carried. The month's documents of every kind
    // are found by their issue date.
    steps.push_back(step(143, 150, 150,
                         join({addSplitToFreshRows(),
                               {tested(onceBy("store JPK_VAT other-rate split",
                                              storeOtherRatesSettled)),
                                makeUpkeep(),
                                {[](SchemaUpgrade &upgrade) {
                                     return createMissingIndexes(upgrade.connection(), 151);
                                 },
                                 true, {}}}})));
}

void appendExactAdvanceShareStep(UpgradeSteps &steps)
{
    // Version 152: the commit's work takes each rate's share of what an
    // advance invoice received in exact integers (the quotient with its
    // remainder), as the printed invoice does, instead of a binary quotient.
    // The stored figures of documents already saved stay as booked.
    steps.push_back(step(143, 151, 151, {makeUpkeep()}));
}
