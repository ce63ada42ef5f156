#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlRecord;

// The columns of one row a record writes, in order, and the statements that
// write them. Column and table names come only from code.
class RowValues
{
public:
    // The fields of a fetched row (a list's row as it read it), by their
    // names in upper case; a name that comes twice (a joined table's column)
    // is left out, as its value could be either table's.
    static RowValues of(const QSqlRecord &row);

    void set(const QString &column, const QVariant &value);
    void setText(const QString &column, const QString &text);
    void setFlag(const QString &column, bool flag);

    QStringList columns() const;
    bool has(const QString &column) const;
    // The value of the column; an invalid QVariant for a column not set.
    QVariant value(const QString &column) const;
    QVariantList values() const;
    bool isEmpty() const { return m_values.isEmpty(); }

    // INSERT INTO table (c1, c2) VALUES (?, ?)
    QString insertSql(const QString &table) const;
    // UPDATE table SET c1 = ?, c2 = ? WHERE key = ?  (bind values() + key)
    QString updateSql(const QString &table, const QString &keyColumn) const;

private:
    QList<QPair<QString, QVariant>> m_values;
};

// Reading one column of a fetched row by name (letter case ignored). A missing
// column raises std::runtime_error, which the record's load turns into its
// message and log line.
namespace RowReader {
QVariant value(const QSqlRecord &row, const QString &column);
// NULL reads as "".
QString text(const QSqlRecord &row, const QString &column);
double number(const QSqlRecord &row, const QString &column);
int integer(const QSqlRecord &row, const QString &column);
// Non-zero is true; NULL is false.
bool flag(const QSqlRecord &row, const QString &column);
QByteArray bytes(const QSqlRecord &row, const QString &column);
} // namespace RowReader
