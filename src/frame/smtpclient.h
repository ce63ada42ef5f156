#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

typedef void CURL;

enum class SmtpTls {
    Implicit, // TLS from the first byte
    Explicit, // plain greeting, then STARTTLS before anything else
};

// What stopped a client call, as far as the client could tell.
enum class SmtpFailure {
    None,
    Setup,          // no usable server name, login or recipient; nothing went out
    Unreachable,    // the server's name is unknown or the network does not reach it
    Refused,        // the server's machine refused the connection: nothing listens on the port
    Greeting,       // the server refused the connection in its greeting (its reply says why)
    Certificate,    // the server's certificate was refused
    Login,          // the server refused the account (or offers no way to log in)
    Sender,         // the server refused the sender's address
    Recipient,      // the server refused a recipient's address
    Message,        // the server refused the message, before or after its data
    ConnectionLost, // the connection broke (or the server closed it)
    NoAnswer,       // the server did not answer within the time limit
};

// Outcome of one client call; error and reply never hold the password.
struct SmtpResult
{
    bool ok = false;
    bool loginDenied = false; // failure == SmtpFailure::Login
    SmtpFailure failure = SmtpFailure::None;
    QString error;   // curl's words, for the log
    QString reply;   // the server's reply that refused, e.g. "550 5.1.1 no such user"
    QString address; // the recipient the server refused
    // The server took the DATA command: the message's text began to go out, so the
    // server may hold (and deliver) it.
    bool dataStarted = false;
};

// One SMTP account over libcurl. TLS is always required and the server's
// certificate and host name are verified. The connection opened by open()
// stays in the client's one curl handle, so later sends reuse it and are not
// authenticated again. Calls block; the client is used by one thread at a time.
class SmtpClient
{
public:
    SmtpClient();
    ~SmtpClient();
    SmtpClient(const SmtpClient &) = delete;
    SmtpClient &operator=(const SmtpClient &) = delete;

    // Port 465 speaks implicit TLS first, every other port STARTTLS first.
    static QList<SmtpTls> tlsModesForPort(quint16 port);

    void setAccount(const QString &host, quint16 port, const QString &login,
                    const QString &password);
    void setTls(SmtpTls tls) { m_tls = tls; }
    // Empty: the system's certificate store.
    void setCaFile(const QString &path) { m_caFile = path; }
    // connectMs bounds the connection and login, totalMs every call; no wait for a
    // server reply lasts longer than totalMs either.
    void setTimeouts(int connectMs, int totalMs);
    int totalTimeoutMs() const { return m_totalMs; }
    // Every call ends by the deadline as well (a call made after it fails at once as
    // unanswered), so that several calls together wait no longer than one limit.
    // Forever: each call has its own limits only.
    void setDeadline(QDeadlineTimer deadline) { m_deadline = deadline; }

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    QString login() const { return m_login; }
    QString password() const { return m_password; }
    SmtpTls tls() const { return m_tls; }

    // Connects, secures and authenticates the connection.
    SmtpResult open();
    // Sends one message over the open connection; message has CRLF line ends.
    SmtpResult sendMail(const QString &from, const QStringList &recipients,
                        const QByteArray &message);
    // Drops the connection and the curl handle without the closing QUIT exchange, whose
    // reply a server that stopped answering would keep waiting for; nothing when closed.
    void close();
    // The last open() succeeded and no close() or failure came after it.
    bool isOpen() const { return m_open; }

    // The exchange of one call as the client saw it (filled by curl's debug callback).
    struct Exchange
    {
        QByteArray command;    // verb of the last command sent: "RCPT", "DATA", ...
        QByteArray argument;   // its address, for MAIL and RCPT
        QByteArray reply;      // the reply to it so far
        bool replyDone = false;
        bool dataStarted = false;
        bool quitting = false; // QUIT went out: what follows is no answer to the call
    };

private:
    bool prepare(QString *error);
    SmtpResult perform();

    Exchange m_exchange;

    CURL *m_curl = nullptr;
    QString m_host;
    quint16 m_port = 0;
    QString m_login;
    QString m_password;
    SmtpTls m_tls = SmtpTls::Explicit;
    QString m_caFile;
    int m_connectMs = 15000;
    int m_totalMs = 45000;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    bool m_open = false;
};
