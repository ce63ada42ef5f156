#pragma once

#include <platform/pathaccess.h>

#include <QString>

class IConfiguration;

// Makes the data folder as the configuration names it (the levels below the base the
// environment gives, and its "db", "Settings" and "Columns" folders) and checks that the
// program can keep its files there: the folders and the files it writes (the ini file,
// the log, the databases, the settings and password files) readable and writable by
// this user. Answers what keeps it from that in the user's words (the data folder, the
// folder or file at fault, the cause and what the user can do); "" when nothing does.
// The disk must have room for what a start writes (the databases of a first start).
// checked, when given, takes which folder was found good.
struct CheckedDataFolder;
QString dataFolderProblem(const IConfiguration &configuration,
                          CheckedDataFolder *checked = nullptr);

// The data folder the start found good: its path and which folder stood there.
struct CheckedDataFolder
{
    QString path;
    PathIdentity identity;
    // The folder held open from the check on (holdFolder); the owner releases it.
    int handle = -1;
};

// Later in the start: what of the folder or its disk keeps the program from writing now,
// in the same words, found without making anything — the folder or one of its own folders
// removed or replaced since the check; after a write failed (afterFailure) also a folder
// or file the user may no longer write and a full disk. "" when none of that.
QString dataFolderLostProblem(const IConfiguration &configuration,
                              const CheckedDataFolder &checked, bool afterFailure);
