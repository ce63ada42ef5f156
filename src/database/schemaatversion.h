#pragma once

#include <QString>
#include <QStringList>

#include <map>

class QSqlDatabase;

// The tables of the main database at a stored schema version with their columns: the
// current schema less what the upgrade steps past that version add. MIGRACJE and the
// workshop editions' tables, which the upgrade makes wherever they are missing, are not
// counted.
std::map<QString, QStringList> tablesAtVersion(int version);

// What the database open in db lacks of the tables and columns of its version
// ("FAKTURY", "KONTRAHENCI.NIP"), or a table of them that the engine cannot read
// ("FAKTURY (reason)"); empty for a whole database.
QStringList missingAtVersion(const QSqlDatabase &db, int version);
