#pragma once

#include <QString>

#include <optional>

// The remembered SMTP password. It lives in the system keyring; the files of
// older versions ("mail.dat" scrambled, "haslo.ini" in clear) are only read
// once to move the password over and are then deleted.

// Where the remembered passwords are kept, one per mail account (mailPasswordAccount).
class IMailPasswordStore
{
public:
    virtual ~IMailPasswordStore() = default;

    // A keyring answers; without one nothing can be remembered.
    virtual bool isAvailable() = 0;
    // The account's remembered password, or nothing.
    virtual std::optional<QString> read(const QString &account) = 0;
    virtual bool write(const QString &account, const QString &password) = 0;
    virtual void remove(const QString &account) = 0;
};

// The name a password is remembered under: each seller's mail account (server and login)
// has its own.
QString mailPasswordAccount(const QString &server, const QString &login);

// Each character's code, read as a signed byte, minus a fixed shift, in
// reverse order; unscrambleText(scrambleText(t)) == t.
QString scrambleText(const QString &text);
QString unscrambleText(const QString &text);

// The password an older version left in mailDatPath (scrambled, at most 30
// bytes) or, failing that, in legacyIniPath (section "Mail", key "Mail"; a
// missing key gives ""). Nothing when neither file exists.
std::optional<QString> readLegacyMailPassword(const QString &mailDatPath,
                                              const QString &legacyIniPath);
// Deletes both old files; failures are ignored.
void deleteLegacyMailPasswords(const QString &mailDatPath, const QString &legacyIniPath);
