/*
 * Checks connectivity, performs HTTP requests through curl and turns the replies into text.
 * httpGet() and httpPost() pass the address through httpUrlFor(), which settles the scheme, then
 * let performRequest() fill their HttpResponse inside runInWorkerThread(). The lambdas capture
 * locals by reference and the results are read straight afterwards, so this code depends on that
 * call returning only once the work is done. The text functions build on httpGet() and differ in
 * how they choose the decoder.
 */
#include "network.h"

#include "curltermination.h"
#include "filehelpers.h"
#include "textconversions.h"

#include <platform/workerthread.h>

#include <QFile>
#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

QString localServerName()
{
    return QStringLiteral("localhost");
}

// Asks the platform's reachability service first and inspects the network interfaces only when no
// backend loads or its answer is Unknown. The fallback proves no more than that a usable address
// exists.
bool isInternetConnected()
{
    // The backend has to be loaded before instance() is used, which is null without one.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        const auto reachability = QNetworkInformation::instance()->reachability();
        // Any known state short of Online, such as a reachable local network, counts as not
        // connected.
        if (reachability != QNetworkInformation::Reachability::Unknown)
            return reachability == QNetworkInformation::Reachability::Online;
    }
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp)
                || !flags.testFlag(QNetworkInterface::IsRunning)
                || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            // A link-local address can be self-assigned without any router, so it is no sign of a
            // connection.
            if (!entry.ip().isLoopback() && !entry.ip().isLinkLocal())
                return true;
        }
    }
    return false;
}

bool isServerReachable(const QString &server, quint16 port, int timeoutMs)
{
    // Only this exact name skips the probe; a numeric loopback address is still connected to.
    if (server == localServerName())
        return true;
    bool connected = false;
    runInWorkerThread([&]() {
        QTcpSocket socket;
        socket.connectToHost(server, port);
        connected = socket.waitForConnected(timeoutMs);
        socket.abort();
    });
    return connected;
}

// Decides from the text alone, without a name lookup: a different name that resolves to a loopback
// address is not recognised. A host that is no IP literal gives a null QHostAddress.
static bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Plain http survives only for a loopback host; for other hosts it is rewritten to https with the
// rest, port included, left as it was. An address without a scheme gets https even for localhost.
// Any scheme but these two gives an empty string, which the callers report as an error.
QString httpUrlFor(const QString &address)
{
    const QString text = address.trimmed();
    const int schemeEnd = text.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return QStringLiteral("https://") + text;
    const QString scheme = text.left(schemeEnd).toLower();
    const QString rest = text.mid(schemeEnd + 3);
    if (scheme == QLatin1String("https"))
        return QStringLiteral("https://") + rest;
    if (scheme == QLatin1String("http")) {
        const QUrl url(text);
        if (url.isValid() && isLoopbackHost(url.host()))
            return QStringLiteral("http://") + rest;
        return QStringLiteral("https://") + rest;
    }
    return QString();
}

