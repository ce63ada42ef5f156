#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <functional>
#include <memory>

class QTcpServer;

// A stand-in for the company register on the loopback interface: answers the
// four service methods and the key document, records every request, and can
// hold an answer back, answer wrongly or never answer. With tls it speaks
// https with a self-signed certificate that no client trusts.
class GusTestServer : public QObject
{
public:
    struct Request
    {
        QByteArray method; // "Zaloguj", ...; the path for other requests
        QByteArray head;
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
    };

    explicit GusTestServer(bool tls = false);
    ~GusTestServer() override;

    // "http://127.0.0.1:<port>" ("https://..." with tls)
    QString address() const;
    // The address of the key document.
    QString keyAddress() const { return address() + QStringLiteral("/Wersje/Gus.txt"); }

    // The key document's text (sent as UTF-16LE with a byte-order mark).
    void setKey(const QString &key);
    // The answer to a method: the status line's code and the whole body.
    void answer(const QByteArray &method, const QByteArray &body, int status = 200,
                const QByteArray &contentType = "application/json; charset=utf-8");
    // {"d": value} with value as a JSON string.
    void answerValue(const QByteArray &method, const QString &value);
    // A method that is never answered (the connection stays open).
    void silence(const QByteArray &method) { m_silent.append(method); }
    // Called when a request arrived; a held request is answered by release().
    void setOnRequest(std::function<void(const Request &)> hook) { m_onRequest = std::move(hook); }
    void holdAnswers(bool hold) { m_hold = hold; }
    void release();

    QList<Request> requests;
    QList<Request> requestsOf(const QByteArray &method) const;

private:
    void accept();
    void serve(QTcpSocket *socket);
    void reply(QTcpSocket *socket, const Request &request);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    bool m_hold = false;
    QHash<QByteArray, QByteArray> m_answers;
    QList<QByteArray> m_silent;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPair<QPointer<QTcpSocket>, Request>> m_held;
    std::function<void(const Request &)> m_onRequest;
};
