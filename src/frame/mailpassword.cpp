/*
 * Scrambles and unscrambles text by a byte shift with reversed order, and recovers or deletes a
 * password left in older files. readLegacyMailPassword() tries the scrambled file first and the
 * ini file only when that one does not exist. Reading deletes nothing; that is left to a separate
 * call of deleteLegacyMailPasswords().
 */
#include "mailpassword.h"

#include "filehelpers.h"
#include "inifile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Shared by both directions; files of older versions were written with it.
const int s_shift = 5;

// Byte-wise as the old files stored it: code page 1250 where it decodes.
QString fromLegacyBytes(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1250");
    if (decoder.isValid()) {
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

QByteArray shifted(const QByteArray &bytes, int shift)
{
    QByteArray result;
    result.reserve(bytes.size());
    // With shift -5 "AB" (65, 66) becomes "=<" (61, 60), and shift 5 restores it. The mask wraps
    // results below 0: 3 becomes 254, which read as signed is -2 and returns to 3.
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        result.append(char((qint8(bytes.at(i)) + shift) & 0xff));
    return result;
}

} // namespace

QString scrambleText(const QString &text)
{
    return QString::fromLatin1(shifted(text.toLatin1(), -s_shift));
}

QString unscrambleText(const QString &text)
{
    return QString::fromLatin1(shifted(text.toLatin1(), s_shift));
}

std::optional<QString> readLegacyMailPassword(const QString &mailDatPath,
                                              const QString &legacyIniPath)
{
    if (QFile::exists(mailDatPath)) {
        QFile file(mailDatPath);
        QByteArray head;
        if (file.open(QIODevice::ReadOnly))
            head = file.read(30);
        // The stored text ends at the first zero byte; the cut must come before shifted() reverses
        // the order.
        const qsizetype zero = head.indexOf('\0');
        if (zero >= 0)
            head.truncate(zero);
        return fromLegacyBytes(shifted(head, s_shift));
    }
    if (QFile::exists(legacyIniPath)) {
        IniFile ini(legacyIniPath, nullptr);
        return ini.getString(QStringLiteral("Mail"), QStringLiteral("Mail"), QString());
    }
    return std::nullopt;
}

void deleteLegacyMailPasswords(const QString &mailDatPath, const QString &legacyIniPath)
{
    deleteFileIfExists(mailDatPath);
    deleteFileIfExists(legacyIniPath);
}

QString mailPasswordAccount(const QString &server, const QString &login)
{
    // Host names ignore case, so the server is lowercased, while the login keeps its case.
    return login.trimmed() + QStringLiteral(" on ") + server.trimmed().toLower();
}
