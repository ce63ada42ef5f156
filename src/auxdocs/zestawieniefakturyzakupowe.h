#pragma once

#include <frame/mailreport.h>

// The summary of the purchase invoices of the purchase register (template 24
// "ZFakturZak"), filtered as that register when its filter is on.
class zestawienieFakturyZakupowe : public IBasicReport
{
public:
    // Mode 0 preview, 1 print, 2 PDF, 3 PDF into the mail folder.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }
};
