/*
 * Works out which buttons a register sub-tab shows, starting from the struct's defaults and
 * switching on what the sub-tab adds. The first switch holds for every edition, the second only
 * outside edition 1.
 */
#include "archivetoolbar.h"

ArchiveToolbar archiveToolbar(int subTab, int edition)
{
    ArchiveToolbar toolbar;
    switch (subTab) {
    case 0:
        toolbar.issueAsNew = true;
        toolbar.prepares = true;
        break;
    case 2:
        toolbar.issueInvoice = true;
        toolbar.issueInvoiceHint =
            QStringLiteral("Wystaw fakturę VAT z faktur pro-forma dla wybranego kontrahenta");
        toolbar.prepares = true;
        break;
    case 4:
    case 7:
    case 9:
    case 10:
        toolbar.prepares = true;
        break;
    case 8:
        toolbar.loadButton = false;
        toolbar.prepares = true;
        break;
    default:
        break;
    }
    // Sub-tabs 1, 3, 5 and 6 leave here with plain defaults: sub-tab 3 keeps only loadButton in
    // edition 1, but gains issueAsNew, purchaseNote and prepares in edition 2.
    if (edition == 1)
        return toolbar;
    switch (subTab) {
    case 1:
        toolbar.issueInvoice = true;
        toolbar.issueInvoiceHint = QStringLiteral(
            "Wystaw fakturę VAT z faktur zbiorczych oraz WZ dla wybranego kontrahenta");
        toolbar.prepares = true;
        break;
    case 3:
        toolbar.issueAsNew = true;
        toolbar.purchaseNote = true;
        toolbar.prepares = true;
        break;
    case 5:
        toolbar.prepares = true;
        break;
    case 6:
        toolbar.issueAsNew = true;
        toolbar.prepares = true;
        break;
    default:
        break;
    }
    return toolbar;
}
