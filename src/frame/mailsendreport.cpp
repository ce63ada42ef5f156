/*
 * Gathers the result of each mail in m_entries and turns the list into one Polish message.
 * record() and recordNotSent() append entries, the counts are worked out from the list when asked
 * for, and text() picks its wording by them. show() displays that text, so it belongs after the
 * last mail has been recorded.
 */
#include "mailsendreport.h"

#include "imailservice.h"
#include "messages.h"

namespace {

// "FV 1/2017 (jan@firma.pl)", "FV 1/2017", "jan@firma.pl".
QString describe(const QString &item, const QString &recipients)
{
    if (item.isEmpty())
        return recipients;
    if (recipients.isEmpty())
        return item;
    return item + QStringLiteral(" (") + recipients + QLatin1Char(')');
}

} // namespace

// Must run right after the send, before the service takes another mail: the addresses and the
// reason are read from the service's current state. The result is handed back, so the call can
// wrap the send itself.
bool MailSendReport::record(const IMailService &service, bool sent, const QString &item)
{
    m_entries.append({sent, item, service.recipients(), sent ? QString() : service.lastFailure()});
    return sent;
}

void MailSendReport::recordNotSent(const QString &item, const QString &recipients,
                                   const QString &reason)
{
    m_entries.append({false, item, recipients, reason});
}

int MailSendReport::sentCount() const
{
    int count = 0;
    for (const Entry &entry : m_entries)
        count += entry.sent ? 1 : 0;
    return count;
}

int MailSendReport::failedCount() const
{
    return int(m_entries.size()) - sentCount();
}

QString MailSendReport::text() const
{
    if (failedCount() == 0)
        return QString();
    const QString unknown = QStringLiteral("Przyczyna nie jest znana.");
    // The early return has taken the case without failures, so a lone entry is a failed one.
    if (m_entries.size() == 1) {
        const Entry &entry = m_entries.first();
        QString text = QStringLiteral("Nie udało się wysłać wiadomości e-mail");
        if (!entry.item.isEmpty())
            text += QStringLiteral(" z dokumentem ") + entry.item;
        if (!entry.recipients.isEmpty())
            text += QStringLiteral(" na adres ") + entry.recipients;
        return text + QStringLiteral(".\n")
                + (entry.reason.isEmpty() ? unknown : entry.reason);
    }
    const int total = int(m_entries.size());
    // With 2 of 3 sent this gives "Wysłano 2 z 3 wiadomości e-mail."; with 0 of 3 the first
    // wording is used.
    QString text = sentCount() == 0
            ? QStringLiteral("Nie udało się wysłać żadnej z %1 wiadomości e-mail.").arg(total)
            : QStringLiteral("Wysłano %1 z %2 wiadomości e-mail.").arg(sentCount()).arg(total);
    text += QStringLiteral("\n\nNie wysłano:");
    for (const Entry &entry : m_entries) {
        if (!entry.sent) {
            QString reason = entry.reason.isEmpty() ? unknown : entry.reason;
            // A reason can hold a server reply on a second line; joined up, each mail stays one
            // list item.
            reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
            text += QStringLiteral("\n- ") + describe(entry.item, entry.recipients)
                    + QStringLiteral(": ") + reason;
        }
    }
    if (sentCount() > 0) {
        text += QStringLiteral("\n\nWysłano:");
        for (const Entry &entry : m_entries) {
            if (entry.sent)
                text += QStringLiteral("\n- ") + describe(entry.item, entry.recipients);
        }
    }
    return text;
}

void MailSendReport::show() const
{
    const QString message = text();
    if (!message.isEmpty())
        showMessageText(MessageType::Warning, message);
}
