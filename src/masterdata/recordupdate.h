#pragma once

#include "dbcontext.h"
#include "rowmerge.h"
#include "rowvalues.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

// The update of a record two desks share, as its editor or a register's cell
// saves it: the columns the user changed are written over the row as it is
// stored now (RowMerge), with what goes along in the same transaction; an
// update conflict is tried again from the row read anew while the write is
// its own transaction. Every way it ends short is told to the user: a column
// another desk changed as well by its caption, a row removed (or flagged
// removed) meanwhile, a lost connection, a failed write. Every shared record
// (purchaser, seller, goods, bank account, group, numbering) goes this one
// way; the kinds differ only by the hooks below.
struct RecordUpdate
{
    QString table;
    QString keyColumn;
    // The key of the row as stored (before a rename).
    QString key;
    // The record's kind in the genitive ("rachunku bankowego", "grupy").
    QString whose;
    // Told when the row was removed meanwhile, and when the write failed.
    int missingMessage = 0;
    int failedMessage = 0;
    // Tells a row removed meanwhile in place of missingMessage (a notice).
    std::function<void()> tellMissing;
    // The record's own reading of its stored row, writing of a merge and
    // flag of a removal (RowMerge::Hooks).
    RowMerge::Hooks hooks;
    // Logs a failure under the caller's name.
    std::function<void(const QString &)> log;
    // What is written with the row before the commit (a rename's references);
    // false with *error set when it failed.
    std::function<bool(const DbContext &, QString *)> alongside;
    // The caption of a clashing column; RowMerge::caption without it.
    std::function<QString(const QString &)> captionOf;
    // Tells a failed write (a lost connection among others) in place of
    // failedMessage and the lost connection's box.
    std::function<void(const QString &)> failed;
    // Waits a few seconds at most for a document's save that holds the row.
    bool limitLockWait = false;

    // True when the record was written or nothing had changed; *read, the
    // row as the editor read it (in the order of edited's columns), then
    // holds what is stored. After a clash it holds the stored row too.
    bool save(const DbContext &context, QVariantList *read, const RowValues &edited) const;
};
