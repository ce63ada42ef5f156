#pragma once

#include "rowstore.h"

#include <QHash>
#include <QList>
#include <QVector>

// A row store in memory with a fixed set of columns. One thread at a time uses
// a store (its reads remember the spellings of column names).
class MemoryRowStore : public RowStore
{
public:
    explicit MemoryRowStore(const QStringList &columns);

    // The columns of the scratch table POZYCJE (no WYDANO).
    static QStringList pozycjeColumns();
    // The columns of the print tables ITEMS_REPORT and CORRECTED_ITEMS_REPORT.
    static QStringList itemsReportColumns();
    // The columns of CORRECTED_ITEMS_REPORT: those of ITEMS_REPORT but DISCOUNT.
    static QStringList correctedItemsReportColumns();
    // The columns of the scratch table STAWKIVAT.
    static QStringList stawkiVatColumns();
    // The columns of the scratch table STAWKI_VAT_ZALICZKA.
    static QStringList stawkiVatZaliczkaColumns();

    QStringList columns() const override { return m_columns; }
    bool hasColumn(const QString &name) const override;
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &column) const override;
    void setValue(int row, const QString &column, const QVariant &value) override;
    int columnNumber(const QString &name) const override { return columnIndex(name); }
    int appendRow() override;
    void insertRow(int row) override;
    void removeRow(int row) override;
    void moveRow(int from, int to) override;
    void clear() override
    {
        m_rows.clear();
        noteChangedFrom(0);
    }

private:
    int columnIndex(const QString &name) const;
    void checkRow(int row) const;

    QStringList m_columns;
    QList<QVector<QVariant>> m_rows;
    // The column index of each spelling asked for (-1 for none).
    mutable QHash<QString, int> m_spellings;
};
