// Driver helpers (DriverProcess.cpp): the program's process, started with its
// dialog found, settled, and ended, and its other top-level windows.
#ifndef ORVENDA_DRIVER_PROCESS_H
#define ORVENDA_DRIVER_PROCESS_H

#include <windows.h>

#include <string>
#include <vector>

#include "DriverWait.h"

// ---- The program's process --------------------------------------------------

// Indexes of the two lists in the arrays below and in the table helpers
// (DriverTable.h).
enum { DRIVER_CODE = 0, DRIVER_PLACE = 1 };

struct DriverProcess {
    PROCESS_INFORMATION info;  // hProcess / hThread are owned here
    HWND dialog;               // the main dialog, once found
    // Its parts, once found: [DRIVER_CODE] the code list (1002),
    // [DRIVER_PLACE] the place list (1003).
    HWND combos[2];
    HWND edits[2];  // the combo boxes' edit fields
    HWND lists[2];  // the combo boxes' list parts (class ComboLBox)
};

// A path as Windows programs take it: a Unix path ("/work/...") becomes
// "Z:\\work\\..." (Wine maps Z: to the root); other paths pass unchanged.
std::string DriverWindowsPath(const char* path);
// Creates the process and nothing more; for timing the start itself (bench).
// Drivers start the program with DriverStartProgram.
bool DriverStart(const char* exePath, const char* args, DriverProcess* process);
// The one way a driver starts the program: starts it with an optional command
// line tail (args may be NULL), waits (DRIVER_START_TIMEOUT) for its main
// dialog (the visible dialog of the process that holds both lists), finds
// its parts, waits until the program is idle and brings the dialog to the
// foreground. Says on standard output what went wrong; on failure the
// process is ended.
bool DriverStartProgram(const char* exePath, const char* args, DriverProcess* process);
// Finds the dialog's parts (lists, their edit fields and list parts).
void DriverFindParts(DriverProcess* process);
// Lets the program digest what it was sent: waits until it is idle and has
// answered two messages (input queued before the first is handled by then).
bool DriverSettle(const DriverProcess& process, DWORD timeoutMs = DRIVER_ANSWER_TIMEOUT);
// Waits for the process to end. Returns true and the exit code on exit.
bool DriverWaitForExit(DriverProcess* process, DWORD timeoutMs, DWORD* exitCode);
bool DriverIsRunning(const DriverProcess* process);
// Exit code of a process that has ended (STILL_ACTIVE while it runs).
DWORD DriverExitCode(const DriverProcess& process);
// Ends the process (TerminateProcess) if it still runs and closes its handles.
void DriverKill(DriverProcess* process);
// Closes the handles of a process that has ended.
void DriverClose(DriverProcess* process);
// A crash ends the process instead of opening Wine's crash dialog.
void DriverNoCrashDialog();

// ---- Its other windows ---------------------------------------------------------

// Visible top-level windows of the process other than its main dialog:
// message boxes, menus, crash dialogs, anything unexpected.
std::vector<HWND> DriverOtherWindows(const DriverProcess& process);
// Waits until exactly `count` such windows are open (or the process ends);
// returns those open at the end.
std::vector<HWND> DriverWaitOtherWindows(const DriverProcess& process, size_t count, DWORD timeoutMs);

#endif
