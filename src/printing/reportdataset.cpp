/*
 * Both addRow() and value() upper-case the field names, so the two must keep folding them in the
 * same way.
 */
#include "reportdataset.h"

void ReportDataset::addRow(const QVariantMap &row)
{
    QVariantMap upper;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        upper.insert(it.key().toUpper(), it.value());
    m_rows.append(upper);
}

QVariant ReportDataset::value(int index, const QString &field) const
{
    if (index < 0 || index >= m_rows.size())
        return QVariant();
    return m_rows.at(index).value(field.toUpper());
}
