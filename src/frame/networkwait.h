#pragma once

#include <functional>

// Runs a blocking network call in a worker thread while the calling (main)
// thread keeps painting in a local event loop. User input and close requests
// that arrive meanwhile are dropped, so nothing re-enters the caller. Off the
// main thread, or without an application object, the work runs in place.
// work must not touch widgets or database handles.
void runNetworkWait(const std::function<void()> &work);
