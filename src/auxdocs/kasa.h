#pragma once

#include <frame/mailreport.h>

#include <QDate>
#include <QString>

#include <utility>

class Purchaser;
class Vendor;

// A cash receipt ("Dowód wpłaty KP"): money taken in cash from a buyer,
// either for a stored invoice or bill, whose KP total (WPLACONO_KP) it
// raises, or with a free payment title. Receipts for a document are stored
// in KP under their own number (counter kind 20 of the seller's scheme);
// unlinked ones are only printed. Every receipt prints through template 11
// "Kasa". A receipt lives for one action.
class kasa : public IBasicReport
{
public:
    // An empty receipt with its own new seller and buyer, to load a stored one.
    kasa();
    // An unlinked payment (kind 20, currency "zł"). Seller and buyer are the
    // caller's; the receipt holds one reference to each.
    kasa(Vendor *seller, Purchaser *buyer, const QDate &receiptDate, const QString &place,
         double amount, const QString &title);
    // A payment for the document numbered invoiceNumber.
    kasa(const QString &number, const QString &invoiceNumber, Vendor *seller, Purchaser *buyer,
         const QDate &receiptDate, const QDate &invoiceDate, const QString &place,
         const QString &currency, double amount, int kind);
    ~kasa() override;

    kasa(const kasa &) = delete;
    kasa &operator=(const kasa &) = delete;

    // Whether KP holds the number (exact, case counts); message 61 when not
    // and report is set.
    static bool locate(const QString &number, bool report);
    // Reads the stored receipt, then its document's parties, date, currency
    // and kind. False when either is missing (the receipt's own fields stay).
    bool load(const QString &number, bool report);
    // Stores a receipt for a document: a new number appends a row and advances
    // the seller's KP counter; a stored one is overwritten after question 3
    // and the counter stays. The document's WPLACONO_KP follows. Everything in
    // one transaction; false with nothing written when refused or failed.
    bool save();
    // Output through template 11: 0 preview, 1 print, 2 PDF, 3 PDF for mail.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

    // "Za co": the free title of an unlinked payment, else "Rachunek " (kind 4)
    // or "Faktura " + document number + " z " + its date "yyyy-mm-dd".
    QString titleText() const;
    // "Kasa_<number, / as _>_<buyer's company>", at most 100 characters.
    QString fileName() const;

    Vendor *getVendor() const { return m_seller; }
    Purchaser *getPurchaser() const { return m_buyer; }
    QString number() const { return m_number; }
    QString invoiceNumber() const { return m_invoiceNumber; }
    QDate receiptDate() const { return m_receiptDate; }
    QDate invoiceDate() const { return m_invoiceDate; }
    QString place() const { return m_place; }
    QString currency() const { return m_currency; }
    double amount() const { return m_amount; }
    int kind() const { return m_kind; }

private:
    Vendor *m_seller;
    Purchaser *m_buyer;
    QDate m_receiptDate;
    QDate m_invoiceDate;
    QString m_number;
    QString m_invoiceNumber;
    QString m_place;
    QString m_currency;
    QString m_title;
    double m_amount = 0;
    int m_kind = 0;
};
