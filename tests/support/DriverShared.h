// What every part of the driver library shares: the named timeouts and the
// place (file and line) a check or a verb reports. The conventions that go
// with them are in DriverSupport.h.
#ifndef ORVENDA_DRIVER_SHARED_H
#define ORVENDA_DRIVER_SHARED_H

enum {
    DRIVER_START_TIMEOUT = 60000,   // start until the window is shown with both lists
    DRIVER_TIMEOUT = 15000,         // one visible effect of one action
    DRIVER_ANSWER_TIMEOUT = 30000,  // one message answered by the program
    DRIVER_EXIT_TIMEOUT = 60000,    // a process ends after its last answer
};

// Every check, skip and known limit names the file and line it stands on:
// the macros (DriverCheck and the others beside their functions) pass them
// to the functions behind.
struct DriverWhere {
    const char* file;
    int line;
};
#define DRIVER_HERE (DriverWhere{__FILE__, __LINE__})

#endif
