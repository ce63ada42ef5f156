#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class Numeration;
class documentTypes;

// The document number the issuing tab proposes and the issue-date lock.
//
// The proposal comes from the seller's numbering scheme; the tab re-proposes
// only while its number field still holds the last proposal, never over a
// number the user typed, and never while a stored document is loaded.
class NumberProposal
{
public:
    // Asks the scheme for the next number (scan: continue after the last
    // number of the issue date's month among the stored documents) and keeps
    // it as the last proposal.
    QString propose(const Numeration &numeration, const documentTypes &types,
                    const QDate &issueDate, const QString &purchaserIdent,
                    const QString &sellerIdent, bool scan);
    QString lastProposedNumber() const { return m_lastProposed; }

    // Leaving the number field: whether it still shows the proposal (exact).
    bool stillProposedAfterLeaving(const QString &fieldText) const
    {
        return fieldText == m_lastProposed;
    }
    // Whether a change of the seller, the issue date or the kind re-proposes.
    static bool reproposes(bool stillProposed, bool storedDocumentLoaded, bool tabActive)
    {
        return stillProposed && !storedDocumentLoaded && tabActive;
    }

    bool issueDateLocked() const { return m_issueDateLocked; }
    void setIssueDateLock(bool locked) { m_issueDateLocked = locked; }
    // The issue, payment and delivery dates of a new document: now, or
    // nothing when the issue date is locked.
    bool newDocumentDates(QDateTime *dates) const;

private:
    QString m_lastProposed;
    bool m_issueDateLocked = false;
};
