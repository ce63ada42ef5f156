#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>

class Purchaser;
class QSqlQuery;
class Report;
class TFormReports;
class Vendor;

// What the auxiliary documents share.

// Fills the report host's "Sprzedawcy" and "Kontrahenci" datasets with the
// one seller and buyer a printout reads.
void fillPartyDatasets(TFormReports &host, const Vendor &seller, const Purchaser &buyer);
// A fresh copy of template index from the report host, which *host is set
// to; nullptr without a host or template.
std::unique_ptr<Report> auxReport(int index, TFormReports **host);
// Sets a text variable in report-text quoting.
void setReportText(Report &report, const char *name, const QString &value);

// The main database of the data module (invalid without one).
QSqlDatabase auxDatabase();
// Prepares sql, binds values in order and runs it.
bool runBound(QSqlQuery &query, const QString &sql, const QVariantList &values);
