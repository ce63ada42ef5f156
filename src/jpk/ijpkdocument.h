#pragma once

#include <QDate>
#include <QString>

class Vendor;

// A writer of one audit file: header, subject, the structure's content, then
// the file. Deleting it through this interface frees everything it owns.
class IJpkDocument
{
public:
    virtual ~IJpkDocument() = default;

    virtual void generateHeader(const QDate &firstDay, const QDate &lastDay,
                                const QString &taxOfficeCode, const QString &currency) = 0;
    // True when the whole content was written; false after a failure, which
    // the writer has already logged or shown.
    virtual bool generateContent(const QString &vendorIdent) = 0;
    // Writes the file whole or not at all; false (logged) when it could not be
    // written, the old file then staying as it was.
    virtual bool save(const QString &fileName) = 0;
    // False, with message 85, when the seller lacks NIP, company name or town.
    virtual bool generateSubject(const Vendor &vendor) = 0;
    // After the content: empty when the rows hold what the schema accepts,
    // else what the user must mend on which document.
    virtual QString contentProblem() const = 0;
};

// Kind 0: JPK_FA (1); kind 1: JPK_VAT (2); any other kind: null. The caller
// deletes the writer.
IJpkDocument *newJpkDocument(int kind);
