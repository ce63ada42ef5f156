#pragma once

#include <frame/mailreport.h>

#include <QDate>
#include <QString>

#include <utility>

class Vendor;

// The warranty card ("Karta Gwarancyjna"): seller, sale document, goods,
// serial number, period and remarks printed as typed above the warranty
// conditions of template 8 "Gwarancja". Nothing is stored. A card lives for
// one output; the seller stays the caller's.
class gwarancja : public IBasicReport
{
public:
    gwarancja(Vendor *seller, const QString &documentNumber, const QString &serialNumber,
              const QString &placeOfIssue, const QString &period, const QString &goods,
              const QDate &issueDate, const QDate &saleDate, const QString &remarks);

    // 0 preview, 1 print, 2 PDF; (false, "") without template or without the
    // seller in its register (message 74).
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

    QString period() const { return m_period; }
    QString goods() const { return m_goods; }

private:
    Vendor *m_seller;
    QString m_documentNumber;
    QString m_serialNumber;
    QString m_placeOfIssue;
    QString m_period;
    QString m_goods;
    QString m_remarks;
    QDate m_issueDate;
    QDate m_saleDate;
};
