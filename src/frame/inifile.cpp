/*
 * Reads and writes settings in an ini file without caching anything: each getter reads the file
 * again through readLines() and lookup(), then parses the text. A missing or malformed value, or a
 * standard exception, gives the caller's default. Setters turn the value into text and go through
 * setStrings(), which reads all lines, changes them with putEntry() and writes the whole file
 * back, so other sections and comments survive. A failed write is thrown as IniWriteError. The end
 * of the file holds the process-wide ini object, which is either one that was set or a fallback
 * following the current configuration.
 */
#include "inifile.h"

#include "configuration.h"
#include "filehelpers.h"
#include "logging.h"
#include "wholefilewriter.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <exception>
#include <memory>

static const char s_source[] = "CommonCode\\class\\IniFile ";

// The log may be null; failures are then not recorded. getIniFile() assigns over an existing
// object, so the class must stay assignable.
IniFile::IniFile(const QString &path, ILogging *log) : m_path(path), m_log(log)
{
}

// Only for objects made with new, as newIniFile() does; the static fallback from getIniFile() must
// never be released.
void IniFile::release()
{
    delete this;
}

// Expects a trimmed line, so an indented ";" counts too. A ";" after a value is not a comment but
// part of that value.
static bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(QLatin1Char(';'));
}

// "[Name]" -> true and the name.
static bool sectionName(const QString &trimmed, QString *name)
{
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    // Text after the bracket is ignored, and without a closing bracket the rest of the line is the
    // name: "[Mail] x" and "[Mail" both give "Mail".
    const int close = trimmed.indexOf(QLatin1Char(']'));
    *name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
    return true;
}

// "key = value" -> true, the key and the raw value.
static bool keyLine(const QString &trimmed, QString *key, QString *value)
{
    // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c".
    const int equals = trimmed.indexOf(QLatin1Char('='));
    if (equals < 0 || isComment(trimmed))
        return false;
    *key = trimmed.left(equals).trimmed();
    // putEntry() passes null because it needs only the key.
    if (value)
        *value = trimmed.mid(equals + 1).trimmed();
    return !key->isEmpty();
}

// Section and key names ignore case, for reading as well as for finding the line to replace.
static bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value that holds a line break is stored on one line behind this mark, with "\\",
// "\r" and "\n" standing for the three characters, so it can never start a new key or
// section; a value that itself begins with the mark is stored the same way.
static const QLatin1String s_escapedMark("\\:");

// The value C:\x, a line feed and y is stored as \:C:\\x\ny on one line. Without a line break or
// leading mark, a value is written as it is, backslashes included.
static QString storedValue(const QString &value)
{
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))
        && !value.startsWith(s_escapedMark))
        return value;
    QString stored = s_escapedMark;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            stored += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            stored += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            stored += QLatin1String("\\r");
        else
            stored += c;
    }
    return stored;
}

// Undoes storedValue(). Text without the mark is returned untouched, so an ordinary path keeps its
// backslashes.
static QString readValue(const QString &raw)
{
    if (!raw.startsWith(s_escapedMark))
        return raw;
    QString value;
    for (qsizetype i = s_escapedMark.size(); i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A backslash at the very end has no partner and is kept as itself.
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            value += c;
            continue;
        }
        const QChar next = raw.at(++i);
        value += next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                           : next;
    }
    return value;
}

// The mark is tested first, because quotes inside an escaped value belong to it. Otherwise one
// matching outer pair is removed; a single quote character alone stays, hence the size test.
static QString unquoted(const QString &value)
{
    if (value.startsWith(s_escapedMark))
        return readValue(value);
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QStringList IniFile::readLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    // An ini written by an older version may be in code page 1250; it is written back
    // as UTF-8 by the next write.
    QString text = decodeOutsideText(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Text ending in "\n" splits into one extra empty piece. Kept, it would add a blank line to
    // the file at every write, since setStrings() appends a line end itself.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The first matching key wins, and *value is left alone when nothing is found. A key with nothing
// after "=" counts as found, with an empty value.
bool IniFile::lookup(const QString &section, const QString &key, QString *value) const
{
    bool inSection = false;
    bool seenSection = false;
    for (const QString &line : readLines()) {
        const QString trimmed = line.trimmed();
        QString name;
        if (sectionName(trimmed, &name)) {
            // Only the first section of a name counts.
            if (inSection)
                return false;
            inSection = !seenSection && sameName(name, section);
            seenSection = seenSection || inSection;
            continue;
        }
        QString raw;
        if (inSection && keyLine(trimmed, &name, &raw) && sameName(name, key)) {
            *value = unquoted(raw);
            return true;
        }
    }
    return false;
}

void IniFile::logFailure(const char *operation, const QString &section, const QString &key,
                         const QString &message) const
{
    if (!m_log)
        return;
    m_log->error(QLatin1String(s_source) + QLatin1String(operation) + QLatin1String(" block: ")
                 + section + QLatin1String(" record: ") + key + message);
}

// The whole text must be a number: "12 px" is refused rather than read as 12. The hex form takes
// no sign.
bool IniFile::parseInt(const QString &text, int *value)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    if (trimmed.size() >= 3 && trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
        const QString digits = trimmed.mid(2);
        if (!hex.match(digits).hasMatch())
            return false;
        // Eight hex digits fill all 32 bits, as the classic reader does (0xFFFFFFFF is -1).
        *value = int(digits.toUInt(&ok, 16));
        return ok;
    }
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(trimmed).hasMatch())
        return false;
    // The pattern sets no limit on length, so the range is checked here: 2147483648 fails and
    // leaves *value unchanged.
    const int parsed = trimmed.toInt(&ok, 10);
    if (ok)
        *value = parsed;
    return ok;
}

