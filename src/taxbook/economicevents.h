#pragma once

#include <QString>
#include <QStringList>

// The economic events of the tax book (table ZDARZENIA, one name a row) and the two
// program-wide defaults the issuing tab proposes for new sales and purchase documents.
// Both defaults are empty until the settings or the user set them.

void setDefaultSalesEvent(const QString &event);
QString getDefaultSalesEvent();
void setDefaultPurchaseEvent(const QString &event);
QString getDefaultPurchaseEvent();

// The stored names, blanks skipped, in the order of their lower-case text; empty while
// the database may not be used.
QStringList economicEventNames();
// Stores a new name; a blank one is not stored. False, with the reason in *error, when
// the write failed (so for the functions below).
bool addEconomicEvent(const QString &name, QString *error = nullptr);
// Renames one row holding oldName (a blank newName removes it). False on failure.
bool renameEconomicEvent(const QString &oldName, const QString &newName,
                         QString *error = nullptr);
// Removes one row holding the name. False on failure.
bool removeEconomicEvent(const QString &name, QString *error = nullptr);
