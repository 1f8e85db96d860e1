// The fuzzing drivers' seeded random source and its key mix. See random_keys.h.
#include "random_keys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

#include "DriverInput.h"

// Multiplied and then ORed with 1, the state is odd and so never zero, which the xorshift steps
// need: from zero they would return zero forever. Seed 0 still gives a working sequence.
DriverRandom DriverSeed(unsigned long long seed)
{
    DriverRandom random = {seed * 0x9E3779B97F4A7C15ULL | 1};
    return random;
}

unsigned long long DriverRandomNext(DriverRandom* random)
{
    // The xorshift64* step: three shift-and-xor mixes of the state, while the final multiply
    // scrambles only the returned value, not the stored state.
    random->state ^= random->state >> 12;
    random->state ^= random->state << 25;
    random->state ^= random->state >> 27;
    return random->state * 0x2545F4914F6CDD1DULL;
}

unsigned DriverRandomBelow(DriverRandom* random, unsigned bound)
{
    // Modulo gives 0 to bound-1; a bound of 0 returns 0 without drawing, so the sequence does not
    // advance.
    return bound ? unsigned(DriverRandomNext(random) % bound) : 0;
}

// Characters beyond Windows-1250 and awkward ones inside it: CJK, Cyrillic,
// Greek, Hebrew, Arabic, euro, y with diaeresis, ae, OE, snowman, BOM,
// zero-width space, combining accent, U+FFFD, U+FFFF, no-break space, soft
// hyphen, line separator, private use, kana, Thai.
static const wchar_t kOddChars[] = {
    0x4E2D, 0x6587, 0x0416, 0x044F, 0x03A9, 0x05D0, 0x0627, 0x20AC, 0x00FF, 0x00E6,
    0x0152, 0x2603, 0xFEFF, 0x200B, 0x0301, 0xFFFD, 0xFFFF, 0x00A0, 0x00AD, 0x2028,
    0xE000, 0x3042, 0x0E01, 0xF600,
};
static const wchar_t kCzechChars[] = L"áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽľĽôŕ";
static const WORD kMoveKeys[] = {VK_BACK, VK_DELETE, VK_HOME, VK_END, VK_LEFT, VK_RIGHT,
                                 VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_INSERT};

wchar_t DriverRandomChar(DriverRandom* random, char kind)
{
    switch (kind) {
    case 'e':
        return kCzechChars[DriverRandomBelow(random, unsigned(wcslen(kCzechChars)))];
    case 'u':
        return kOddChars[DriverRandomBelow(random, sizeof kOddChars / sizeof kOddChars[0])];
    default:
        // p and any unknown kind: 0x20 plus 0..0x5E, space through tilde.
        return wchar_t(0x20 + DriverRandomBelow(random, 0x5F));
    }
}

// The kind letters of a mix with their weights, in order.
static std::vector<std::pair<char, unsigned>> ParseMix(const char* mix)
{
    std::vector<std::pair<char, unsigned>> kinds;
    for (const char* at = mix; *at;) {
        char kind = *at++;
        char* end = NULL;
        // No digits after the letter leave end at `at`, so the weight is 1. Unknown letters
        // consume their weight and are dropped: "p30e15m44a6" gives p 30, e 15, m 44, a 6.
        unsigned long weight = strtoul(at, &end, 10);
        if (end == at)
            weight = 1;
        at = end;
        if (strchr("peubdhmacvxz", kind))
            kinds.push_back({kind, unsigned(weight)});
    }
    return kinds;
}

DriverKeyStep DriverRandomKey(DriverRandom* random, const char* mix)
{
    // The kind picked decides how many more numbers a step draws after the pick (none for b and d,
    // three for m), so a seed replays a run only with the same mix.
    std::vector<std::pair<char, unsigned>> kinds = ParseMix(mix);
    unsigned total = 0;
    for (const auto& kind : kinds)
        total += kind.second;
    // For "p30e15m44a6" the total is 95; a pick of 50 passes p (20 left) and e (5 left) and lands
    // on m. An empty mix or all-zero weights leave the default p.
    unsigned pick = DriverRandomBelow(random, total);
    DriverKeyStep step = {'p', 0, 0, 0};
    for (const auto& kind : kinds) {
        if (pick < kind.second) {
            step.kind = kind.first;
            break;
        }
        pick -= kind.second;
    }
    switch (step.kind) {
    case 'p': case 'e': case 'u':
        step.ch = DriverRandomChar(random, step.kind);
        break;
    case 'b':
        step.vk = VK_BACK;
        break;
    case 'd':
        step.vk = VK_DELETE;
        break;
    case 'h':
        step.vk = DriverRandomBelow(random, 2) ? VK_HOME : VK_LEFT;
        break;
    case 'm':
        step.vk = kMoveKeys[DriverRandomBelow(random, sizeof kMoveKeys / sizeof kMoveKeys[0])];
        // Shift comes when a draw of 0..3 is 0 (one in four), and Ctrl when a draw of 0..5 is 0
        // (one in six); both can come together.
        step.modifiers |= DriverRandomBelow(random, 4) == 0 ? DRIVER_SHIFT : 0;
        step.modifiers |= DriverRandomBelow(random, 6) == 0 ? DRIVER_CTRL : 0;
        break;
    default:  // a c v x z
        // Letter virtual-key codes are the upper-case ASCII codes, so 'c' becomes 'C'.
        step.vk = WORD(step.kind - 'a' + 'A');
        step.modifiers = DRIVER_CTRL;
        break;
    }
    return step;
}

void DriverSendKeyStep(const DriverKeyStep& step)
{
    if (step.ch)
        DriverTypeUnicode(step.ch);
    else
        DriverKey(step.vk, step.modifiers);
}

std::string DriverKeyStepText(const DriverKeyStep& step)
{
    char text[32];
    if (step.ch) {
        snprintf(text, sizeof text, "U+%04X", unsigned(step.ch));
        return text;
    }
    std::string held = std::string(step.modifiers & DRIVER_CTRL ? "C-" : "") +
                       (step.modifiers & DRIVER_SHIFT ? "S-" : "") + (step.modifiers & DRIVER_ALT ? "A-" : "");
    if (step.vk >= 'A' && step.vk <= 'Z')
        snprintf(text, sizeof text, "%c", char(step.vk));
    else
        snprintf(text, sizeof text, "vk%02X", unsigned(step.vk));
    return held + text;
}
