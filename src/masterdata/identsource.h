#pragma once

#include <masterdata/dbcontext.h>

#include <QString>
#include <QStringList>
#include <QVariantList>

// A list of identifiers kept in the database (every purchaser, a group's
// goods) in its case-blind order, read a piece at a time: the first or the
// last entries, those after or before an entry, those starting with a typed
// prefix. With an index on the lowered identifier each piece costs the rows
// it holds, however far down the list it lies. Entries differing only in case
// follow each other by their spelling; blank identifiers are left out.
class IdentSource
{
public:
    // column names the identifier; rows holds the FROM and WHERE clauses the
    // entries come from (program text: every value the caller has is bound
    // through values, one per placeholder).
    IdentSource(const DbContext &context, const QString &column, const QString &rows,
                const QVariantList &values);

    QStringList first(int count) const;
    QStringList last(int count) const;
    // Up to count entries after (before) the one given, in list order (more
    // when a run alike but for case ends the piece).
    QStringList after(const QString &entry, int count) const;
    QStringList before(const QString &entry, int count) const;
    // The first entries whose start equals the prefix with case ignored.
    QStringList startingWith(const QString &prefix, int count) const;
    // Whether the entry is in the list, spelt exactly so.
    bool contains(const QString &entry) const;
    // The entry equal to text with case ignored (the one spelt alike first);
    // empty when there is none.
    QString spelledAs(const QString &text) const;

    // The database the entries are read from.
    const DbContext &context() const { return m_context; }

private:
    QStringList read(const QString &condition, const QVariantList &values, bool descending,
                     int count) const;
    // Every entry whose lowered identifier equals that of the entry given, by spelling.
    QStringList alike(const QString &entry, const QString &condition = QString()) const;
    QString statement(const QString &condition, const QString &order, int count) const;

    DbContext m_context;
    QString m_column;
    QString m_rows;
    QVariantList m_values;
};
