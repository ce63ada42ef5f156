#pragma once

#include <masterdata/bank.h>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Konto bankowe": adds one of the firm's bank accounts or edits a copy of
// one. "Zapisz" stores it and hands the saved identifier back; a refused save
// keeps the dialog open with everything typed.
class TFormBankAccount : public QDialog
{
public:
    // identOut receives the saved identifier after OK.
    TFormBankAccount(QWidget *owner, QString &identOut);

    void setBank(const Bank &account);
    void btnOKClick();
    void btnCancelClick();

    QLineEdit *edtID;
    QLineEdit *edtBankName;
    QPlainTextEdit *edtAccountNumber;
    QLineEdit *edtAddress;
    QLineEdit *edtSwift;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Bank m_bank;
    QString &m_identOut;
};

bool showBankAccountAddDialog(QWidget *owner, QString &identOut);
bool showBankAccountEditDialog(QWidget *owner, const Bank &account, QString &identOut);
