/*
 * Runs the HTTP client functions and the server probe against sockets on the loopback interface. A
 * test registers answers by path, makes a client call, and then checks both what the call returned
 * and what the server recorded. The server lives in the test's own thread, so it can accept and
 * answer only while the client call runs an event loop. A request is recorded before its answer is
 * written, so the lists are complete once a client has its answer.
 */
#include "qstringprinter.h"

#include <frame/network.h>

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// A tiny HTTP/1.1 server on the loopback interface: one canned answer per
// path, every connection closed after the answer.
class LoopbackHttpServer : public QObject
{
public:
    LoopbackHttpServer()
    {
        // Port 0 lets the system choose a free port, so parallel runs don't collide; address()
        // puts the chosen one into the URL.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
    }

    // Builds the whole response in advance, with the length counted in bytes. An empty contentType
    // leaves the header out, and a second call for the same path replaces the first answer.
    void answer(const QByteArray &path, const QByteArray &status, const QByteArray &contentType,
                const QByteArray &body)
    {
        QByteArray response = "HTTP/1.1 " + status + "\r\n";
        if (!contentType.isEmpty())
            response += "Content-Type: " + contentType + "\r\n";
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        response += "Connection: close\r\n\r\n" + body;
        m_answers.insert(path, response);
    }

    QString address(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // The three lists grow together, one entry for each complete request, so the same index
    // belongs to the same request.
    QList<QByteArray> requestLines;
    QList<QByteArray> heads;
    QList<QByteArray> bodies;

private:
    void accept()
    {
        // One newConnection signal may stand for several waiting clients, so the queue is emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
        }
    }

