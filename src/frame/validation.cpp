/*
 * Checks identification numbers and e-mail addresses, and looks up mail servers in a fixed table.
 * The checks work on a trimmed copy and stop at the first broken rule; the number checks end with
 * a weighted checksum. The lookup runs the address check first, then matches the domain.
 */
#include "validation.h"

#include "textconversions.h"

#include <QList>

bool isValidNip(const QString &text)
{
    const QString trimmed = trimText(text);
    // at(0) below needs a character to read.
    if (trimmed.isEmpty())
        return false;
    if (!isAsciiDigit(trimmed.at(0)) && trimmed.at(0) != QLatin1Char('P'))
        return false;
    QList<int> digits;
    for (QChar c : trimmed) {
        if (isAsciiDigit(c))
            digits.append(c.unicode() - '0');
    }
    if (digits.size() != 10)
        return false;
    static const int weights[9] = { 6, 5, 7, 2, 3, 4, 5, 6, 7 };
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += weights[i] * digits.at(i);
    // The digits 1234563218 give the sum 118, and 118 % 11 = 8 is the tenth digit. A remainder of
    // 10 equals no digit, so such a number fails.
    return sum % 11 == digits.at(9);
}

bool isValidPesel(const QString &text)
{
    const QString trimmed = trimText(text);
    if (trimmed.size() != 11)
        return false;
    for (QChar c : trimmed) {
        if (!isAsciiDigit(c))
            return false;
    }
    static const int weights[10] = { 1, 3, 7, 9, 1, 3, 7, 9, 1, 3 };
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += weights[i] * (trimmed.at(i).unicode() - '0');
    // The outer % 10 turns 10 into 0: a sum of 50 gives 10 - 0 = 10, so the check digit is 0.
    const int check = (10 - sum % 10) % 10;
    return check == trimmed.at(10).unicode() - '0';
}

bool isValidEmail(const QString &text)
{
    const QString trimmed = trimText(text);
    if (trimmed.isEmpty())
        return true;
    const qsizetype at = trimmed.lastIndexOf(QLatin1Char('@'));
    const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
    // A missing dot is -1 and fails dot > at; "a@b." fails too, its dot being the last character.
    return at >= 0 && dot > at && dot < trimmed.size() - 1;
}

namespace {

struct MailProvider
{
    std::initializer_list<const char *> domains;
    const char *smtpHost;
};

const MailProvider kProviders[] = {
    { { "gmail.com" }, "smtp.gmail.com" },
    { { "onet.pl", "onet.eu", "op.pl", "poczta.onet.pl", "poczta.onet.eu", "vp.pl",
        "spoko.pl", "autograf.pl", "buziaczek.pl" }, "smtp.poczta.onet.pl" },
    { { "wp.pl" }, "smtp.wp.pl" },
    { { "interia.pl", "interia.eu", "poczta.fm" }, "poczta.interia.pl" },
};

} // namespace

void guessSmtpServer(const QString &address, QString &server, QString &port)
{
    if (!isValidEmail(address))
        return;
    // The empty address passes isValidEmail and is stopped here.
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return;
    const QString domain = address.mid(at + 1);
    for (const MailProvider &provider : kProviders) {
        for (const char *candidate : provider.domains) {
            if (domain == QLatin1String(candidate)) {
                server = QLatin1String(provider.smtpHost);
                port = QStringLiteral("465");
                return;
            }
        }
    }
}
