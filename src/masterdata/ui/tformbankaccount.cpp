/*
 * Shows the form for one bank account and saves it through Bank. setBank keeps the account as
 * loaded in m_bank and fills the fields; btnOKClick builds a second Bank from the fields and
 * compares the two before saving. When an account is added, setBank is not called and m_bank stays
 * as default-constructed. The two show functions run the dialog modally and return true only if
 * btnOKClick got as far as accept.
 */
#include "tformbankaccount.h"

#include "memotext.h"

#include <frame/textconversions.h>
#include <frame/ui/formhelpers.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// identOut is kept as a reference, so the caller's string must outlive the dialog. It is written
// only after a successful save.
TFormBankAccount::TFormBankAccount(QWidget *owner, QString &identOut)
    : QDialog(owner), m_identOut(identOut)
{
    setWindowTitle(QStringLiteral("Konto bankowe"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto makeEdit = [this](int maxLength) {
        auto *edit = new QLineEdit(this);
        edit->setMaxLength(maxLength);
        return edit;
    };
    edtID = makeEdit(20);
    edtBankName = makeEdit(50);
    edtAccountNumber = new QPlainTextEdit(this);
    edtAccountNumber->setTabChangesFocus(true);
    edtAccountNumber->setFixedHeight(2 * edtAccountNumber->fontMetrics().lineSpacing() + 12);
    // The limit applies to the text as memoText returns it, so a line break uses up two of the 100
    // characters.
    limitMemo(edtAccountNumber, 100);
    edtAddress = makeEdit(90);
    edtSwift = makeEdit(20);
    btnOK = new QPushButton(QStringLiteral("Zapisz"), this);
    btnCancel = new QPushButton(QStringLiteral("Anuluj"), this);

    auto *layout = new QVBoxLayout(this);
    auto addField = [this, layout](const QString &caption, QWidget *field, bool bold) {
        auto *label = new QLabel(caption, this);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field);
    };
    addField(QStringLiteral("Identyfikator"), edtID, true);
    addField(QStringLiteral("Nazwa banku"), edtBankName, false);
    addField(QStringLiteral("Numer rachunku bankowego"), edtAccountNumber, false);
    addField(QStringLiteral("Adres banku"), edtAddress, false);
    addField(QStringLiteral("SWIFT"), edtSwift, false);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {btnOK, btnCancel}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press the focused one before keyPressEvent could swallow the key.
        button->setAutoDefault(false);
        button->setFixedSize(105, 30);
        buttons->addWidget(button);
    }
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setFixedWidth(248);

    connect(btnOK, &QPushButton::clicked, this, &TFormBankAccount::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormBankAccount::btnCancelClick);
}

void TFormBankAccount::setBank(const Bank &account)
{
    m_bank = account;
    edtID->setText(account.getId());
    setMemoText(edtAccountNumber, account.getNumber());
    edtBankName->setText(account.getName());
    edtSwift->setText(account.getSwift());
    edtAddress->setText(account.getAddress());
}

void TFormBankAccount::btnOKClick()
{
    // The trimmed text goes back into the field, so the check, the new Bank and m_identOut all use
    // the same identifier.
    edtID->setText(trimText(edtID->text()));
    if (!requireEditText(edtID, 44))
        return;
    // The last argument is the identifier as loaded, which stays the same even when edtID was
    // changed.
    Bank edited(edtID->text(), edtBankName->text(), memoText(edtAccountNumber), edtSwift->text(),
                edtAddress->text(), m_bank.getId());
    // Unchanged fields end like a cancel: nothing is saved, m_identOut keeps its value and the
    // show function returns false.
    if (edited.equals(m_bank)) {
        reject();
        return;
    }
    if (!edited.save(m_bank)) {
        focusControl(edtID);
        return;
    }
    m_identOut = edtID->text();
    accept();
}

void TFormBankAccount::btnCancelClick()
{
    reject();
}

void TFormBankAccount::keyPressEvent(QKeyEvent *event)
{
    // The dialog has neither a default nor a cancel button: Enter and Escape
    // do nothing here.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning without the base call matters for Escape, which QDialog would answer with a
        // reject.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool showBankAccountAddDialog(QWidget *owner, QString &identOut)
{
    TFormBankAccount form(owner, identOut);
    return form.exec() == QDialog::Accepted;
}

bool showBankAccountEditDialog(QWidget *owner, const Bank &account, QString &identOut)
{
    TFormBankAccount form(owner, identOut);
    form.setBank(account);
    return form.exec() == QDialog::Accepted;
}
