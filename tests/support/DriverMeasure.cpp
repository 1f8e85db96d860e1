// Driver helpers: what a process holds, seen from outside (kernel handles,
// windows, memory, and its GDI objects through DriverGdi.cpp). See DriverMeasure.h.
#include "DriverMeasure.h"

#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <cstring>

// Kernel handles of one process, from the system-wide handle list (the
// per-process count that GetProcessHandleCount asks for is 0 under Wine).
static DWORD CountKernelHandles(DWORD pid)
{
    // Only pid is read. The other fields give each entry its full size, so that entries[i] lands
    // on the i-th record.
    struct Entry {
        PVOID object;
        ULONG_PTR pid;
        ULONG_PTR handle;
        ULONG access;
        USHORT creatorBackTrace;
        USHORT type;
        ULONG attributes;
        ULONG reserved;
    };
    // A header followed by count entries. entries[1] only names the start of the array, which runs
    // on past it in the buffer.
    struct List {
        ULONG_PTR count;
        ULONG_PTR reserved;
        Entry entries[1];
    };
    // One 4 MiB buffer is kept across calls, so repeated measurements do not reallocate. A list
    // that does not fit makes the query return a non-zero status.
    static std::vector<char> buffer(1 << 22);
    ULONG needed = 0;
    const SYSTEM_INFORMATION_CLASS kExtendedHandles = SYSTEM_INFORMATION_CLASS(64);
    // Any non-zero status gives 0 handles rather than a partial count.
    if (NtQuerySystemInformation(kExtendedHandles, buffer.data(), ULONG(buffer.size()), &needed) != 0)
        return 0;
    const List* list = (const List*)buffer.data();
    DWORD count = 0;
    // Each open handle in the system has one entry, so the entries carrying this pid give the
    // process's handle count.
    for (ULONG_PTR i = 0; i < list->count; ++i)
        if (list->entries[i].pid == pid)
            ++count;
    return count;
}

struct WindowCount {
    DWORD pid;
    DWORD count;
};

// EnumChildWindows also walks children of children, so this counts every descendant of the
// top-level window.
static BOOL CALLBACK CountChild(HWND, LPARAM context)
{
    ++*(DWORD*)context;
    return TRUE;
}

// EnumWindows offers the top-level windows of every process. A window of this pid adds itself,
// then all its descendants, to the same counter.
static BOOL CALLBACK CountTopLevel(HWND window, LPARAM context)
{
    WindowCount* count = (WindowCount*)context;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == count->pid) {
        ++count->count;
        EnumChildWindows(window, CountChild, LPARAM(&count->count));
    }
    return TRUE;
}

// The committed private regions of a process's address space: what its own
// allocations hold. The walk ends where VirtualQueryEx finds no more regions.
static SIZE_T CommittedPrivate(HANDLE process)
{
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region;
    ULONG_PTR at = 0;
    while (VirtualQueryEx(process, (LPCVOID)at, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
        // The next region starts right after this one. If that address does not move forward, for
        // example after wrapping at the top of the address space, the walk stops instead of
        // looping.
        ULONG_PTR next = ULONG_PTR(region.BaseAddress) + region.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return total;
}

DriverFigures DriverMeasure(const DriverProcess& process)
{
    DriverFigures figures = {};
    PROCESS_MEMORY_COUNTERS_EX counters;
    ZeroMemory(&counters, sizeof counters);
    counters.cb = sizeof counters;
    // A failed query leaves privateBytes and workingSet at 0 from the zeroed figures, and the
    // other figures are still gathered.
    if (GetProcessMemoryInfo(process.info.hProcess, (PROCESS_MEMORY_COUNTERS*)&counters, sizeof counters)) {
        figures.privateBytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
        figures.workingSet = counters.WorkingSetSize;
    }
    figures.committed = CommittedPrivate(process.info.hProcess);
    figures.handles = CountKernelHandles(process.info.dwProcessId);
    DriverGdiTable table;
    // gdi is filled only when the table was read. Otherwise it stays zeroed and the text shows -1
    // for it.
    figures.gdiRead = DriverGdiRead(process.info.hProcess, &table);
    if (figures.gdiRead)
        figures.gdi = DriverGdiCount(table);
    WindowCount windows = {process.info.dwProcessId, 0};
    EnumWindows(CountTopLevel, LPARAM(&windows));
    figures.windows = windows.count;
    return figures;
}

std::string DriverFiguresText(const DriverFigures& figures)
{
    char text[256];
    // Sizes are printed in KiB by integer division, so 1536000 bytes shows as 1500.
    snprintf(text, sizeof text,
             "committed %8zu KiB, private %8zu KiB, working set %8zu KiB, kernel handles %4lu, GDI objects %4d, "
             "windows %3lu",
             figures.committed / 1024, figures.privateBytes / 1024, figures.workingSet / 1024,
             (unsigned long)figures.handles,
             figures.gdiRead ? figures.gdi.total : -1, (unsigned long)figures.windows);
    return text;
}
