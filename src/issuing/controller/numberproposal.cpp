/*
 * Takes a number from the numbering scheme and keeps it, so that the number field can later be
 * compared with it.
 */
#include "numberproposal.h"

#include <documents/numeration.h>
#include <platform/clock.h>

QString NumberProposal::propose(const Numeration &numeration, const documentTypes &types,
                                const QDate &issueDate, const QString &purchaserIdent,
                                const QString &sellerIdent, bool scan)
{
    m_lastProposed = numeration.nextNumber(types, issueDate, purchaserIdent, sellerIdent, scan);
    return m_lastProposed;
}

bool NumberProposal::newDocumentDates(QDateTime *dates) const
{
    if (m_issueDateLocked)
        return false;
    // A null pointer just asks whether the dates may be set.
    if (dates)
        *dates = currentDateTime();
    return true;
}
