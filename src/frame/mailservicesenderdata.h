#pragma once

#include <QString>

// The sender account and mail template a caller hands to the mail dialog,
// filled from the chosen seller.
struct MailServiceSenderData
{
    QString senderEmail;
    QString senderName;
    QString smtpServer;
    QString subject;
    QString text;
    quint16 port = 0;
};
