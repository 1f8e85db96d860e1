// Driver helpers (DriverMeasure.cpp): what a process holds, seen from outside.
#ifndef ORVENDA_DRIVER_MEASURE_H
#define ORVENDA_DRIVER_MEASURE_H

#include <windows.h>

#include <string>

#include "DriverGdi.h"
#include "DriverProcess.h"

// What a process holds, from outside.
struct DriverFigures {
    SIZE_T privateBytes;  // private memory (PagefileUsage under Wine, which
                          // leaves PrivateUsage at 0 for another process):
                          // the anonymous memory of the Linux process, so
                          // where qemu emulates the program, qemu's own too
    SIZE_T workingSet;
    SIZE_T committed;     // committed private memory of the program's own
                          // address space (VirtualQueryEx), emulator or not
    DWORD handles;        // kernel handles, from the system handle list
    bool gdiRead;         // false when the GDI table could not be read
    DriverGdiCensus gdi;
    DWORD windows;        // its windows, top-level and child
};
DriverFigures DriverMeasure(const DriverProcess& process);
std::string DriverFiguresText(const DriverFigures& figures);

#endif
