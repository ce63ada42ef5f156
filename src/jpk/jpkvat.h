#pragma once

#include "jpkdocument.h"

#include <QHash>

class QSqlQuery;
class JpkRows;

// The JPK_VAT (2) writer: the sales and the purchase VAT register of one
// seller and period as rows with their control totals.
class JpkVat : public JpkDocument
{
public:
    JpkVat();

    bool generateContent(const QString &vendorIdent) override;

    static QString structureNamespace();

protected:
    QString sourceName() const override;

private:
    struct Party
    {
        QString nip;
        QString name;
        QString address;
    };

    void generateSprzedazWiersz(JpkRows &rows);
    void generateSprzedazCtrl(int count, double outputTax);
    void generateZakupWiersz(JpkRows &rows);
    void generateZakupCtrl(int count, double inputTax);
    // The purchaser record of a row; an unknown identifier shows message 78
    // and gives empty data.
    Party party(const QString &ident);
    // The kind of the invoice a sales correction corrects: its K_ fields
    // are those of that invoice.
    int correctedKind(const QString &correctionNumber) const;

    QHash<QString, Party> m_parties;
};
