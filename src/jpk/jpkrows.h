#pragma once

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <vector>

// A cursor over the rows an audit-file writer reads, by column name: forward
// over the statement, or over the rows kept in memory once keep() read them
// (then again from the first after rewind()). A statement the database
// refuses throws std::runtime_error with the driver's text; the writer's
// content operation catches and logs it.
class JpkRows
{
public:
    // columns: the statement's columns in their order, where its text names
    // them; the driver's description (a catalogue read for each numeric
    // column) is then never asked for.
    JpkRows(const QString &sql, const QVariantList &values, const QStringList &columns = {});

    bool next();
    QString text(const QString &column) const;
    int integer(const QString &column) const;
    double amount(const QString &column) const;
    QDate date(const QString &column) const;

    // Reads the statement's remaining rows into memory, after those kept
    // already; the cursor then walks the kept rows.
    void keep();
    // Runs the same statement again with other values; keep() adds its rows.
    void execAgain(const QVariantList &values);
    // Before the first kept row again.
    void rewind();
    qsizetype keptCount() const { return qsizetype(m_kept.size()); }
    // The kept rows in the order of their given positions.
    void reorder(const std::vector<qsizetype> &order);
    // The value of a column in a kept row.
    QVariant keptValue(qsizetype row, const QString &column) const;

private:
    int index(const QString &column) const;
    QVariant value(const QString &column) const;
    void exec(const QVariantList &values);

    QSqlQuery m_query;
    // The driver describes the columns anew (a catalogue read for each numeric
    // column) at every record(): they are described once.
    mutable QSqlRecord m_record;
    mutable bool m_described = false;
    mutable QHash<QString, int> m_columns;
    // The columns were named by the caller: m_columns holds them all.
    bool m_named = false;
    bool m_keeping = false;
    std::vector<QVariantList> m_kept;
    qsizetype m_at = -1;
};
