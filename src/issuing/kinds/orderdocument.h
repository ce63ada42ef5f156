#pragma once

#include <documents/imaindocument.h>

#include <printing/zlecenie.h>

#include <QSqlDatabase>

// A service order (document kind 13, "zlecenie"): the header in ZLECENIA
// under its own title with the client's and the seller's information, the
// lines in POZYCJE_ZLECENIA, numbered by the orders' own counter; printed
// with gross totals only from the order template. Orders take nothing off
// stock.
class OrderDocument : public IMainDocument
{
public:
    OrderDocument(const QString &number, IdocumentItems *items, Vendor *seller, Purchaser *buyer,
                  Purchaser *recipient, documentHeader *header, signature *sign,
                  const QString &infoKlient, const QString &infoSprzedawca,
                  const QString &tytul);

    QString infoKlient() const { return m_infoKlient; }
    QString infoSprzedawca() const { return m_infoSprzedawca; }
    QString tytul() const { return m_tytul; }

    // The seller must exist (message 74), then the buyer (message 78). A
    // stored number is overwritten only after question 8 when ask is set; a
    // new one advances the seller's order counter. Header, lines and counter
    // are written in one transaction: on any failure nothing of it stays,
    // message 62 is shown and the answer is false.
    bool save(bool ask) override;
    // Modes of the report host: 0 preview, 1 print, 2 PDF, 3 PDF for e-mail.
    std::pair<bool, QString> print(int mode) override;

    // Whether ZLECENIA holds the number (exact, case counts); notice 75 when
    // not and asked, and after a database failure (logged) in any case.
    static bool locate(const QString &number, bool ask);

    // The title block's vehicle or device line: in the device-service
    // edition (3) the factory number found in SERWIS, in the vehicle-service
    // edition (2) make, three blanks and registration from SAMOCHODY; empty
    // otherwise, for a number not registered and after a failure (logged).
    QString getRejestracja() const;
    // The service terms (device-service edition only): every filled
    // paragraph P1..P10 as CR LF, its number, ". " and its text.
    static QString getWarunkiSerwisu();

    // What the printout reads.
    PrintoutData printoutData() const;
    OrderTexts printoutTexts() const;

private:
    bool post(QSqlDatabase &db, bool inserting, QString *error);

    QString m_infoKlient;
    QString m_infoSprzedawca;
    QString m_tytul;
};
