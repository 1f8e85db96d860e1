// Driver helpers: the program's process, started, found, settled and ended.
// See DriverProcess.h.
#include "DriverProcess.h"

#include "DriverChecks.h"
#include "DriverLists.h"
#include "DriverWait.h"
#include "DriverWindows.h"
#include "resource.h"

// ---- The program's process ------------------------------------------------

std::string DriverWindowsPath(const char* path)
{
    std::string result = path;
    // Only a path that starts with '/' is rewritten, so an empty path or "C:\x" comes back
    // unchanged; for example "/work/a.exe" becomes "Z:\work\a.exe".
    if (!result.empty() && result[0] == '/') {
        for (char& c : result)
            if (c == '/')
                c = '\\';
        result = "Z:" + result;
    }
    return result;
}

bool DriverStart(const char* exePath, const char* args, DriverProcess* process)
{
    // Zeroing the whole struct first means that after a failed start the handles, dialog and parts
    // are all NULL, so DriverIsRunning, DriverClose and DriverKill treat it as nothing to end.
    ZeroMemory(process, sizeof *process);
    std::string path = DriverWindowsPath(exePath);
    // The path is quoted so that a path with spaces stays one argument; args are appended after a
    // single space only when non-empty.
    std::string commandLine = "\"" + path + "\"";
    if (args && *args)
        commandLine += std::string(" ") + args;
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    // The command line goes in as a writable buffer because the API takes a non-const pointer;
    // handles are not inherited, and on failure GetLastError is left for the caller to report.
    return CreateProcessA(path.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                          &process->info) != FALSE;
}

void DriverFindParts(DriverProcess* process)
{
    static const int ids[2] = {IDC_CODE_LIST, IDC_PLACE_LIST};
    for (int i = 0; i < 2; ++i) {
        // A missing control gives a NULL combo, and then its edit and list stay NULL instead of
        // being looked up in a NULL window.
        process->combos[i] = GetDlgItem(process->dialog, ids[i]);
        process->edits[i] = process->combos[i] ? DriverComboEdit(process->combos[i]) : NULL;
        process->lists[i] = process->combos[i] ? DriverComboList(process->combos[i]) : NULL;
    }
}

// The main dialog is the one that holds both lists; a message box or a
// crash dialog does not.
static HWND MainDialog(const DriverProcess& process)
{
    // Only visible dialog-class windows of this process are tried, and the first that has both
    // controls wins.
    for (HWND window : DriverFindTopWindows(process.info.dwProcessId, "#32770", NULL))
        if (GetDlgItem(window, IDC_CODE_LIST) && GetDlgItem(window, IDC_PLACE_LIST))
            return window;
    return NULL;
}

bool DriverStartProgram(const char* exePath, const char* args, DriverProcess* process)
{
    if (!DriverStart(exePath, args, process)) {
        DriverLog("cannot start %s (error %lu)", exePath, GetLastError());
        return false;
    }
    // The assignment inside the condition stores the dialog as soon as it shows; the wait also
    // ends when the process exits, so a crash at start does not cost the whole scaled
    // DRIVER_START_TIMEOUT.
    DriverWaitUntil([&] { return (process->dialog = MainDialog(*process)) != NULL || !DriverIsRunning(process); },
                    DRIVER_START_TIMEOUT);
    // Whether the wait timed out or the process ended, dialog is still NULL here; the log says
    // which of the two it was.
    if (!process->dialog) {
        DriverLog("the dialog of %s did not appear (%s)", exePath,
                  DriverIsRunning(process) ? "still running" : "the process ended");
        // Every failure path kills the process, which also closes its handles and zeroes *process.
        DriverKill(process);
        return false;
    }
    DriverFindParts(process);
    if (!DriverSettle(*process)) {
        DriverLog("%s does not answer after its dialog appeared", exePath);
        DriverKill(process);
        return false;
    }
    std::string why;
    if (!DriverActivateWhy(process->dialog, DRIVER_TIMEOUT, &why)) {
        DriverLog("the dialog of %s does not come to the foreground: %s", exePath, why.c_str());
        DriverKill(process);
        return false;
    }
    return true;
}

