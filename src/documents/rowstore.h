#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <stdexcept>

// A failed row-store access: an unknown column or a row out of range.
class RowStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Rows of named columns, such as the scratch table of the lines being edited
// or a print table. Column names are matched without regard to case. Errors
// (unknown column, row out of range, a refused write) are thrown as
// RowStoreError or a subclass; callers that must not fail catch them.
class RowStore
{
public:
    virtual ~RowStore() = default;

    virtual QStringList columns() const = 0;
    virtual bool hasColumn(const QString &name) const = 0;
    virtual int rowCount() const = 0;

    // An unset value is a null QVariant.
    virtual QVariant value(int row, const QString &column) const = 0;
    virtual void setValue(int row, const QString &column, const QVariant &value) = 0;

    // Appends an empty row and answers its index.
    virtual int appendRow() = 0;
    // Inserts an empty row before row (rowCount() appends).
    virtual void insertRow(int row) = 0;
    virtual void removeRow(int row) = 0;
    // Moves a row so that it ends up at index to.
    virtual void moveRow(int from, int to) = 0;
    // Removes every row.
    virtual void clear() = 0;

    // A count that grows with every change of the rows (a value written, a row
    // added, removed or moved).
    quint64 changeSerial() const { return m_changeSerial; }
    // The lowest row whose values or place changed after the given serial:
    // rowCount() or more when none did, 0 when the store no longer knows
    // (too many changes since). A reader that keeps something computed from
    // the rows recomputes it from that row on.
    int firstRowChangedSince(quint64 serial) const;

protected:
    RowStore() = default;
    // Copies take the rows' values, not the history of their changes.
    RowStore(const RowStore &) {}
    RowStore &operator=(const RowStore &) { noteChangedFrom(0); return *this; }

    // Called by every change of the rows with the lowest row it touched.
    void noteChangedFrom(int row);

private:
    static constexpr int RecentChanges = 64;
    quint64 m_changeSerial = 0;
    std::array<int, RecentChanges> m_recentRows{};
};