    // Called for each piece of data that arrives. It collects the pieces per socket and returns
    // until head and body are both complete, so a request may be split anywhere.
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // Five bytes are the length of "POST "; judging earlier would take a first piece such as
        // "PO" for something else than HTTP.
        if (buffer.size() >= 5 && !buffer.startsWith("GET ")
                && !buffer.startsWith("POST ")) { // a TLS hello, say
            m_buffers.remove(socket);
            socket->disconnectFromHost();
            return;
        }
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = buffer.left(headEnd);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            // Header names ignore case, hence toLower(); 15 is the length of "content-length:".
            // Splitting at the newline leaves a carriage return at the end, which trimmed()
            // removes. Without this header, as in a GET, the length stays 0.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 is the blank line that ends the head. While body bytes are missing, the buffer is
        // kept for the next call.
        if (buffer.size() < headEnd + 4 + length)
            return;
        const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
        requestLines.append(requestLine);
        heads.append(head);
        bodies.append(buffer.mid(headEnd + 4, length));
        // "GET /cp1250 HTTP/1.1" gives "/cp1250". A path without a registered answer gets the 404
        // below, but it has been recorded all the same.
        const QByteArray path = requestLine.split(' ').value(1);
        socket->write(m_answers.value(
                path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
        // Qt sends what is still waiting to be written before it closes, so the answer is not cut
        // off.
        socket->disconnectFromHost();
        // Must stay last: buffer refers to this entry and is dangling once it is removed.
        m_buffers.remove(socket);
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// Gives a port on which nothing listens, for calls that must fail to connect: the system picks a
// free one, and it is released again before use.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

TEST(Network, HttpGetTextDecodesTheNamedCharset)
{
    LoopbackHttpServer server;
    // "Zażółć gęślą jaźń" in code page 1250
    server.answer("/cp1250", "200 OK", "text/plain; charset=windows-1250",
                  "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1");
    server.answer("/utf8", "200 OK", "text/plain; charset=\"UTF-8\"",
                  QStringLiteral("Łódź").toUtf8());
    server.answer("/latin2", "200 OK", "text/xml; charset=ISO-8859-2", "\xA3\xF3\xBF");
    // The header names no charset here. The bytes are the same as in the answer above, and code
    // page 1250 reads them as the same three letters.
    server.answer("/plain", "200 OK", "text/plain", "\xA3\xF3\xBF"); // not UTF-8: 1250

    EXPECT_EQ(httpGetText(server.address(QStringLiteral("/cp1250"))),
              QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_EQ(httpGetText(server.address(QStringLiteral("/utf8"))), QStringLiteral("Łódź"));
    EXPECT_EQ(httpGetText(server.address(QStringLiteral("/latin2"))), QStringLiteral("Łóż"));
    EXPECT_EQ(httpGetText(server.address(QStringLiteral("/plain"))), QStringLiteral("Łóż"));
    ASSERT_FALSE(server.requestLines.isEmpty());
    EXPECT_EQ(server.requestLines.first(), QByteArray("GET /cp1250 HTTP/1.1"));
}

// A 404, a 500 and a refused connection all look alike to the caller: the text is empty, and the
// body of the error answer is not passed on.
TEST(Network, FailuresGiveEmptyText)
{
    LoopbackHttpServer server;
    server.answer("/error", "500 Internal Server Error", "text/plain", "oops");
    EXPECT_EQ(httpGetText(server.address(QStringLiteral("/missing"))), QString());
    EXPECT_EQ(httpGetText(server.address(QStringLiteral("/error"))), QString());
    EXPECT_EQ(httpGetText(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()), 5000),
              QString());
    // The loopback server speaks no TLS: https is never quietly dropped.
    QString https = server.address(QStringLiteral("/missing"));
    https.replace(QStringLiteral("http://"), QStringLiteral("https://"));
    EXPECT_EQ(httpGetText(https, 5000), QString());
}

TEST(Network, HttpGetUnicodeTextDropsTheByteOrderMark)
{
    LoopbackHttpServer server;
    QByteArray body("\xFF\xFE", 2);
    const QString key = QStringLiteral("klucz-ąę");
    // Copies the UTF-16 units as they lie in memory, which fits the FF FE mark on a little-endian
    // machine. The size is given because the bytes contain zeros: 8 characters make 16 bytes, 18
    // with the mark.
    body += QByteArray(reinterpret_cast<const char *>(key.utf16()), key.size() * 2);
    server.answer("/key", "200 OK", "text/plain", body);
    server.answer("/empty", "200 OK", "text/plain", QByteArray());
    EXPECT_EQ(httpGetUnicodeText(server.address(QStringLiteral("/key"))), key);
    EXPECT_EQ(httpGetUnicodeText(server.address(QStringLiteral("/empty"))), QString());
    EXPECT_EQ(httpGetUnicodeText(server.address(QStringLiteral("/missing"))), QString());
}

// An address without a scheme gets https and plain http is raised to it, while a loopback address
// keeps http and its port. Another scheme gives an empty address, so a local file is not read
// through httpGetText().
TEST(Network, AddressesGoOverHttpsExceptOnLoopback)
{
    EXPECT_EQ(httpUrlFor(QStringLiteral("www.example.com/Wersje/x.ver")),
              QStringLiteral("https://www.example.com/Wersje/x.ver"));
    EXPECT_EQ(httpUrlFor(QStringLiteral("http://www.example.com/a")),
              QStringLiteral("https://www.example.com/a"));
    EXPECT_EQ(httpUrlFor(QStringLiteral("http://127.0.0.1:8080/a")),
              QStringLiteral("http://127.0.0.1:8080/a"));
    EXPECT_EQ(httpUrlFor(QStringLiteral("file:///etc/passwd")), QString());
    EXPECT_EQ(httpGetText(QStringLiteral("file:///etc/passwd")), QString());
}

TEST(Network, ServerProbe)
{
    // Nothing listens on this port, so the local server name must count as reachable without a
    // successful connection.
    EXPECT_TRUE(isServerReachable(localServerName(), closedPort()));
    QTcpServer database;
    ASSERT_TRUE(database.listen(QHostAddress::LocalHost, 0));
    // Listening is enough: the system completes the connection, and the test never has to accept
    // it.
    EXPECT_TRUE(isServerReachable(QStringLiteral("127.0.0.1"), database.serverPort()));
    EXPECT_FALSE(isServerReachable(QStringLiteral("127.0.0.1"), closedPort()));
}

TEST(Network, HttpPostSendsBodyAndHeaders)
{
    LoopbackHttpServer server;
    server.answer("/svc/Zaloguj", "200 OK", "application/json", "{\"d\":\"abc\"}");
    const QByteArray body = "{\"b\":\"\xC5\x82\",\"a\":1}";
    const HttpResponse response = httpPost(
            server.address(QStringLiteral("/svc/Zaloguj")), body,
            {{"Content-Type", "application/json; charset=utf-8"},
             {"User-Agent", "Browser/1.0"},
             {"sid", "\"\""},
             {"empty", ""}});
    EXPECT_TRUE(response.ok) << response.error.toStdString();
    EXPECT_EQ(response.body, QByteArray("{\"d\":\"abc\"}"));
    ASSERT_EQ(server.bodies.size(), 1);
    EXPECT_EQ(server.requestLines.first(), QByteArray("POST /svc/Zaloguj HTTP/1.1"));
    EXPECT_EQ(server.bodies.first(), body);
    const QList<QByteArray> lines = server.heads.first().split('\n');
    // Splitting at the newline leaves a carriage return on each line but the last, so both forms
    // are accepted. The rest must match exactly, including letter case and the single space.
    auto has = [&lines](const QByteArray &line) {
        return lines.contains(line + '\r') || lines.contains(line);
    };
    EXPECT_TRUE(has("Content-Type: application/json; charset=utf-8"));
    EXPECT_TRUE(has("User-Agent: Browser/1.0"));
    EXPECT_TRUE(has("sid: \"\""));
    EXPECT_TRUE(has("empty:"));
    // This server never sends an interim "100 Continue", so a client that announced one would be
    // waiting for nothing.
    EXPECT_FALSE(server.heads.first().toLower().contains("expect:"));
}

TEST(Network, HttpPostRefusesBadHeadersAndReportsFailures)
{
    LoopbackHttpServer server;
    server.answer("/error", "500 Internal Server Error", "text/plain", "oops");
    // The line break in the value would start a header of its own. Such a value, like the name
    // with a space below, must be refused before anything is sent.
    const HttpResponse injected = httpPost(server.address(QStringLiteral("/x")), "{}",
                                           {{"sid", "a\r\nX-Other: 1"}});
    EXPECT_FALSE(injected.ok);
    const HttpResponse badName = httpPost(server.address(QStringLiteral("/x")), "{}",
                                          {{"s id", "a"}});
    EXPECT_FALSE(badName.ok);
    // The part that proves the refusal: "/x" has no answer, so a request that was sent would fail
    // too, but it would be recorded. The check has to come before the next call, which does reach
    // the server.
    EXPECT_TRUE(server.requestLines.isEmpty());

    const HttpResponse error = httpPost(server.address(QStringLiteral("/error")), "{}", {});
    EXPECT_FALSE(error.ok);
    // Unlike httpGetText(), the response keeps the status, so a caller can tell a server error
    // apart; the body "oops" is still dropped.
    EXPECT_EQ(error.status, 500);
    EXPECT_TRUE(error.body.isEmpty());
    EXPECT_FALSE(httpPost(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()), "{}", {},
                          5000)
                         .ok);
    EXPECT_FALSE(httpPost(QStringLiteral("file:///etc/passwd"), "{}", {}).ok);
}
