#pragma once

#include "imaindocument.h"

#include <QSqlDatabase>

// Sales invoices, bills and receipts in FAKTURY with their lines in
// WYST_POZYCJE: saving (header, lines, stock and numbering counter in one
// transaction), reading back, finding by number, the cash-receipt (KP)
// payments and the buyer's balance. The base of the sales printouts.
class IFaktura : public IMainDocument
{
public:
    IFaktura() = default;
    IFaktura(const QString &number, IdocumentItems *items, Vendor *seller, Purchaser *buyer,
             signature *sign, documentHeader *header, Purchaser *receiver, bool showBalance);

    // The seller must exist (message 74) and the buyer too (message 78; a
    // receipt may have none). A stored number is overwritten only after
    // question 8 when ask is set, and then stock and numbering stay as they
    // are; a new number takes the goods off stock (unless the lines came from
    // other stored documents) and advances the seller's counter. Everything
    // is written in one transaction: on any failure nothing stays, message 62
    // is shown and the answer is false.
    bool save(bool ask) override;

    // Reads the stored invoice's amounts, currency, payment state, basis,
    // kind and exemption into the item list, then its lines. The header,
    // parties and signature are left to the caller.
    bool load(const QString &number, bool showMessage);
    // Whether FAKTURY holds the number (exact); message 61 when not and asked.
    static bool locate(const QString &number, bool showMessage);
    // Makes the number the current row of the invoice list query.
    static bool Q_locate(const QString &number, bool showMessage);
    // WPLACONO_KP of the invoice := the smaller of the KP receipts' sum and
    // its remaining amount.
    static void updatePaymentKP(const QString &number);

    // The kind stored and printed: a simplified invoice (14) above 450 zł
    // gross is an ordinary invoice (0).
    int documentKind() const;
    // What the buyer still owes in złoty over the unpaid invoices, each
    // converted as the registers convert it (its quote over its units, to the
    // grosz), this one included when not yet stored. Stored as SALDO.
    double queryBuyerBalance() const;
    // The balance printed on the invoice when it is shown, else 0: the SALDO
    // stored with this invoice, or queryBuyerBalance for one not yet stored.
    double buyerBalance() const;
    bool showsBalance() const { return m_showBalance; }

private:
    // Writes the header row (insert or update) and the lines on db.
    bool post(QSqlDatabase &db, bool inserting, QString *error);

    bool m_showBalance = false;
};

// The smaller of two amounts.
double minimum(double a, double b);
