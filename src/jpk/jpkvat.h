#pragma once

#include "jpkdocument.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <array>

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
    // register's order. Each row carries the record of the party it names
    // (its columns prefixed with P_, P_IDENT empty where no record has it); a
    // sales row the kind of the invoice a correction corrects
    // (RODZAJ_KORYGOWANEJ, empty for any other row), a purchase row the kind
    // of stored row a document without stored figures would have (BEZ_KWOT).
    virtual Read salesRead(const QVariantList &period) const;
    virtual Read purchasesRead(const QVariantList &period) const;

private:
    // The purchase statement's amounts of a document with no stored row,
    // from its header (kind: the kind its stored row would have).
    Read headerAmountsRead(const QString &kind, const QString &number) const;

    // The other rates of each sales register row of the period in grosze, by
    // family and number: N19, V19, N17, V17, N15, V15, N31, NX, VX.
    using OtherRatesRow = std::array<qint64, 9>;
    QHash<QString, OtherRatesRow> otherRates() const;
    void generateSprzedazWiersz(JpkRows &rows);
    void generateSprzedazCtrl(int count, double outputTax);
    void generateZakupWiersz(JpkRows &rows);
    void generateZakupCtrl(int count, double inputTax);
    static Party partyOf(const Purchaser &purchaser);
    // The party of the row read, from the record the read joins to it: empty
    // for a row that names none, and for one whose party no record has
    // (message 78, once per row).
    static Party joinedParty(const JpkRows &rows, const QString &ident);
    // A row's party leaves; an empty one "brak".
    static void addParty(JpkElement *row, const Party &party, const char *nip, const char *name,
                         const char *address);

    // The documents with sales at a rate the file has no field for.
    QStringList m_withoutField;
};
