#pragma once

#include <QString>

class IConfiguration;

// Makes the data folder as the configuration names it (the levels below the base the
// environment gives, and its "db", "Settings" and "Columns" folders) and checks that the
// program can keep its files there: the folders and the files it writes (the ini file,
// the log, the databases, the settings and password files) readable and writable by
// this user. Answers what keeps it from that in the user's words (the data folder, the
// folder or file at fault, the cause and what the user can do); "" when nothing does.
QString dataFolderProblem(const IConfiguration &configuration);
