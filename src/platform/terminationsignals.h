#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, a logout) into a Qt signal on the
// main thread, so that the program closes the way closing its window does.
//
// The embedded database engine installs handlers of its own for SIGTERM and SIGINT when
// it is loaded, which shut the engine down under the running program; install() takes
// the signals back and is called again after the engine has been loaded.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // The one object; created on the first call, on the main thread.
    static TerminationSignals *instance();

    // Puts the program's handlers in place (again); safe to call any number of times.
    static void install();

    // True once one of the signals has arrived.
    bool requested() const { return m_signal != 0; }
    // The same from any thread, from the moment the signal came (before the main
    // thread has heard of it): blocking work in a worker thread gives up on it.
    static bool arrived();
    int lastSignal() const { return m_signal; }
    // Forgets a signal that came, so that the next one closes again (tests run the
    // program more than once in one process).
    static void forget();

signals:
    void terminationRequested(int signal);

private:
    TerminationSignals();
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    int m_signal = 0;
};
