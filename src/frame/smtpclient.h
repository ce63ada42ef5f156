#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

typedef void CURL;

enum class SmtpTls {
    Implicit, // TLS from the first byte
    Explicit, // plain greeting, then STARTTLS before anything else
};

// Outcome of one client call; error never holds the password.
struct SmtpResult
{
    bool ok = false;
    bool loginDenied = false; // the server refused the account (or offers no way to log in)
    QString error;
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
    void setTimeouts(int connectMs, int totalMs);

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
    // Closes the connection (drops the curl handle); nothing when closed.
    void close();
    // The last open() succeeded and no close() or failure came after it.
    bool isOpen() const { return m_open; }

private:
    bool prepare(QString *error);
    SmtpResult perform();

    CURL *m_curl = nullptr;
    QString m_host;
    quint16 m_port = 0;
    QString m_login;
    QString m_password;
    SmtpTls m_tls = SmtpTls::Explicit;
    QString m_caFile;
    int m_connectMs = 15000;
    int m_totalMs = 45000;
    bool m_open = false;
};
