#include "jpkgenerator.h"

#include "ijpkdocument.h"
#include "jpkfilecheck.h"

#include <frame/dateconversions.h>
#include <frame/messages.h>
#include <masterdata/vendor.h>
#include <platform/clock.h>

#include <memory>

int JpkGenerator::writerKind(int structure)
{
    switch (structure) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 2;
    default:
        return -1;
    }
}

QString JpkGenerator::proposedFileName(const QDate &today)
{
    return QStringLiteral("jpk_vat_") + formatDateUnderscore(today) + QStringLiteral(".xml");
}

bool JpkGenerator::generate(const Request &request, const FileQuestion &askFile)
{
    if (request.vendorIdent.isEmpty()) {
        showMessage(50);
        return false;
    }
    const QString proposed =
            request.structure == 0 ? proposedFileName(currentDate()) : QString();
    const int kind = writerKind(request.structure);
    std::unique_ptr<IJpkDocument> writer(newJpkDocument(kind));
    if (!writer)
        return false;
    Vendor seller;
    if (!seller.load(request.vendorIdent, true))
        return false;
    // The period, the office and the seller's data (a missing NIP, name or town
    // included) are told here, once, before a file is chosen, so the dialog stays
    // open to mend them and no file is touched.
    const QString problem = JpkFileCheck::problem(kind, request.firstDay, request.lastDay,
                                                  request.taxOfficeCode, seller);
    if (!problem.isEmpty()) {
        showMessageText(MessageType::Warning, problem);
        return false;
    }
    const QString fileName = askFile ? askFile(proposed) : QString();
    if (fileName.isEmpty())
        return false;
    writer->generateHeader(request.firstDay, request.lastDay, request.taxOfficeCode,
                           request.currency);
    if (writer->generateSubject(seller) && writer->generateContent(request.vendorIdent)) {
        // A stored document the schema would refuse is named before the file
        // is touched.
        const QString problem = writer->contentProblem();
        if (!problem.isEmpty()) {
            showMessageText(MessageType::Warning, problem);
            return false;
        }
        if (writer->save(fileName)) {
            showMessage(83);
            return true;
        }
    }
    showMessage(84);
    return false;
}
