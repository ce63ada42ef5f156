#pragma once

#include <documents/advancedocumentitems.h>
#include <documents/fakturazal.h>

#include <memory>

// An advance or final invoice as one document object: stored in FAKTURY_ZAL
// through fakturaZal, printed from template 7 "FakturaZ" with the earlier
// advance invoices of its chain. The advance holder lives with the document.
class AdvanceDocument : public fakturaZal
{
public:
    AdvanceDocument(std::unique_ptr<advanceDocumentItems> advance, const QString &number,
                    Vendor *seller, Purchaser *buyer, signature *sign, documentHeader *header,
                    Purchaser *recipient, const QString &previousNumber);

    // Modes of the report host: 0 preview, 1 print, 2 PDF, 3 PDF for e-mail;
    // nothing is output when the chain cannot be read.
    std::pair<bool, QString> print(int mode) override;

private:
    std::unique_ptr<advanceDocumentItems> m_holder;
};
