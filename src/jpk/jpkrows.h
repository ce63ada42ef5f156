#pragma once

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

// A forward cursor over the rows an audit-file writer reads, by column name.
// A statement the database refuses throws std::runtime_error with the
// driver's text; the writer's content operation catches and logs it.
class JpkRows
{
public:
    JpkRows(const QString &sql, const QVariantList &values);

    bool next();
    QString text(const QString &column) const;
    int integer(const QString &column) const;
    double amount(const QString &column) const;
    QDate date(const QString &column) const;

private:
    QVariant value(const QString &column) const;

    QSqlQuery m_query;
    // The driver describes the columns anew (a catalogue read for each numeric
    // column) at every record(): they are described once.
    mutable QSqlRecord m_record;
    mutable bool m_described = false;
    mutable QHash<QString, int> m_columns;
};
