/*
 * Clears a record by assigning a new one built from its own NIP, which is therefore trimmed again.
 */
#include "gusdata.h"

#include <frame/textconversions.h>

namespace GusI {

GusData::GusData(const QString &nip)
    : nip(trimText(nip))
{
}

void GusData::clearResult()
{
    *this = GusData(nip);
}

} // namespace GusI
