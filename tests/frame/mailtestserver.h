#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A loopback SMTP server in a Python child process, with certificates from a
// test CA made once per test run. The server records its
// events ("CONNECT 1", "CMD 1 AUTH tls=1", "MAIL 1 <json>") in a file before
// it answers, so everything a finished client call caused is already there.
class MailTestServer
{
public:
    enum class Mode { StartTls, ImplicitTls, NoTls };
    enum class Certificate { Good, WrongHost };
    // What the server does with a message's text.
    enum class DataFault {
        None,
        Refuse,     // reads it whole, then answers 554
        Cut,        // closes the connection after its first lines
        StallAfter, // keeps it (it counts as received) and never answers the final dot
    };

    struct Options
    {
        Mode mode = Mode::StartTls;
        Certificate certificate = Certificate::Good;
        QStringList users; // "login:password"
        bool failFirstMail = false;
        // Answered "550 5.1.1 ..." at RCPT.
        QStringList refusedRecipients;
        DataFault dataFault = DataFault::None;
        // Never answers QUIT.
        bool stallOnQuit = false;
        // What the server says when a client connects.
        enum class Greeting {
            Ready,   // 220
            Refuse,  // 421, then it closes the connection
            Silent,  // nothing, ever (it reads what comes and answers nothing)
        };
        Greeting greeting = Greeting::Ready;
    };

    explicit MailTestServer(const Options &options);
    ~MailTestServer();

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    static QString caFile();
    // The server certificate of that kind and its key, signed by the CA of caFile().
    static QString certificateFile(Certificate certificate);
    static QString keyFile(Certificate certificate);

    QStringList events() const;
    int connectionCount() const;
    int commandCount(const QString &verb) const;
    // Summaries of the received mails in order (see the script's store()).
    QList<QJsonObject> mails() const;
    // Everything the clients sent before TLS was up, all connections together.
    QByteArray plainTraffic() const;

private:
    static const char *const s_script;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
