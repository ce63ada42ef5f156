#pragma once

#include <functional>

// Runs blocking work (a network call, a long file operation) in a worker
// thread and waits for it in a local event loop, so windows keep painting
// while user input is held back. Called off the main thread, or without an
// application object, the work simply runs in place. The work must not touch
// widgets or database handles.
void runInWorkerThread(const std::function<void()> &work);
