#pragma once

#include "dbcontext.h"
#include "rowvalues.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

// A record's write that keeps what other desks stored meanwhile: from the row
// as the editor read it, the record as the user left it and the row as it is
// stored now, the columns the user changed are written over the stored row;
// a column that another desk changed to something else as well is a clash,
// told to the user by its caption and never written over.
namespace RowMerge {

// Whether two column values store the same: texts, numbers (to four places),
// flags and bytes; NULL and an empty text are the same.
bool same(const QVariant &left, const QVariant &right);

struct Result
{
    // The columns the user changed that the stored row does not hold yet.
    RowValues changed;
    // The stored row with the changed columns in place.
    RowValues merged;
    // The columns the user changed that another desk changed differently.
    QStringList clashes;
};

// `read` holds the values of the row as read, in the order of edited's
// columns; a value missing there counts as read empty.
Result merge(const QVariantList &read, const RowValues &edited, const RowValues &stored);

enum class Outcome { Written, Unchanged, Clash, Missing, Failed };

enum class Stored { Found, Missing, Failed };

// What a record adds to the plain row update: the column that flags a row
// removed while documents still name it (one of edited's columns; empty for
// none), how it reads its stored row, and how it writes a merge.
struct Hooks
{
    QString deletedFlag;
    // Reads the stored row of the key, locked until the transaction ends, as
    // the record reads it (the columns of edited, in their order); a SELECT
    // of edited's columns without it.
    std::function<Stored(const DbContext &, RowValues *, QString *)> read;
    // Writes the merge in place of the update of its changed columns (a
    // party's version row); false with *error set when it failed.
    std::function<bool(const DbContext &, const Result &, QString *)> write;
};

// One attempt of a row's update inside the caller's transaction: the row
// whose keyColumn holds key is read with a lock on it (as the columns of
// `edited`, texts as they are stored), merged, and its changed columns
// written. *read must hold a value for every column of `edited`: without it
// nothing is written (Failed). A row whose deleted flag is set where the row
// as read had it clear, and the user did not set it, was removed by another
// desk: Missing. Clash fills *clashes and leaves the stored row in *read (what
// the desk has now seen); Failed says why in *error (a conflict with another
// desk among others).
Outcome writeChanged(const DbContext &context, const QString &table, const QString &keyColumn,
                     const QVariant &key, QVariantList *read, const RowValues &edited,
                     QStringList *clashes, QString *error, const Hooks &hooks = {});

// The caption a user knows a column by ("FIRMA" -> "Firma"); the column's
// own name for one without a caption.
QString caption(const QString &column);

// " (pole „Firma”)", " (pola „Firma”, „Ulica”)": the columns by their
// captions, each once; empty for none.
QString fieldsNamed(const QStringList &columns);

// "Dane nabywcy ACME zostały właśnie zmienione na innym stanowisku (pole
// „Firma”) i tej zmiany nie zapisano.", with what to do. `whose` names the
// record's kind in the genitive ("nabywcy", "towaru").
QString changedElsewhereText(const QString &whose, const QString &ident,
                             const QStringList &columns);

} // namespace RowMerge
