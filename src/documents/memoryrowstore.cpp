/*
 * Keeps a table in memory as rows of QVariant cells under the column names given when the store is
 * built. Names match without regard to case, and a row number out of range or a read or write of a
 * missing column throws RowStoreError. Changes are announced through noteChangedFrom with the
 * first row affected, and a changed cell also names its column. The static functions supply the
 * column lists for the different tables.
 */
#include "memoryrowstore.h"

#include <algorithm>
#include <cstring>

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

// Differs from pozycjeColumns in having DISCOUNT and lacking RABATOLD, so an itemDB over a store
// with these columns throws when its old discount is read or set.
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

// Derived from the list above, so a column added there appears here too.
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

namespace {

// The same type and value; doubles bit for bit (0.0 and -0.0 differ).
bool sameValue(const QVariant &held, const QVariant &written)
{
    // Types are compared first because QVariant's own comparison converts between numeric types
    // and would call the integer 1 and the double 1.0 equal.
    if (held.metaType() != written.metaType())
        return false;
    if (held.metaType().id() == QMetaType::Double) {
        // Comparing bytes also lets a NaN written over the same NaN count as unchanged, which ==
        // would deny.
        const double a = held.toDouble();
        const double b = written.toDouble();
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    return held == written;
}

} // namespace

int MemoryRowStore::columnIndex(const QString &name) const
{
    // Callers name a column by a handful of spellings, each many times a line:
    // each spelling is matched once and remembered.
    const auto known = m_spellings.constFind(name);
    if (known != m_spellings.cend())
        return *known;
    // A name that is not found is remembered as -1 as well, so asking again for an absent column
    // costs one lookup. If two columns differ only in case, the first one wins.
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
    // The row count itself is refused here, though insertRow accepts it.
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
    QVariant &cell = m_rows[row][index];
    // Must be settled before the assignment, since the cell is a reference and would afterwards
    // hold the new value.
    const bool same = sameValue(cell, value);
    cell = value;
    // Writing what a cell holds already (a line computed again) changes nothing.
    if (!same)
        noteChangedFrom(row, index);
}

int MemoryRowStore::appendRow()
{
    // The new cells are invalid QVariants, which itemDB reads as empty text or 0.
    m_rows.append(QVector<QVariant>(m_columns.size()));
    noteChangedFrom(int(m_rows.size()) - 1);
    return int(m_rows.size()) - 1;
}

void MemoryRowStore::insertRow(int row)
{
    // A row equal to the row count is allowed and appends: with 3 rows, 0 to 3 are accepted.
    if (row < 0 || row > m_rows.size())
        throw RowStoreError("row " + std::to_string(row) + " out of range");
    m_rows.insert(row, QVector<QVariant>(m_columns.size()));
    // The rows from here on have moved down by one. An itemDB keeps its row number, so one that
    // stood at or after this place needs setRow to follow its row.
    noteChangedFrom(row);
}

void MemoryRowStore::removeRow(int row)
{
    checkRow(row);
    m_rows.removeAt(row);
    // After the last row is removed this number equals the new row count, so a listener must not
    // expect a row there.
    noteChangedFrom(row);
}

void MemoryRowStore::moveRow(int from, int to)
{
    checkRow(from);
    checkRow(to);
    m_rows.move(from, to);
    // The rows between the two places shift by one, so the lower number is the first that changes:
    // moving row 4 to 1 reports 1.
    noteChangedFrom(std::min(from, to));
}
