#pragma once

#include <QString>

// E-mail address checks shared by the mail service and the mail dialog.
namespace MailAddress {

// Syntax check after trimming: an "@" followed later by a "." that is not the
// last character; only the last "@" and "." count, so a "," list passes when
// its last address does. An empty text passes.
bool isValid(const QString &text);

// For an address at a known public mail provider sets server to its SMTP host
// and port to "465"; anything else leaves both unchanged. Domains compare
// exactly (case-sensitively).
void guessSmtpServer(const QString &address, QString *server, QString *port);

// True when text holds a character below 0x20 or DEL; such a text can never
// be an address, a header value or part of an SMTP command.
bool hasControlCharacter(const QString &text);

} // namespace MailAddress
