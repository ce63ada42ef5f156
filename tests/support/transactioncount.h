#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// Counts the transactions of the database run by a piece of work, whoever ran
// them: the engine's number for its next transaction, read before and after;
// the reading after is a transaction of its own and is not counted.
//
//     TransactionCount count(db);
//     loader.load(number);
//     EXPECT_EQ(count.sinceStart(), 1);
class TransactionCount
{
public:
    explicit TransactionCount(const QSqlDatabase &database)
        : m_database(database)
        , m_start(next())
    {
    }
    qint64 sinceStart() const { return next() - m_start - 1; }

private:
    qint64 next() const
    {
        QSqlQuery query(m_database);
        return query.exec(QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE"))
                        && query.next()
                ? query.value(0).toLongLong()
                : -1;
    }

    QSqlDatabase m_database;
    qint64 m_start;
};
