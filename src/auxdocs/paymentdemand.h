#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Purchaser;
class Vendor;

// A document of the basic register as the payment demand takes it.
struct DemandSource
{
    QString number;
    QString sellerIdent;
    QString buyerIdent;
    QString currency;
    int paidFlag = 1;        // ZAPLACONA: 0 paid
    double storedRemaining = 0; // POZOSTALO of the row
    // What the register shows as still to pay after the cash receipts; empty
    // when it shows nothing.
    QString remainingText;
    QDate issueDate;
    QDate paymentDate;
    double net = 0;
    double gross = 0;
};

// One listed document of a demand (a row of WZ).
struct DemandInvoice
{
    QString number;
    QDate issueDate;
    double net = 0;
    double gross = 0;
    QDate from;  // the day after the payment date
    QDate until; // the count-until date
    std::optional<double> remaining;
    double interest = 0;
};

// The documents of one payment reminder or demand: the overdue documents of
// one seller, one buyer and one currency, with the interest on each up to a
// date at a yearly rate. Owns its seller and buyer.
class PaymentDemand
{
public:
    PaymentDemand();
    ~PaymentDemand();
    PaymentDemand(const PaymentDemand &) = delete;
    PaymentDemand &operator=(const PaymentDemand &) = delete;

    // Lists the documents in order. Refuses with its message (and false) a
    // selection that is empty (notice 39), whose first seller or buyer does
    // not load, that holds a paid document (a warning naming it), or
    // documents of several sellers (44), buyers (43) or currencies (42). The
    // documents listed before a refusal stay listed.
    bool load(const QList<DemandSource> &documents, const QDate &today);

    // Interest of every document at rate % a year up to until; the total is
    // the remaining amounts plus, with withInterest, the interest.
    void calculate(double rate, const QDate &until, bool withInterest);

    const QList<DemandInvoice> &invoices() const { return m_invoices; }
    double total() const { return m_total; }
    Vendor *seller() const { return m_seller; }
    Purchaser *buyer() const { return m_buyer; }
    // The documents' currency, "zł" for PLN.
    QString currency() const { return m_currency; }

private:
    Vendor *m_seller;
    Purchaser *m_buyer;
    QString m_currency;
    QList<DemandInvoice> m_invoices;
    double m_total = 0;
};
