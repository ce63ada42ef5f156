#pragma once

#include <frame/mailreport.h>

// The debtors (template 23 "ZDluznicy"): per buyer with unpaid documents
// their count and the gross still to pay after every payment, in złoty.
class zestawienieDluznicy : public IBasicReport
{
public:
    // Mode 0 preview, 1 print, 2 PDF, 3 PDF into the mail folder.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }
};
