#pragma once

#include <documents/iforeigndocument.h>

#include <printing/foreignprintout.h>

// A foreign-language invoice (kind 31) as one document object: stored in
// FAKTURY_ZAGR, printed in the layout of the kind descriptor's country
// (English for Great Britain and Ireland, German for Germany).
class ForeignInvoiceDocument : public IForeignDocument
{
public:
    using IForeignDocument::IForeignDocument;

    // Modes of the report host: 0 preview, 1 print, 2 PDF, 3 PDF for e-mail.
    std::pair<bool, QString> print(int mode) override;

    // The print language of the country: 2 German for Germany, else 1 English.
    int printLanguage() const;
    // The parties, payment and bank texts in that language.
    ForeignPrintoutTexts foreignTexts() const;
};
