#pragma once

#include "imaindocument.h"

#include <QSqlDatabase>

// An export invoice for a buyer outside the EU (kind 12), kept in
// FAKTURY_EXPO with its lines in WYST_POZYCJE_EXPO (customs tariff code and
// country of origin included) and numbered by the seller's export counter.
// Beyond an ordinary invoice it stores the parcel weight (WAGA), the delivery
// terms (WARUNKI), the print language (JEZYK) and a receiver. The printout
// belongs to the class that prints it.
class fakturaE : public IMainDocument
{
public:
    fakturaE(const QString &number, IdocumentItems *items, Vendor *seller, Purchaser *buyer,
             signature *sign, documentHeader *header, Purchaser *receiver,
             const QString &weight, const QString &deliveryTerms);

    // The seller (message 74) and the buyer (message 78) must exist. A stored
    // number is overwritten only after question 8 when ask is set, without
    // touching stock or numbering; a new one takes the goods off stock and
    // advances the seller's export counter. Header, lines, stock and counter
    // go in one transaction: on any failure nothing stays, message 62 is
    // shown and the answer is false.
    bool save(bool ask) override;

    // Whether FAKTURY_EXPO holds the number (exact, case-sensitive); message
    // 61 when not and asked, and whenever the look-up fails.
    static bool locate(const QString &number, bool showMessage);
    // Makes the number the current row of the export invoice list query.
    static bool Q_locate(const QString &number, bool showMessage);

    QString weight() const { return m_weight; }
    QString deliveryTerms() const { return m_deliveryTerms; }

private:
    bool post(QSqlDatabase &db, bool inserting, QString *error);

    QString m_weight;
    QString m_deliveryTerms;
};
