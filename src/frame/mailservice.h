#pragma once

#include "imailservice.h"

#include <QString>

#include <functional>
#include <memory>

class IIniFile;
class ILogging;
class SmtpClient;
struct SmtpResult;

// The program's SMTP sender: one authenticated connection kept open between
// sends, UTF-8 messages with attachments, and the numbered messages 12 to 15
// for the user. A send whose connection broke before the message's text went
// out is sent once more on a new connection; one that failed later is not (the
// server may hold the mail). A connect or a send waits no longer than the total
// limit in all, and a failed connection is dropped, not closed politely. Once the
// server has left a send unanswered, the sends that follow until the next
// connect fail at once. Network waits run in a worker thread under the wait
// cursor while the window keeps painting.
class MailService : public IMailService
{
public:
    // logging is not owned; showMessages decides whether messages 12, 14
    // and 15 are shown.
    MailService(ILogging *logging, bool showMessages);
    ~MailService() override;

    bool connect(const QString &login, const QString &password, const QString &host,
                 quint16 port) override;
    void disconnect() override;
    bool setMessage(const QString &senderName, const QString &recipients,
                    const QString &subject, const QString &body, bool copyToSelf,
                    bool printAfterSend, bool recipientPerCall) override;
    bool send(const QStringList &attachments,
              AttachmentFiles files = AttachmentFiles::Keep) override;
    bool sendFile(const QString &path, AttachmentFiles files = AttachmentFiles::Keep) override;
    bool sendReports(const QList<IBasicReport *> &reports, const QString &recipient,
                     const QString &name, bool attachPdf) override;
    bool sendReport(IBasicReport *report, const QString &recipient, const QString &name,
                    bool attachPdf) override;
    bool sendDocument(IBrindelMailReport *document, const QString &recipient,
                      const QString &name, bool attachPdf) override;
    bool isValidEmail(const QString &text) const override;
    QString lastFailure() const override { return m_lastFailure; }
    QString recipients() const override { return m_recipients; }

    // The connection is open and authenticated.
    bool isConnected() const;

    // Replaces <NR>, <DATA_WYST>, <DATA_PL>, <DATA_SP>, <ZAMOWIENIE>,
    // <WARTOSC>, <WPLACONO> and <POZOSTALO>, in that order, with the document's
    // values: "Faktura <NR>" -> "Faktura FV 1/2017".
    static QString fillPlaceholders(const QString &text, const IBrindelMailReport &document);

    // CA certificates for verifying the server; empty: the system's store.
    void setCaFile(const QString &path);
    // connectMs bounds each attempt to open the connection, totalMs a whole connect
    // (both TLS modes) and a whole send (a new connection and a retry included).
    void setTimeouts(int connectMs, int totalMs);
    // The Internet check of connect(); by default the system's network report.
    void setInternetCheck(std::function<bool()> check);

    QString subject() const { return m_subject; }
    QString body() const { return m_body; }

private:
    void createClient();
    void logError(const char *operation, const QString &message) const;
    QString failureText(const SmtpResult &result) const;
    QString connectionText(const SmtpResult &result) const;
    QString certificateText(const QString &error) const;
    // False, with the reason as the last failure, once the server has left a send
    // unanswered since the last connect.
    bool serverStillAnswers();

    ILogging *m_logging;
    std::unique_ptr<SmtpClient> m_client;
    QString m_senderName;
    QString m_recipients;
    QString m_subjectTemplate;
    QString m_subject;
    QString m_bodyTemplate;
    QString m_body;
    bool m_showMessages;
    bool m_copyToSelf = false;
    bool m_printAfterSend = false;
    bool m_recipientPerCall = false;
    QString m_caFile;
    QString m_lastFailure;
    // The account was authenticated and not disconnected since: a connection that a
    // failed send closed is opened again for the next send.
    bool m_accountOpen = false;
    // A send since the last connect ended without the server's answer.
    bool m_serverSilent = false;
    int m_connectMs = 15000;
    int m_totalMs = 45000;
    std::function<bool()> m_internetCheck;
};

// A new mail service; it verifies servers with the CA file named in the
// ini file (nullptr: the program's), section "Admin", key "em_cafile"
// (default "": the system's certificate store).
std::unique_ptr<MailService> newMailService(ILogging *logging, bool showMessages,
                                            const IIniFile *iniFile = nullptr);
