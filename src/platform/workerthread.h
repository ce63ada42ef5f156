#pragma once

#include <functional>

// Runs blocking work (a network call, a long file operation) in a worker
// thread and waits for it in a local event loop, so windows keep painting
// while user input is held back. Called off the main thread, or without an
// application object, the work simply runs in place. The work must not touch
// widgets or database handles.
void runInWorkerThread(const std::function<void()> &work);

// Marks the time a local event loop waits on the main thread for blocking work (a
// network call, another program): the window must not close under it, as the code
// that waits goes on once the loop has ended.
class LocalLoopScope
{
public:
    LocalLoopScope();
    ~LocalLoopScope();
    LocalLoopScope(const LocalLoopScope &) = delete;
    LocalLoopScope &operator=(const LocalLoopScope &) = delete;

    // True while any such loop runs.
    static bool active();
};
