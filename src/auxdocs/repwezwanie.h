#pragma once

#include "paymentdemand.h"

#include <frame/mailreport.h>

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

class Report;

// The letter of a payment reminder (kind 0) or demand (kind 1), template 20
// "Wezwanie": the listed documents with their remaining amounts and, when
// shown, their interest. Seller and buyer stay the caller's; the letter
// lives for one output.
class repWezwanie : public IBasicReport
{
public:
    repWezwanie(Vendor *seller, Purchaser *buyer, bool showInterest, bool final,
                const QString &place, const QString &totalText, const QString &currency,
                const QString &rateText, int kind, const QString &additionalText,
                const QDate &paymentDeadline, const QList<DemandInvoice> &invoices);

    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

    // The interest columns and line are printed exactly with showInterest.
    void showInterestColumns(Report &report) const;
    // "Przypomnienie" or "Wezwanie", "_", today "yyyy-MM-dd", "_", the buyer's
    // company cleaned for file names.
    QString fileName() const;
    // The title the letter prints.
    QString title() const;

private:
    Vendor *m_seller;
    Purchaser *m_buyer;
    bool m_showInterest;
    bool m_final;
    QString m_place;
    QString m_total;
    QString m_currency;
    QString m_rate;
    int m_kind;
    QString m_additional;
    QDate m_deadline;
    QList<DemandInvoice> m_invoices;
};
