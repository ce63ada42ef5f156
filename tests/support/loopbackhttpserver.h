#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on the loopback interface for the download tests:
// one canned answer per path (404 for any other), every connection closed
// after its answer. It serves from the thread that created it, so the client
// must run in a worker thread (the program's HTTP helpers do).
class LoopbackHttpServer : public QObject
{
public:
    LoopbackHttpServer();

    // "http://127.0.0.1:<port>"
    QString address() const;
    void answer(const QByteArray &path, const QByteArray &body, int status = 200,
                const QByteArray &contentType = "text/xml");
    // Announces the whole body but sends only its first `sent` bytes before
    // closing the connection: a download cut off half-way.
    void answerCutOff(const QByteArray &path, const QByteArray &body, int sent);
    void clear() { m_answers.clear(); }

    // The paths asked for, in order.
    QList<QByteArray> requests;

private:
    void accept();
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
