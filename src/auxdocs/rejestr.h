#pragma once

#include <frame/mailreport.h>

#include <QDate>
#include <QString>
#include <QVariantList>

// The sales (kind 0) or purchase (kind 1) VAT register of one of the firm's
// companies for a range of issue dates (template 19 "RejestrFaktur"): one
// line per document of the register view with its gross amount, VAT and the
// net and VAT amounts by rate, page sums and carry-overs. An empty party
// means every party; in the purchase register the company is the buyer and
// the party the supplier.
class rejestr : public IBasicReport
{
public:
    rejestr(int kind, const QDate &dateFrom, const QDate &dateTo, const QString &sellerIdent,
            const QString &purchaserIdent);

    // The input checks; each refusal shows its message (notice 30 for dates
    // in the wrong order, then the company and the party).
    bool validate() const;
    // Mode 0 preview, 1 print, 2 PDF, 3 PDF into the mail folder. Answers
    // (false, "") when the checks refuse, the query fails or output fails
    // (notice 8).
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

    // The register's statement and its values, in binding order.
    QString statement() const;
    QVariantList values() const;

private:
    int m_kind;
    QString m_sellerIdent;
    QString m_purchaserIdent;
    QDate m_dateFrom;
    QDate m_dateTo;
};
