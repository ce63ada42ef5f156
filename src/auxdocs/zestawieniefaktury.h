#pragma once

#include <frame/mailreport.h>

// The summary of the sales documents listed in the basic register (template 25
// "ZFaktur"): its filter when the filter is on, the period of the filter
// settings in the title, page sums and a running total.
class zestawienieFaktury : public IBasicReport
{
public:
    // Mode 0 preview, 1 print, 2 PDF, 3 PDF into the mail folder.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }
};
