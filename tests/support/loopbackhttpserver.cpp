/*
 * Serves ready-made HTTP answers from memory. The answers are stored as complete bytes, headers
 * included, under their request path; each new connection is hooked up in accept(), and serve()
 * gathers its request, sends the stored bytes and closes. It all runs on the event loop of the
 * owning thread.
 */
#include "loopbackhttpserver.h"

#include <QTcpSocket>

namespace {

QByteArray response(int status, const QByteArray &contentType, const QByteArray &body,
                     qsizetype announced)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status)
            + (status == 200 ? " OK" : " Error") + "\r\n";
    if (!contentType.isEmpty())
        text += "Content-Type: " + contentType + "\r\n";
    // The length comes from the caller, not from the body: a body of 10 bytes cut off at 4 still
    // announces 10.
    text += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    text += "Connection: close\r\n\r\n" + body;
    return text;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    // Port 0 lets the system pick a free port, which address() then reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

QString LoopbackHttpServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LoopbackHttpServer::answer(const QByteArray &path, const QByteArray &body, int status,
                                const QByteArray &contentType)
{
    m_answers.insert(path, response(status, contentType, body, body.size()));
}

void LoopbackHttpServer::answerCutOff(const QByteArray &path, const QByteArray &body, int sent)
{
    m_answers.insert(path, response(200, "text/xml", body.left(sent), body.size()));
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
    }
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    // A request may arrive in pieces, so they are kept per socket until the blank line that ends
    // the headers.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    if (buffer.indexOf("\r\n\r\n") < 0)
        return;
    // "GET /a.xml HTTP/1.1" gives "/a.xml"; a line without a blank gives an empty path.
    const QByteArray path = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
    m_buffers.remove(socket);
    requests.append(path);
    socket->write(m_answers.value(path, response(404, QByteArray(), QByteArray(), 0)));
    // Closes only after the written bytes have gone out.
    socket->disconnectFromHost();
}
