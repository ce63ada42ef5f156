/*
 * Holds one database row and hands out its columns by name, each converted to the type the caller
 * picks.
 */
#pragma once

#include <QByteArray>
#include <QDate>
#include <QSqlRecord>
#include <QString>

// What the roads read from one stored header row.
class HeaderRow
{
public:
    explicit HeaderRow(const QSqlRecord &row) : m_row(row) {}
    const QSqlRecord &record() const { return m_row; }
    // A column the row lacks gives an invalid QVariant, so it reads as empty text here, and as 0
    // or a null date below.
    QString text(const char *column) const { return m_row.value(QLatin1String(column)).toString(); }
    int integer(const char *column) const { return m_row.value(QLatin1String(column)).toInt(); }
    double number(const char *column) const
    {
        return m_row.value(QLatin1String(column)).toDouble();
    }
    QDate date(const char *column) const { return m_row.value(QLatin1String(column)).toDate(); }
    QByteArray bytes(const char *column) const
    {
        return m_row.value(QLatin1String(column)).toByteArray();
    }

private:
    QSqlRecord m_row;
};
