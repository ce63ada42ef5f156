#pragma once

#include <QSqlDatabase>
#include <QSqlError>

// How a statement on a server database failed, for the callers that can do
// something about it: wait and run again, or reconnect.

// Another desk's transaction holds or has just changed the row: the work can
// be rolled back and run again from its start.
bool isWriteConflict(const QSqlError &error);
// The connection to the database server is gone (server restarted, network
// cut): nothing more goes through it until it is opened again.
bool isConnectionLost(const QSqlError &error);

// Whether the connection still answers: one question to the engine about the
// attachment, outside any transaction (a statement would start and end one).
// False with `error` saying why when it does not.
bool connectionAnswers(const QSqlDatabase &database, QSqlError *error = nullptr);

// When the error says the main connection of the data module was lost,
// closes and reopens it once; true when it is open again, so that the caller
// may repeat a statement that wrote nothing. False for any other error.
bool recoverLostConnection(const QSqlDatabase &database, const QSqlError &error);
