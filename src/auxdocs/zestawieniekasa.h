#pragma once

#include <frame/mailreport.h>

#include <QList>
#include <QString>
#include <QVariantMap>

#include <utility>

// The summary of the cash receipts listed in their register, template 26
// "ZKasa": one row per receipt (ID, FAKTURA, MIEJSCE, KWOTA, DATA) and their
// sum, under the title "za okres od <from> do <to>".
class zestawienieKasa : public IBasicReport
{
public:
    // The dates as the register's pickers show them, "dd.mm.yyyy"; the rows
    // in the register's order.
    zestawienieKasa(const QString &dateFrom, const QString &dateTo,
                    const QList<QVariantMap> &receipts);

    QString title() const { return m_title; }
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

private:
    QString m_title;
    QList<QVariantMap> m_receipts;
};
