/*
 * Lets the user tick the entries of a configurable list in a modal-style dialog. The constructor
 * fills the list widget from the list, and nothing flows back until btnOKClick saves it and
 * accepts. Keys arrive by two routes, the event filter while the list widget has the focus and
 * keyPressEvent otherwise, and both end in the button handlers or in QDialog's own handling.
 */
#include "tformchecklistbox.h"

#include "configurablelistcontrols.h"

#include <frame/configurablelist.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The list is held by reference and must outlive the dialog.
TFormCheckListBox::TFormCheckListBox(QWidget *owner, IConfigurableList &list)
    : QDialog(owner), m_list(list)
{
    setWindowTitle(list.dialogCaption());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    listBox = new QListWidget(this);
    QFont listFont(QStringLiteral("Tahoma"));
    listFont.setPixelSize(13);
    listBox->setFont(listFont);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    for (QPushButton *button : {btnOK, btnAnuluj}) {
        // With this off neither button becomes the dialog's default, so Enter is left to the key
        // handlers below.
        button->setAutoDefault(false);
        button->setMinimumSize(100, 28);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listBox);
    layout->addLayout(buttons);
    setFixedSize(260, 340);

    fillCheckListBox(m_list, listBox);
    listBox->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &TFormCheckListBox::btnOKClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &TFormCheckListBox::btnAnulujClick);
}

void TFormCheckListBox::btnOKClick()
{
    saveFromCheckListBox(m_list, listBox);
    accept();
}

void TFormCheckListBox::btnAnulujClick()
{
    reject();
}

bool TFormCheckListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == listBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            // Returning true ends the key here. Passed on, it could reach keyPressEvent as well
            // and save a second time.
            return true;
        }
        if (key == Qt::Key_Escape) {
            btnAnulujClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCheckListBox::keyPressEvent(QKeyEvent *event)
{
    // The main and the keypad Enter have different key codes. Escape needs no branch, as QDialog
    // rejects on it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
