#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QTcpServer;
class QTcpSocket;

// An https server on the loopback interface with a certificate signed by the test CA of
// MailTestServer: for 127.0.0.1 (good) or for another host (wrong). A client that trusts
// only the system's certificates trusts neither. One canned answer per path; every
// connection closes after its answer.
class HttpsTestServer : public QObject
{
public:
    explicit HttpsTestServer(bool goodHost = true);
    ~HttpsTestServer() override;

    // "https://127.0.0.1:<port>" + path
    QString address(const QString &path) const;
    void answer(const QByteArray &path, const QByteArray &body, int status = 200);
    // The paths requested, in order.
    QList<QByteArray> requests;

private:
    void accept();
    void serve(QTcpSocket *socket);

    std::unique_ptr<QTcpServer> m_server;
    QHash<QByteArray, QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
