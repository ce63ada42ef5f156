/*
 * Talks to the register's JSON service and gathers one company's fields in m_result. login() has
 * to come first, as it stores the session id that post() sends as a header with later requests.
 * Search() cleans the answer with answerData() and reads it key by key through readFields(), which
 * hands the values to CheckIfReport(). A value that links to a full report leads to
 * DownloadReport(), whose answer runs through readFields() again into the same map, with
 * m_inReport stopping a second level.
 */
#include "tgusparser.h"

#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/network.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// What the session id is while no login succeeded: the JSON text of an
// empty string.
const QString s_noSession = QStringLiteral("\"\"");
const QString s_servicePath = QStringLiteral("/wsBIR/UslugaBIRzewnPubl.svc/ajaxEndpoint/");
const QLatin1String s_logSource("CommonCode\\libraries\\GUSLib TGusParser::");

// The order matters: "Typ" has to be read before "RegonLink", because a link found in a value
// makes CheckIfReport() choose the report by the type already in m_result.
const QStringList &searchKeys()
{
    static const QStringList keys{
        QStringLiteral("Typ"),         QStringLiteral("RegonLink"),
        QStringLiteral("Regon"),       QStringLiteral("Nazwa"),
        QStringLiteral("Wojewodztwo"), QStringLiteral("Powiat"),
        QStringLiteral("Gmina"),       QStringLiteral("Miejscowosc"),
        QStringLiteral("KodPocztowy"), QStringLiteral("Ulica")};
    return keys;
}

// The list names the house and flat numbers under both prefixes, as one list serves both report
// names; a key absent from the answer is stored with an empty value.
const QStringList &reportKeys()
{
    static const QStringList keys{QStringLiteral("praw_adSiedzNumerNieruchomosci"),
                                  QStringLiteral("praw_adSiedzNumerLokalu"),
                                  QStringLiteral("fiz_adSiedzNumerNieruchomosci"),
                                  QStringLiteral("fiz_adSiedzNumerLokalu")};
    return keys;
}

void logFailure(const char *operation, const std::exception &error)
{
    getLogging().error(s_logSource + QLatin1String(operation) + QLatin1Char(' ')
                       + QString::fromUtf8(error.what()));
}

// The raw text of the first member's name: the JSON string token after "{".
QByteArray firstNameToken(const QByteArray &answer)
{
    // The token is returned with its quotes and escapes as written: { "d":1} gives "d" in quotes.
    // No brace, or something other than a quote after it, gives an empty array.
    qsizetype i = answer.indexOf('{');
    if (i < 0)
        return QByteArray();
    ++i;
    while (i < answer.size() && QChar::isSpace(uchar(answer.at(i))))
        ++i;
    if (i >= answer.size() || answer.at(i) != '"')
        return QByteArray();
    const qsizetype start = i++;
    while (i < answer.size() && answer.at(i) != '"') {
        // The character after a backslash is skipped, so an escaped quote does not end the name.
        if (answer.at(i) == '\\')
            ++i;
        ++i;
    }
    // No closing quote was found; a backslash at the very end can even carry the index past the
    // size, hence >= and not ==.
    if (i >= answer.size())
        return QByteArray();
    return answer.mid(start, i - start + 1);
}

} // namespace

TGusParser::TGusParser(const GusSettings &settings)
    : m_settings(settings)
{
}

QByteArray TGusParser::jsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out.toUtf8();
}

