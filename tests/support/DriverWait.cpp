// Driver helpers: the timeouts' scale, the one way to wait, the clock.
// See DriverWait.h.
#include "DriverWait.h"

#include <cstdlib>

DWORD DriverTimeoutScale()
{
    // 0 means not yet read, so the environment is read once. Unset gives 1 and "3" gives 3, while
    // "0", "-2" or "x" give 1.
    static DWORD scale;
    if (scale == 0) {
        const char* value = getenv("ORVENDA_TIMEOUT_SCALE");
        int parsed = value ? atoi(value) : 1;
        scale = parsed > 0 ? DWORD(parsed) : 1;
    }
    return scale;
}

bool DriverWaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    // For example, 15000 ms at scale 3 sets the deadline 45 s ahead; the product is computed in 64
    // bits.
    ULONGLONG deadline = GetTickCount64() + ULONGLONG(timeoutMs) * DriverTimeoutScale();
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= deadline)
            return condition();
        Sleep(10);
    }
}

double DriverNowMs()
{
    static LARGE_INTEGER frequency;
    // The frequency is fixed, so it is read only on the first call.
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}
