#pragma once

#include <QByteArray>
#include <QString>

class ILogging;
class IPassword;

// Kind 0: the object that sets the password (PasswordSet); kind 1: the one that asks for
// it at start-up (PasswordValidate); any other kind: nullptr. The caller frees it with
// release().
IPassword *newPassword(int kind, const QString &passwordFilePath, ILogging *logging);

// The stored form of a password: "pbkdf2-sha256$<iterations>$<salt>$<hash>" with a fresh
// random 16-byte salt and a 32-byte PBKDF2-HMAC-SHA256 hash of the text's UTF-8 bytes,
// both in Base64. Empty when the cryptographic library fails.
QByteArray passwordRecord(const QString &password);
// Whether the text hashes to the record, compared in constant time; false for a record
// that is not of the form above.
bool passwordMatches(const QByteArray &record, const QString &password);
