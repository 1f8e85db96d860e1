// The fuzzing drivers' seeded random source (random_keys.cpp) and the random
// keystrokes drawn from it.
#ifndef ORVENDA_RANDOM_KEYS_H
#define ORVENDA_RANDOM_KEYS_H

#include <windows.h>

#include <string>

// One seeded random source (xorshift64*) for every driver that draws its
// input at random, so that a printed seed replays a run.
struct DriverRandom {
    unsigned long long state;
};
// The state for a seed; runs that need many independent sequences seed each
// with (seed + sequence number).
DriverRandom DriverSeed(unsigned long long seed);
unsigned long long DriverRandomNext(DriverRandom* random);
// 0 <= result < bound (0 when bound is 0).
unsigned DriverRandomBelow(DriverRandom* random, unsigned bound);

// One random keystroke, drawn from a mix: a string of kind letters, each
// followed by an optional weight (default 1), e.g. "pbacvxz" or "p30e15m44a6".
//   p  printable ASCII character          e  Czech or Slovak letter
//   u  character outside Windows-1250 or an awkward one inside it (typed
//      as a Unicode character: CJK, Cyrillic, BOM, U+FFFF, soft hyphen ...)
//   b  Backspace        d  Delete        h  Home or Left
//   m  a moving or editing key (Backspace, Delete, Insert, Home, End, arrows,
//      Page Up/Down), with Shift one time in four and Ctrl one time in six
//   a c v x z  Ctrl with that letter (select all, copy, paste, cut, undo)
// Character kinds come with `ch` set and are sent as Unicode characters; key
// kinds with `vk` and `modifiers`.
struct DriverKeyStep {
    char kind;
    wchar_t ch;  // 0 for a key
    WORD vk;
    int modifiers;
};
DriverKeyStep DriverRandomKey(DriverRandom* random, const char* mix);
// A random character of one of the character kinds p, e, u.
wchar_t DriverRandomChar(DriverRandom* random, char kind);
void DriverSendKeyStep(const DriverKeyStep& step);
// Short text for a log of what was sent: "U+0041", "C-S-vk24", "C-V".
std::string DriverKeyStepText(const DriverKeyStep& step);

#endif
