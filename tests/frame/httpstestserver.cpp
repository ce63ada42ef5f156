/*
 * Answers https requests on a loopback port with replies prepared by the test. The constructor
 * loads a certificate and key and starts listening; accept connects each new socket to serve,
 * which gathers bytes until the request head is complete, records the path and writes the stored
 * reply or a 404. All of it runs on signals, so the server's thread needs a running event loop.
 */
#include "httpstestserver.h"

#include "mailtestserver.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

HttpsTestServer::HttpsTestServer(bool goodHost)
{
    const MailTestServer::Certificate kind = goodHost ? MailTestServer::Certificate::Good
                                                      : MailTestServer::Certificate::WrongHost;
    const QByteArray certificate = readAll(MailTestServer::certificateFile(kind));
    const QByteArray key = readAll(MailTestServer::keyFile(kind));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certificate, QSsl::Pem));
    configuration.setPrivateKey(QSslKey(key, QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto *server = new QSslServer;
    server->setSslConfiguration(configuration);
    m_server.reset(server);
    // Port 0 lets the system pick a free port, which address reads back from the server.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &HttpsTestServer::accept);
}

HttpsTestServer::~HttpsTestServer()
{
    // Deleting the server deletes its child sockets, whose destroyed handlers still use m_buffers.
    // Left to the members' own destruction, m_buffers would go first, as it is declared later.
    m_server.reset();
}

QString HttpsTestServer::address(const QString &path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path);
}

void HttpsTestServer::answer(const QByteArray &path, const QByteArray &body, int status)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
    response += "Content-Type: text/plain\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n" + body;
    m_answers.insert(path, response);
}

void HttpsTestServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
        connect(socket, &QObject::destroyed, this,
                [this, socket]() { m_buffers.remove(socket); });
    }
}

void HttpsTestServer::serve(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // "GET /a HTTP/1.1" splits at the blanks and gives "/a"; a line without a blank gives an empty
    // path.
    const QByteArray path = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
    // This ends the life of the buffer reference, so the path has to be copied out before.
    m_buffers.remove(socket);
    requests.append(path);
    socket->write(m_answers.value(
            path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    socket->disconnectFromHost();
}
