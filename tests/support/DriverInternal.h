// What the verbs of the driver library share among themselves: each verb's
// action without its report, saying in *why what did not come. A verb that
// uses another reports once, at its own caller's line. Not for drivers.
#ifndef ORVENDA_DRIVER_INTERNAL_H
#define ORVENDA_DRIVER_INTERNAL_H

#include "DriverSupport.h"

bool DriverActivateWhy(HWND topLevel, DWORD timeoutMs, std::string* why);
bool DriverClickWhy(HWND window, int clientX, int clientY, std::string* why);
bool DriverFocusEditWhy(HWND dialog, HWND combo, std::string* why);
bool DriverClearEditWhy(HWND combo, std::string* why);
// The caption buttons from the right: 0 close, 1 maximise, 2 minimise.
bool DriverClickCaptionButtonWhy(HWND window, int fromRight, std::string* why);
bool DriverMenuItemWhy(const DriverProcess& process, WORD barKey, int barModifiers, WORD itemKey, std::string* why);
// "class \"caption\"" of a window, for a why.
std::string DriverWindowName(HWND window);

#endif
