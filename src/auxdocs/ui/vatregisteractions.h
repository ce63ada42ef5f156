#pragma once

#include <QObject>

class ArchivePage;
class DocumentRegisterPage;
class IIniFile;
class QWidget;

// The VAT register buttons of the registers page: "Rejestr sprzedaży" beside
// the basic register, below its "Zestawienie" (not in the bills edition), and
// "Rejestr zakupów" beside the purchase register. Each opens the register
// window of its kind modally.
class VatRegisterActions : public QObject
{
public:
    // The ini file is not owned.
    VatRegisterActions(QWidget *window, ArchivePage *archive, int edition, IIniFile *iniFile);
    // "Rejestr zakupów" next in the purchase register's buttons (none: nothing).
    void addPurchaseRegister(DocumentRegisterPage *purchases);

    void salesRegisterClicked();
    void purchaseRegisterClicked();

private:
    QWidget *m_window;
    IIniFile *m_iniFile;
};
