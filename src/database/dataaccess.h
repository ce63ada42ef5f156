#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A read-only cursor over the result of one statement, read row by row and
// by column name. Nothing here throws: every failure writes one ERROR line
// and answers a neutral value ("", 0, 0.0, or the date serial 1.0).
class DataAccessI
{
public:
    virtual void release() = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual void last() = 0;
    virtual int count() = 0;
    virtual QString getString(const QString &column) = 0;
    virtual int getInt(const QString &column) = 0;
    virtual double getDouble(const QString &column) = 0;
    // Days since 1899-12-30, the fraction being the time of day.
    virtual double getDate(const QString &column) = 0;
    virtual ~DataAccessI() = default;
};

// Each cursor runs on a query of its own, so two cursors may be read side by
// side. Values reach the statement only as bound parameters ('?' or ':name'
// placeholders, bound in the order they appear in the text).
class DataAccess : public DataAccessI
{
public:
    DataAccess(const QSqlDatabase &database, const QString &sql,
               const QVariantList &values = {});
    ~DataAccess() override;

    void release() override;
    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    // The full number of rows of the result (0 for none or after a failure).
    int count() override;
    QString getString(const QString &column) override;
    int getInt(const QString &column) override;
    double getDouble(const QString &column) override;
    double getDate(const QString &column) override;

    bool isOpen() const { return m_open; }

private:
    enum class Read { Ok, Null, Failed };
    Read readValue(const char *operation, const QString &column, QVariant *value);
    void move(const char *operation, bool (QSqlQuery::*step)());
    void logError(const char *operation, const QString &message) const;

    QSqlQuery m_query;
    bool m_open = false;
    int m_count = -1;
};

// A cursor for `sql` on the main database of the data module; the caller owns
// it and ends it with release(). Never null: a failing statement gives a
// cursor without rows.
DataAccess *newDataAccess(const QString &sql, const QVariantList &values = {});

// Date serial of a date-time: days since 1899-12-30 plus the time as fraction.
double toDateSerial(const QDateTime &moment);
QDateTime fromDateSerial(double serial);
