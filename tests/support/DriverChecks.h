// Driver helpers (DriverChecks.cpp): checks, counted and reported with the
// place they stand on, the summary that gives the exit code, and the command
// line. The library's conventions are in README.md beside this file.
#ifndef ORVENDA_DRIVER_CHECKS_H
#define ORVENDA_DRIVER_CHECKS_H

#include <string>
#include <vector>

// Every check, skip and known limit names the file and line it stands on:
// the macros (DriverCheck and the others beside their functions) pass them
// to the functions behind.
struct DriverWhere {
    const char* file;
    int line;
};
#define DRIVER_HERE (DriverWhere{__FILE__, __LINE__})

// ---- Checks and reporting -------------------------------------------------

// Records one check. On failure prints "FAIL file:line name: detail" (detail
// may be empty). Returns ok, so callers can stop a dependent sequence.
bool DriverCheckAt(DriverWhere where, bool ok, const std::string& name, const std::string& detail = std::string());
#define DriverCheck(...) DriverCheckAt(DRIVER_HERE, __VA_ARGS__)
// Records a check that two strings are equal, printing both (escaped) on failure.
bool DriverCheckEqualAt(DriverWhere where, const std::string& actual, const std::string& expected,
                        const std::string& name);
#define DriverCheckEqual(...) DriverCheckEqualAt(DRIVER_HERE, __VA_ARGS__)
bool DriverCheckEqualIntAt(DriverWhere where, long long actual, long long expected, const std::string& name);
#define DriverCheckEqualInt(...) DriverCheckEqualIntAt(DRIVER_HERE, __VA_ARGS__)
// The verbs' report: on failure records one (named `name`, or `what` when
// the name is empty) with the why; on success counts a pass only when named.
bool DriverLandedAt(DriverWhere where, bool ok, const std::string& name, const char* what, const std::string& why);
// Records a check that actual <= limit, printing both on failure.
bool DriverCheckAtMostAt(DriverWhere where, long long actual, long long limit, const std::string& name);
#define DriverCheckAtMost(...) DriverCheckAtMostAt(DRIVER_HERE, __VA_ARGS__)
// Records a case that could not be checked at all ("SKIP file:line name:
// why"). A skip is no pass: a driver with one ends with exit code 1.
void DriverSkipAt(DriverWhere where, const std::string& name, const std::string& why);
#define DriverSkip(...) DriverSkipAt(DRIVER_HERE, __VA_ARGS__)
// A check that a platform is known to fail. Where `limited` is false (another
// platform) it is an ordinary check. Where it is true, a failure is counted
// as a known platform limit ("KNOWN PLATFORM LIMIT file:line name: limit
// (detail)"), and a pass is a failure: the limit no longer holds and its
// note must go.
bool DriverCheckKnownLimitAt(DriverWhere where, bool limited, bool ok, const std::string& name,
                             const std::string& limit, const std::string& detail = std::string());
#define DriverCheckKnownLimit(...) DriverCheckKnownLimitAt(DRIVER_HERE, __VA_ARGS__)
// True under Wine (ntdll exports wine_get_version).
bool DriverUnderWine();
// Prints an informational line (flushed at once, so logs interleave properly).
void DriverLog(const char* format, ...);
// Prints "N passed, F failed, K known platform limits, S skipped" and returns
// 0 when nothing failed or was skipped and at least one check passed (a
// driver that checked nothing has not passed), 1 otherwise.
int DriverSummary();
int DriverFailures();
// Printable form of an 8-bit string: bytes below 0x20 and quotes escaped,
// the rest shown as UTF-8 converted from Windows-1250.
std::string DriverShow(const std::string& text);

// ---- Command line -------------------------------------------------------------

// The arguments that do not begin with "--", in order: the program's path
// first, then whatever the driver takes (group names, ...). With fewer than
// `needed` of them, prints "usage: " and the usage text and ends the driver
// with exit code 2.
std::vector<std::string> DriverArguments(int argc, char** argv, size_t needed = 1, const char* usage = "");
// Value of "--name=value" (name given with its dashes), or the fallback.
unsigned long DriverOption(int argc, char** argv, const char* name, unsigned long fallback);
std::string DriverOptionText(int argc, char** argv, const char* name, const std::string& fallback);
// A file in the driver's own folder (a test build made beside it).
std::string DriverBesideSelf(const char* fileName);

#endif
