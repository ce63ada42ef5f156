#include "schemaupgradeactions.h"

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
    // the stored figures of documents already saved stay as booked.
    steps.push_back(step(143, 149, 149, {makeUpkeep()}));
}
