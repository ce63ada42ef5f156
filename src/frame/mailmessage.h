#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One UTF-8 mail in MIME form: encoded-word headers (RFC 2047), a text body
// and base64 attachments. Header texts lose their line breaks, so no value can
// start a header of its own.
class MailMessage
{
public:
    void setFrom(const QString &name, const QString &address);
    void setRecipients(const QStringList &addresses) { m_recipients = addresses; }
    void setSubject(const QString &subject) { m_subject = subject; }
    void setBody(const QString &body) { m_body = body; }
    // A message with multipart set is multipart/mixed even without attachments.
    void setMultipart(bool multipart) { m_multipart = multipart; }
    void addAttachment(const QString &fileName, const QByteArray &data);

    // The whole message with CRLF line ends, ready for the DATA phase.
    QByteArray toBytes(const QDateTime &date) const;

    // "=?UTF-8?B?...?=" words of at most 75 characters, folded onto
    // continuation lines; plain ASCII text without specials stays as it is.
    static QByteArray encodeHeaderText(const QString &text);
    // Splits "a@x.pl, b@y.pl" into trimmed, non-empty addresses.
    static QStringList splitAddresses(const QString &addresses);
    // A character below 0x20 or DEL: such a text can never be an address, a
    // header value or part of an SMTP command.
    static bool hasControlCharacter(const QString &text);

private:
    struct Attachment
    {
        QString fileName;
        QByteArray data;
    };

    QString m_fromName;
    QString m_fromAddress;
    QStringList m_recipients;
    QString m_subject;
    QString m_body;
    bool m_multipart = false;
    QList<Attachment> m_attachments;
};
