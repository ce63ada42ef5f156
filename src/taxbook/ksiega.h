#pragma once

#include <frame/mailreport.h>

#include <QDate>
#include <QString>

#include <utility>

// The revenue-and-expense tax book of one of the firm's sellers for a range of days,
// printed from the view V_PKPIR through template 12 "Ksiega" (landscape), with the
// title page when asked. Each entry goes into the book's column its KOL names; the
// pages carry their sums over.
class ksiega : public IBasicReport
{
public:
    ksiega(const QString &sellerIdent, const QDate &dateFrom, const QDate &dateTo,
           bool titlePage);

    // 0 preview, 1 print, 2 PDF, 3 PDF for mail -> (ok, PDF path). An empty seller
    // outputs nothing; an unknown one shows message 74; a failing output is logged and
    // shows notice 3.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

    // The statement and its values: the view's rows of the seller and the days, with the
    // purchaser's name and address, by date, shorter document numbers first.
    QString statement() const;
    // Adds the running number LP, the amount in its column (K07 ... K14, the others
    // empty), in the revenue total K09 (07, 08) or the expense total K15 (12, 13, 14), and
    // the address line ADRES to a row.
    static void spreadIntoColumns(QVariantMap &row, int lineNumber);

private:
    QString m_sellerIdent;
    QDate m_dateFrom;
    QDate m_dateTo;
    bool m_titlePage = false;
};
