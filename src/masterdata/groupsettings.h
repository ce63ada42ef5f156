#pragma once

#include <QString>

// What tells the two kinds of group apart: the groups table, the member link
// table with its member column, the "all" label of the kind's combo boxes and
// the data module's table kinds of both tables.
class GroupSettings
{
public:
    GroupSettings(const QString &groupsTable, const QString &linkTable,
                  const QString &memberColumn, const QString &allLabel, int groupsKind,
                  int linkKind);

    QString groupsTable() const { return m_groupsTable; }
    QString linkTable() const { return m_linkTable; }
    QString memberColumn() const { return m_memberColumn; }
    QString allLabel() const { return m_allLabel; }
    int groupsKind() const { return m_groupsKind; }
    int linkKind() const { return m_linkKind; }

    // "--wszystkie--" (goods) and "-- wszyscy --" (purchasers) stand for every
    // record of a kind; neither is ever a group of either kind.
    static bool isAllLabel(const QString &text);

private:
    QString m_groupsTable;
    QString m_linkTable;
    QString m_memberColumn;
    QString m_allLabel;
    int m_groupsKind;
    int m_linkKind;
};

// Group kinds: 0 goods, any other value purchasers.
enum GroupKind { GoodsGroups = 0, PurchaserGroups = 1 };

// The settings of the kind; they live for the whole run.
const GroupSettings *getGroupSettings(int kind);
