#pragma once

#include <QSqlDatabase>
#include <QSqlError>

// Whether the database server behind a connection answers within a limit.
// A server that has stopped (hung, or a dead network path) keeps a client
// call waiting without end; this asks it over a short attachment of its own,
// in a worker thread, while the window keeps painting under a wait cursor,
// and gives up waiting when the limit has passed. The connection itself is
// not used. A local database file (no host) always answers. The short
// attachment is kept for the next question while the server answers over it.
enum class ServerAnswer {
    Answers, // the server answered
    Silent,  // no answer within the limit
    Failed,  // the server refused or the attachment failed: see the error
};

// How long a user's action waits for the server before it is told that the
// server does not answer.
constexpr int serverAnswerSeconds = 5;

ServerAnswer askServer(const QSqlDatabase &database, int seconds = serverAnswerSeconds,
                       QSqlError *error = nullptr);

// Lets the kept attachment of askServer go (the desk leaves the database).
void releaseServerAttachment();
