#pragma once

#include <QString>

// What kind of document a document is and how it is printed. A plain value
// that lives inside the document's item list and is copied by value.
class documentTypes
{
public:
    documentTypes() = default;
    explicit documentTypes(int kindCode) : kind(qint16(kindCode)) {}

    qint16 kind = 0;              // document kind code (documentKindOf)
    qint16 vatProcedure = 0;      // VAT procedure code (vatProcedureOf)
    qint16 foreignCountry = 0;    // kind 31 layout: 0 GB, 1 Germany, 2 Ireland
    qint16 vatVariant = 0;        // 1 "VAT", 0 anything else
    qint16 irelandVariant = 0;    // 0 "standard", 1 "rachunek"
    qint32 printLanguage = 0;     // 0 Polish, 1 English, 2 German, 3 Czech, 4 French, 5 Slovak
    qint16 correctionTarget = 0;  // 0 none, 1 FAKTURY, 2 FAKTURY_ZAL, 3 ZAKUPOWE
    bool printBuyerNip = false;
    bool printBillHeader = false;
    bool duplicate = false;
    bool proForma = false;
    qint16 advanceStage = 0;      // 0 new, 1 continuation, 2 final
    QString orderTitle;

    // False for purchase invoices (RR invoices of kinds 32 and 33 too), service
    // orders, corrections and pro formas.
    bool takesFromStock() const;
    // False for export invoices, bills, service orders and goods-issue notes.
    bool hasVatSummary() const;
    // False for a continuing or final advance invoice that is no correction of one.
    bool itemsEditable() const;
};