QString TGusParser::firstMemberText(const QByteArray &answer)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw GusError("the answer is not a JSON object");
    const QJsonObject object = document.object();
    if (object.isEmpty())
        throw GusError("the answer has no member");
    // QJsonObject sorts its members: the first one is found in the text.
    const QJsonDocument name = QJsonDocument::fromJson("[" + firstNameToken(answer) + "]");
    // Parsing the raw token as a one-element array lets Qt resolve its escapes, which gives the
    // name in the form the object's keys have.
    const QString key = name.array().at(0).toString();
    if (!object.contains(key))
        throw GusError("the answer's first member cannot be read");
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::String: {
        QString text = value.toString();
        // Parsing removed the escapes of inner quotes. They are put back so that the result reads
        // like a quoted string; answerData() undoes this once the outer characters are gone.
        text.replace(QLatin1String("\""), QLatin1String("\\\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // QJsonDocument writes only arrays and objects, so the number is wrapped in an array and
        // the brackets are cut off: [12.5] becomes 12.5.
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
                .mid(1)
                .chopped(1);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QStringLiteral("null");
    }
}

QString TGusParser::stripFirstAndLast(const QString &text)
{
    if (text.size() < 3)
        return text;
    return text.mid(1, text.size() - 2);
}

QString TGusParser::extractValue(const QString &text, const QString &key)
{
    // The key is escaped so that it is matched literally. The ">" right behind it keeps "Regon"
    // from matching "RegonLink>", and the first match in the text wins.
    const QRegularExpression pattern(QRegularExpression::escape(key)
                                     + QStringLiteral(">([^<]+)<"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString TGusParser::post(const QString &method, const QByteArray &request)
{
    QString address = m_settings.address;
    // The service path starts with a slash, so trailing ones of the configured address are dropped
    // to avoid doubling them.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    address += s_servicePath + method;
    const HttpResponse response =
            httpPost(address, request,
                     {{"Content-Type", "application/json; charset=utf-8"},
                      {"User-Agent", m_settings.userAgent.toUtf8()},
                      {"sid", m_sid.toUtf8()}},
                     m_settings.timeoutMs > 0 ? m_settings.timeoutMs : kHttpTimeoutMs);
    // The error names the method but not the request body, since at login that body holds the user
    // key.
    if (!response.ok)
        throw GusError(QStringLiteral("%1: %2").arg(method, response.error).toStdString());
    const QString text = decodeHttpBody(response.body, response.contentType);
    // The body is decoded by its content type and encoded again, because Qt's JSON parser expects
    // UTF-8.
    return firstMemberText(text.toUtf8());
}

bool TGusParser::login(const QString &key)
{
    // The old session is dropped before the request, so post() does not send its id along with the
    // new login and a failure cannot leave it in use.
    m_sid = s_noSession;
    try {
        const QString text = post(QStringLiteral("Zaloguj"),
                                  "{\"pKluczUzytkownika\":" + jsonString(key) + '}');
        // An empty string in the answer arrives as two quotes. That is shorter than three
        // characters, so it is kept unstripped, equals s_noSession and makes login() return false
        // without a message.
        m_sid = stripFirstAndLast(text);
    } catch (const std::exception &) {
        m_sid = s_noSession;
        showMessage(6);
    }
    return m_sid != s_noSession;
}

QDate TGusParser::getDataDate()
{
    const QString text = stripFirstAndLast(
            post(QStringLiteral("GetValue"), "{\"pNazwaParametru\":\"StanDanych\"}"));
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{4})$"));
    // The groups are day, month and year, while QDate takes them the other way round: 31-12-2020
    // becomes QDate(2020, 12, 31).
    const QRegularExpressionMatch match = dayFirst.match(text);
    const QDate date = match.hasMatch() ? QDate(match.captured(3).toInt(),
                                                 match.captured(2).toInt(),
                                                 match.captured(1).toInt())
                                        : QDate();
    // This catches a text of another form as well as an impossible day such as 31-02-2020, which
    // fits the pattern. m_dataDate then keeps its earlier value.
    if (!date.isValid())
        throw GusError("the date of the register's data cannot be read");
    m_dataDate = date;
    return m_dataDate;
}

QString TGusParser::answerData(const QString &valueText)
{
    // The first call removes the quotes added by firstMemberText(), the second one more character
    // at each end: "[abc]" in quotes becomes [abc] and then abc.
    QString text = stripFirstAndLast(stripFirstAndLast(valueText));
    // So short a remainder counts as an answer without data, which makes Search() return false.
    if (text.size() <= 15)
        return QString();
    text.replace(QLatin1String("\\\""), QLatin1String("\""));
    return text;
}

bool TGusParser::Search()
{
    // readFields() keeps a value that is already there, so without clearing, the fields of the
    // previous company would survive a new search.
    m_result.clear();
    const QByteArray request = "{\"pParametryWyszukiwania\":{\"Nip\":" + jsonString(m_nip)
            + ",\"Regon\":" + jsonString(m_regon) + "},\"jestWojPowGmn\":\"true\"}";
    const QString text = answerData(post(QStringLiteral("daneSzukaj"), request));
    if (text.isEmpty())
        return false;
    // Only trouble while reading the fields is shown and logged here, and the search still counts
    // as having data. A failed request was raised above, outside the try, and reaches the caller.
    try {
        readFields(text, searchKeys());
    } catch (const std::exception &error) {
        showMessage(2);
        logFailure("Search", error);
    }
    return true;
}

void TGusParser::readFields(const QString &text, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString value = extractValue(text, key);
        // The first value read under a key stays. An empty one is stored too, so a key being
        // present does not mean that the answer held it.
        if (!m_result.contains(key))
            m_result.insert(key, value);
        CheckIfReport(value);
    }
}

void TGusParser::CheckIfReport(const QString &value)
{
    // A report never leads to another one: a report answer that links on
    // would otherwise download without end.
    if (m_inReport || !value.contains(QLatin1String("PobierzPelnyRaport")))
        return;
    QString link = value;
    // Spaces, double quotes and backslashes are removed so that the three arguments stand side by
    // side: ("123", "Abc", 6) becomes (123,Abc,6), which yields 123, Abc and 6.
    link.remove(QLatin1Char(' '));
    link.remove(QLatin1Char('"'));
    link.remove(QLatin1Char('\\'));
    static const QRegularExpression reference(
            QStringLiteral("([0-9]+),([A-Za-z]+),([0-9]+)"));
    const QRegularExpressionMatch match = reference.match(link);
    if (!match.hasMatch())
        return;
    // The report is chosen by the company's type and not by the name in the link, whose second
    // group is left unused.
    const QString type = m_result.value(QStringLiteral("Typ"));
    QString reportName;
    if (type == QLatin1String("F"))
        reportName = QStringLiteral("PublDaneRaportDzialalnoscFizycznejCeidg");
    else if (type == QLatin1String("P"))
        reportName = QStringLiteral("PublDaneRaportPrawna");
    // A failed download ends here with message 6 and a log line, so readFields() goes on to the
    // remaining keys of the search.
    try {
        DownloadReport(match.captured(1), reportName, match.captured(3));
    } catch (const std::exception &error) {
        showMessage(6);
        logFailure("CheckIfReport", error);
    }
}

void TGusParser::DownloadReport(const QString &regon, const QString &reportName,
                                const QString &extra)
{
    Q_UNUSED(extra)
    const QByteArray request = "{\"pRegon\":" + jsonString(regon)
            + ",\"pNazwaRaportu\":" + jsonString(reportName) + '}';
    const QString text = answerData(post(QStringLiteral("DanePobierzPelnyRaport"), request));
    if (text.isEmpty())
        return;
    // The flag covers just the reading of the report's fields. Exceptions are caught before it is
    // reset, so a later search can follow links again.
    m_inReport = true;
    try {
        readFields(text, reportKeys());
    } catch (const std::exception &error) {
        logFailure("DownloadReport", error);
    }
    m_inReport = false;
}
