#pragma once

#include <QDate>
#include <QString>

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
};
