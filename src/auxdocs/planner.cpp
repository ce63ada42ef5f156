/*
 * Keeps a weekly planner in NOTES, one row per week keyed by its Sunday, with one text column per
 * day. openWeek reads a week and creates its row when there is none, which writeDay relies on, as
 * it only updates. Several desks may edit the same day, so writeDay replaces a text only while the
 * stored one is still what the caller read, and otherwise joins the two. showPlannerReminder shows
 * today's text without creating a row.
 */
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

// Monday comes first, so dayOfWeek() - 1 is the index. The list also limits which names writeDay
// may put into its SQL, where a column cannot be bound.
QStringList dayColumns()
{
    return {QStringLiteral("PN"), QStringLiteral("WT"), QStringLiteral("SR"),
            QStringLiteral("CZ"), QStringLiteral("PT"), QStringLiteral("SO"),
            QStringLiteral("ND")};
}

QDate weekMonday(const QDate &date)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: Thursday 16 May 2024 goes back 3 days to
    // the 13th, and weekSunday then gives the 19th.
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
    // An invalid date has dayOfWeek 0, which would index before the array.
    return date.isValid() ? QString::fromUtf8(names[date.dayOfWeek() - 1]) : QString();
}

QString dayColumn(const QDate &date)
{
    // value() returns an empty string for an index outside the list, so an invalid date gives no
    // column.
    return dayColumns().value(date.dayOfWeek() - 1);
}

namespace {

// The week's texts, Monday first, when its row is there.
bool readWeek(const QDate &sunday, QStringList *texts, bool *found)
{
    QSqlQuery query(auxDatabase());
    if (!runBound(query,
                  QStringLiteral("SELECT PN, WT, SR, CZ, PT, SO, ND FROM NOTES WHERE DATA = ?"),
                  {sunday})) {
        logFailure("TFormNotes::DateTimePicker1CloseUp", query.lastError().text());
        return false;
    }
    texts->clear();
    *found = query.next();
    // The list gets seven entries even without a row, so openWeek can insert the row and return
    // these empty texts as they are.
    for (int day = 0; day < 7; ++day)
        texts->append(*found ? query.value(day).toString() : QString());
    return true;
}

// The day's text as stored now; false when it cannot be read or the week has no row.
bool storedDay(const QDate &sunday, const QString &column, QString *text)
{
    QSqlQuery query(auxDatabase());
    if (!runBound(query, QStringLiteral("SELECT %1 FROM NOTES WHERE DATA = ?").arg(column),
                  {sunday})
        || !query.next()) {
        logFailure("TFormNotes::memoExit", query.lastError().text());
        return false;
    }
    *text = query.value(0).toString();
    return true;
}

// Writes text where the day still holds expected: true and *written when it did.
bool replaceDay(const QDate &sunday, const QString &column, const QString &expected,
                const QString &text, bool *written)
{
    QSqlQuery query(auxDatabase());
    // A null text would bind as NULL, which equals nothing.
    if (!runBound(query,
                  QStringLiteral("UPDATE NOTES SET %1 = ? WHERE DATA = ? AND COALESCE(%1, '') = ?")
                          .arg(column),
                  {text, sunday, expected.isNull() ? QStringLiteral("") : expected})) {
        logFailure("TFormNotes::memoExit", query.lastError().text());
        return false;
    }
    *written = query.numRowsAffected() > 0;
    // True means only that the statement ran. When no row matched, because the text has changed or
    // the week has no row, *written is false and the caller has to look again.
    return true;
}

} // namespace

bool openWeek(const QDate &sunday, QStringList *texts)
{
    bool found = false;
    if (!readWeek(sunday, texts, &found))
        return false;
    if (found)
        return true;
    QSqlQuery insert(auxDatabase());
    if (runBound(insert, QStringLiteral("INSERT INTO NOTES (DATA) VALUES (?)"), {sunday}))
        return true;
    // Another desk may have made the week's row meanwhile.
    const QString error = insert.lastError().text();
    // The insert may have failed because the row now exists, so a second read decides; it also
    // refills texts with what the other desk has stored.
    if (readWeek(sunday, texts, &found) && found)
        return true;
    logFailure("TFormNotes::DateTimePicker1CloseUp", error);
    return false;
}

DayWrite writeDay(const QDate &sunday, const QString &column, const QString &read,
                  const QString &text, QString *stored)
{
    // The column name comes from the fixed list only.
    if (!dayColumns().contains(column))
        return DayWrite::Failed;
    // The first round expects the text the caller read; later rounds expect what was found stored
    // after the failed attempt.
    QString expected = read;
    QString wanted = text;
    // A few rounds at most: each one starts from the text stored at its start.
    for (int round = 0; round < 3; ++round) {
        bool written = false;
        if (!replaceDay(sunday, column, expected, wanted, &written))
            return DayWrite::Failed;
        if (written) {
            *stored = wanted;
            // Written tells the caller that its own text stands alone, Joined that *stored may
            // hold another desk's text, which should be displayed instead.
            return round == 0 ? DayWrite::Written : DayWrite::Joined;
        }
        QString now;
        if (!storedDay(sunday, column, &now))
            return DayWrite::Failed;
        // The same text is already there, so joining would only double it.
        if (now == text) {
            *stored = now;
            return DayWrite::Written;
        }
        getLogging().error(QStringLiteral("Planner::writeDay ") + column
                           + QStringLiteral(" changed at another desk meanwhile"));
        expected = now;
        // With "bank" stored meanwhile and "dentist" to write, the next round tries "bank", a line
        // feed, "dentist". An emptied day does not erase the other desk's text, and a day emptied
        // there takes this text alone.
        wanted = text.isEmpty() ? now : now.isEmpty() ? text : now + QLatin1Char('\n') + text;
        if (wanted == now) {
            *stored = now;
            return DayWrite::Joined;
        }
    }
    // Reached when the stored text changed before each of the three updates; *stored is left
    // untouched.
    logFailure("TFormNotes::memoExit", QStringLiteral("the day keeps changing at another desk"));
    return DayWrite::Failed;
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
    // A missing row and an empty day both give an empty text, as does a failed query, and the
    // caller then shows nothing.
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace Planner

void showPlannerReminder()
{
    // Checked before the first query, so without a usable database the reminder is skipped
    // silently.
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
