#pragma once

#include <database/databasecreator.h>

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh database file in its own temporary folder with an open QIBASE
// connection, for tests of every area. Each one is a copy of a pristine file
// that the first test process of a build creates and all later ones share,
// which is much faster than creating a Firebird database every time.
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

    // The shared pristine file of the kind, made on first use; empty on failure.
    static QString pristineFile(Kind kind, QString *error);
    // The folder of the pristine files, one per build of the running test
    // executable, beside it, and shared by its processes.
    static QString sharedFolder();
    // Makes the shared folder, removing those of earlier builds of the same
    // program (never another program's); false on failure.
    static bool makeSharedFolder(const QString &folder);

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connectionName;
    QString m_keeperName;
    QString m_error;
};
