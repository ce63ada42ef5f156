/*
 * Reads and writes the values of one line directly in a row of a row store, by column name.
 * Nothing is cached, so a getter sees the present content of the store and a setter's change shows
 * at once to other readers of that row.
 */
#include "itemdb.h"
#include "rowstore.h"

itemDB::itemDB(RowStore *store, int row) : m_store(store), m_row(row)
{
}

QString itemDB::text(const char *column) const
{
    return m_store->value(m_row, QLatin1String(column)).toString();
}

double itemDB::number(const char *column) const
{
    return m_store->value(m_row, QLatin1String(column)).toDouble();
}

void itemDB::write(const char *column, const QVariant &value)
{
    m_store->setValue(m_row, QLatin1String(column), value);
}

int itemDB::getLp() const
{
    return m_store->value(m_row, QStringLiteral("Lp")).toInt();
}

void itemDB::setLp(int lp)
{
    write("Lp", lp);
}

QString itemDB::getIdent() const
{
    if (!m_store->hasColumn(QStringLiteral("Ident")))
        return QString();
    return text("Ident");
}

double itemDB::getWydano() const
{
    if (!m_store->hasColumn(QStringLiteral("Wydano")))
        return 0;
    return number("Wydano");
}

QVariant itemDB::storedRow() const
{
    if (!m_store->hasColumn(QStringLiteral("STORED_ROW")))
        return QVariant();
    return m_store->value(m_row, QStringLiteral("STORED_ROW"));
}

// Without the column the row is dropped silently, and storedRow() goes on answering an invalid
// QVariant.
void itemDB::setStoredRow(const QVariant &row)
{
    if (m_store->hasColumn(QStringLiteral("STORED_ROW")))
        write("STORED_ROW", row);
}

std::unique_ptr<itemDB> newItemDB(RowStore *store, int row)
{
    return std::make_unique<itemDB>(store, row);
}
