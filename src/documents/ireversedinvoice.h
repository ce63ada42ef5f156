#pragma once

#include "imaindocument.h"

#include <QSqlDatabase>

// The invoices of the buying side, kept in ZAKUPOWE with their lines in
// POZYCJE_ZAK: purchase invoices (kind 11) and the VAT RR invoices issued to
// farmers (kinds 32, 33). Their goods come in: a new document adds its
// stock-kept quantities to stock.
class IReversedInvoice : public IMainDocument
{
public:
    IReversedInvoice() = default;
    // An empty receiver and an empty signature of its own.
    IReversedInvoice(const QString &number, IdocumentItems *items, Vendor *seller,
                     Purchaser *buyer, documentHeader *header);
    IReversedInvoice(const QString &number, IdocumentItems *items, Vendor *seller,
                     Purchaser *buyer, signature *sign, documentHeader *header,
                     Purchaser *receiver);

    // The seller (message 74) and the buyer (message 78) must exist. A stored
    // number is overwritten only after question 8 when ask is set, without
    // touching stock or numbering; a new one adds the goods to stock and
    // advances the seller's counter of its family. Header, lines, stock and
    // counter go in one transaction: on any failure nothing stays, message 62
    // is shown and the answer is false.
    bool save(bool ask) override;

    // Whether ZAKUPOWE holds the number (exact); message 61 when not and
    // asked, and whenever the look-up fails.
    static bool locate(const QString &number, bool showMessage);
    // Makes the number the current row of the purchase list query.
    static bool Q_locate(const QString &number, bool showMessage);

private:
    bool post(QSqlDatabase &db, bool inserting, QString *error);
};
