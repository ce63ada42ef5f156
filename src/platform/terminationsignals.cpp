#include "terminationsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

// The handler may only write to a pipe and set a flag; the main thread reads the other
// end, work in other threads looks at the flag.
static int s_pipe[2] = {-1, -1};
static std::atomic_int s_arrived{0};
static_assert(std::atomic_int::is_always_lock_free, "the signal handler sets the flag");

static void onSignal(int signal)
{
    const int saved = errno;
    s_arrived.store(signal);
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    errno = saved;
}

TerminationSignals::TerminationSignals()
{
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals *TerminationSignals::instance()
{
    static TerminationSignals *s_instance = new TerminationSignals;
    return s_instance;
}

void TerminationSignals::install()
{
    instance();
    if (s_pipe[1] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

bool TerminationSignals::arrived()
{
    return s_arrived.load() != 0;
}

void TerminationSignals::forget()
{
    s_arrived.store(0);
    instance()->m_signal = 0;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    int last = 0;
    while (::read(s_pipe[0], &byte, 1) == 1)
        last = byte;
    if (last == 0)
        return;
    const bool first = m_signal == 0;
    m_signal = last;
    // A second signal while closing changes nothing: the closing is already on its way.
    if (first)
        emit terminationRequested(last);
}
