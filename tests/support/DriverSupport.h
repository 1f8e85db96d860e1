// Helpers for driver programs that work orvenda.exe from a separate process,
// as a person would: start it, wait for its window, find controls, read the
// lists, type real keystrokes, click, answer message boxes, wait for the exit
// code, measure the process, capture and count a window's pixels, count checks.
//
// Built only in the 64-bit Windows build (drivers run under Wine). To use it
// from another tests/ folder's CMakeLists.txt (inside its if(WIN32) branch):
//
//   if(NOT TARGET driver_support)
//     add_subdirectory(${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/tests/support)
//   endif()
//   target_link_libraries(my_driver PRIVATE driver_support)
//
// The library links the `directory` library too, so drivers can read the table.
//
// Conventions:
// - Every driver takes the program's path as its first argument that does not
//   begin with "--" (DriverArguments); options are "--name=value".
// - Every wait polls with one of the named timeouts (DriverShared.h) and
//   returns false / NULL when the time runs out; nothing relies on a fixed
//   sleep. Timeouts are multiplied by DriverTimeoutScale() (environment
//   ORVENDA_TIMEOUT_SCALE, default 1) so a loaded machine or an emulated
//   program can be given more time.
// - Messages sent to the program's windows give up after DRIVER_ANSWER_TIMEOUT
//   (scaled): a hung program fails a check instead of hanging the driver.
// - Texts read from the program are 8-bit strings in the process's ANSI code
//   page, which is Windows-1250 under the Czech locale (the same bytes as the
//   directory's items); DriverExpectCzechLocale() checks that.
// - Checks: DriverCheck() counts passes and failures and prints failures with
//   file, line, what was found and what was expected; DriverSummary() prints
//   "N passed, F failed, K known platform limits, S skipped" and returns the
//   exit code.
// - An absence ("no box opened") is checked only after a positive signal that
//   the program has handled everything before: DriverMarkerComesBack.
// - Drivers act on the program only through the verbs here: start
//   (DriverStartProgram), wait (DriverWaitUntil and the DriverWait...
//   helpers), activate, click, scroll, type, choose a menu item, ask for the
//   exit, answer a box, set a window's state, post and send a message. Each
//   waits for the condition that makes its action land. Start and send
//   (DriverSendAnswered, DriverSend) hand back what they got for the
//   caller's check; every other verb, when its condition never comes,
//   records a failure at the caller's file and line ("FAIL file:line name:
//   why") and returns false (or NULL, -1). `name` names the case on that
//   line; without it the verb's own description stands. A verb given a name
//   counts as a passed check when it lands, one without counts nothing.
// - Under Wine (8.0) these do not work on another process's windows, so
//   the helpers avoid them: MapDialogRect (fails, rectangle unchanged; use
//   DriverDialogBaseUnits), GetMenuItemCount / GetMenuItemInfo on GetMenu()
//   (fail; load the menu from the program file with LoadLibraryExA(...,
//   LOAD_LIBRARY_AS_DATAFILE) and LoadMenuW instead), the A form of
//   CB_GETLBTEXT (returns UTF-16 bytes; the helpers send the W form),
//   GetGuiResources and GetProcessHandleCount (answer 0; DriverMeasure reads
//   the GDI handle table and the system handle list instead).
// - Wine's list search folds only ASCII letters to capitals: typing "ž"
//   does not find "Žabany", "Ž" does.
// Drivers outside tests/support send no input or messages of their own.
#ifndef ORVENDA_DRIVER_SUPPORT_H
#define ORVENDA_DRIVER_SUPPORT_H

// The library, one header for each of its parts; a driver may include only
// the parts it uses, with DriverTexts.h and resource.h where it needs them.
#include "DriverChecks.h"
#include "DriverGdi.h"
#include "DriverInput.h"
#include "DriverLists.h"
#include "DriverMeasure.h"
#include "DriverPixels.h"
#include "DriverProcess.h"
#include "DriverShared.h"
#include "DriverTexts.h"
#include "resource.h"

#endif
