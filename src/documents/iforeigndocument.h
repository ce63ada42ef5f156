#pragma once

#include "imaindocument.h"

#include <QSqlDatabase>

// Invoices issued in a foreign layout (kind 31: the British, Irish and German
// invoices), kept in FAKTURY_ZAGR with their lines in WYST_POZYCJE_ZAGR and
// numbered by the seller's foreign counter. The country and its variant of
// the kind descriptor are stored with the row (KRAJ, ITYPGB), so that the
// document comes back in the layout it was issued in.
class IForeignDocument : public IMainDocument
{
public:
    IForeignDocument(const QString &number, IdocumentItems *items, Vendor *seller,
                     Purchaser *buyer, signature *sign, documentHeader *header);

    // The seller (message 74) and the buyer (message 78) must exist. A stored
    // number is overwritten only after question 8 when ask is set, without
    // touching stock or numbering; a new one takes every line's goods off
    // stock (lines taken over from other documents included) and advances the
    // seller's foreign counter. Header, lines, stock and counter go in one
    // transaction: on any failure nothing stays, message 62 is shown and the
    // answer is false.
    bool save(bool ask) override;

    // Whether FAKTURY_ZAGR holds the number (exact); message 61 when not and
    // asked, and whenever the look-up fails.
    static bool locate(const QString &number, bool showMessage);
    // Makes the number the current row of the foreign-invoice list query.
    static bool Q_locate(const QString &number, bool showMessage);

private:
    bool post(QSqlDatabase &db, bool inserting, QString *error);
};
