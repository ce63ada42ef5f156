#include "documentitemsdb.h"
#include "item.h"
#include "itemdb.h"
#include "rowstore.h"

documentItemsDB::documentItemsDB(RowStore *table, bool *modifiedFlag)
    : m_table(table), m_cursorItem(newItemDB(table, 0)), m_modifiedFlag(modifiedFlag)
{
}

documentItemsDB::~documentItemsDB() = default;

int documentItemsDB::count()
{
    if (m_cursorItem->isEditing())
        return m_remainingInPass;
    const int rows = m_table->rowCount();
    if (rows > 0)
        m_cursorItem->setRow(rows - 1);
    return rows;
}

Iitem *documentItemsDB::first()
{
    m_remainingInPass = count();
    if (m_remainingInPass <= 0)
        return nullptr;
    m_cursorItem->setRow(0);
    return m_cursorItem.get();
}

Iitem *documentItemsDB::next()
{
    --m_remainingInPass;
    if (m_remainingInPass <= 0)
        return nullptr;
    const int row = m_cursorItem->row() + 1;
    if (row >= m_table->rowCount())
        return nullptr;
    m_cursorItem->setRow(row);
    return m_cursorItem.get();
}

Iitem *documentItemsDB::newLine()
{
    const int row = m_table->appendRow();
    m_cursorItem->setRow(row);
    m_cursorItem->setEditing(true);
    setModified(false);
    return m_cursorItem.get();
}

void documentItemsDB::add(Iitem *)
{
    if (m_cursorItem->isEditing())
        m_cursorItem->post();
}

void documentItemsDB::add(std::unique_ptr<Iitem> line)
{
    if (!line)
        return;
    if (m_cursorItem->isEditing())
        m_cursorItem->post();
    setModified(false);
    const int row = m_table->appendRow();
    m_cursorItem->setRow(row);
    m_cursorItem->edit();
    // A store without the issue-mark column (POZYCJE) takes every other value.
    copyItemValues(*line, *m_cursorItem, m_table->hasColumn(QStringLiteral("Wydano")));
    m_cursorItem->post();
}

void documentItemsDB::clear()
{
    m_vatRates.clear();
    m_cursorItem->setEditing(false);
    m_table->clear();
    m_cursorItem->setRow(0);
    m_remainingInPass = 0;
}

void documentItemsDB::setModified(bool value)
{
    if (m_modifiedFlag)
        *m_modifiedFlag = value;
}

Iitem *documentItemsDB::current()
{
    const int row = m_cursorItem->row();
    if (row < 0 || row >= m_table->rowCount())
        return nullptr;
    return m_cursorItem.get();
}

int documentItemsDB::currentRow() const
{
    return m_cursorItem->row();
}

void documentItemsDB::setCurrentRow(int row)
{
    m_cursorItem->setRow(row);
}

std::unique_ptr<IdocumentItems> newDocumentItemsDB(RowStore *table, bool *modifiedFlag)
{
    return std::make_unique<documentItemsDB>(table, modifiedFlag);
}
