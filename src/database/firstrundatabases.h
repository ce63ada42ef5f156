#pragma once

#include "databasecreator.h"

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
// True when both files exist afterwards.
bool createMissingDatabases(const IConfiguration &configuration, const IIniFile *iniFile,
                            ILogging &log);

// The name a first-run database is built under before it is moved to path; a file of
// that name left by a start that was cut short is removed by the next one.
QString partialDatabasePath(const QString &path);
