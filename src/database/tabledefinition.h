#pragma once

#include <QString>
#include <QStringList>

#include <vector>

enum class ColumnType { Varchar, Numeric, Integer, Smallint, Bigint, DoublePrecision, Date, Blob };

enum ColumnNullability { Nullable, NotNull };

// One column of a table as the program declares it. Amounts are always
// NUMERIC(18,4); only VARCHAR carries a length.
struct ColumnDefinition
{
    const char *name;
    ColumnType type;
    int length;
    bool notNull;

    // "VARCHAR(25)", "NUMERIC(18,4)", "BLOB SUB_TYPE 0", ...
    QString sqlType() const;
    // "NR_FAKTURY VARCHAR(25) NOT NULL"
    QString sqlDefinition() const;
};

// Shorthands for declaring columns.
namespace Columns {
ColumnDefinition varchar(const char *name, int length, ColumnNullability n = Nullable);
ColumnDefinition numeric(const char *name, ColumnNullability n = Nullable);
ColumnDefinition integer(const char *name, ColumnNullability n = Nullable);
ColumnDefinition smallint(const char *name, ColumnNullability n = Nullable);
ColumnDefinition bigint(const char *name, ColumnNullability n = Nullable);
ColumnDefinition doublePrecision(const char *name, ColumnNullability n = Nullable);
ColumnDefinition date(const char *name, ColumnNullability n = Nullable);
ColumnDefinition blob(const char *name, ColumnNullability n = Nullable);
} // namespace Columns

// A table declared column by column; its CREATE TABLE statement is derived
// from the declaration. A primary key is always named PK_<table>.
struct TableDefinition
{
    const char *name;
    std::vector<const char *> primaryKey;
    std::vector<ColumnDefinition> columns;

    QString createStatement() const;
    QStringList columnNames() const;
    const ColumnDefinition *column(const QString &columnName) const;
};
