#pragma once

#include <QStringList>

// What a new correction is opened from and measured against: the state the
// registers book for the corrected document, its lines (rate, quantity and
// values, one text each; the document's own lines where it has no
// correction) and the documents that make it (the corrected one with its
// currency, quote and basis, each correction with its link, issue date,
// currency and quote).
struct BookedState
{
    QStringList lines;
    QStringList documents;

    // The same lines, and the same documents where both name them (a state
    // said by a list's lines alone names none).
    bool sameAs(const BookedState &other) const
    {
        return lines == other.lines
               && (documents.isEmpty() || other.documents.isEmpty()
                   || documents == other.documents);
    }
};
