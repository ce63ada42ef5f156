/*
 * Checks a new password and, once it passes, stores its hash record in the password file. accept()
 * goes from length to letters to hash to file, and the first step that fails shows its message and
 * returns false.
 */
#include "passwordset.h"

#include "logging.h"
#include "messages.h"
#include "password.h"
#include "wholefilewriter.h"

#include <QFile>
#include <QFileInfo>

QString PasswordSet::prompt() const
{
    return QStringLiteral("Wprowadź hasło (7 do 30 znaków):");
}

static bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool PasswordSet::accept(const QString &text)
{
    // Length comes first, so "abc1" gets only message 7, while "abcdefg1" gets 8.
    if (text.size() < 7 || text.size() > 30) {
        showMessage(7);
        return false;
    }
    for (const QChar c : text) {
        if (!isAsciiLetter(c)) {
            showMessage(8);
            return false;
        }
    }
    const QByteArray record = passwordRecord(text);
    // A failed hash is logged when there is a logger and ends in message 9, since stored stays
    // false.
    if (record.isEmpty() && logging())
        logging()->error(QStringLiteral("CommonCode\\class\\Password PasswordSet::accept "
                                        "the password hash could not be made"));
    bool stored = false;
    if (!record.isEmpty()) {
        // Written whole or not at all; only the owner may read the hash, from its first byte.
        stored = writeWholeFile(passwordFilePath(), record, nullptr,
                                WholeFileWriter::Access::OwnerOnly);
    }
    if (!stored || !QFileInfo::exists(passwordFilePath())) {
        showMessage(9);
        return false;
    }
    return true;
}
