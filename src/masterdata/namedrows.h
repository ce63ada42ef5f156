#pragma once

#include "dbcontext.h"

#include <QList>
#include <QString>

#include <utility>

class RowValues;

// A row that another record names: a document's seller and purchaser, a
// seller's bank accounts and numbering scheme, a purchaser's account, a group
// link's group and member, a package's contents. The names come from code.
struct NamedRow
{
    QString table;
    QString keyColumn;
    QString key;
    // The record's message when the row is gone ("Nie znaleziono …").
    int missingMessage = 0;
    bool missingIsNotice = false;
};

// The rows a write is about to name, locked in the caller's transaction (each
// whose key is not empty): a removal (RecordRemoval) locks its row before it
// looks for what names it, so the write and the removal never pass each other
// unseen; one of them waits for the other and sees what it did. False with
// *missing set when a row is gone (removed meanwhile: the write must not name
// it), or with *error set when a lock failed (another desk's change of the row
// among others, which a write run again from its start gets past).
bool lockNamedRows(const DbContext &context, const QList<NamedRow> &rows, NamedRow *missing,
                   QString *error);

// The rows among `references` whose column the write changes (or, for a new
// record, sets): only a reference written now can meet a removal of its row.
QList<NamedRow> namedByChange(const QList<std::pair<QString, NamedRow>> &references,
                              const RowValues &changed);

// Tells a write that failed as what it is: a named row found gone (`missing`,
// when its table is set) by its record's message, a lost connection as such,
// anything else by message `failedMessage`.
void tellFailedWrite(const NamedRow &missing, const QString &error, int failedMessage);
