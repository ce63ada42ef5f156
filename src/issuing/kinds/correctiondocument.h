#pragma once

#include <documents/isalesamendingdocument.h>

#include <printing/correctionprintout.h>

// A sales correction as one document object: stored in FAKTURY_KORYG with
// its lines after the correction, printed from template 17 "RachunekK" when
// it corrects a bill (kind 4) and from template 2 "FakturaK" otherwise.
class CorrectionDocument : public ISalesAmendingDocument
{
public:
    using ISalesAmendingDocument::ISalesAmendingDocument;

    // Modes of the report host: 0 preview, 1 print, 2 PDF, 3 PDF for e-mail.
    std::pair<bool, QString> print(int mode) override;

    // What the printout shows beyond an ordinary document; computes the
    // settlement first.
    CorrectionPrintoutData correctionData();
};

// What the printout of any correction shows beyond an ordinary document;
// computes the settlement first.
CorrectionPrintoutData correctionDataOf(IAmendingDocument &correction);
