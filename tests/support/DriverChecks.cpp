// Driver helpers: checks and their report, the command line. See DriverChecks.h.
#include "DriverChecks.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DriverLocale.h"

// Counts read by DriverSummary; known platform limits are counted apart and never fail the run.
static int g_passed;
static int g_failed;
static int g_known;
static int g_skipped;

// ---- Checks and reporting -------------------------------------------------

void DriverLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    fflush(stdout);
}

// "tests/e2e/lists.cpp:42" from the compiler's full path.
static std::string Place(DriverWhere where)
{
    std::string file = where.file;
    for (char& c : file)
        if (c == '\\')
            c = '/';
    for (const char* folder : {"/tests/", "/bench/"}) {
        size_t at = file.rfind(folder);
        if (at != std::string::npos) {
            file.erase(0, at + 1);
            break;
        }
    }
    return file + ":" + std::to_string(where.line);
}

static void Report(const char* kind, DriverWhere where, const std::string& name, const std::string& detail)
{
    if (detail.empty())
        DriverLog("%s %s %s", kind, Place(where).c_str(), name.c_str());
    else
        DriverLog("%s %s %s: %s", kind, Place(where).c_str(), name.c_str(), detail.c_str());
}

bool DriverCheckAt(DriverWhere where, bool ok, const std::string& name, const std::string& detail)
{
    if (ok) {
        ++g_passed;
    } else {
        ++g_failed;
        Report("FAIL", where, name, detail);
    }
    return ok;
}

bool DriverLandedAt(DriverWhere where, bool ok, const std::string& name, const char* what, const std::string& why)
{
    // A successful verb with no name counts nothing; a failure always counts, named by `what` when
    // the name is empty.
    if (ok) {
        if (!name.empty())
            DriverCheckAt(where, true, name);
        return true;
    }
    return DriverCheckAt(where, false, name.empty() ? std::string(what) : name, why);
}

bool DriverCheckEqualAt(DriverWhere where, const std::string& actual, const std::string& expected,
                        const std::string& name)
{
    return DriverCheckAt(where, actual == expected, name,
                         "got \"" + DriverShow(actual) + "\", expected \"" + DriverShow(expected) + "\"");
}

bool DriverCheckEqualIntAt(DriverWhere where, long long actual, long long expected, const std::string& name)
{
    return DriverCheckAt(where, actual == expected, name,
                         "got " + std::to_string(actual) + ", expected " + std::to_string(expected));
}

bool DriverCheckAtMostAt(DriverWhere where, long long actual, long long limit, const std::string& name)
{
    return DriverCheckAt(where, actual <= limit, name,
                         "got " + std::to_string(actual) + ", expected at most " + std::to_string(limit));
}

void DriverSkipAt(DriverWhere where, const std::string& name, const std::string& why)
{
    ++g_skipped;
    Report("SKIP", where, name, why);
}

bool DriverCheckKnownLimitAt(DriverWhere where, bool limited, bool ok, const std::string& name,
                             const std::string& limit, const std::string& detail)
{
    if (!limited)
        return DriverCheckAt(where, ok, name, detail);
    // Limited and passing: recorded as an ordinary failure, because the limit's note is out of
    // date.
    if (ok)
        return DriverCheckAt(where, false, name,
                             "passes although a known platform limit says it fails here (" + limit +
                                 "): the limit no longer holds");
    // Limited and failing: counted as known, not as a failure, yet returns false so the caller
    // still stops a dependent sequence.
    ++g_known;
    Report("KNOWN PLATFORM LIMIT", where, name, limit + (detail.empty() ? "" : " (" + detail + ")"));
    return false;
}

bool DriverUnderWine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Looks for the wine_get_version export in the already loaded ntdll; a null handle or a
    // missing export gives false.
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != NULL;
}

int DriverSummary()
{
    printf("%d passed, %d failed, %d known platform limits, %d skipped\n", g_passed, g_failed, g_known, g_skipped);
    fflush(stdout);
    // Exit code 0 needs no failures, no skips and at least one pass; known limits count neither
    // way. 3 passed and 1 skipped gives 1.
    return g_failed == 0 && g_skipped == 0 && g_passed > 0 ? 0 : 1;
}

int DriverFailures()
{
    return g_failed;
}

std::string DriverShow(const std::string& text)
{
    std::string escaped;
    // Escapes are made on the raw bytes before the conversion to UTF-8; bytes from 0x80 up pass
    // through to be converted, and 0x7F is not escaped.
    for (unsigned char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '"' || c == '\\')
            escaped += std::string("\\") + char(c);
        else if (c < 0x20) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            escaped += hex;
        } else
            escaped += char(c);
    }
    return DriverUtf8(escaped);
}

// ---- Command line ---------------------------------------------------------

std::vector<std::string> DriverArguments(int argc, char** argv, size_t needed, const char* usage)
{
    std::vector<std::string> arguments;
    // Every argument starting with "--" is left out, whether or not an option reads it.
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], "--", 2) != 0)
            arguments.push_back(argv[i]);
    if (arguments.size() < needed) {
        fprintf(stderr, "usage: %s\n", usage);
        // Exit code 2 sets a usage error apart from the 1 of a failed run.
        exit(2);
    }
    return arguments;
}

static const char* OptionValue(int argc, char** argv, const char* name)
{
    size_t length = strlen(name);
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return argv[i] + length + 1;
    return NULL;
}

unsigned long DriverOption(int argc, char** argv, const char* name, unsigned long fallback)
{
    const char* value = OptionValue(argc, argv, name);
    // Base 0: "0x20" reads as 32 and "010" as 8; text with no digits reads as 0, not as the
    // fallback.
    return value ? strtoul(value, NULL, 0) : fallback;
}

std::string DriverOptionText(int argc, char** argv, const char* name, const std::string& fallback)
{
    const char* value = OptionValue(argc, argv, name);
    return value ? std::string(value) : fallback;
}

std::string DriverBesideSelf(const char* fileName)
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(NULL, self, MAX_PATH);
    std::string path = self;
    // With no slash in the path, find_last_of gives npos, npos + 1 wraps to 0, and the result is
    // the bare file name.
    return path.substr(0, path.find_last_of("\\/") + 1) + fileName;
}
