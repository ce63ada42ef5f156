#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The weekly planner ("Terminarz"): one free text per day, kept in NOTES with
// one row per Monday-to-Sunday week, keyed by the week's Sunday.
namespace Planner {

// The day columns, Monday first: PN, WT, SR, CZ, PT, SO, ND.
QStringList dayColumns();
// The Monday of the date's week; a Sunday belongs to the week it ends.
QDate weekMonday(const QDate &date);
// The Sunday that ends the date's week (the week's key).
QDate weekSunday(const QDate &date);
// "Poniedziałek" ... "Niedziela".
QString weekdayName(const QDate &date);
// The column of the date's day.
QString dayColumn(const QDate &date);

// The seven texts of the week ending on sunday, Monday first; the row is
// created, empty, when the week has none (or taken as another desk made it
// meanwhile). False when the table failed.
bool openWeek(const QDate &sunday, QStringList *texts);
// How a day's text was written.
enum class DayWrite {
    Written, // the text replaced the one this desk had read
    Joined,  // another desk had stored another text meanwhile: the day keeps that text
             // and this desk's below it
    Failed,  // nothing was written (logged)
};
// Writes the text of one day column of the week ending on sunday over the text this desk
// read there (read). A text another desk stored meanwhile is never written over: the two
// are joined, and *stored gets what the day holds now (the text written, or the joined one).
DayWrite writeDay(const QDate &sunday, const QString &column, const QString &read,
                  const QString &text, QString *stored);
// Today's text of the current week; empty when there is no row or no text.
QString reminderText(const QDate &today);

} // namespace Planner

// Today's planner text in a plain box captioned "Terminarz", when there is
// one and the database can be used.
void showPlannerReminder();
