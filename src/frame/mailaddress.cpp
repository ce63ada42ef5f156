/*
 * Checks the form of a mail address and looks up SMTP settings by its domain. guessSmtpServer()
 * runs isValid() first and then compares the part after the "@" with a fixed provider table,
 * writing its outputs only on a match.
 */
#include "mailaddress.h"

#include <QStringList>

namespace {

struct Provider
{
    QStringList domains;
    const char *host;
};

const Provider s_providers[] = {
    {{QStringLiteral("gmail.com")}, "smtp.gmail.com"},
    {{QStringLiteral("onet.pl"), QStringLiteral("op.pl"), QStringLiteral("onet.eu"),
      QStringLiteral("poczta.onet.pl"), QStringLiteral("onet.com.pl"), QStringLiteral("vp.pl"),
      QStringLiteral("spoko.pl"), QStringLiteral("vip.onet.pl"), QStringLiteral("autograf.pl")},
     "smtp.poczta.onet.pl"},
    {{QStringLiteral("wp.pl")}, "smtp.wp.pl"},
    {{QStringLiteral("interia.pl"), QStringLiteral("interia.eu"), QStringLiteral("poczta.fm")},
     "poczta.interia.pl"},
};

QString trimmedControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

namespace MailAddress {

bool isValid(const QString &text)
{
    const QString address = trimmedControls(text);
    if (address.isEmpty())
        return true;
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
    return at >= 0 && dot > at && dot < address.size() - 1;
}

void guessSmtpServer(const QString &address, QString *server, QString *port)
{
    if (!isValid(address))
        return;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return;
    const QString domain = address.mid(at + 1);
    for (const Provider &provider : s_providers) {
        if (provider.domains.contains(domain, Qt::CaseSensitive)) {
            *server = QString::fromLatin1(provider.host);
            *port = QStringLiteral("465");
            return;
        }
    }
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace MailAddress
