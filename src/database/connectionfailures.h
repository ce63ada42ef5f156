#pragma once

#include <platform/messagepresenter.h>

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

// Whether the data module's main connection can take statements: one that is
// found lost (a call on it says so, or an earlier reopen failed) is closed and
// opened again once. False when it stays lost; the caller tells. True for any
// other connection, and for one that fails for another reason (its own to tell).
bool reopenIfLost(const QSqlDatabase &database);

// One action of the user (a press of "Zapisz"): a connection found lost, or a
// server that does not answer, is told once in the action's own words, and
// the boxes the action shows besides (a read or write that failed for the
// same reason) are only written to the log. Questions still go through.
// Main thread only; scopes nest, the innermost speaks.
class ConnectionNotices : public MessagePresenter
{
public:
    ConnectionNotices(QString lostText, QString silentText);
    ~ConnectionNotices() override;

    ConnectionNotices(const ConnectionNotices &) = delete;
    ConnectionNotices &operator=(const ConnectionNotices &) = delete;

    MessageAnswer present(const MessageRequest &request) override;
    // Whether the lost connection or the silent server was told in this scope.
    bool told() const { return !m_notice.isEmpty(); }
    // New words for what is told from here on (a save stored meanwhile says so).
    void reword(QString lostText, QString silentText);

    static ConnectionNotices *current();
    static QString genericLostText();
    static QString genericSilentText();

private:
    friend void tellLostConnection();
    friend void tellServerSilent();
    void tell(const QString &text);

    MessagePresenter *m_previous;
    ConnectionNotices *m_outer;
    QString m_lostText;
    QString m_silentText;
    QString m_notice;
    bool m_noticeShown = false;
};

// Tells the user the connection to the database is lost / the server does
// not answer: in an action's words within its ConnectionNotices (once), else
// in words of their own.
void tellLostConnection();
void tellServerSilent();

// Tells a read that failed as what it is: a connection lost (or closed) as a
// lost connection, any other failure by message `failedMessage` of the
// catalogue. Never as a record not found.
void tellFailedRead(const QSqlError &error, int failedMessage);

// The error of a statement that could not run because its connection is
// closed: told and handled as a lost connection.
QSqlError closedConnectionError();
