/*
 * Gathers what a correction shows beyond an ordinary document and picks the printout by the kind
 * of its lines.
 */
#include "correctiondocument.h"

#include "billdocument.h"

#include <documents/documentheader.h>
#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <printing/fakturakoryg.h>
#include <printing/rachunekkoryg.h>

CorrectionPrintoutData correctionDataOf(IAmendingDocument &correction)
{
    // Has to come before the settlement getters below, which would otherwise be read before the
    // amounts are computed.
    correction.computeSettlement();
    CorrectionPrintoutData data;
    data.itemsBefore = correction.itemsBefore();
    data.correctedNumber = correction.correctedNumber();
    data.correctedIssueDate = correction.originalIssueDate();
    data.reason = correction.reason();
    data.settlementAmount = correction.settlementAmount();
    data.settlementLabel = correction.settlementLabel();
    data.paidBefore = correction.paidBefore();
    data.correctionTarget = correction.correctionTarget();
    return data;
}

CorrectionPrintoutData CorrectionDocument::correctionData()
{
    return correctionDataOf(*this);
}

std::pair<bool, QString> CorrectionDocument::print(int mode)
{
    // The common part is collected as for other documents; the correction's own part is added as
    // the second argument of either printout.
    PrintoutData data = printoutDataOf(*this);
    // The kind is read from the lines at print time, so one class serves both corrections: kind 4
    // takes this branch, kind 1 falls through to the invoice correction.
    if (items()->types().kind == 4) {
        rachunekKoryg printout(std::move(data), correctionData());
        return printout.prepare(mode);
    }
    fakturaKoryg printout(std::move(data), correctionData());
    return printout.prepare(mode);
}
