#pragma once

#include <QDate>
#include <QString>

#include <functional>

// One generation of the JPK dialog without the window: the seller check, the
// writer of the chosen structure, the target file and the messages.
class JpkGenerator
{
public:
    struct Request
    {
        int structure = 0; // index in the structure list
        QString vendorIdent;
        QDate firstDay;
        QDate lastDay;
        QString taxOfficeCode;
        QString currency;
    };
    // Asks for the target file, the proposed name given; empty cancels.
    using FileQuestion = std::function<QString(const QString &proposedName)>;

    // The writer kind of a structure index: 0 JPK_VAT (kind 1), 1 JPK_FA
    // (kind 0), 2 kind 2 (no writer); anything else -1 (no writer).
    static int writerKind(int structure);
    // "jpk_vat_31_01_2017.xml" for 2017-01-31.
    static QString proposedFileName(const QDate &today);

    // Runs the generation; true when a file was written (message 83).
    static bool generate(const Request &request, const FileQuestion &askFile);
};
