#pragma once

#include <frame/mailreport.h>

// The stock value of the goods (template 28 "ZMagazyn"): per goods the net
// value of its stock, and the net and gross value of the whole stock.
class zestawienieMagazyn : public IBasicReport
{
public:
    // Mode 0 preview, 1 print, 2 PDF, 3 PDF into the mail folder.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }
};
