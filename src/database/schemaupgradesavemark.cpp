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
                         {tested(onceBy("store corrections' changes", storeChangesAsBooked)),
                          {[](SchemaUpgrade &upgrade) {
                               return StoredFigures::createUpkeep(upgrade.connection());
                           },
                           true, {}}}));
}
