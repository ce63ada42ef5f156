/*
 * Creates the start-up password objects and turns passwords into salted hash records that can be
 * checked later. passwordRecord() draws a new salt and passwordMatches() reads one back from a
 * record; both send the text through derive(), so equal text, salt and iteration count give an
 * equal hash.
 */
#include "password.h"

#include "passwordset.h"
#include "passwordvalidate.h"

#include <QList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

static const char s_scheme[] = "pbkdf2-sha256";
// Stored with every record, so a later build can raise it without breaking old files.
static const int s_iterations = 200000;
// Refuses records that would keep start-up busy for minutes.
static const int s_maxIterations = 10000000;
static const int s_saltSize = 16;
static const int s_hashSize = 32;

IPassword *newPassword(int kind, const QString &passwordFilePath, ILogging *logging)
{
    switch (kind) {
    case 0:
        return new PasswordSet(passwordFilePath, logging);
    case 1:
        return new PasswordValidate(passwordFilePath, logging);
    default:
        return nullptr;
    }
}

// An empty result means failure; a success has exactly s_hashSize bytes.
static QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray text = password.toUtf8();
    QByteArray hash(s_hashSize, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), s_hashSize,
                                     reinterpret_cast<unsigned char *>(hash.data()));
    return ok == 1 ? hash : QByteArray();
}

QByteArray passwordRecord(const QString &password)
{
    QByteArray salt(s_saltSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), s_saltSize) != 1)
        return QByteArray();
    const QByteArray hash = derive(password, salt, s_iterations);
    if (hash.isEmpty())
        return QByteArray();
    return QByteArray(s_scheme) + '$' + QByteArray::number(s_iterations) + '$'
            + salt.toBase64() + '$' + hash.toBase64();
}

bool passwordMatches(const QByteArray &record, const QString &password)
{
    const QList<QByteArray> parts = record.trimmed().split('$');
    // Base64 has no "$", so a well-formed record splits into exactly four parts, while an empty
    // one gives a single part and fails.
    if (parts.size() != 4 || parts[0] != s_scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > s_maxIterations)
        return false;
    // Strict decoding turns text with a stray character into an empty result, which the size
    // checks below reject.
    const auto decoded = [](const QByteArray &text) {
        const auto result = QByteArray::fromBase64Encoding(
                text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        return result ? *result : QByteArray();
    };
    const QByteArray salt = decoded(parts[2]);
    const QByteArray stored = decoded(parts[3]);
    if (salt.isEmpty() || stored.size() != s_hashSize)
        return false;
    const QByteArray typed = derive(password, salt, iterations);
    // The length is checked first because a failed derive() returns no bytes, while the comparison
    // reads 32.
    return typed.size() == s_hashSize
            && CRYPTO_memcmp(typed.constData(), stored.constData(), s_hashSize) == 0;
}
