#pragma once

#include <database/schemaupgrade.h>

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A main database as an earlier version of the program left it at a stored
// schema version, for the tests of the upgrade steps. At version 0 it holds
// the base tables that no step creates, each with the columns of the current
// schema that no step adds (only key columns NOT NULL) and the columns that
// the steps remove, a few of the tables the steps drop, and VERSION with 0. A later
// version is the version-0 database taken through the program's own steps up
// to that version; a version the steps never write (9, 12, 53...) holds what
// the steps below it made. It carries no record of one-time rewrites, as a
// database of an earlier program does not.
class LegacyDatabase
{
public:
    explicit LegacyDatabase(int version = 0);
    ~LegacyDatabase();

    LegacyDatabase(const LegacyDatabase &) = delete;
    LegacyDatabase &operator=(const LegacyDatabase &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QSqlDatabase database() const;
    // Lets the file go, so that another process (the engine's tools) can open it.
    void close();

    // Runs a statement with bound values; false (and error() says why) on failure.
    bool exec(const QString &sql, const QVariantList &values = {});
    // The first column of the first row; an invalid value when there is none.
    QVariant value(const QString &sql, const QVariantList &values = {});
    int version();
    void setVersion(int version);
    bool columnExists(const QString &table, const QString &column) const;
    bool tableExists(const QString &table) const;

    // The base tables at version 0, one CREATE TABLE statement each.
    static QStringList baseTables();
    // The program's steps up to those that set version: a chain run over
    // them stops there.
    static UpgradeSteps stepsUpTo(int version);

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connectionName;
    QString m_error;
};

// The first column of every row as text, "NULL" for a null; one "failed: ..."
// entry when the query fails.
QStringList columnValues(const QSqlDatabase &db, const QString &sql);
