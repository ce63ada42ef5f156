/*
 * Turns column and table declarations into Firebird SQL. The Columns helpers build
 * ColumnDefinition values through make(), and TableDefinition::createStatement() joins their
 * sqlDefinition() texts and appends the key constraint. Names are kept as bare pointers, so they
 * must outlive the definitions, as string literals do.
 */
#include "tabledefinition.h"

QString ColumnDefinition::sqlType() const
{
    // Without a default case, compilers can warn when a new ColumnType is not handled here.
    switch (type) {
    case ColumnType::Varchar:
        return QStringLiteral("VARCHAR(%1)").arg(length);
    case ColumnType::Numeric:
        return QStringLiteral("NUMERIC(18,4)");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::Smallint:
        return QStringLiteral("SMALLINT");
    case ColumnType::Bigint:
        return QStringLiteral("BIGINT");
    case ColumnType::DoublePrecision:
        return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Date:
        return QStringLiteral("DATE");
    case ColumnType::Blob:
        return QStringLiteral("BLOB SUB_TYPE 0");
    }
    return QString();
}

QString ColumnDefinition::sqlDefinition() const
{
    QString text = QLatin1String(name) + QLatin1Char(' ') + sqlType();
    if (notNull)
        text += QLatin1String(" NOT NULL");
    return text;
}

static ColumnDefinition make(const char *name, ColumnType type, int length, ColumnNullability n)
{
    return ColumnDefinition{name, type, length, n == NotNull};
}

namespace Columns {

ColumnDefinition varchar(const char *name, int length, ColumnNullability n)
{
    return make(name, ColumnType::Varchar, length, n);
}

// The length of 0 is a filler: sqlType() reads it for Varchar only.
ColumnDefinition numeric(const char *name, ColumnNullability n)
{
    return make(name, ColumnType::Numeric, 0, n);
}

ColumnDefinition integer(const char *name, ColumnNullability n)
{
    return make(name, ColumnType::Integer, 0, n);
}

ColumnDefinition smallint(const char *name, ColumnNullability n)
{
    return make(name, ColumnType::Smallint, 0, n);
}

ColumnDefinition bigint(const char *name, ColumnNullability n)
{
    return make(name, ColumnType::Bigint, 0, n);
}

ColumnDefinition doublePrecision(const char *name, ColumnNullability n)
{
    return make(name, ColumnType::DoublePrecision, 0, n);
}

ColumnDefinition date(const char *name, ColumnNullability n)
{
    return make(name, ColumnType::Date, 0, n);
}

ColumnDefinition blob(const char *name, ColumnNullability n)
{
    return make(name, ColumnType::Blob, 0, n);
}

} // namespace Columns

// A table T with column ID VARCHAR(30) NOT NULL and key ID gives "CREATE TABLE T (", then the
// column, then "CONSTRAINT PK_T PRIMARY KEY (ID)" and ")". Key names are not checked against the
// columns, so a misspelt one shows up only when the server runs the statement. An empty key list
// leaves the constraint out.
QString TableDefinition::createStatement() const
{
    QStringList parts;
    for (const ColumnDefinition &c : columns)
        parts << c.sqlDefinition();
    if (!primaryKey.empty()) {
        QStringList keyColumns;
        for (const char *k : primaryKey)
            keyColumns << QLatin1String(k);
        parts << QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)")
                         .arg(QLatin1String(name), keyColumns.join(QLatin1String(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (\n    %2\n)")
            .arg(QLatin1String(name), parts.join(QLatin1String(",\n    ")));
}

QStringList TableDefinition::columnNames() const
{
    QStringList names;
    for (const ColumnDefinition &c : columns)
        names << QLatin1String(c.name);
    return names;
}

// Ignores case, as Firebird does for unquoted names. The pointer leads into the columns vector and
// becomes invalid when that vector changes or is destroyed; an unknown name gives nullptr.
const ColumnDefinition *TableDefinition::column(const QString &columnName) const
{
    for (const ColumnDefinition &c : columns) {
        if (columnName.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}
