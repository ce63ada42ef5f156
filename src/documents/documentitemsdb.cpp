#include "documentitemsdb.h"
#include "item.h"
#include "itemdb.h"
#include "rowstore.h"

#include <algorithm>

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

bool documentItemsDB::updateSums()
{
    // A pass while a line is edited visits the rows its own way (count()).
    if (m_cursorItem->isEditing())
        return false;
    const int rows = m_table->rowCount();
    // Only the rate and the amounts count: numbering the lines again or
    // computing them to the same values leaves the totals as they are.
    const QVector<int> columns = {m_table->columnNumber(QStringLiteral("VAT")),
                                  m_table->columnNumber(QStringLiteral("NETTO")),
                                  m_table->columnNumber(QStringLiteral("BRUTTO"))};
    int from = m_sumsBasis == calculationBasis()
            ? m_table->firstRowChangedSince(m_sumsSerial,
                                            columns.contains(-1) ? QVector<int>() : columns)
            : 0;
    from = std::min({from, rows, int(m_sumsAfterRow.size())});
    m_sumsAfterRow.resize(from);
    VatRateSums sums;
    if (from > 0) {
        sums.amounts = m_sumsAfterRow.at(from - 1);
        sums.rates = m_sumRates.mid(0, sums.amounts.size());
    }
    // Rates that first came on a row read again come again in their order.
    while (m_sumRateFirstRow.size() > sums.rates.size())
        m_sumRateFirstRow.removeLast();
    try {
        for (int row = from; row < rows; ++row) {
            m_cursorItem->setRow(row);
            const int known = int(sums.rates.size());
            sums.add(m_cursorItem->getVat(), lineAmount(*m_cursorItem));
            if (sums.rates.size() > known)
                m_sumRateFirstRow.append(row);
            m_sumsAfterRow.append(sums.amounts);
        }
    } catch (...) {
        // A row that cannot be read: nothing kept, the next pass reads all.
        m_sumsAfterRow.clear();
        m_sumRateFirstRow.clear();
        m_sumsBasis = -1;
        throw;
    }
    m_sumRates = sums.rates;
    m_sumsSerial = m_table->changeSerial();
    m_sumsBasis = calculationBasis();
    return true;
}

void documentItemsDB::standAsAfterFullPass(int remaining)
{
    // A pass from first() stops with the line on the last row it visited.
    const int rows = m_table->rowCount();
    if (rows > 0)
        m_cursorItem->setRow(rows - 1);
    m_remainingInPass = remaining;
}

void documentItemsDB::buildVatRates(bool onlyIssued)
{
    if (onlyIssued || !updateSums()) {
        AdocumentItems::buildVatRates(onlyIssued);
        return;
    }
    VatRateSums sums;
    sums.rates = m_sumRates;
    if (!m_sumsAfterRow.isEmpty())
        sums.amounts = m_sumsAfterRow.constLast();
    m_vatRates.setFromSums(sums, calculationBasis());
    standAsAfterFullPass(0);
}

bool documentItemsDB::anyExemptLine()
{
    const int saved = currentRow();
    if (!updateSums())
        return AdocumentItems::anyExemptLine();
    const int rate = int(m_sumRates.indexOf(QStringLiteral("zw.")));
    // The plain pass stops on the first exempt line, with the rows after it
    // still to visit.
    standAsAfterFullPass(rate < 0 ? 0 : m_table->rowCount() - m_sumRateFirstRow.at(rate));
    setCurrentRow(saved);
    return rate >= 0;
}

std::unique_ptr<IdocumentItems> newDocumentItemsDB(RowStore *table, bool *modifiedFlag)
{
    return std::make_unique<documentItemsDB>(table, modifiedFlag);
}
