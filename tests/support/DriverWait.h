// Driver helpers (DriverWait.cpp): the named timeouts, their scale, the one
// way to wait, and the clock.
#ifndef ORVENDA_DRIVER_WAIT_H
#define ORVENDA_DRIVER_WAIT_H

#include <windows.h>

#include <functional>

enum {
    DRIVER_START_TIMEOUT = 60000,   // start until the window is shown with both lists
    DRIVER_TIMEOUT = 15000,         // one visible effect of one action
    DRIVER_ANSWER_TIMEOUT = 30000,  // one message answered by the program
    DRIVER_EXIT_TIMEOUT = 60000,    // a process ends after its last answer
};

DWORD DriverTimeoutScale();
// Polls the condition every few milliseconds until it is true or the
// (scaled) timeout runs out. Returns the last result. The one way to wait.
bool DriverWaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);
// Milliseconds since some fixed point, from the high-resolution counter.
double DriverNowMs();

#endif
