#pragma once

#include <functional>

// Runs blocking work (a network call, a long file operation) in a worker
// thread and waits for it in a local event loop, so windows keep painting
// while user input is held back. Called off the main thread, or without an
// application object, the work simply runs in place. The work must not touch
// widgets or database handles.
void runInWorkerThread(const std::function<void()> &work);

// As runInWorkerThread, but waits at most `milliseconds`: true when the work
// ended in time. Work that did not end goes on in its thread until it does,
// after the caller has gone on: it must own everything it touches (shared
// state in a shared pointer, never the caller's locals).
bool runInWorkerThreadWithin(std::function<void()> work, int milliseconds);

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
