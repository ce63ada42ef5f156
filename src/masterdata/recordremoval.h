#pragma once

#include "dbcontext.h"
#include "rowvalues.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// The removal of a record several desks share, as a register's "Usuń pozycję"
// or a dialog's removal does it. The server is asked first (a silence is told
// within its limit); then, in one transaction, the row is read with a lock on
// it and removed only where it still holds what the user chose it by (the
// columns of `chosen`): a row removed or flagged removed meanwhile is told in
// the record's words, one another desk changed meanwhile by the fields'
// captions. What keeps a row (documents that name it, a package that holds
// it) is looked up in that same transaction, with the row locked: a document
// another desk saves at that moment locks the row too, so one of the two
// waits for the other and sees it, and no document is left naming a record
// that is gone. A conflict with another desk's change runs the removal again
// from its start, a bounded number of times. Every way it ends short is told.
struct RecordRemoval
{
    // What the removal does with the locked row, as `check` finds it.
    enum class Verdict { Delete, Flag, Keep, Failed };
    enum class Outcome { Deleted, Flagged, Kept, Missing, Changed, Failed };

    // The row whose keyColumn holds key in table (names from code only), as
    // the user chose it: `chosen` holds the columns compared, with their values
    // as the list or dialog read them (the key alone checks only that the row
    // is there). A record named to the user by `whose`.
    RecordRemoval(QString table, QString keyColumn, QString key, RowValues chosen,
                  QString whose)
        : table(std::move(table))
        , keyColumn(std::move(keyColumn))
        , key(std::move(key))
        , chosen(std::move(chosen))
        , whose(std::move(whose))
    {
    }

    const QString table;
    const QString keyColumn;
    const QString key;
    const RowValues chosen;
    // The record's kind in the genitive ("nabywcy", "dokumentu").
    const QString whose;
    // The column that flags a row removed while documents name it; a row
    // flagged meanwhile counts as removed. Empty for none.
    QString deletedFlag;
    // Told when the row was removed meanwhile (a message of the catalogue,
    // or tellMissing), and when the removal failed (message 40, "Wystąpił błąd
    // podczas usuwania.", or tellFailed).
    int missingMessage = 0;
    std::function<void()> tellMissing;
    std::function<void()> tellFailed;
    // In the removal's transaction, with the row locked: whether it is
    // deleted, flagged or kept (a refusal, told after the transaction ends by
    // tellKept). Failed with *error set when the look-up failed.
    std::function<Verdict(const DbContext &, QString *error)> check;
    std::function<void()> tellKept;
    // Told once a row was flagged rather than deleted.
    std::function<void()> tellFlagged;
    // The statements that go before the row's delete (its links, its lines);
    // false with *error set when one failed.
    std::function<bool(const DbContext &, QString *error)> alongside;
    // Logs a failure under the caller's name.
    std::function<void(const QString &)> log;

    // Runs the removal; every outcome but Deleted and Flagged was told.
    Outcome remove(const DbContext &context = DbContext::main()) const;

    // "Dane nabywcy ACME zostały właśnie zmienione na innym stanowisku (pole
    // „Firma”), więc ich nie usunięto.", with what to do.
    static QString changedElsewhereText(const QString &whose, const QString &key,
                                        const QStringList &columns);

private:
    void failed() const;
};
