#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Internet state, database-server probe and HTTP downloads. The blocking
// parts run in a worker thread while windows keep painting.

// The name of the local database server: the embedded engine in process.
QString localServerName();

// The system's report whether the machine is on line; without such a report,
// whether any network interface besides loopback is up with an address.
bool isInternetConnected();
// True for localServerName() without any traffic; any other host is reachable
// when a TCP connection to the database port opens within the time-out.
bool isServerReachable(const QString &server, quint16 port = 3050, int timeoutMs = 4000);

struct HttpResponse
{
    bool ok = false;         // transfer done and status 2xx
    long status = 0;
    QByteArray body;
    QString contentType;
    QString error;
};

constexpr int kHttpTimeoutMs = 30000;

// The address an HTTP helper requests: https:// is put in front of an address
// without scheme and replaces http:// on any host but the loopback one (which
// local test servers use); "" for other schemes.
QString httpUrlFor(const QString &address);
// GET with certificate and host verification, no redirects, a connect
// time-out and a total time-out. caFile names the certificates that are
// trusted in place of the system's store ("" keeps the system's store).
HttpResponse httpGet(const QString &address, int timeoutMs = kHttpTimeoutMs,
                     const QString &caFile = QString());
// The body as text in the character set the answer names (UTF-8,
// windows-1250, ISO-8859-x, ...; without one UTF-8 when valid, else
// windows-1250). "" on any failure, a 404 and a refused connection included.
QString httpGetText(const QString &address, int timeoutMs = kHttpTimeoutMs,
                    const QString &caFile = QString());
// The body read as UTF-16 little-endian with its byte-order mark dropped;
// "" on any failure.
QString httpGetUnicodeText(const QString &address, int timeoutMs = kHttpTimeoutMs);
struct HttpHeader
{
    QByteArray name;  // letters, digits, "-" and "_"
    QByteArray value; // no CR, LF or NUL; may be empty
};

// POST of body with the given headers (a "User-Agent" or "Content-Type" among
// them replaces the default), under the same rules as httpGet. A header that
// is not well formed fails the call before anything is sent.
HttpResponse httpPost(const QString &address, const QByteArray &body,
                      const QList<HttpHeader> &headers, int timeoutMs = kHttpTimeoutMs);
// Decodes a body by the charset parameter of a Content-Type value.
QString decodeHttpBody(const QByteArray &body, const QString &contentType);
