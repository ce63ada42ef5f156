#pragma once

#include <QList>
#include <QString>

class IMailService;

// The outcome of the mails one user action sends, told in one message: a single mail
// that failed in full (what, to whom, why), several as one summary of what went and
// what did not. Nothing is told when everything went.
class MailSendReport
{
public:
    // Records one send of service: sent is what the send answered, item names what was
    // sent (a document's number; may be empty). The addresses and the reason come from
    // the service.
    bool record(const IMailService &service, bool sent, const QString &item);
    // Records a mail that could not even be sent, with the reason in the user's words.
    void recordNotSent(const QString &item, const QString &recipients, const QString &reason);

    int sentCount() const;
    int failedCount() const;
    // The message for the user; empty when nothing failed.
    QString text() const;
    // Shows text() as a warning when anything failed.
    void show() const;

private:
    struct Entry
    {
        bool sent = false;
        QString item;
        QString recipients;
        QString reason;
    };
    QList<Entry> m_entries;
};
