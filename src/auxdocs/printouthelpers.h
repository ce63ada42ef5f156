#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class Purchaser;
class QSqlQuery;
class Report;
class TFormReports;
class Vendor;

// What the auxiliary documents share.

// Fills the report host's "Sprzedawcy" and "Kontrahenci" datasets with the
// one seller and buyer a printout reads.
void fillPartyDatasets(TFormReports &host, const Vendor &seller, const Purchaser &buyer);
// Sets a text variable in report-text quoting.
void setReportText(Report &report, const char *name, const QString &value);

// The main database of the data module (invalid without one).
QSqlDatabase auxDatabase();
// Prepares sql, binds values in order and runs it.
bool runBound(QSqlQuery &query, const QString &sql, const QVariantList &values);
