#pragma once

#include <QString>

// The buttons under the register sub-tabs ("Faktury" page) that a sub-tab
// shows: every sub-tab shows the four output buttons and "Popraw dokument"
// except the cash receipts, which cannot be loaded. The sub-tabs 1, 3, 5 and
// 6 prepare themselves only outside the bills edition (1).
struct ArchiveToolbar
{
    bool loadButton = true;      // btnWczytajFakture
    bool issueAsNew = false;     // btnWystawNowa
    bool issueInvoice = false;   // btnWystawFakture, with issueInvoiceHint
    QString issueInvoiceHint;
    bool purchaseNote = false;   // btnNotaKorygZakupowe
    // The sub-tab fills its party combos and applies its filter.
    bool prepares = false;
};

ArchiveToolbar archiveToolbar(int subTab, int edition);

// The navigation-history code of a visit of a register sub-tab: 10 + index.
inline int archiveHistoryCode(int subTab)
{
    return 10 + subTab;
}