bool DriverSettle(const DriverProcess& process, DWORD timeoutMs)
{
    // The idle wait's result is ignored; only the two WM_NULL answers decide. Each of the three
    // waits has its own scaled timeout, so the call can take up to three times timeoutMs.
    WaitForInputIdle(process.info.hProcess, timeoutMs * DriverTimeoutScale());
    return DriverSync(process.dialog, timeoutMs) && DriverSync(process.dialog, timeoutMs);
}

bool DriverWaitForExit(DriverProcess* process, DWORD timeoutMs, DWORD* exitCode)
{
    // A process that was never started or is already closed has no handle, so it reports no exit
    // instead of waiting.
    if (!process->info.hProcess)
        return false;
    // A timeout or a failed wait both count as not exited, and *exitCode is then left untouched.
    if (WaitForSingleObject(process->info.hProcess, timeoutMs * DriverTimeoutScale()) != WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    // The result of GetExitCodeProcess is not checked; if it fails, code stays 0.
    GetExitCodeProcess(process->info.hProcess, &code);
    if (exitCode)
        *exitCode = code;
    return true;
}

bool DriverIsRunning(const DriverProcess* process)
{
    // A zero-millisecond wait that times out means the process is still alive; a NULL handle
    // counts as not running.
    return process->info.hProcess && WaitForSingleObject(process->info.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD DriverExitCode(const DriverProcess& process)
{
    // Without a handle the answer is 0, the same as a clean exit.
    DWORD code = 0;
    if (process.info.hProcess)
        GetExitCodeProcess(process.info.hProcess, &code);
    return code;
}

void DriverClose(DriverProcess* process)
{
    if (process->info.hThread)
        CloseHandle(process->info.hThread);
    if (process->info.hProcess)
        CloseHandle(process->info.hProcess);
    // Zeroing after closing makes a second DriverClose or DriverKill do nothing.
    ZeroMemory(process, sizeof *process);
}

void DriverKill(DriverProcess* process)
{
    if (DriverIsRunning(process)) {
        // Exit code 9999 marks a forced end; the scaled wait lets the process actually finish
        // before its handles are closed, and its result is not checked.
        TerminateProcess(process->info.hProcess, 9999);
        WaitForSingleObject(process->info.hProcess, DRIVER_TIMEOUT * DriverTimeoutScale());
    }
    DriverClose(process);
}

void DriverNoCrashDialog()
{
    HKEY key;
    // Sets ShowCrashDialog to a DWORD 0 under the current user's WineDbg key; if the key can be
    // neither created nor opened, nothing is written and nothing is reported.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineDbg", 0, NULL, 0, KEY_SET_VALUE, NULL, &key,
                        NULL) == ERROR_SUCCESS) {
        DWORD zero = 0;
        RegSetValueExA(key, "ShowCrashDialog", 0, REG_DWORD, (const BYTE*)&zero, sizeof zero);
        RegCloseKey(key);
    }
}

// ---- Its other windows ----------------------------------------------------

std::vector<HWND> DriverOtherWindows(const DriverProcess& process)
{
    std::vector<HWND> others;
    // Every visible top-level window of the process counts, whatever its class or caption; before
    // the dialog is found (dialog NULL), the dialog itself is listed too.
    for (HWND window : DriverFindTopWindows(process.info.dwProcessId, NULL, NULL))
        if (window != process.dialog)
            others.push_back(window);
    return others;
}

std::vector<HWND> DriverWaitOtherWindows(const DriverProcess& process, size_t count, DWORD timeoutMs)
{
    std::vector<HWND> windows;
    DriverWaitUntil(
        [&] {
            // The list is read again on each poll, so the result is the latest snapshot, whether
            // the count was reached or a timeout or exit ended the wait.
            windows = DriverOtherWindows(process);
            // The count must match exactly: with more windows than count, the wait runs until the
            // timeout.
            return windows.size() == count || !DriverIsRunning(&process);
        },
        timeoutMs);
    return windows;
}
