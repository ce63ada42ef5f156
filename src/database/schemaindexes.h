#pragma once

#include <QSqlDatabase>
#include <QString>

class SchemaConnection;

// The secondary indexes of the main database, beside the primary keys: the
// ones the number proposal, the registers' filters and the purchaser balance
// search by. A fresh database gets them from the creator, an older one from
// the upgrade step before the schema version the index came with (the views
// then make the database that version).
struct SchemaIndex
{
    const char *name;
    const char *table;
    const char *columns;  // comma-separated, or "COMPUTED BY (expression)"
    int version;          // the schema version that brought the index
    bool descending = false;
};

const SchemaIndex *mainSchemaIndexes(int *count);

// True when the main database holds an index of that name.
bool indexExists(const QSqlDatabase &db, const QString &name);

// Creates every index of the list up to schema version untilVersion that is
// missing (an index already there counts as success); false when one could
// not be created.
bool createMissingIndexes(SchemaConnection &connection, int untilVersion);

// Drops the indexes that a later index up to schema version untilVersion
// replaced (one already gone counts as success).
bool dropReplacedIndexes(SchemaConnection &connection, int untilVersion);
