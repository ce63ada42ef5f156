/*
 * Forwards bytes between desks and a server on one background thread, which polls the listener, a
 * wake pipe and both sockets of each pair. Tests arm a cut from their own thread: the functions
 * and the request number pass under m_mutex, the flags and the counter are atomics. One kind of
 * cut fires before a request is forwarded, the other when the server's answer to a forwarded
 * request arrives. The constructor starts the thread last, and the destructor wakes and joins it
 * before closing what it polls.
 */
#include "answercutproxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// One desk's connection and the server's side of it.
struct Pair
{
    int desk = -1;
    int server = -1;
    // The armed request went to the server on this pair; its answer is cut.
    bool awaitingAnswer = false;
};

bool writeAll(int fd, const char *data, ssize_t size)
{
    // send may take only part of the data: if 40000 of 65536 bytes go out, data moves on by 40000
    // and 25536 remain. MSG_NOSIGNAL turns a vanished peer into an error return instead of a
    // SIGPIPE that would end the test process.
    while (size > 0) {
        const ssize_t written = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

int connectToServer(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void closePair(Pair &pair)
{
    if (pair.desk >= 0)
        ::close(pair.desk);
    if (pair.server >= 0)
        ::close(pair.server);
    // The -1 marks the pair as closed, and a second call does nothing.
    pair.desk = pair.server = -1;
}

} // namespace

AnswerCutProxy::AnswerCutProxy(quint16 serverPort)
    : m_serverPort(serverPort)
{
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port, which getsockname then reads back into address.
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    m_port = ntohs(address.sin_port);
    // Set only once everything has succeeded, so isListening() is false after any earlier return.
    // The thread starts afterwards because it reads m_listener.
    m_listener = fd;
    m_thread = std::thread([this] { run(); });
}

AnswerCutProxy::~AnswerCutProxy()
{
    // The flag goes up before the byte is written, so the woken loop finds it set.
    m_stop = true;
    if (m_wake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    for (int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
}

void AnswerCutProxy::armAnswerCut(std::function<void()> cut)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_cut = std::move(cut);
    }
    // Cleared before arming, or it could wipe out the report of a cut that fires at once. The
    // function is stored earlier still, so the thread finds it when it sees m_armed.
    m_cutDone = false;
    m_armed = true;
}

void AnswerCutProxy::armCutAtRequest(int request, std::function<void()> cut)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_requestCut = std::move(cut);
    m_cutAtRequest = request;
    m_requestCutDone = false;
}

void AnswerCutProxy::run()
{
    std::vector<Pair> pairs;
    char buffer[65536];
    while (!m_stop) {
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (const Pair &pair : pairs) {
            watched.push_back({pair.desk, POLLIN, 0});
            watched.push_back({pair.server, POLLIN, 0});
        }
        // There is no timeout: only socket activity, a signal or the destructor's byte ends the
        // wait.
        if (::poll(watched.data(), nfds_t(watched.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (m_stop)
            break;
        if (watched[0].revents & POLLIN) {
            const int desk = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (desk >= 0) {
                // Each desk connection gets its own server connection; if the server refuses, the
                // desk is dropped at once.
                const int server = connectToServer(m_serverPort);
                if (server < 0)
                    ::close(desk);
                else
                    pairs.push_back({desk, server, false});
            }
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            Pair &pair = pairs[i];
            const pollfd &fromDesk = watched[2 + 2 * i];
            const pollfd &fromServer = watched[3 + 2 * i];
            if (pair.desk < 0)
                continue;
            // poll reports POLLHUP and POLLERR unasked; recv then returns 0 or an error, which
            // closes the pair below.
            if (fromDesk.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t size = ::recv(pair.desk, buffer, sizeof buffer, 0);
                if (size > 0) {
                    // Counts successful reads from all desks together, each of up to 65536 bytes.
                    const int request = ++m_requests;
                    std::function<void()> cut;
                    {
                        const std::lock_guard<std::mutex> lock(m_mutex);
                        // A number already passed fires on the next read: armed at 3 after 5
                        // requests, the cut runs at request 6. Zero means not armed.
                        if (m_cutAtRequest > 0 && request >= m_cutAtRequest) {
                            // Taken out under the lock but run outside it, as a cut that arms
                            // another would otherwise block on m_mutex.
                            cut = std::exchange(m_requestCut, {});
                            m_cutAtRequest = 0;
                        }
                    }
                    if (cut) {
                        cut();
                        m_requestCutDone = true;
                        closePair(pair);
                        continue;
                    }
                }
                // An end or error on either side closes both sockets.
                if (size <= 0 || !writeAll(pair.server, buffer, size)) {
                    closePair(pair);
                    continue;
                }
                bool expected = true;
                // The exchange lets one request claim the arming, and only after it was forwarded
                // whole; a failed write leaves it armed for another.
                if (m_armed.compare_exchange_strong(expected, false))
                    pair.awaitingAnswer = true;
            }
            if (fromServer.revents & (POLLIN | POLLHUP | POLLERR)) {
                if (pair.awaitingAnswer) {
                    // The server has done the request: it dies, and the desk
                    // never hears the answer.
                    std::function<void()> cut;
                    {
                        const std::lock_guard<std::mutex> lock(m_mutex);
                        cut = std::exchange(m_cut, {});
                    }
                    if (cut)
                        cut();
                    m_cutDone = true;
                    closePair(pair);
                    continue;
                }
                const ssize_t size = ::recv(pair.server, buffer, sizeof buffer, 0);
                if (size <= 0 || !writeAll(pair.desk, buffer, size)) {
                    closePair(pair);
                    continue;
                }
            }
        }
        // Closed pairs keep their place until the pass is over, so removal does not shift the
        // index.
        std::vector<Pair> open;
        for (const Pair &pair : pairs) {
            if (pair.desk >= 0)
                open.push_back(pair);
        }
        pairs.swap(open);
    }
    for (Pair &pair : pairs)
        closePair(pair);
}
