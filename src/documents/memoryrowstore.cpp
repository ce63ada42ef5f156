#include "memoryrowstore.h"

#include <algorithm>

MemoryRowStore::MemoryRowStore(const QStringList &columns) : m_columns(columns)
{
}

QStringList MemoryRowStore::pozycjeColumns()
{
    return {QStringLiteral("LP"), QStringLiteral("NAZWA"), QStringLiteral("ILOSC"),
            QStringLiteral("VAT"), QStringLiteral("JM"), QStringLiteral("NETTO_JEDN"),
            QStringLiteral("NETTO"), QStringLiteral("KWOTAVAT"), QStringLiteral("BRUTTO"),
            QStringLiteral("BRUTTO_JEDN"), QStringLiteral("PKWIU"), QStringLiteral("KLASA"),
            QStringLiteral("RABATPR"), QStringLiteral("RABATOLD"), QStringLiteral("KODTARYFY"),
            QStringLiteral("KRAJ"), QStringLiteral("IDENT"), QStringLiteral("OPIS"),
            QStringLiteral("NETTOPR")};
}

QStringList MemoryRowStore::itemsReportColumns()
{
    return {QStringLiteral("LP"), QStringLiteral("NAZWA"), QStringLiteral("ILOSC"),
            QStringLiteral("VAT"), QStringLiteral("JM"), QStringLiteral("NETTO_JEDN"),
            QStringLiteral("NETTO"), QStringLiteral("KWOTAVAT"), QStringLiteral("BRUTTO"),
            QStringLiteral("BRUTTO_JEDN"), QStringLiteral("PKWIU"), QStringLiteral("KLASA"),
            QStringLiteral("RABATPR"), QStringLiteral("KODTARYFY"), QStringLiteral("KRAJ"),
            QStringLiteral("IDENT"), QStringLiteral("OPIS"), QStringLiteral("NETTOPR"),
            QStringLiteral("DISCOUNT")};
}

QStringList MemoryRowStore::correctedItemsReportColumns()
{
    QStringList columns = itemsReportColumns();
    columns.removeAll(QStringLiteral("DISCOUNT"));
    return columns;
}

QStringList MemoryRowStore::stawkiVatColumns()
{
    return {QStringLiteral("VAT"), QStringLiteral("NETTO"), QStringLiteral("KWOTAVAT"),
            QStringLiteral("BRUTTO"), QStringLiteral("ZAPLACONO"), QStringLiteral("POZOSTALO")};
}

QStringList MemoryRowStore::stawkiVatZaliczkaColumns()
{
    return {QStringLiteral("VAT"), QStringLiteral("NETTO"), QStringLiteral("KWOTAVAT"),
            QStringLiteral("BRUTTO")};
}

int MemoryRowStore::columnIndex(const QString &name) const
{
    // Callers name a column by a handful of spellings, each many times a line:
    // each spelling is matched once and remembered.
    const auto known = m_spellings.constFind(name);
    if (known != m_spellings.cend())
        return *known;
    int index = -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    m_spellings.insert(name, index);
    return index;
}

void MemoryRowStore::checkRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        throw RowStoreError("row " + std::to_string(row) + " out of range");
}

bool MemoryRowStore::hasColumn(const QString &name) const
{
    return columnIndex(name) >= 0;
}

QVariant MemoryRowStore::value(int row, const QString &column) const
{
    checkRow(row);
    const int index = columnIndex(column);
    if (index < 0)
        throw RowStoreError("no column " + column.toStdString());
    return m_rows[row][index];
}

void MemoryRowStore::setValue(int row, const QString &column, const QVariant &value)
{
    checkRow(row);
    const int index = columnIndex(column);
    if (index < 0)
        throw RowStoreError("no column " + column.toStdString());
    m_rows[row][index] = value;
    noteChangedFrom(row);
}

int MemoryRowStore::appendRow()
{
    m_rows.append(QVector<QVariant>(m_columns.size()));
    noteChangedFrom(int(m_rows.size()) - 1);
    return int(m_rows.size()) - 1;
}

void MemoryRowStore::insertRow(int row)
{
    if (row < 0 || row > m_rows.size())
        throw RowStoreError("row " + std::to_string(row) + " out of range");
    m_rows.insert(row, QVector<QVariant>(m_columns.size()));
    noteChangedFrom(row);
}

void MemoryRowStore::removeRow(int row)
{
    checkRow(row);
    m_rows.removeAt(row);
    noteChangedFrom(row);
}

void MemoryRowStore::moveRow(int from, int to)
{
    checkRow(from);
    checkRow(to);
    m_rows.move(from, to);
    noteChangedFrom(std::min(from, to));
}
