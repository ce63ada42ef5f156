#pragma once

#include <masterdata/namedrows.h>

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class Purchaser;
class QDate;
class QSqlQuery;
class Report;
class TFormReports;
class Vendor;

// What the auxiliary documents share.

// Fills the report host's "Sprzedawcy" and "Kontrahenci" datasets with the
// one seller and buyer a printout reads.
void fillPartyDatasets(TFormReports &host, const Vendor &seller, const Purchaser &buyer);
// Fills the report host's "Sprzedawcy" dataset with the one seller.
void fillSellerDataset(TFormReports &host, const Vendor &seller);
// A fresh copy of template index from the report host, which *host is set
// to; nullptr without a host or template.
std::unique_ptr<Report> auxReport(int index, TFormReports **host);
// Sets a text variable in report-text quoting.
void setReportText(Report &report, const char *name, const QString &value);
// The currency word printed after an amount in words: the document's currency,
// "zł" for PLN or none.
QString printedCurrency(const QString &currency);

// The main database of the data module (invalid without one).
QSqlDatabase auxDatabase();
// Prepares sql, binds values in order and runs it.
bool runBound(QSqlQuery &query, const QString &sql, const QVariantList &values);
// Runs sql bound to number and stands on its first row. A failed statement is
// passed to logFailure and shows message 61; no row shows it when report is set.
bool readNumberedRow(QSqlQuery &row, const QString &sql, const QString &number, bool report,
                     const std::function<void(const QString &)> &logFailure);
// Whether the seller and the buyer are in their registers; each missing one
// shows its message.
bool partiesExist(const Vendor &seller, const Purchaser &buyer);
// Writes the row of a numbered document in one transaction: the rows the
// document names locked first (its parties, the document it is about: their
// removal at another desk either sees the document or is seen here), then
// updateSql with values and then the number for a stored number, else
// insertSql with values, and for a new row the counter of kind in the scheme
// numerationId names advanced for date (nothing without the scheme, which
// message 90 reports); then beforeCommit, when given, inside the same
// transaction. False, with nothing written and the reason in *error, on
// failure; a named row found gone is told by its record's message, and *error
// is then empty.
bool writeNumberedRow(bool stored, const QString &updateSql, const QString &insertSql,
                      const QVariantList &values, const QString &number,
                      const QString &numerationId, int kind, const QDate &date,
                      const QList<NamedRow> &named, QString *error,
                      const std::function<void()> &beforeCommit = {});
