/*
 * Adds a sales and a purchase VAT register button to the register pages and opens the register
 * window for the one clicked. The constructor places the sales button; addPurchaseRegister adds
 * the other once a purchase page is handed over. Both clicks end in showVatRegister, told apart by
 * its second argument, 0 for sales and 1 for purchases.
 */
#include "vatregisteractions.h"

#include "dialogparts.h"
#include "tformrejestr.h"

#include <registers/ui/archivepage.h>
#include <registers/ui/documentregisterpage.h>
#include <registers/ui/invoiceregisterpage.h>

#include <QBoxLayout>
#include <QPushButton>

VatRegisterActions::VatRegisterActions(QWidget *window, ArchivePage *archive, int edition,
                                       IIniFile *iniFile)
    : QObject(window)
    , m_window(window)
    , m_iniFile(iniFile)
{
    InvoiceRegisterPage *basic = archive->basicRegister();
    QPushButton *sales = dialogButton("btnRejestr", QStringLiteral("Rejestr sprzedaży"), nullptr);
    basic->addActionButton(sales);
    // Its place is right below the summary's button, when that one is there.
    auto *summary = basic->findChild<QPushButton *>(QStringLiteral("btnZestawienieFaktur"));
    // The button was made without a parent, so its parentWidget() can be read only after
    // addActionButton has put it on the page.
    auto *panel = qobject_cast<QBoxLayout *>(sales->parentWidget()->layout());
    if (summary && panel && summary->parentWidget() == sales->parentWidget()) {
        panel->removeWidget(sales);
        // The index is looked up after the removal, so taking the button out cannot shift the
        // place found.
        panel->insertWidget(panel->indexOf(summary) + 1, sales);
    }
    // The bills edition keeps no VAT register of its sales.
    sales->setHidden(edition == 1);
    connect(sales, &QPushButton::clicked, this, &VatRegisterActions::salesRegisterClicked);
}

void VatRegisterActions::addPurchaseRegister(DocumentRegisterPage *purchases)
{
    if (!purchases)
        return;
    QPushButton *button =
        dialogButton("btnRejestrZakopow", QStringLiteral("Rejestr zakupów"), nullptr);
    purchases->addActionButton(button);
    connect(button, &QPushButton::clicked, this, &VatRegisterActions::purchaseRegisterClicked);
}

void VatRegisterActions::salesRegisterClicked()
{
    showVatRegister(m_window, 0, m_iniFile);
}

void VatRegisterActions::purchaseRegisterClicked()
{
    showVatRegister(m_window, 1, m_iniFile);
}
