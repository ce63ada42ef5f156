#pragma once

#include <QString>
#include <QStringList>

class SchemaConnection;

// The reporting views of the main database, from which the registers, the
// summaries, the tax book and the audit file read stored documents.
namespace Views {

// The view names in creation order; every view comes after those it reads.
QStringList creationOrder();
// The CREATE VIEW statement of one of those views; empty for an unknown name.
QString statement(const QString &viewName);
// Every current and former view name, each before the views it reads.
QStringList dropOrder();

} // namespace Views

// Creates the views in their order through SchemaConnection::execSql and
// stops at the first failure (false); views created before it stay.
bool createAllViews(SchemaConnection &connection);
// Drops each name of dropOrder with a reconnect after each drop; a missing view
// is logged at debug level only. Nothing is reported.
void dropAllViews(SchemaConnection &connection);
void dropView(SchemaConnection &connection, const QString &viewName);
