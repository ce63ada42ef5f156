#pragma once

#include <QString>

#include <optional>

// The remembered SMTP password. It lives in the system keyring; the files of
// older versions ("mail.dat" scrambled, "haslo.ini" in clear) are only read
// once to move the password over and are then deleted.

// Where the remembered password is kept.
class IMailPasswordStore
{
public:
    virtual ~IMailPasswordStore() = default;

    // A keyring answers; without one nothing can be remembered.
    virtual bool isAvailable() = 0;
    // The remembered password, or nothing.
    virtual std::optional<QString> read() = 0;
    virtual bool write(const QString &password) = 0;
    virtual void remove() = 0;
};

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
