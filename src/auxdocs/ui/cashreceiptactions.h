#pragma once

#include "cashreceiptregisterpage.h"

#include <QObject>

#include <functional>

class ArchivePage;
class IConfiguration;
class IIniFile;
class IMailService;
class InvoiceRegisterPage;
class QPushButton;
class QWidget;

// The cash side of the registers page: the "Wpłaty KP" sub-tab, and the
// buttons "Kasa / KP" and "Wezwanie do zapłaty" beside the basic register,
// which open the cash receipt and the payment demand for the documents
// chosen there.
class CashReceiptActions : public QObject
{
    Q_OBJECT

public:
    // place answers the place of issue typed in the issuing tab.
    CashReceiptActions(QWidget *window, ArchivePage *archive, IIniFile *iniFile,
                       IConfiguration *configuration, IMailService *mailService,
                       CashReceiptRegisterPage::MailDialog mailDialog,
                       std::function<QString()> place);

    CashReceiptRegisterPage *receiptsPage() const { return m_receipts; }
    // The mail road of the receipts and of the payment demand.
    void setMailService(IMailService *service);
    void setMailDialog(CashReceiptRegisterPage::MailDialog dialog);

    // "Kasa / KP" for the current document of the basic register.
    void cashReceiptClicked();
    // "Wezwanie do zapłaty" for the documents selected there.
    void paymentDemandClicked();
    // The receipts sub-tab shows exactly while KP holds a receipt.
    void updateSubTabVisibility();
    // The output buttons of the registers page while the receipts are shown.
    void outputRequested(int action);

    static constexpr int subTab = 8;

private:
    QWidget *m_window;
    ArchivePage *m_archive;
    InvoiceRegisterPage *m_basic;
    CashReceiptRegisterPage *m_receipts;
    IIniFile *m_ini;
    IConfiguration *m_configuration;
    IMailService *m_mailService;
    CashReceiptRegisterPage::MailDialog m_mailDialog;
    std::function<QString()> m_place;
};
