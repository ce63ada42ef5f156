#pragma once

#include <QDialog>

class Group;
class IColors;
class QLineEdit;
class QPushButton;

// "Grupa": the identifier and description of a new group or of a stored one.
// OK saves a fresh record of what the edits hold (a rename carries the
// members along); nothing changed closes as cancelled, and so does a refused
// save after its message.
class TFormGroupData : public QDialog
{
public:
    // identifier: read as the group to edit, the saved identifier after OK.
    // The colours are not owned.
    TFormGroupData(QWidget *owner, QString &identifier, int kind, IColors *colors);
    ~TFormGroupData() override;

    // False (message 64 shown) when the group is not stored.
    bool loadGroup(const QString &identifier);
    void btnOkClick();

    QLineEdit *edtIdent;
    QLineEdit *edtInfo;
    QPushButton *btnCancel;
    QPushButton *btnOk;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString &m_identifier;
    int m_kind;
    Group *m_loaded;
};

// True when a group was saved; `identifier` then holds its identifier.
bool showAddGroupDialog(QWidget *owner, IColors *colors, int kind, QString &identifier);
// False without showing anything when the group is not found (message 64).
bool showEditGroupDialog(QWidget *owner, IColors *colors, int kind, QString &identifier);
