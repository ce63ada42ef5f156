#pragma once

#include <frame/mailreport.h>

#include <QString>

// The buyers (template 27 "ZKontrahent"): every visible buyer that is not
// deleted, or every member of one group, deleted and hidden ones included.
class zestawienieKontrahent : public IBasicReport
{
public:
    // The group's identifier; empty or the list's "all" entry means all.
    explicit zestawienieKontrahent(const QString &group) : m_group(group) {}

    bool isAll() const;
    // Mode 0 preview, 1 print, 2 PDF, 3 PDF into the mail folder.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

private:
    QString m_group;
};
