#pragma once

#include <frame/mailreport.h>

// The visible sellers (template 29 "ZSprzedawca").
class zestawienieSprzedawca : public IBasicReport
{
public:
    // Mode 0 preview, 1 print, 2 PDF, 3 PDF into the mail folder.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }
};
