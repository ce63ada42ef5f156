#pragma once

#include <QString>

struct DatabaseCredentials;

// What the engine says of a database file that no connection of ours holds. Each
// check answers false with the reason in the user's words.

// The engine opens the file and the table VERSION can be read.
bool databaseOpensCleanly(const QString &path, const DatabaseCredentials &credentials,
                          QString *reason);

// A database of this program that the schema upgrade can bring to the current
// version: it passes the engine's full validation (run in a process of its own,
// before the file is opened here), and holds every table and column of its stored
// version, each table readable.
bool isUsableProgramDatabase(const QString &path, const DatabaseCredentials &credentials,
                             QString *reason);
