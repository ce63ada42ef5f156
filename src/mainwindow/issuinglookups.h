#pragma once

#include <masterdata/dbcontext.h>

#include <QString>
#include <QStringList>

// The register look-ups the issuing tab's combos need: identifiers of the
// visible, not deleted sellers, purchasers and goods (of a group, or all),
// the groups, and the purchaser with a tax number. Read on the given
// connection; a failed read answers an empty result.
namespace IssuingLookups {

// The "all" entries of the group combos.
inline QString allPurchasersEntry() { return QStringLiteral("-- wszyscy --"); }
inline QString allGoodsEntry() { return QStringLiteral("--wszystkie--"); }

QStringList vendorIdents(const DbContext &context);
// All purchasers for an empty group or the "all" entry, else the group's.
QStringList purchaserIdents(const DbContext &context, const QString &group);
QStringList goodsIdents(const DbContext &context, const QString &group);
// kind 1 purchaser groups (GRUPYK), 0 goods groups (GRUPYT); ordered by name.
QStringList groupNames(const DbContext &context, int kind);
// The group's description; empty when there is no such group.
bool groupDescription(const DbContext &context, int kind, const QString &group,
                      QString *description);
// The identifier of the purchaser whose NIP equals the text exactly, else empty.
QString locateNip(const DbContext &context, const QString &nip);

} // namespace IssuingLookups
