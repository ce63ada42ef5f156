#pragma once

#include "ifaktura.h"

// A pro forma of any invoice kind (the kind descriptor's pro-forma flag), kept
// apart from the real documents in FAKTURY_PROFORMA with its lines in
// WYST_POZYCJE_PROFORMA and numbered by the seller's pro-forma counter. Stock
// is never touched. The class only stores: a pro forma is printed through the
// printout of its kind, which reads the same flag.
class fakturaProForma : public IFaktura
{
public:
    // waga and warunki (parcel weight and delivery terms) are stored for
    // export invoices (kind 12) only.
    fakturaProForma(const QString &number, IdocumentItems *items, Vendor *seller,
                    Purchaser *buyer, signature *sign, documentHeader *header,
                    Purchaser *recipient, const QString &waga, const QString &warunki);

    // Prints nothing: (false, "") for every mode.
    std::pair<bool, QString> print(int mode) override;

    // The seller (message 74) and the buyer (message 78) must exist; an empty
    // identifier fails without a message. A stored number is overwritten only
    // after question 8 when ask is set, without touching the counter; a new
    // one advances the seller's pro-forma counter. Header and lines are
    // written in one transaction: on any failure nothing stays, message 62 is
    // shown and the answer is false.
    bool save(bool ask) override;

    // Whether FAKTURY_PROFORMA holds the number (exact); message 61 when not
    // and asked, and whenever the look-up fails.
    static bool locate(const QString &number, bool showMessage);
    // Makes the number the current row of the pro-forma list query.
    static bool Q_locate(const QString &number, bool showMessage);

    QString waga() const { return m_waga; }
    QString warunki() const { return m_warunki; }

private:
    bool post(QSqlDatabase &db, bool inserting, QString *error);

    QString m_waga;
    QString m_warunki;
};
