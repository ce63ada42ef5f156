#pragma once

#include <masterdata/dbcontext.h>
#include <masterdata/lazyidentlist.h>

#include <QString>
#include <QStringList>

// The register look-ups of the issuing tab's combos as plain lists, read
// through the master-data records on the given connection.
namespace IssuingLookups {

// The sellers that may issue documents.
QStringList vendorIdents(const DbContext &context);
// All purchasers for an empty group or the "all" entry, else the "all" entry
// followed by the group's members; read when first asked for.
LazyIdentList purchaserIdents(const DbContext &context, const QString &group);
// An empty entry first, then all goods or the group's; read when first asked for.
LazyIdentList goodsIdents(const DbContext &context, const QString &group);
// kind 1 purchaser groups, 0 goods groups, led by the kind's "all" entry.
QStringList groupChoices(const DbContext &context, int kind);
// The group's description; false when there is no such group.
bool groupDescription(const DbContext &context, int kind, const QString &group,
                      QString *description);
// The purchaser whose NIP equals the text exactly, else empty.
QString locateNip(const DbContext &context, const QString &nip);

} // namespace IssuingLookups
