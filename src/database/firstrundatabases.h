#pragma once

#include "databasecreator.h"

#include <functional>

class IConfiguration;
class IIniFile;
class ILogging;

// The credentials of the ini section "Connection": "User" (default "SYSDBA")
// and "Password" (default the administrator password). With no ini file, the
// defaults.
DatabaseCredentials connectionCredentials(const IIniFile *iniFile);

// First run: creates the working database (IConfiguration::databasePath) and
// the scratch database (IConfiguration::tempDatabasePath) where they are
// missing; an existing file is never touched. A failure writes an ERROR line.
// True when both files exist afterwards. Once stopAsked answers true (the program was
// asked to end), nothing more is made: a database being made then is removed, no error
// is written, and stoppedDatabaseCreation() names it.
bool createMissingDatabases(const IConfiguration &configuration, const IIniFile *iniFile,
                            ILogging &log, const std::function<bool()> &stopAsked = {});

// The database whose making the last createMissingDatabases left for a stop; empty when
// none was.
QString stoppedDatabaseCreation();

// The name a first-run database is built under before it is moved to path; a file of
// that name left by a start that was cut short is removed by the next one.
QString partialDatabasePath(const QString &path);
