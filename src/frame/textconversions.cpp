/*
 * Reshapes strings for numbers, file names, reports, SQL text and code page input. Several
 * functions build on others: trimText() decides what counts as blank for the line, dash and
 * file-name helpers, quoteReportText() wraps the result of toTypographicQuotes(), and formatNip()
 * places its dashes with insertDashAt(). The two append functions and insertDashAt() change the
 * caller's string; the other text helpers return a new one.
 */
#include "textconversions.h"

static bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

QString trimText(const QString &text)
{
    // The two indexes close in from both ends. For a text of blanks only, begin reaches end, the
    // second loop does not run and mid() gives an empty string.
    int begin = 0;
    int end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    // Stops at the first character that is not a space, so a tab or line feed at the end protects
    // the spaces before it.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

void appendNewLine(QString &text)
{
    if (trimText(text).isEmpty())
        return;
    text += QLatin1String("\r\n");
}

void appendLine(QString &text, const QString &line)
{
    if (trimText(line).isEmpty())
        return;
    // The break goes in front of the new line, so the text never gains a trailing one here.
    if (!text.isEmpty())
        text += QLatin1String("\r\n");
    text += line;
}

QString leftText(const QString &text, int n)
{
    // left() with a negative count returns the whole text, hence the test of its own.
    if (n <= 0)
        return QString();
    return text.left(n);
}

QString removeDashes(const QString &text)
{
    // Trimming comes first, so a blank laid bare by a removed dash stays: "- 12" gives " 12".
    return trimText(text).remove(QLatin1Char('-'));
}

QString removeWhitespace(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    result.remove(QLatin1Char('\t'));
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

QString removeHashes(const QString &text)
{
    return trimText(text).remove(QLatin1Char('#'));
}

QString vatRateText(const QString &rate)
{
    // Compares just the first two characters, case-sensitively: "np." stays as it is, while "NP"
    // becomes "NP%" and an empty rate "%".
    const QString head = rate.left(2);
    if (head == QLatin1String("nd") || head == QLatin1String("zw")
            || head == QLatin1String("np"))
        return rate;
    return rate + QLatin1Char('%');
}

QString toTypographicQuotes(const QString &text)
{
    static const QChar opening(0x201E); // „
    static const QChar closing(0x201D); // ”
    QString result = text;
    // The state runs through the whole text and is not reset at line feeds; with an odd number of
    // quotes the last one is an opening quote.
    bool open = true;
    for (QChar &c : result) {
        if (c != QLatin1Char('"'))
            continue;
        c = open ? opening : closing;
        open = !open;
    }
    return result;
}

QString quoteReportText(const QString &text)
{
    // Inner quotes are converted before the wrapping, so the straight quotes around the result are
    // the only ones in it.
    const QString result = toTypographicQuotes(text);
    if (result.contains(QLatin1Char('\n')))
        return result;
    return QLatin1Char('"') + result + QLatin1Char('"');
}

void insertDashAt(QString &text, int position)
{
    // The text must already have a character at the position, so the dash never lands at the end:
    // for position 4, "123" stays and "1234" becomes "123-4".
    if (position < 1 || text.size() < position)
        return;
    text.insert(position - 1, QLatin1Char('-'));
}

QString formatNip(const QString &text, int style)
{
    QString result = trimText(text);
    // Each position counts the dashes already inserted, so the calls must run from left to right.
    // Style 0 goes 123-4567890, 123-456-7890, 123-456-78-90.
    insertDashAt(result, 4);
    if (style == 0) {
        insertDashAt(result, 8);
        insertDashAt(result, 11);
    } else if (style == 1) {
        insertDashAt(result, 7);
        insertDashAt(result, 10);
    }
    return result;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString normalizeAccountNumber(const QString &text)
{
    const QString result = removeWhitespace(removeDashes(text));
    // The length is taken after the removal: "PL 12-34" is down to "PL1234", six characters, and
    // keeps its letters. Two leading characters that are not ASCII digits count as the prefix,
    // whatever they are.
    if (result.size() > 11 && !isAsciiDigit(result.at(0)) && !isAsciiDigit(result.at(1)))
        return trimText(result.mid(2));
    return result;
}

QString reverseText(const QString &text)
{
    const QString trimmed = trimText(text);
    QString result;
    result.reserve(trimmed.size());
    for (int i = trimmed.size() - 1; i >= 0; --i)
        result += trimmed.at(i);
    return result;
}

QString sanitizeFileName(const QString &text)
{
    // Trimming first drops line breaks at the ends; inner ones are replaced one for one, so
    // "a\r\nb" gets two blanks.
    QString result = trimText(text);
    for (QChar &c : result) {
        switch (c.unicode()) {
        case '/': case '\\': case ':': case '*': case '?': case '"': case '|':
        case '<': case '>': case '\'':
            c = QLatin1Char('_');
            break;
        case '\r': case '\n':
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return result;
}

QString escapeBackslashes(const QString &text)
{
    QString result = text;
    // Where a text needs both escapes, this one has to run before escapeQuotes(), or it would
    // double the backslashes that one adds.
    return result.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

QString escapeQuotes(const QString &text)
{
    QString result = text;
    return result.replace(QLatin1Char('"'), QLatin1String("\\\""));
}

QString escapeSql(const QString &text)
{
    QString result = text;
    return result.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString dashesToDots(const QString &text)
{
    QString result = text;
    return result.replace(QLatin1Char('-'), QLatin1Char('.'));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool containsText(const QString &text, const QString &part)
{
    return text.contains(part, Qt::CaseSensitive);
}

QString firstFour(const QString &text)
{
    return text.left(4);
}

QString decodeWindows1250(const QByteArray &bytes)
{
    // Entry i belongs to byte 0x80 + i, so the order and the count of 128 must stay.
    static const char16_t upper[128] = {
        0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
        0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
        0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
        0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
        0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
        0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
        0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
        0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
        0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
        0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
        0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
        0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
        0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
        0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
    };
    QString result;
    result.reserve(bytes.size());
    for (char byte : bytes) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would pass
        // the test below and miss the table.
        const auto code = static_cast<unsigned char>(byte);
        result += code < 0x80 ? QChar(code) : QChar(upper[code - 0x80]);
    }
    return result;
}