namespace {

constexpr qsizetype kMaxBody = 64 * 1024 * 1024;

// Called by curl for each piece received. The limit is tested before appending, so the body never
// grows past kMaxBody; a total of exactly kMaxBody still passes.
size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    auto *body = static_cast<QByteArray *>(target);
    const size_t bytes = size * count;
    if (body->size() + static_cast<qsizetype>(bytes) > kMaxBody)
        return 0; // makes curl fail the transfer
    body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

// A GET, or a POST of `body` when `post` is set; `headers` are whole
// "Name: value" lines.
void performRequest(const QByteArray &url, int timeoutMs, bool post, const QByteArray &body,
                    const QList<QByteArray> &headers, HttpResponse &response,
                    const QByteArray &caFile = QByteArray())
{
    // The global initialisation must happen once and be complete before a handle is created;
    // call_once also holds back other threads that arrive meanwhile.
    static std::once_flag initialised;
    std::call_once(initialised, []() { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL *curl = curl_easy_init();
    if (!curl) {
        response.error = QStringLiteral("cannot start the HTTP client");
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed, so a 3xx reply ends below as an "HTTP status" error.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The two checks belong together: the first verifies the certificate chain, the second that
    // the certificate was issued for the host being called.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // A given file takes the place of curl's default CA bundle; an empty name leaves the default
    // in force.
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // Keeps curl from using signals for its timeouts, which would affect the whole process while
    // this runs in a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    giveUpOnTermination(curl);
    // Connecting gets at most ten seconds of the total: a timeout of 30000 allows 10000 for it,
    // one of 5000 allows 5000.
    const long connectTimeoutMs = qMin(timeoutMs, 10000);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kortum");
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets a body containing zero bytes go out whole; curl would otherwise
        // measure it as a C string.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        // curl keeps only the pointer, so `body` must stay alive and unchanged until
        // curl_easy_perform() returns. The same holds for the header list, which is freed after
        // the handle.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    }
    curl_slist *headerList = nullptr;
    for (const QByteArray &header : headers)
        headerList = curl_slist_append(headerList, header.constData());
    if (headerList)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // The string belongs to the curl handle and must be copied before curl_easy_cleanup().
    char *contentType = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = QString::fromLatin1(contentType);
    // A failed transfer is reported ahead of the status: a reply with status 200 that times out or
    // exceeds the size limit is still an error. Only a completed transfer with a status from 200
    // to 299 sets `ok`.
    if (code != CURLE_OK) {
        response.error =
                QString::fromLatin1(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    } else if (response.status < 200 || response.status > 299) {
        response.error = QStringLiteral("HTTP status %1").arg(response.status);
    } else {
        response.ok = true;
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headerList);
}

} // namespace

HttpResponse httpGet(const QString &address, int timeoutMs, const QString &caFile)
{
    HttpResponse response;
    const QString url = httpUrlFor(address);
    if (url.isEmpty()) {
        response.error = QStringLiteral("scheme not allowed");
        return response;
    }
    const QByteArray encoded = QUrl(url).toEncoded();
    const QByteArray trusted = QFile::encodeName(caFile);
    runInWorkerThread([&]() {
        performRequest(encoded, timeoutMs, false, QByteArray(), {}, response, trusted);
    });
    // Drops an error page or a partly received body, so it cannot be taken for the answer; the
    // status and the error text remain.
    if (!response.ok)
        response.body.clear();
    return response;
}

static bool isHeaderName(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// A line break would start another header line, and a zero byte would end the C string handed to
// curl early.
static bool isHeaderValue(const QByteArray &value)
{
    for (const char c : value) {
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}

HttpResponse httpPost(const QString &address, const QByteArray &body,
                      const QList<HttpHeader> &headers, int timeoutMs)
{
    HttpResponse response;
    const QString url = httpUrlFor(address);
    if (url.isEmpty()) {
        response.error = QStringLiteral("scheme not allowed");
        return response;
    }
    QList<QByteArray> lines;
    // A body of any size goes at once, without waiting for "100 Continue".
    lines.append("Expect:");
    // The headers are checked before the request starts, so one bad header means nothing is sent.
    for (const HttpHeader &header : headers) {
        if (!isHeaderName(header.name) || !isHeaderValue(header.value)) {
            response.error = QStringLiteral("invalid header");
            return response;
        }
        // curl drops a header written "Name:"; "Name;" sends it empty.
        lines.append(header.value.isEmpty() ? header.name + ';'
                                            : header.name + ": " + header.value);
    }
    const QByteArray encoded = QUrl(url).toEncoded();
    runInWorkerThread([&]() { performRequest(encoded, timeoutMs, true, body, lines, response); });
    if (!response.ok)
        response.body.clear();
    return response;
}

// The result is lower case and without quotes, as the comparisons in decodeHttpBody() expect:
// `text/html; charset="ISO-8859-2"` gives iso-8859-2. The first charset parameter wins, and an
// empty string means there is none.
static QString charsetOf(const QString &contentType)
{
    const QStringList parts = contentType.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QString parameter = part.trimmed();
        if (!parameter.startsWith(QLatin1String("charset="), Qt::CaseInsensitive))
            continue;
        QString value = parameter.mid(8).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"'))
                && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return QString();
}

QString decodeHttpBody(const QByteArray &body, const QString &contentType)
{
    const QString charset = charsetOf(contentType);
    if (charset.isEmpty())
        return decodeOutsideText(body);
    if (charset == QLatin1String("windows-1250") || charset == QLatin1String("cp1250")
            || charset == QLatin1String("x-cp1250"))
        return decodeWindows1250(body);
    if (charset == QLatin1String("utf-8") || charset == QLatin1String("utf8"))
        return QString::fromUtf8(body);
    if (charset == QLatin1String("iso-8859-1") || charset == QLatin1String("us-ascii"))
        return QString::fromLatin1(body);
    // Other names are left to Qt; one it does not know ends in the same fallback as a missing
    // charset.
    QStringDecoder decoder(charset.toLatin1().constData());
    if (decoder.isValid())
        return decoder.decode(body);
    return decodeOutsideText(body);
}

// A failed request and an empty body both give an empty string; a caller that needs the reason has
// to use httpGet().
QString httpGetText(const QString &address, int timeoutMs, const QString &caFile)
{
    const HttpResponse response = httpGet(address, timeoutMs, caFile);
    if (!response.ok)
        return QString();
    return decodeHttpBody(response.body, response.contentType);
}

// Ignores the Content-Type and reads the body as little-endian UTF-16, so it suits only addresses
// known to answer that way.
QString httpGetUnicodeText(const QString &address, int timeoutMs)
{
    const HttpResponse response = httpGet(address, timeoutMs);
    if (!response.ok)
        return QString();
    // With ConvertInitialBom the decoder keeps a leading byte order mark as a character, which is
    // why it is removed below.
    QStringDecoder utf16(QStringDecoder::Utf16LE,
                         QStringDecoder::Flag::Stateless
                                 | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf16.decode(response.body);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
