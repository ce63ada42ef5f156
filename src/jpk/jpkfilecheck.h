#pragma once

#include <QDate>
#include <QString>

class JpkElement;
class Vendor;

// What the dialog's choices and the seller's data must be for an audit file
// the schemas accept, checked before anything is written. Each problem is
// told in the words of the field the user has to mend.
class JpkFileCheck
{
public:
    // Empty when the file can be written; else the first thing to mend.
    // `writerKind` as newJpkDocument takes it: the invoice file (0) wants
    // the seller's whole Polish address, the VAT file (1) its town.
    static QString problem(int writerKind, const QDate &firstDay, const QDate &lastDay,
                           const QString &taxOfficeCode, const Vendor &seller);
    // The rows under the root (invoices, lines, sales and purchases): a date
    // outside the years the schemas take, or a text longer than they take.
    static QString rowsProblem(const JpkElement &root);
};
