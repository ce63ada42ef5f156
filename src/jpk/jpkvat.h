#pragma once

#include "jpkdocument.h"

#include <vector>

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
    // A row's purchaser leaves, filled in once every row is written: the
    // purchasers of all rows are read together.
    struct PartyLeaves
    {
        QString ident;
        JpkElement *nip = nullptr;
        JpkElement *name = nullptr;
        JpkElement *address = nullptr;
    };

    void generateSprzedazWiersz(JpkRows &rows);
    void generateSprzedazCtrl(int count, double outputTax);
    void generateZakupWiersz(JpkRows &rows);
    void generateZakupCtrl(int count, double inputTax);
    void addPartyLeaves(JpkElement *row, const QString &ident, const char *nip,
                        const char *name, const char *address);
    // The leaves of every row from the purchaser records; an unknown
    // identifier shows message 78 once per row and gives empty data.
    void fillPartyLeaves();
    // The kind of the invoice a sales correction corrects: its K_ fields
    // are those of that invoice.
    int correctedKind(const QString &correctionNumber) const;

    std::vector<PartyLeaves> m_partyLeaves;
};
