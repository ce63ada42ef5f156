#include "mutex.h"

#include "folders.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

static const char s_request[] = "activate\n";

Mutex::Mutex() = default;

Mutex::~Mutex() = default;

bool Mutex::acquire(const QString &name)
{
    const QString base = runtimeFolder() + name;
    m_lock = std::make_unique<QLockFile>(base + QLatin1String(".lock"));
    // A lock left by a process that died is taken over; a live holder's lock never ages.
    m_lock->setStaleLockTime(0);
    const QString socketPath = base + QLatin1String(".socket");
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        askToActivate(socketPath);
        return false;
    }
    // Whoever held the lock before is gone, and so is whatever listened on its socket.
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->canReadLine() && socket->readLine() == s_request)
                    emit activateRequested();
            });
            if (socket->canReadLine() && socket->readLine() == s_request)
                emit activateRequested();
        }
    });
    // Without the server the guard still excludes a second instance; only the request to
    // come to the front is lost.
    m_server->listen(socketPath);
    return true;
}

void Mutex::askToActivate(const QString &socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath, QIODevice::WriteOnly);
    if (!socket.waitForConnected(2000))
        return;
    socket.write(s_request);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(2000);
}

void Mutex::release()
{
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
    delete this;
}

Mutex *newMutex(const QString &name)
{
    auto *mutex = new Mutex;
    if (!mutex->acquire(name)) {
        mutex->release();
        return nullptr;
    }
    return mutex;
}
