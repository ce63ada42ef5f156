#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <stdexcept>

class QSqlQuery;

// The connection a master-data record reads and writes on. By default it is
// the data module's main connection in autocommit; a caller that already runs
// a transaction on the connection (a document save moving stock, a cascade)
// hands it in with callerTransaction set, and the record then neither begins
// nor ends one: it reports a failure and the caller rolls back.
class DbContext
{
public:
    DbContext() = default;
    explicit DbContext(const QSqlDatabase &database, bool callerTransaction = false);

    // The data module's main connection (invalid while no module is installed).
    static DbContext main();

    QSqlDatabase database() const { return m_database; }
    bool callerTransaction() const { return m_callerTransaction; }
    bool isOpen() const { return m_database.isValid() && m_database.isOpen(); }

    // Prepares and runs one statement with bound values. False, with the
    // driver's text in *error, when it fails.
    bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values,
              QString *error) const;
    bool exec(const QString &sql, const QVariantList &values, QString *error,
              int *rowsAffected = nullptr) const;
    // True when the statement yields at least one row; false on failure too,
    // with *error set.
    bool hasRow(const QString &sql, const QVariantList &values, QString *error) const;
    // Why a statement run through exec() failed: the driver's error, or a
    // closed connection (told as a lost one).
    QSqlError failure(const QSqlQuery &query) const;

private:
    QSqlDatabase m_database;
    bool m_callerTransaction = false;
};

// A read inside a record's load that failed, thrown to the load, which tells
// it once as what it is (a lost connection, a failed read), never as a
// record not found.
class ReadFailure : public std::runtime_error
{
public:
    explicit ReadFailure(const QSqlError &error)
        : std::runtime_error(error.text().toStdString())
        , m_error(error)
    {
    }
    QSqlError error() const { return m_error; }

private:
    QSqlError m_error;
};
