#ifndef STOREDROWS_H
#define STOREDROWS_H

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

// Every column of the rows the statements read, one text a row ("NAME=value",
// NULL told apart from an empty text), for a save that must leave them as stored.
inline QStringList storedRows(const QSqlDatabase &db, std::initializer_list<const char *> statements)
{
    QStringList rows;
    for (const char *sql : statements) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QLatin1String(sql))) << sql;
        // Described once: each description reads the catalogue per numeric column.
        const QSqlRecord record = query.record();
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < record.count(); ++i)
                values << record.fieldName(i) + QLatin1Char('=')
                                  + (query.isNull(i) ? QStringLiteral("<NULL>")
                                                     : query.value(i).toString());
            rows << values.join(QLatin1Char(' '));
        }
    }
    return rows;
}

#endif // STOREDROWS_H
