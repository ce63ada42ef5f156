#pragma once

#include <frame/mailreport.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <utility>

class Purchaser;
class Vendor;

// A correction note ("nota korygująca"): the wrong and the right text of a
// stored sales invoice (FAKTURY) or purchase invoice (ZAKUPOWE), kept in
// FAKTURY_NOTY under its own number (counter kind 18 of the seller's scheme)
// and printed through template 13. On a purchase-side note the firm is the
// buyer, so the printout swaps the parties. A note lives for one window or
// one output.
class notaKorygujaca : public IBasicReport
{
public:
    // Empty texts, today, sales side and its own new seller and buyer: to load
    // a stored note.
    notaKorygujaca();
    // A new note of the invoice; the goods lines are read from its lines.
    // Seller and buyer are the caller's; the note holds one reference to each.
    notaKorygujaca(Vendor *seller, Purchaser *buyer, const QString &noteNumber,
                   const QString &invoiceNumber, const QString &textBefore,
                   const QString &textAfter, const QDateTime &issueDate,
                   const QDateTime &invoiceDate, bool purchaseSide);
    ~notaKorygujaca() override;

    notaKorygujaca(const notaKorygujaca &) = delete;
    notaKorygujaca &operator=(const notaKorygujaca &) = delete;

    // Whether FAKTURY_NOTY holds the number (exact); message 61 when not and
    // report is set.
    static bool locate(const QString &number, bool report);
    // Reads the stored note, then its invoice's date, currency and parties.
    // Notice 78 when the invoice is gone. The goods lines are read again.
    bool load(const QString &number, bool report);
    // A new number appends a row and advances the seller's kind-18 counter; a
    // stored one is overwritten after question 4 and the counter stays. False
    // with nothing written when a party is missing, refused or failed.
    bool save();
    // Template 13: 0 preview, 1 print, 2 PDF, 3 PDF for mail.
    std::pair<bool, QString> prepare(int mode);
    std::pair<bool, QString> print(int mode) override { return prepare(mode); }

    // Whether a note names the invoice.
    static bool isNoteExist(const QString &invoiceNumber);
    // One text per line of the invoice: the name, then "PKWiU: ..." and the
    // class, and on the sales side the description, on lines of their own.
    void loadGoodsLines();

    // The order column of the notes register, shared by the whole run: one
    // of the register's fields, or empty for the stored order.
    static void sortBy(const QString &field);
    static QString sortColumn();
    // The register's statement in the shared order.
    static QString registerStatement();

    // "Nota_korygująca_<number>_<buyer's company>".
    QString fileName() const;

    Vendor *getVendor() const { return m_seller; }
    Purchaser *getPurchaser() const { return m_buyer; }
    QString getNoteNumber() const { return m_noteNumber; }
    QString getInvoiceNumber() const { return m_invoiceNumber; }
    QString getTextBefore() const { return m_textBefore; }
    QString getTextAfter() const { return m_textAfter; }
    QString getCurrency() const { return m_currency; }
    QDateTime getIssueDate() const { return m_issueDate; }
    QDateTime getInvoiceDate() const { return m_invoiceDate; }
    QStringList getGoodsLines() const { return m_goodsLines; }
    bool isPurchaseSide() const { return m_purchaseSide; }

    void setNoteNumber(const QString &number) { m_noteNumber = number; }
    void setTextBefore(const QString &text) { m_textBefore = text; }
    void setTextAfter(const QString &text) { m_textAfter = text; }
    void setIssueDate(const QDateTime &date) { m_issueDate = date; }

private:
    Vendor *m_seller;
    Purchaser *m_buyer;
    QString m_noteNumber;
    QString m_invoiceNumber;
    QString m_textBefore;
    QString m_textAfter;
    QString m_currency;
    QDateTime m_issueDate;
    QDateTime m_invoiceDate;
    QStringList m_goodsLines;
    bool m_purchaseSide = false;
};