// Only a comma is accepted as the decimal sign, whatever the system locale: "2,5" gives 2.5 and
// "2.5" is refused. The comma becomes a point for the C locale's parser.
bool IniFile::parseDouble(const QString &text, double *value)
{
    static const QRegularExpression number(
            QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return false;
    bool ok = false;
    QString cText = trimmed;
    const double parsed = QLocale::c().toDouble(cText.replace(QLatin1Char(','),
                                                              QLatin1Char('.')), &ok);
    // Catches numbers that fit the pattern but not a double, such as 1E999.
    if (!ok || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

bool IniFile::parseDate(const QString &text, QDate *value)
{
    static const QRegularExpression pattern(
            QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // The pattern checks only the digits: "2017-1-9" is a date, while "2017-02-30" gets this far
    // and is refused.
    if (!date.isValid())
        return false;
    *value = date;
    return true;
}

// General number format with up to 15 significant digits: 2.25 -> "2,25", 1e20 -> "1E20",
// 0.000001 -> "1E-6".
QString IniFile::formatDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Also covers negative zero. Further down, zero would fall under the small-number test and
    // come out as "0E0".
    if (value == 0)
        return QStringLiteral("0");
    // "d.dddddddddddddde+XX": the 15 significant digits and the decimal exponent.
    const QString scientific = QString::number(value, 'e', 14);
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    const int e = scientific.indexOf(QLatin1Char('e'));
    int exponent = scientific.mid(e + 1).toInt();
    // Sign and point are taken out and trailing zeros dropped: 2.25 arrives as
    // "2.25000000000000e+00" and leaves digits "225" with exponent 0.
    QString digits = scientific.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString result;
    // From 1E15 up, the 15 digits no longer reach the units place, so the exponent form is used.
    // 0.00001 itself is still written out, as "0,00001".
    if (exponent >= 15 || std::fabs(value) < 0.00001) {
        result = digits.left(1);
        if (digits.size() > 1)
            result += QLatin1Char(',') + digits.mid(1);
        result += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // For 0.00025 the digits are "25" and the exponent -4, so three zeros follow the comma:
        // "0,00025".
        result = QLatin1String("0,") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else {
        // Number of digits before the comma. 1500 has digits "15" and exponent 3, so whole is 4
        // and two zeros are added; 2.25 has whole 1 and becomes "2,25".
        const int whole = exponent + 1;
        if (digits.size() <= whole) {
            result = digits + QString(whole - digits.size(), QLatin1Char('0'));
        } else {
            result = digits.left(whole) + QLatin1Char(',') + digits.mid(whole);
        }
    }
    return negative ? QLatin1Char('-') + result : result;
}

QString IniFile::formatDate(const QDate &value)
{
    // Padded with zeros because parseDate() wants a four-digit year. A null date becomes
    // "0000-00-00", which parseDate() refuses, so getDate() then returns its default.
    return QStringLiteral("%1-%2-%3")
            .arg(value.year(), 4, 10, QLatin1Char('0'))
            .arg(value.month(), 2, 10, QLatin1Char('0'))
            .arg(value.day(), 2, 10, QLatin1Char('0'));
}

QString IniFile::getString(const QString &section, const QString &key,
                           const QString &defaultValue) const
{
    try {
        QString value;
        // The default is for a missing key only; a key present with an empty value gives the empty
        // text.
        return lookup(section, key, &value) ? value : defaultValue;
    } catch (const std::exception &e) {
        logFailure("IniFile::getString", section, key, QString::fromUtf8(e.what()));
        return defaultValue;
    }
}

int IniFile::getInt(const QString &section, const QString &key, int defaultValue) const
{
    try {
        QString text;
        int value = defaultValue;
        if (lookup(section, key, &text) && parseInt(text, &value))
            return value;
        return defaultValue;
    } catch (const std::exception &e) {
        logFailure("IniFile::getInt", section, key, QString::fromUtf8(e.what()));
        return defaultValue;
    }
}

bool IniFile::getBool(const QString &section, const QString &key, bool defaultValue) const
{
    try {
        QString text;
        int value = 0;
        // Any integer but 0 is true. Words such as "true" do not parse and give the default.
        if (lookup(section, key, &text) && parseInt(text, &value))
            return value != 0;
        return defaultValue;
    } catch (const std::exception &e) {
        logFailure("IniFile::getBool", section, key, QString::fromUtf8(e.what()));
        return defaultValue;
    }
}

QDate IniFile::getDate(const QString &section, const QString &key,
                       const QDate &defaultValue) const
{
    try {
        QString text;
        QDate value;
        if (lookup(section, key, &text) && parseDate(text, &value))
            return value;
        return defaultValue;
    } catch (const std::exception &e) {
        logFailure("IniFile::getDate", section, key, QString::fromUtf8(e.what()));
        return defaultValue;
    }
}

double IniFile::getDouble(const QString &section, const QString &key,
                          double defaultValue) const
{
    try {
        QString text;
        double value = defaultValue;
        if (lookup(section, key, &text) && parseDouble(text, &value))
            return value;
        return defaultValue;
    } catch (const std::exception &e) {
        logFailure("IniFile::getDouble", section, key, QString::fromUtf8(e.what()));
        return defaultValue;
    }
}

// Puts key=value into its section of the lines: replaces the first line of the key, else
// appends to the section, else appends the section.
static void putEntry(QStringList &lines, const QString &section, const QString &key,
                     const QString &value)
{
    const QString newLine = key + QLatin1Char('=') + storedValue(value);
    // lastEntry is the last non-blank line of the section, comments included, and starts at the
    // header. With "[A]", "x=1", "", "[B]" it ends at 1, so a new key is inserted at 2 and the
    // blank line stays before "[B]".
    int sectionStart = -1;
    int lastEntry = -1;
    bool written = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines.at(i).trimmed();
        QString name;
        if (sectionName(trimmed, &name)) {
            // Stops at the next header, so only the first section of a name is changed, the same
            // one lookup() reads.
            if (sectionStart >= 0)
                break;
            if (sameName(name, section)) {
                sectionStart = i;
                lastEntry = i;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (keyLine(trimmed, &name, nullptr) && sameName(name, key)) {
            // Keeps the key as spelled in the file, not as the caller spelled it.
            lines[i] = name + QLatin1Char('=') + storedValue(value);
            written = true;
            break;
        }
        if (!trimmed.isEmpty())
            lastEntry = i;
    }
    if (!written) {
        if (sectionStart >= 0) {
            lines.insert(lastEntry + 1, newLine);
        } else {
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(newLine);
        }
    }
}

void IniFile::setString(const QString &section, const QString &key, const QString &value)
{
    setStrings({{section, key, value}});
}

// One read and one write serve all entries, so they reach the file together. If a key comes twice,
// the later entry replaces the line of the earlier one.
void IniFile::setStrings(const QList<IniEntry> &entries)
{
    QStringList lines = readLines();
    for (const IniEntry &entry : entries)
        putEntry(lines, entry.section, entry.key, entry.value);
    QString error;
    if (!writeWholeFile(m_path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                        &error))
        throw IniWriteError(error.toStdString());
}

void IniFile::setInt(const QString &section, const QString &key, int value)
{
    setString(section, key, QString::number(value));
}

void IniFile::setBool(const QString &section, const QString &key, bool value)
{
    // Written as a digit because getBool() reads the value through parseInt().
    setString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::setDate(const QString &section, const QString &key, const QDate &value)
{
    try {
        setString(section, key, formatDate(value));
    } catch (const std::exception &e) {
        logFailure("IniFile::setDate", section, key, QString::fromUtf8(e.what()));
    }
}

void IniFile::setDouble(const QString &section, const QString &key, double value)
{
    setString(section, key, formatDouble(value));
}

// The caller owns the object and ends it with release().
IIniFile *newIniFile(const QString &path, ILogging *log)
{
    return new IniFile(path, log);
}

IIniFile *newIniFile(const QString &path)
{
    return new IniFile(path, &getLogging());
}

// Null means no object was set, and getIniFile() uses its fallback.
static IIniFile *s_iniFile = nullptr;

IIniFile *getIniFile()
{
    if (s_iniFile)
        return s_iniFile;
    // Re-aimed on every call, so it follows the configuration that is current now; the
    // object stays the same, so a pointer taken earlier stays valid.
    static IniFile fallback(QString(), &getLogging());
    // Needs a configuration to be available, as the result of getConfiguration() is used directly.
    fallback = IniFile(getConfiguration()->iniFilePath(), &getLogging());
    return &fallback;
}

// Ownership is not taken: the previous object is not released, and the new one must live as long
// as it is set. Null brings back the fallback.
void setIniFile(IIniFile *iniFile)
{
    s_iniFile = iniFile;
}
