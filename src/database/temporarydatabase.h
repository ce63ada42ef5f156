#pragma once

#include "databasecreator.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh database file in its own temporary folder with an open QIBASE
// connection, for tests of every area. The first one of a kind in a process
// is created from scratch; later ones copy that pristine file, which is much
// faster than creating a Firebird database.
class TemporaryDatabase
{
public:
    enum Kind { Main, Scratch };

    explicit TemporaryDatabase(Kind kind = Main);
    ~TemporaryDatabase();

    TemporaryDatabase(const TemporaryDatabase &) = delete;
    TemporaryDatabase &operator=(const TemporaryDatabase &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }
    QString connectionName() const { return m_connectionName; }
    QSqlDatabase database() const;

    // Closes the connection and opens it again. A second, idle attachment
    // stays open meanwhile so the embedded engine keeps the file warm.
    void close();
    bool reopen();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connectionName;
    QString m_keeperName;
    QString m_error;
};
