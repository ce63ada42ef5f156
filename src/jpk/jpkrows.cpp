#include "jpkrows.h"

#include <masterdata/dbcontext.h>

#include <QSqlError>
#include <QSqlRecord>

#include <cmath>
#include <stdexcept>

JpkRows::JpkRows(const QString &sql, const QVariantList &values)
    : m_query(DbContext::main().database())
{
    m_query.setForwardOnly(true);
    bool ok = m_query.prepare(sql);
    if (ok) {
        for (const QVariant &v : values)
            m_query.addBindValue(v);
        ok = m_query.exec();
    }
    if (!ok)
        throw std::runtime_error(m_query.lastError().text().toStdString());
}

bool JpkRows::next()
{
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        throw std::runtime_error(m_query.lastError().text().toStdString());
    return false;
}

QVariant JpkRows::value(const QString &column) const
{
    auto found = m_columns.constFind(column);
    if (found == m_columns.constEnd()) {
        if (!m_described) {
            m_record = m_query.record();
            m_described = true;
        }
        found = m_columns.insert(column, m_record.indexOf(column));
    }
    if (*found < 0)
        throw std::runtime_error("Field '" + column.toStdString() + "' not found");
    return m_query.value(*found);
}

QString JpkRows::text(const QString &column) const
{
    return value(column).toString();
}

int JpkRows::integer(const QString &column) const
{
    return int(std::llround(value(column).toDouble()));
}

double JpkRows::amount(const QString &column) const
{
    return value(column).toDouble();
}

QDate JpkRows::date(const QString &column) const
{
    const QVariant v = value(column);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
