/*
 * Remembers the column description of each statement by driver, attachment handle and statement
 * text, so that a statement run again takes its record from memory instead of from the query.
 * statementColumns asks the one Descriptions object first and stores what the executed query gives
 * on a miss; takeCurrentRow then fills such a record with a row. One mutex guards the
 * descriptions, which go when the handle changes, the connection's cursors are released or the
 * driver is destroyed.
 */
#include "statementcolumns.h"

#include "opencursors.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

namespace {

// Enough for every statement of the registers, lists and reports; a
// connection that runs more starts its descriptions anew.
constexpr int maxStatements = 500;

// The descriptions of one attachment of one driver: a driver opened again
// hands out another attachment.
struct Attachment
{
    const QSqlDriver *driver = nullptr;
    quint64 handle = 0;
    QHash<QString, QSqlRecord> statements;
};

class Descriptions
{
public:
    static Descriptions &instance()
    {
        static Descriptions s_instance;
        return s_instance;
    }

    QSqlRecord find(const QSqlDriver *driver, quint64 handle, const QString &statement)
    {
        const QMutexLocker lock(&m_mutex);
        const Attachment *attachment = m_attachments.value(driver);
        // Another handle under the same driver is another attachment: its descriptions count as
        // not found, and keep replaces them.
        if (!attachment || attachment->handle != handle)
            return {};
        return attachment->statements.value(statement);
    }

    void keep(QSqlDriver *driver, quint64 handle, const QString &statement,
              const QSqlRecord &record)
    {
        const QMutexLocker lock(&m_mutex);
        Attachment *&attachment = m_attachments[driver];
        if (!attachment) {
            attachment = new Attachment;
            attachment->driver = driver;
            QObject::connect(driver, &QObject::destroyed, &OpenCursors::instance(),
                             [driver] { instance().forget(driver); });
        }
        // A new entry still has handle 0, which statementColumns never passes, so it takes its
        // handle here. A statement that finds 500 kept clears them all and starts again as the
        // first.
        if (attachment->handle != handle || attachment->statements.size() >= maxStatements) {
            attachment->statements.clear();
            attachment->handle = handle;
        }
        attachment->statements.insert(statement, record);
    }

    void forget(const QSqlDriver *driver)
    {
        const QMutexLocker lock(&m_mutex);
        delete m_attachments.take(driver);
    }

    void clear(const QSqlDriver *driver)
    {
        const QMutexLocker lock(&m_mutex);
        if (Attachment *attachment = m_attachments.value(driver))
            attachment->statements.clear();
    }

private:
    Descriptions()
    {
        QObject::connect(&OpenCursors::instance(), &OpenCursors::releasing,
                         &OpenCursors::instance(), [this](const QString &connection) {
                             if (!QSqlDatabase::contains(connection))
                                 return;
                             // The argument false keeps a closed connection from being opened
                             // merely to look up its driver.
                             clear(QSqlDatabase::database(connection, false).driver());
                         });
    }

    QMutex m_mutex;
    QHash<const QSqlDriver *, Attachment *> m_attachments;
};

} // namespace

QSqlRecord statementColumns(const QSqlDatabase &database, const QString &statement,
                            const QSqlQuery &executed)
{
    QSqlDriver *driver = database.driver();
    bool ok = false;
    const quint64 handle =
            driver && database.isOpen() ? driver->handle().toULongLong(&ok) : 0;
    if (!ok || handle == 0)
        return executed.record();
    Descriptions &descriptions = Descriptions::instance();
    QSqlRecord record = descriptions.find(driver, handle, statement);
    if (record.isEmpty()) {
        record = executed.record();
        // An empty record is how find reports a miss, so storing one would gain nothing.
        if (!record.isEmpty())
            descriptions.keep(driver, handle, statement, record);
    }
    return record;
}

void takeCurrentRow(QSqlRecord &columns, const QSqlQuery &positioned)
{
    // Columns are matched by position, so the description must come from the same statement, and
    // the query must stand on a row.
    for (int i = 0; i < columns.count(); ++i)
        columns.setValue(i, positioned.value(i));
}
