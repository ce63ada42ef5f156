/*
 * Reads the choice lists and single look-ups of the issuing tab through the master-data records,
 * on the connection the caller passes. Seller and group lists, group descriptions and the NIP
 * search test first that the connection is open, and give an empty result or false when it is not.
 * The two lazy lists hand the context on without that test.
 */
#include "issuinglookups.h"

#include <masterdata/choicelist.h>
#include <masterdata/group.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

#include <memory>

namespace IssuingLookups {

QStringList vendorIdents(const DbContext &context)
{
    if (!context.isOpen())
        return {};
    StringChoiceList list;
    Vendor::fillComboBox(list, false, context);
    return list.items();
}

LazyIdentList purchaserIdents(const DbContext &context, const QString &group)
{
    return Purchaser::identList(group, context);
}

LazyIdentList goodsIdents(const DbContext &context, const QString &group)
{
    return towar::identList(group, context);
}

QStringList groupChoices(const DbContext &context, int kind)
{
    if (!context.isOpen())
        return {};
    StringChoiceList list;
    fillGroupComboBox(kind, list, true, context);
    return list.items();
}

bool groupDescription(const DbContext &context, int kind, const QString &group,
                      QString *description)
{
    if (!context.isOpen() || group.isEmpty())
        return false;
    // The record is owned here, so every return below frees it; a null one counts as a group not
    // found.
    const std::unique_ptr<Group> loaded(createEmptyGroup(kind, context));
    if (!loaded || !loaded->load(group, false))
        return false;
    // A caller that needs just the yes or no may pass null.
    if (description)
        *description = loaded->getDescription();
    return true;
}

QString locateNip(const DbContext &context, const QString &nip)
{
    if (!context.isOpen() || nip.isEmpty())
        return QString();
    return Purchaser::locateNip(nip, context);
}

} // namespace IssuingLookups
