/*
 * Runs one SQL statement and lets the caller step through its rows and read columns by name, with
 * converters between QDateTime and a day-count serial. The constructor prepares, binds, executes
 * and moves to the first row, so values can be read at once. Moves share one helper that brings
 * the cursor back from either end, and reads share readValue, which logs failures and keeps them
 * apart from NULL; each getter then picks its own neutral answer. Since next() gives no sign of
 * the end, a loop over the rows has to be bounded by count().
 */
#include "dataaccess.h"

#include "tformdatabase.h"

#include <frame/logging.h>

#include <QDateTime>
#include <cmath>
#include <QSqlError>
#include <QSqlRecord>

namespace {

const QDate serialOrigin(1899, 12, 30);
constexpr double msecsPerDay = 86400000.0;

QString queryMessage(const QSqlQuery &query)
{
    return query.lastError().text();
}

} // namespace

// 1899-12-31 18:00 gives 1 + 64800000 / 86400000 = 1.75. An invalid moment gives 0.0, the same as
// midnight of the origin day.
double toDateSerial(const QDateTime &moment)
{
    if (!moment.isValid())
        return 0.0;
    return double(serialOrigin.daysTo(moment.date()))
            + moment.time().msecsSinceStartOfDay() / msecsPerDay;
}

QDateTime fromDateSerial(double serial)
{
    const qint64 days = qint64(std::floor(serial));
    const qint64 msecs = qint64(std::llround((serial - double(days)) * msecsPerDay));
    return QDateTime(serialOrigin.addDays(days), QTime(0, 0).addMSecs(int(msecs)));
}

DataAccess::DataAccess(const QSqlDatabase &database, const QString &sql,
                       const QVariantList &values)
    : m_query(database)
{
    // Has to be set before exec; prior() and the way back in count() need a result that can be
    // read backwards.
    m_query.setForwardOnly(false);
    bool ok = m_query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            m_query.addBindValue(value);
        ok = m_query.exec();
    }
    // After a failed prepare exec is not reached, so the logged error belongs to the step that
    // failed.
    if (!ok) {
        logError("DataAccess::DataAccess", queryMessage(m_query));
        return;
    }
    // Open means that the statement ran, even without rows; first() then finds nothing and
    // readValue answers NULL.
    m_open = true;
    m_query.first();
}

DataAccess::~DataAccess()
{
    m_query.finish();
}

// Only for cursors created with new, and the last call made on them.
void DataAccess::release()
{
    delete this;
}

void DataAccess::logError(const char *operation, const QString &message) const
{
    getLogging().error(QStringLiteral("CommonCode\\database\\DataAccess ")
                       + QLatin1String(operation) + QLatin1Char(' ') + message);
}

// step is the QSqlQuery move to try. When it fails, at() tells which end was passed: next() on the
// last of three rows ends up after it, and last() brings the cursor back to index 2.
void DataAccess::move(const char *operation, bool (QSqlQuery::*step)())
{
    if (!m_open) {
        logError(operation, QStringLiteral("Dataset not open"));
        return;
    }
    if ((m_query.*step)())
        return;
    // Past either end the cursor stays on the row at that end.
    if (m_query.at() == QSql::AfterLastRow)
        m_query.last();
    else if (m_query.at() == QSql::BeforeFirstRow)
        m_query.first();
}

void DataAccess::first()
{
    move("DataAccess::first", &QSqlQuery::first);
}

void DataAccess::next()
{
    move("DataAccess::next", &QSqlQuery::next);
}

void DataAccess::prior()
{
    move("DataAccess::prior", &QSqlQuery::previous);
}

void DataAccess::last()
{
    move("DataAccess::last", &QSqlQuery::last);
}

int DataAccess::count()
{
    if (!m_open)
        return 0;
    // A count of -1 means not counted yet; later calls reuse the stored number and leave the
    // cursor alone.
    if (m_count >= 0)
        return m_count;
    // The driver cannot tell the size of a result: fetch every row once.
    const int position = m_query.at();
    // Positions start at 0, so a last row at 4 means 5 rows. The cursor then returns to the row
    // the caller was on.
    m_count = m_query.last() ? m_query.at() + 1 : 0;
    if (position >= 0)
        m_query.seek(position);
    else if (m_count > 0)
        m_query.first();
    return m_count;
}

// A Failed result has already been logged here, so callers only choose what to answer. value is
// filled only when there is a current row.
DataAccess::Read DataAccess::readValue(const char *operation, const QString &column,
                                       QVariant *value)
{
    if (!m_open) {
        logError(operation, QStringLiteral("Dataset not open"));
        return Read::Failed;
    }
    // The column is looked up before the row is checked, so an unknown name is logged even when
    // the result is empty.
    const int index = m_query.record().indexOf(column);
    if (index < 0) {
        logError(operation, QStringLiteral("Field '%1' not found").arg(column));
        return Read::Failed;
    }
    // No current row (an empty result) reads as NULL.
    if (!m_query.isValid())
        return Read::Null;
    *value = m_query.value(index);
    return value->isNull() ? Read::Null : Read::Ok;
}

QString DataAccess::getString(const QString &column)
{
    QVariant value;
    if (readValue("DataAccess::getString", column, &value) != Read::Ok)
        return QString();
    // Floating point values get at most 15 significant digits, which hides binary rounding noise,
    // and a decimal comma: 12.5 reads as 12,5.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'),
                                                                  QLatin1Char(','));
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

int DataAccess::getInt(const QString &column)
{
    QVariant value;
    if (readValue("DataAccess::getInt", column, &value) != Read::Ok)
        return 0;
    bool ok = false;
    const int result = value.toInt(&ok);
    if (ok)
        return result;
    // Text such as 12.5 does not convert to int but does convert to double, and is rounded half
    // away from zero to 13.
    const double asDouble = value.toDouble(&ok);
    if (ok)
        return int(std::llround(asDouble));
    logError("DataAccess::getInt",
             QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
    return 0;
}

double DataAccess::getDouble(const QString &column)
{
    QVariant value;
    if (readValue("DataAccess::getDouble", column, &value) != Read::Ok)
        return 0.0;
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (ok)
        return result;
    logError("DataAccess::getDouble",
             QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
    return 0.0;
}

// Failure and NULL stay apart: 1.0 for a failed read, 0.0 for NULL. Text that looks like a date is
// not parsed; it is logged and gives 1.0 too.
double DataAccess::getDate(const QString &column)
{
    QVariant value;
    switch (readValue("DataAccess::getDate", column, &value)) {
    case Read::Failed:
        return 1.0;
    case Read::Null:
        return 0.0;
    case Read::Ok:
        break;
    }
    if (value.typeId() == QMetaType::QDate)
        return toDateSerial(QDateTime(value.toDate(), QTime(0, 0)));
    if (value.typeId() == QMetaType::QDateTime)
        return toDateSerial(value.toDateTime());
    logError("DataAccess::getDate",
             QStringLiteral("'%1' is not a valid date").arg(value.toString()));
    return 1.0;
}

DataAccess *newDataAccess(const QString &sql, const QVariantList &values)
{
    TFormDatabase *module = formDatabase();
    return new DataAccess(module ? module->mainDatabase() : QSqlDatabase(), sql, values);
}
