#pragma once

#include <QString>

// Runs an SQL script with the engine's isql in a process of its own, so that no
// attachment of the test's own engine is left on the file: for database states no road
// of the program reaches. The script names the database with CREATE DATABASE, or
// database names an existing file. Empty when every statement ran, else the tool's
// report.
QString runIsqlScript(const QString &script, const QString &database = QString());

// The script of a sound Firebird file at path that is no database of the program: a
// VERSION row with version and an empty FAKTURY of one column.
QString hollowDatabaseScript(const QString &path, int version);
