#include "rowvalues.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

#include <stdexcept>

// Names are trimmed and put in upper case, since look-ups here compare them exactly. A name that
// occurs more than once is left out altogether: ID, NAZWA, ID gives only NAZWA, as neither ID
// could be told from the other.
RowValues RowValues::of(const QSqlRecord &row)
{
    QStringList names;
    for (int i = 0; i < row.count(); ++i)
        names.append(row.fieldName(i).trimmed().toUpper());
    RowValues values;
    for (int i = 0; i < row.count(); ++i) {
        if (names.count(names.at(i)) == 1)
            values.set(names.at(i), row.value(i));
    }
    return values;
}

// Appends without looking for the column, so each column is to be set once: a second entry would
// appear in the SQL again, while value would still return the first.
void RowValues::set(const QString &column, const QVariant &value)
{
    m_values.append({column, value});
}

void RowValues::setText(const QString &column, const QString &text)
{
    // A null QString would be bound as NULL; texts are stored as they are, '' included.
    m_values.append({column, text.isNull() ? QString(QLatin1String("")) : text});
}

// Stored as the integer 1 or 0, so RowMerge::same compares it as a number with what the database
// returns.
void RowValues::setFlag(const QString &column, bool flag)
{
    m_values.append({column, flag ? 1 : 0});
}

QStringList RowValues::columns() const
{
    QStringList names;
    for (const auto &pair : m_values)
        names.append(pair.first);
    return names;
}

bool RowValues::has(const QString &column) const
{
    for (const auto &pair : m_values) {
        if (pair.first == column)
            return true;
    }
    return false;
}

// A null comes back both for a column that is not there and for one that holds NULL; has tells the
// two apart.
QVariant RowValues::value(const QString &column) const
{
    for (const auto &pair : m_values) {
        if (pair.first == column)
            return pair.second;
    }
    return QVariant();
}

QVariantList RowValues::values() const
{
    QVariantList list;
    for (const auto &pair : m_values)
        list.append(pair.second);
    return list;
}

// For columns NR and NAZWA in table T: "INSERT INTO T (NR, NAZWA) VALUES (?, ?)", bound with
// values().
QString RowValues::insertSql(const QString &table) const
{
    QStringList marks;
    for (int i = 0; i < m_values.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// Needs at least one column, or the SET list is empty and the statement is invalid. The caller
// binds values() and then the key, whose mark comes last.
QString RowValues::updateSql(const QString &table, const QString &keyColumn) const
{
    QStringList sets;
    for (const auto &pair : m_values)
        sets.append(pair.first + QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
        .arg(table, sets.join(QStringLiteral(", ")), keyColumn);
}

namespace RowReader {

// Throws for a column the record lacks, unlike RowValues::value, so a misspelt name does not pass
// for a NULL. The functions below all read through it and throw likewise. indexOf ignores case.
QVariant value(const QSqlRecord &row, const QString &column)
{
    const int index = row.indexOf(column);
    if (index < 0)
        throw std::runtime_error(
            QStringLiteral("Field '%1' not found").arg(column).toStdString());
    return row.value(index);
}

// NULL becomes a null QString, which RowValues::setText would store as an empty text, not as NULL.
QString text(const QSqlRecord &row, const QString &column)
{
    const QVariant v = value(row, column);
    return v.isNull() ? QString() : v.toString();
}

// NULL reads as 0, so a caller that must tell the two apart has to use value.
double number(const QSqlRecord &row, const QString &column)
{
    const QVariant v = value(row, column);
    return v.isNull() ? 0.0 : v.toDouble();
}

int integer(const QSqlRecord &row, const QString &column)
{
    const QVariant v = value(row, column);
    return v.isNull() ? 0 : v.toInt();
}

// NULL counts as not set, since integer turns it into 0; any other number than 0 counts as set.
bool flag(const QSqlRecord &row, const QString &column)
{
    return integer(row, column) != 0;
}

QByteArray bytes(const QSqlRecord &row, const QString &column)
{
    const QVariant v = value(row, column);
    return v.isNull() ? QByteArray() : v.toByteArray();
}

} // namespace RowReader
