#pragma once

#include <frame/mailreport.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <utility>

class Purchaser;
class Vendor;

// An accounting note ("Nota księgowa"): a free debit or credit note of one of
// the firm's sellers to a purchaser with a text, an amount charged
// ("Obciąża") and an amount credited ("Uznaje"). Kept in NOTYKSG under its
// number (counter kind 17 of the seller's scheme), printed through template
// 14. A note lives for one action.
class notaKsiegowa : public IBasicReport
{
public:
    // Empty, amounts 0, today, with its own new seller and buyer: to load one.
    notaKsiegowa();
    // Seller and buyer are the caller's; the note holds one reference to each.
    notaKsiegowa(const QString &number, Vendor *seller, Purchaser *buyer, double uznaje,
                 double obciaza, const QString &text, const QDate &date);
    ~notaKsiegowa() override;

    notaKsiegowa(const notaKsiegowa &) = delete;
    notaKsiegowa &operator=(const notaKsiegowa &) = delete;

    // Whether NOTYKSG holds the number (exact, case counts); notice 56 when
    // not and report is set.
    static bool locate(const QString &number, bool report);
    // Reads the stored note and its parties; notice 56 when it is not stored.
    bool load(const QString &number);
    // A new number appends a row and advances the seller's kind-17 counter; a
    // stored one is overwritten after question 4 and the counter stays. False
    // with nothing written when a party is missing, refused or failed.
    bool save();
    // Template 14: 0 preview, 1 print, 2 PDF, 3 PDF for mail.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

    // The archive's order for the field of a clicked column title: numbers by
    // length, then case-insensitively; parties case-insensitively; the rest by
    // value. An unknown field gives the number order.
    static QString orderFor(const QString &field);
    // The archive's statement with an order from orderFor.
    static QString listStatement(const QString &order);
    // Every distinct text stored, for re-use, case-insensitively sorted.
    static QStringList storedTexts();

    // "Nota_księgowa_<number>_<purchaser's company>".
    QString fileName() const;
    // An amount as the printout shows it: 1234.5 -> "1 234,50".
    static QString amountText(double value);

    QString getNumber() const { return m_number; }
    QString getText() const { return m_text; }
    double getUznaje() const { return m_uznaje; }
    double getObciaza() const { return m_obciaza; }
    QDate getDate() const { return m_date; }
    Vendor *getVendor() const { return m_seller; }
    Purchaser *getPurchaser() const { return m_buyer; }

private:
    Vendor *m_seller;
    Purchaser *m_buyer;
    QString m_number;
    QString m_text;
    double m_uznaje = 0;
    double m_obciaza = 0;
    QDate m_date;
};
