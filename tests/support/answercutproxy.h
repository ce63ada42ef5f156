#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A loopback forwarder that stands for a server's port: every connection a
// desk opens to it is passed on to the server and back. Armed, it passes the
// next request of any desk on, and once the server has begun to answer it
// runs the cut (a kill of the server) and closes that desk's connection
// without handing the answer on: the desk's request was done, and its answer
// lost, as when a server dies right after it committed.
//
//     AnswerCutProxy proxy(serverPort);
//     proxy.armAnswerCut([pid] { ::kill(pid, SIGKILL); });
//     press("btnZapisz");   // the commit goes through, its answer never comes
class AnswerCutProxy
{
public:
    explicit AnswerCutProxy(quint16 serverPort);
    ~AnswerCutProxy();

    AnswerCutProxy(const AnswerCutProxy &) = delete;
    AnswerCutProxy &operator=(const AnswerCutProxy &) = delete;

    bool isListening() const { return m_listener >= 0; }
    quint16 port() const { return m_port; }
    // The cut runs on the forwarder's own thread.
    void armAnswerCut(std::function<void()> cut);
    // Whether the armed cut has run.
    bool answerCut() const { return m_cutDone; }
    // How many requests the desks have sent through it so far.
    int requests() const { return m_requests; }
    // Runs the cut (a kill of the server) on the forwarder's thread as the
    // desks' request number `request` arrives, before it is passed on: the
    // server goes away at that moment of whatever the desk is doing.
    void armCutAtRequest(int request, std::function<void()> cut);
    // Whether the cut armed at a request has run.
    bool requestCut() const { return m_requestCutDone; }

private:
    void run();

    quint16 m_serverPort;
    quint16 m_port = 0;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    std::function<void()> m_cut;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_cutDone{false};
    std::atomic<int> m_requests{0};
    std::function<void()> m_requestCut;
    int m_cutAtRequest = 0;
    std::atomic<bool> m_requestCutDone{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
