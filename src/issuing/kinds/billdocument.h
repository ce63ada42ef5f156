#pragma once

#include <documents/ifaktura.h>

#include <printing/printoutdata.h>

// What the printout of a document shows, from the document's parts: number,
// lines, parties, header and signature.
PrintoutData printoutDataOf(const IMainDocument &document);

// A bill (document kind 4) as one document object: stored in FAKTURY with
// its kind like the other sales documents, printed from the bill template.
class BillDocument : public IFaktura
{
public:
    BillDocument(const QString &number, IdocumentItems *items, Vendor *seller, Purchaser *buyer,
                 Purchaser *recipient, signature *sign, documentHeader *header);

    // Modes of the report host: 0 preview, 1 print, 2 PDF, 3 PDF for e-mail.
    std::pair<bool, QString> print(int mode) override;

    // What the printout shows, from the document's parts.
    PrintoutData printoutData() const;
};
