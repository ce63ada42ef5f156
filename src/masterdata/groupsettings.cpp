/*
 * Holds the fixed table names, columns and labels of both group kinds, from which the group code
 * builds its SQL.
 */
#include "groupsettings.h"

GroupSettings::GroupSettings(const QString &groupsTable, const QString &linkTable,
                             const QString &memberColumn, const QString &allLabel,
                             int groupsKind, int linkKind)
    : m_groupsTable(groupsTable), m_linkTable(linkTable), m_memberColumn(memberColumn),
      m_allLabel(allLabel), m_groupsKind(groupsKind), m_linkKind(linkKind)
{
}

// Both objects are created once and keep their address, so callers may store the pointer and must
// not delete it. Group::addMember() tells goods by groupsKind(), so that number has to differ
// between the two.
const GroupSettings *getGroupSettings(int kind)
{
    static const GroupSettings goods(QStringLiteral("GRUPYT"), QStringLiteral("GRUPY_TOWARY"),
                                     QStringLiteral("ID_TOWARU"),
                                     QStringLiteral("--wszystkie--"), 3, 4);
    static const GroupSettings purchasers(QStringLiteral("GRUPYK"),
                                          QStringLiteral("GRUPY_KONTR"),
                                          QStringLiteral("ID_KONTRAHENTA"),
                                          QStringLiteral("-- wszyscy --"), 1, 2);
    return kind == GoodsGroups ? &goods : &purchasers;
}

// Compares the whole text exactly, blanks and case included, and checks both labels whatever kind
// the caller works with.
bool GroupSettings::isAllLabel(const QString &text)
{
    return text == getGroupSettings(GoodsGroups)->allLabel()
           || text == getGroupSettings(PurchaserGroups)->allLabel();
}
