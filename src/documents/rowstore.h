#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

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
    // With columns given (their numbers, see columnNumber), a value written
    // into another column does not count.
    int firstRowChangedSince(quint64 serial, const QVector<int> &columns = {}) const;
    // The number of a column for firstRowChangedSince; -1 when unknown.
    virtual int columnNumber(const QString &name) const
    {
        Q_UNUSED(name);
        return -1;
    }

protected:
    RowStore() = default;
    // Copies take the rows' values, not the history of their changes.
    RowStore(const RowStore &) {}
    RowStore &operator=(const RowStore &) { noteChangedFrom(0); return *this; }

    // Called by every change of the rows with the lowest row it touched, and
    // the number of the one column written (-1: the row as a whole).
    void noteChangedFrom(int row, int column = -1);

private:
    // The last changes of one column (or of whole rows): serial and row.
    struct RecentChanges
    {
        static constexpr int Kept = 64;
        quint64 written = 0;
        std::array<quint64, Kept> serials{};
        std::array<int, Kept> rows{};

        // Lowers lowest to the rows changed after serial; false when some of
        // them are no longer kept.
        bool lowerTo(quint64 serial, int &lowest) const;
    };

    quint64 m_changeSerial = 0;
    // [0]: whole rows; [c + 1]: column c.
    QVector<RecentChanges> m_recent;
};
