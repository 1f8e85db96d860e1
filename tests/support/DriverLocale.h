// Driver helpers (DriverLocale.cpp): the locale the drivers expect and the
// one place where text is converted between Windows-1250, UTF-16 and UTF-8.
#ifndef ORVENDA_DRIVER_LOCALE_H
#define ORVENDA_DRIVER_LOCALE_H

#include <string>

// True when the user locale is Czech (LANGID 0x0405) and the ANSI code page 1250.
bool DriverExpectCzechLocale();
// Converts between Windows-1250, the code page of the table and of the
// drivers' own texts, and UTF-16 / UTF-8, whatever the system's code page.
std::wstring DriverWide(const std::string& ansi);
std::string DriverAnsi(const std::wstring& wide);
std::string DriverUtf8(const std::string& ansi);

#endif
