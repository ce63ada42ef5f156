#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IBasicReport;
class IBrindelMailReport;

// Whether the files attached to a successful send are deleted afterwards.
// Only files the caller made for this mail (temporary files) may be consumed.
enum class AttachmentFiles { Keep, Temporary };

// Sends e-mail over SMTP for the whole program. Callers connect, set the
// message, send any number of mails and disconnect when the batch is over.
class IMailService
{
public:
    virtual ~IMailService() = default;

    // Opens and authenticates the connection; true when it is usable.
    virtual bool connect(const QString &login, const QString &password, const QString &host,
                         quint16 port) = 0;
    virtual void disconnect() = 0;
    virtual bool setMessage(const QString &senderName, const QString &recipients,
                            const QString &subject, const QString &body, bool copyToSelf,
                            bool printAfterSend, bool recipientPerCall) = 0;
    virtual bool send(const QStringList &attachments,
                      AttachmentFiles files = AttachmentFiles::Keep) = 0;
    virtual bool sendFile(const QString &path, AttachmentFiles files = AttachmentFiles::Keep) = 0;
    virtual bool sendReports(const QList<IBasicReport *> &reports, const QString &recipient,
                             const QString &name, bool attachPdf) = 0;
    virtual bool sendReport(IBasicReport *report, const QString &recipient, const QString &name,
                            bool attachPdf) = 0;
    virtual bool sendDocument(IBrindelMailReport *document, const QString &recipient,
                              const QString &name, bool attachPdf) = 0;
    // Not empty and a plausible address (or list of addresses).
    virtual bool isValidEmail(const QString &text) const = 0;
    // What kept the last connect or send from succeeding, in the user's words, with the
    // server's own reply where it gave one; empty after a success.
    virtual QString lastFailure() const = 0;
    // The addresses the last message went to, or was meant for.
    virtual QString recipients() const = 0;
};
