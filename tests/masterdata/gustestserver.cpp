/*
 * Serves canned HTTP replies from socket signals, so nothing is answered unless the thread's event
 * loop runs. accept() ties each connection to serve(), which gathers its bytes until a request is
 * whole, records it and calls the hook. The request is then left unanswered, held for release() or
 * passed to reply(). Replies are stored as complete responses by method name and looked up when
 * sent, so a held request gets the answer set at its release.
 */
#include "gustestserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {

const QByteArray s_servicePath = "/wsBIR/UslugaBIRzewnPubl.svc/ajaxEndpoint/";

// The pointer leads into the BIO's own memory. The byte array copies it, so the result outlives
// BIO_free().
QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, size);
}

// A self-signed certificate for 127.0.0.1 with its key.
QSslConfiguration selfSignedConfiguration()
{
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *cert = X509_new();
    // Version numbers count from zero here, so 2 means an X.509 v3 certificate.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // Signing comes last because the signature covers the fields set above; a later change would
    // make it invalid.
    X509_sign(cert, key, EVP_sha256());

    BIO *certBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    BIO *keyBio = BIO_new(BIO_s_mem());
    // Without a cipher the key is written unencrypted, so QSslKey needs no passphrase to read it.
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(bioText(certBio), QSsl::Pem));
    configuration.setPrivateKey(QSslKey(bioText(keyBio), QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    BIO_free(certBio);
    BIO_free(keyBio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return configuration;
}

} // namespace

// Names match without regard to case, and trimming removes the carriage return left by the split.
// A missing header gives an empty array, so serve() reads an absent Content-Length as 0.
QByteArray GusTestServer::Request::header(const QByteArray &name) const
{
    const QList<QByteArray> lines = head.split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

GusTestServer::GusTestServer(bool tls)
    : m_tls(tls)
{
    if (tls) {
        auto *server = new QSslServer;
        server->setSslConfiguration(selfSignedConfiguration());
        m_server.reset(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // Port 0 lets the system pick a free one, which address() reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &GusTestServer::accept);
    answerValue("Zaloguj", QStringLiteral("sesja-1234"));
    answerValue("GetValue", QStringLiteral("05-01-2017"));
}

GusTestServer::~GusTestServer()
{
    // The sockets belong to the server and tell this object when they go: they must go
    // while the buffers they are removed from still exist.
    m_server.reset();
}

QString GusTestServer::address() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
            .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_server->serverPort());
}

void GusTestServer::setKey(const QString &key)
{
    // Each UTF-16 unit takes two bytes, so a key of 3 units makes a body of 2 + 6 = 8 bytes.
    QByteArray body("\xFF\xFE", 2);
    body += QByteArray(reinterpret_cast<const char *>(key.utf16()), key.size() * 2);
    answer("/Wersje/Gus.txt", body, 200, "text/plain");
}

void GusTestServer::answer(const QByteArray &method, const QByteArray &body, int status,
                           const QByteArray &contentType)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
    response += "Content-Type: " + contentType + "\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n" + body;
    m_answers.insert(method, response);
}

void GusTestServer::answerValue(const QByteArray &method, const QString &value)
{
    answer(method, QJsonDocument(QJsonObject{{QStringLiteral("d"), value}})
                           .toJson(QJsonDocument::Compact));
}

QList<GusTestServer::Request> GusTestServer::requestsOf(const QByteArray &method) const
{
    QList<Request> found;
    for (const Request &request : requests) {
        if (request.method == method)
            found.append(request);
    }
    return found;
}

void GusTestServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
        // Drops what a connection left behind if it closed in the middle of a request. The pointer
        // serves as a key here and is not followed.
        connect(socket, &QObject::destroyed, this, [this, socket]() {
            m_buffers.remove(socket);
        });
    }
}

void GusTestServer::serve(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    Request request;
    request.head = buffer.left(headEnd);
    const qsizetype length = request.header("Content-Length").toLongLong();
    // Data may come in pieces. With a head of 100 bytes and a length of 20, the request is whole
    // at 100 + 4 + 20 = 124 bytes.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    QByteArray path = request.head.left(request.head.indexOf("\r\n")).split(' ').value(1);
    request.method = path.startsWith(s_servicePath) ? path.mid(s_servicePath.size()) : path;
    // Ends the life of the buffer reference, so the body and head must have been copied out
    // before.
    m_buffers.remove(socket);
    requests.append(request);
    // Runs before the checks below, so a hook can still silence, hold or change the answer to this
    // very request.
    if (m_onRequest)
        m_onRequest(request);
    if (m_silent.contains(request.method))
        return;
    if (m_hold) {
        // The guarded pointer turns null if the client leaves and the socket is deleted, and
        // release() then skips the entry.
        m_held.append({QPointer<QTcpSocket>(socket), request});
        return;
    }
    reply(socket, request);
}

void GusTestServer::reply(QTcpSocket *socket, const Request &request)
{
    socket->write(m_answers.value(
            request.method,
            "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    // Closes once the written bytes have gone out, so the reply is not cut off.
    socket->disconnectFromHost();
}

void GusTestServer::release()
{
    // Works on a copy, so a request held meanwhile joins the emptied list and waits for the next
    // call. Holding itself stays switched on.
    const auto held = m_held;
    m_held.clear();
    for (const auto &entry : held) {
        if (entry.first)
            reply(entry.first, entry.second);
    }
}
