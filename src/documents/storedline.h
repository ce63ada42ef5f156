#pragma once

#include <QMetaType>
#include <QSqlRecord>
#include <QString>

// A line as an item table stored it: the table, the number of its document and
// the whole row, NULLs kept. A line read back into the issuing tab carries it,
// so that saving the same document again keeps what the tab does not show.
struct StoredLine
{
    QString table;
    QString number;
    QSqlRecord row;

    // Whether the line was read from that table under that number (table
    // names compared without regard to case).
    bool readFrom(const QString &itemTable, const QString &documentNumber) const
    {
        return !table.isEmpty() && table.compare(itemTable, Qt::CaseInsensitive) == 0
               && number == documentNumber;
    }
};

Q_DECLARE_METATYPE(StoredLine)
