// Driver helpers: the locale the drivers expect and the conversions of text
// between Windows-1250, UTF-16 and UTF-8. See DriverLocale.h.
#include "DriverLocale.h"

#include <windows.h>

#include "PostalDirectory.h"

// Both tests must pass: a Czech user locale over another ANSI code page still gives false, and so
// does code page 1250 under another language.
bool DriverExpectCzechLocale()
{
    return PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) == LANG_CZECH && GetACP() == 1250;
}

std::wstring DriverWide(const std::string& ansi)
{
    // Returns early on empty input because the API treats a zero source length as an error.
    // Otherwise the first call, with no buffer, returns the length in UTF-16 units and the second
    // fills a string of exactly that length.
    if (ansi.empty())
        return std::wstring();
    int length = MultiByteToWideChar(kTableCodePage, 0, ansi.data(), int(ansi.size()), NULL, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(kTableCodePage, 0, ansi.data(), int(ansi.size()), &wide[0], length);
    return wide;
}

std::string DriverAnsi(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    // Uses the same two-pass sizing. Characters with no Windows-1250 form become the code page's
    // default character.
    int length = WideCharToMultiByte(kTableCodePage, 0, wide.data(), int(wide.size()), NULL, 0, NULL, NULL);
    std::string ansi(length, '\0');
    WideCharToMultiByte(kTableCodePage, 0, wide.data(), int(wide.size()), &ansi[0], length, NULL, NULL);
    return ansi;
}

std::string DriverUtf8(const std::string& ansi)
{
    // Goes through UTF-16 because the API converts only between a multibyte code page and UTF-16.
    // Empty input ends as an empty string.
    std::wstring wide = DriverWide(ansi);
    if (wide.empty())
        return std::string();
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), NULL, 0, NULL, NULL);
    std::string utf8(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), &utf8[0], length, NULL, NULL);
    return utf8;
}
