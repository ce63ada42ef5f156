#pragma once

#include "jpkdocument.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>
#include <vector>

class QSqlQuery;
class JpkRows;
class Purchaser;

// The JPK_VAT (2) writer: the sales and the purchase VAT register of one
// seller and period as rows with their control totals.
class JpkVat : public JpkDocument
{
public:
    JpkVat();

    bool generateContent(const QString &vendorIdent) override;
    // Besides the rows' own problems, the documents whose sales stand at a
    // rate the file has no field for: the file would declare less than the
    // register books.
    QString contentProblem() const override;

    static QString structureNamespace();

    // A statement of the month and its bound values; its columns in order
    // where its text names them.
    struct Read
    {
        QString sql;
        QVariantList values;
        QStringList columns;
    };

    // What the file states of a party: its tax number, name and address.
    struct Party
    {
        QString nip;
        QString name;
        QString address;
    };

protected:
    QString sourceName() const override;

    // The rows of the sales register and of the purchase statement of one
    // seller within the period (values: first day, last day, seller), in the
    // register's order.
    virtual Read salesRead(const QVariantList &period) const;
    virtual Read purchasesRead(const QVariantList &period) const;

private:
    // The purchase statement's amounts of a document with no stored row,
    // from its header (kind: the kind its stored row would have).
    Read headerAmountsRead(const QString &kind, const QString &number) const;

    // A row's purchaser leaves, where the month's read does not join the
    // parties (a read through the registers' views), filled in once every row
    // is written: the purchasers of all rows are read together.
    struct PartyLeaves
    {
        QString ident;
        JpkElement *nip = nullptr;
        JpkElement *name = nullptr;
        JpkElement *address = nullptr;
    };

    // The other rates of each sales register row of the period in grosze, by
    // family and number: N19, V19, N17, V17, N15, V15, N31, NX, VX.
    using OtherRatesRow = std::array<qint64, 9>;
    QHash<QString, OtherRatesRow> otherRates() const;
    void generateSprzedazWiersz(JpkRows &rows);
    void generateSprzedazCtrl(int count, double outputTax);
    void generateZakupWiersz(JpkRows &rows);
    void generateZakupCtrl(int count, double inputTax);
    static Party partyOf(const Purchaser &purchaser);
    // The party of the row read, where the read joins the records: empty for
    // a row that names none, and for one whose party no record has (message 78).
    static std::optional<Party> joinedParty(const JpkRows &rows, const QString &ident);
    // A row's party leaves: as joined, or else filled in by fillPartyLeaves().
    void addParty(JpkElement *row, const QString &ident, const std::optional<Party> &joined,
                  const char *nip, const char *name, const char *address);
    void addPartyLeaves(JpkElement *row, const QString &ident, const char *nip,
                        const char *name, const char *address);
    // The leaves of every row from the purchaser records; an unknown
    // identifier shows message 78 once per row and gives empty data. False,
    // told and logged, when the records could not be read.
    bool fillPartyLeaves();
    // The kind of the invoice a sales correction corrects: its K_ fields
    // are those of that invoice.
    QHash<QString, int> correctedKinds(const QStringList &correctionNumbers) const;

    std::vector<PartyLeaves> m_partyLeaves;
    // The documents with sales at a rate the file has no field for.
    QStringList m_withoutField;
};
