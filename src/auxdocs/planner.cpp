#include "planner.h"

#include "printouthelpers.h"

#include <frame/logging.h>
#include <frame/startuperrorstate.h>
#include <platform/clock.h>
#include <platform/messagepresenter.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

void logFailure(const char *method, const QString &text)
{
    getLogging().error(QStringLiteral("BrindelCode\\forms\\Notes ") + QLatin1String(method)
                       + QLatin1Char(' ') + text);
}

} // namespace

namespace Planner {

QStringList dayColumns()
{
    return {QStringLiteral("PN"), QStringLiteral("WT"), QStringLiteral("SR"),
            QStringLiteral("CZ"), QStringLiteral("PT"), QStringLiteral("SO"),
            QStringLiteral("ND")};
}

QDate weekMonday(const QDate &date)
{
    return date.addDays(1 - date.dayOfWeek());
}

QDate weekSunday(const QDate &date)
{
    return weekMonday(date).addDays(6);
}

QString weekdayName(const QDate &date)
{
    static const char *const names[] = {"Poniedziałek", "Wtorek", "Środa", "Czwartek",
                                        "Piątek",       "Sobota", "Niedziela"};
    return date.isValid() ? QString::fromUtf8(names[date.dayOfWeek() - 1]) : QString();
}

QString dayColumn(const QDate &date)
{
    return dayColumns().value(date.dayOfWeek() - 1);
}

bool openWeek(const QDate &sunday, QStringList *texts)
{
    QSqlQuery query(auxDatabase());
    if (!runBound(query,
                  QStringLiteral("SELECT PN, WT, SR, CZ, PT, SO, ND FROM NOTES WHERE DATA = ?"),
                  {sunday})) {
        logFailure("TFormNotes::DateTimePicker1CloseUp", query.lastError().text());
        return false;
    }
    texts->clear();
    if (query.next()) {
        for (int day = 0; day < 7; ++day)
            texts->append(query.value(day).toString());
        return true;
    }
    for (int day = 0; day < 7; ++day)
        texts->append(QString());
    QSqlQuery insert(auxDatabase());
    if (!runBound(insert, QStringLiteral("INSERT INTO NOTES (DATA) VALUES (?)"), {sunday})) {
        logFailure("TFormNotes::DateTimePicker1CloseUp", insert.lastError().text());
        return false;
    }
    return true;
}

bool writeDay(const QDate &sunday, const QString &column, const QString &text)
{
    // The column name comes from the fixed list only.
    if (!dayColumns().contains(column))
        return false;
    QSqlQuery query(auxDatabase());
    if (!runBound(query, QStringLiteral("UPDATE NOTES SET %1 = ? WHERE DATA = ?").arg(column),
                  {text, sunday})) {
        logFailure("TFormNotes::memoExit", query.lastError().text());
        return false;
    }
    return true;
}

QString reminderText(const QDate &today)
{
    QSqlQuery query(auxDatabase());
    if (!runBound(query,
                  QStringLiteral("SELECT a.%1 FROM NOTES a WHERE a.DATA = ?").arg(dayColumn(today)),
                  {weekSunday(today)})) {
        logFailure("showPlannerReminder", query.lastError().text());
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace Planner

void showPlannerReminder()
{
    if (!isDatabaseUsable())
        return;
    const QString text = Planner::reminderText(currentDate());
    if (text.isEmpty())
        return;
    MessageRequest request;
    request.caption = QStringLiteral("Terminarz");
    request.text = text;
    messagePresenter().present(request);
}
