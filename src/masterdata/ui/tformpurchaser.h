#pragma once

#include "tformparty.h"

#include <masterdata/purchaser.h>

class DatePickerWithBox;
class IColors;
class IConfiguration;
class IPostCodes;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "Nabywca": adds a purchaser or edits one, every field on one page. OK
// builds a record from the controls, compares it with the loaded one and
// saves it in the resulting mode; nothing changed closes as cancelled. Enter
// never presses OK. The controls are public so that tests drive them as a
// user would.
class TFormPurchaser : public TFormParty
{
public:
    // The services are not owned. identifier: the preset of a new purchaser
    // (put into the identifier and NIP fields when adding), the saved
    // identifier after OK.
    TFormPurchaser(QWidget *owner, IColors *colors, IConfiguration *configuration,
                   IPostCodes *postCodes, QString &identifier, bool adding,
                   bool joinListGroup);
    ~TFormPurchaser() override;

    bool loadPurchaser(const QString &identifier);

    void btnOkClick();
    void edtPostalCodeExit();
    void edtDiscountExit();
    void checkEmailField(QLineEdit *field);
    void btnGusClick();

    QLineEdit *edtName;
    QPlainTextEdit *edtCompany;
    QLineEdit *edtStreet;
    QLineEdit *edtHouseNumber;
    QLineEdit *edtFlatNumber;
    QLineEdit *edtPostalCode;
    QComboBox *cbbPlace;
    QLineEdit *edtBank;
    QPlainTextEdit *edtAccountNumber;
    QLineEdit *edtSwift;
    QLineEdit *edtBankAddress;
    QLineEdit *edtIdCardNumber;
    DatePickerWithBox *dtpIdCardDateOfIssue;
    QLineEdit *edtIdCardPublisher;
    QLineEdit *edtRegistrationNumber;
    QLineEdit *edtDiscount;
    QPlainTextEdit *edtComments;
    QLineEdit *edtPhone;
    QLineEdit *edtFax;
    QLineEdit *edtSkype;
    QLineEdit *edtMailPrintable;
    QLineEdit *edtMailSending;
    QLineEdit *edtWww;
    QComboBox *cbbPaymentMethod;
    QComboBox *cbbDateOfPayment;
    QComboBox *cbbDefaultDocumentType;
    QComboBox *cbbDefaultCurrency;
    QComboBox *cbbDefaultBankAccount;
    QLabel *lblDefaultDocumentType;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QToolButton *btnSkype;
    QToolButton *btnMail;
    QToolButton *btnMailSending;
    QToolButton *btnWww;

private:
    void buildControls();
    void wireEvents();
    void arrangeForEdition();
    Purchaser buildEdited() const;

    Purchaser *m_loaded;
    bool m_joinListGroup;
};

// The openers. Each answers true exactly when the dialog ended with OK after
// a save; `identifier` then holds the saved identifier.
bool showPurchaserAddDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                            IPostCodes *postCodes, QString &identifier, bool joinListGroup);
// False without showing anything when the purchaser cannot be loaded (an
// empty identifier silently, an unknown one with message 78).
bool showPurchaserEditDialog(QWidget *owner, IColors *colors, IConfiguration *configuration,
                             IPostCodes *postCodes, QString &identifier);
