#pragma once

#include <registers/registerqueries.h>

#include <QDate>
#include <QString>

class Numeration;

// One manual entry of the revenue-and-expense tax book, kept in KSIEGA under its entry
// number (counter kind 19 of the seller's numbering scheme). The book's list joins these
// entries with the stored documents that feed the book.
class taxBook
{
public:
    taxBook() = default;
    taxBook(const QString &sellerId, const QString &buyerId, const QString &number,
            const QString &documentNumber, const QString &event, const QString &column,
            double amount, const QDate &date);

    QString getSellerId() const { return m_sellerId; }
    QString getBuyerId() const { return m_buyerId; }
    QString getNumber() const { return m_number; }
    QString getDocumentNumber() const { return m_documentNumber; }
    QString getEvent() const { return m_event; }
    QString getColumn() const { return m_column; }
    double getAmount() const { return m_amount; }
    QDate getDate() const { return m_date; }

    // The seller (message 74) and the purchaser (message 78) must exist. A stored number
    // is overwritten after question 7 and the counter stays; a new number appends the
    // entry and advances the scheme's tax-book counter in the same transaction. False
    // when refused, when a party is missing or when the write failed (shown and logged).
    bool save(const Numeration &scheme);
    // Whether KSIEGA holds the number (exact, case counts).
    static bool exists(const QString &number);
    // Reads the stored entry; false when it is not stored. A failing read is logged and
    // shows notice 15.
    bool load(const QString &number);

    // The book's list for one seller and the days from..to: the manual entries and the
    // documents (sales, purchase, final advance invoices and the corrections of sales,
    // advance and purchase invoices) with an empty entry number and their net value. By
    // date; within a day documents first, then entries by the length and the text of
    // their numbers, then by the length and the text of the document numbers. An empty
    // seller lists nothing.
    static RegisterStatement filter(const QDate &from, const QDate &to, const QString &sellerId);

private:
    QString m_sellerId;
    QString m_buyerId;
    QString m_number;
    QString m_documentNumber;
    QString m_event;
    QString m_column;
    double m_amount = 0;
    QDate m_date;
};
