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
// created, empty, when the week has none. False when the table failed.
bool openWeek(const QDate &sunday, QStringList *texts);
// Writes the text of one day column of the week ending on sunday.
bool writeDay(const QDate &sunday, const QString &column, const QString &text);
// Today's text of the current week; empty when there is no row or no text.
QString reminderText(const QDate &today);

} // namespace Planner

// Today's planner text in a plain box captioned "Terminarz", when there is
// one and the database can be used.
void showPlannerReminder();
