#pragma once

#include <QSqlDatabase>
#include <QString>

class SchemaConnection;

// The secondary indexes of the main database, beside the primary keys: the
// ones the number proposal, the registers' filters and the purchaser balance
// search by. A fresh database gets them from the creator, an older one from
// the upgrade step to version 126 (the views then make it 127).
struct SchemaIndex
{
    const char *name;
    const char *table;
    const char *columns;  // comma-separated
};

const SchemaIndex *mainSchemaIndexes(int *count);

// True when the main database holds an index of that name.
bool indexExists(const QSqlDatabase &db, const QString &name);

// Creates every index of the list that is missing (an index already there
// counts as success); false when one could not be created.
bool createMissingIndexes(SchemaConnection &connection);
