#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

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
};
