#pragma once

#include <QDialog>

class IConfigurableList;
class QListWidget;
class QPushButton;

// The window in which the user switches the entries of a configurable list on
// and off. "OK" (also Enter) writes the list file, even when nothing changed;
// "Anuluj" (also Escape) writes nothing.
class TFormCheckListBox : public QDialog
{
public:
    TFormCheckListBox(QWidget *owner, IConfigurableList &list);

    void btnOKClick();
    void btnAnulujClick();

    QListWidget *listBox;
    QPushButton *btnOK;
    QPushButton *btnAnuluj;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    IConfigurableList &m_list;
};
