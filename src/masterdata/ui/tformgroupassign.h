#pragma once

#include <QDialog>

#include <functional>

class Group;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// "Grupy": the groups of one kind (0 goods, any other purchasers). The user
// chooses a group, sees its members and the records outside it, moves
// records in and out, and adds, edits and removes groups. Every change is
// written at once; OK only closes.
class TFormGroupAssign : public QDialog
{
public:
    // Shows the listing of a group ("Zestawienie"); none leaves the button off.
    using Preview = std::function<void(int kind, const QString &group)>;

    TFormGroupAssign(QWidget *owner, int kind, Preview preview = {});
    ~TFormGroupAssign() override;

    void cbbGroupChange();
    void btnAddToGroupClick();
    void btnRemoveFromGroupClick();
    void btnAddGroupClick();
    void btnEditGroupClick();
    void btnRemoveGroupClick();
    void btnPreviewClick();

    QComboBox *cbbGroup;
    QToolButton *btnAddGroup;
    QToolButton *btnRemoveGroup;
    QToolButton *btnEditGroup;
    QGroupBox *lowerBox;
    QListWidget *lblInsideGroup;
    QListWidget *lblOutsideGroup;
    QToolButton *btnAddToGroup;
    QToolButton *btnRemoveFromGroup;
    QPushButton *btnPreview;
    QLabel *lblNoGroups;
    QPushButton *btnOK;

private:
    void fillGroups();
    void selectGroup(const QString &ident);
    QStringList records(const QString &group) const;

    int m_kind;
    Group *m_group;
    Preview m_preview;
};

void showGroupAssignDialog(QWidget *owner, int kind, TFormGroupAssign::Preview preview = {});
