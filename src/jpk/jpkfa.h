#pragma once

#include "jpkdocument.h"

#include <QHash>
#include <QString>

class JpkRows;

// The JPK_FA (1) writer: the issued invoices of one seller, period and
// currency, their lines, the control sums and the table of tax rates.
class JpkFa : public JpkDocument
{
public:
    JpkFa();

    bool generateContent(const QString &vendorIdent) override;

    static QString structureNamespace();

    // What an invoice takes from a party: its name, address line, NIP and
    // country.
    struct PartyText
    {
        QString company;
        QString name;
        QString address;
        QString nip;
        QString country;
    };

protected:
    QString addressPrefix() const override { return QStringLiteral("etd"); }
    QString sourceName() const override;

private:
    bool generateFaktura(JpkRows &invoices);
    void generateFakturaCtrl(int count, double grossSum);
    void generateStawkiPodatku();
    bool generateFakturaWiersz(JpkRows &invoices);
    // The lines of the month's invoices, kept in the invoices' order.
    static JpkRows linesOf(JpkRows &invoices);
    void generateFakturaWierszCtrl(int count, double netSum);
    void writeInvoice(JpkElement *invoice, const JpkRows &row);

    // The buyers of the month's invoices, read before them in a few
    // statements, by identifier without trailing spaces; false when the read
    // failed (the user was told).
    bool loadBuyers(JpkRows &invoices);
    PartyText buyer(const QString &ident);
    PartyText seller(const QString &ident);
    QHash<QString, PartyText> m_buyers;
    QHash<QString, PartyText> m_sellers;
};
