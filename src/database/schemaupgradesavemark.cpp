#include "schemaupgradeactions.h"

#include "tablecreators.h"

using namespace UpgradeActions;

void appendSaveMarkStep(UpgradeSteps &steps)
{
    // Version 147: each desk's mark of its last document save, so that a save
    // whose commit got no answer can be told as stored or not once the server
    // answers again. The views are made again with the version.
    steps.push_back(step(143, 146, 146, {ensure("ZNACZNIKI_ZAPISU", createZNACZNIKI_ZAPISU)}));
}
