// The two pattern bitmaps as built into the program file: stored once in
// language 1033, a plain 24-bit bottom-up header, and every pixel of the one
// colour each pattern has.
#include <cstring>

#include "DriverChecks.h"
#include "DriverProcess.h"
#include "colours.h"
#include "resource.h"

// One bitmap's expected form; the byte counts follow from the size, e.g. 16 by 16 pixels at 3
// bytes is 768 image bytes, plus the 40-byte header gives 808.
struct BitmapExpectation {
    int id;
    const char* name;
    int size;  // width and height
    DWORD imageBytes;
    DWORD resourceBytes;
    unsigned char blue, green, red;
};

// Callback for EnumResourceLanguagesA: adds each language found to the vector passed in through
// the LONG_PTR, and returning TRUE lets the enumeration go on.
static BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR languages)
{
    ((std::vector<WORD>*)languages)->push_back(language);
    return TRUE;
}

static void CheckBitmapResource(HMODULE module, const BitmapExpectation& expected)
{
    const std::string name = expected.name;
    std::vector<WORD> languages;
    EnumResourceLanguagesA(module, (LPCSTR)RT_BITMAP, MAKEINTRESOURCEA(expected.id), CollectLanguage,
                           (LONG_PTR)&languages);
    // The first language is read only when exactly one was found, so an empty vector is never
    // indexed.
    if (DriverCheckEqualInt(languages.size(), 1, name + " is stored once, in language 1033 (languages)"))
        DriverCheckEqualInt(languages[0], 1033, name + " is stored once, in language 1033 (its language)");

    // MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US) is language 1033, the one the check above
    // expects.
    HRSRC found = FindResourceExA(module, (LPCSTR)RT_BITMAP, MAKEINTRESOURCEA(expected.id),
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (!DriverCheck(found != NULL, name + " found"))
        return;
    DWORD size = SizeofResource(module, found);
    const unsigned char* data = (const unsigned char*)LockResource(LoadResource(module, found));
    if (!DriverCheck(data != NULL, name + " loaded"))
        return;
    // A matching size also guarantees that the 40 header bytes copied below lie inside the
    // resource.
    if (!DriverCheckEqualInt(size, expected.resourceBytes, name + " resource size"))
        return;

    BITMAPINFOHEADER header;
    memcpy(&header, data, sizeof header);
    // Header members are widened to long long so that signed and unsigned fields compare through
    // one call.
    struct Field {
        const char* what;
        long long actual, wanted;
    } fields[] = {
        {"biSize", header.biSize, 40},
        {"biWidth", header.biWidth, expected.size},
        {"biHeight (positive: bottom-up)", header.biHeight, expected.size},
        {"biPlanes", header.biPlanes, 1},
        {"biBitCount", header.biBitCount, 24},
        {"biCompression", header.biCompression, BI_RGB},
        {"biSizeImage", header.biSizeImage, expected.imageBytes},
        {"biXPelsPerMeter", header.biXPelsPerMeter, 3780},
        {"biYPelsPerMeter", header.biYPelsPerMeter, 3780},
        {"biClrUsed", header.biClrUsed, 0},
        {"biClrImportant", header.biClrImportant, 0},
    };
    for (const Field& field : fields)
        DriverCheckEqualInt(field.actual, field.wanted, name + " " + field.what);

    // The pixel rows follow the header at once: no colour table, no filler.
    int wrong = 0;
    DWORD firstWrong = 0;
    // Rows need no filler here because 16 × 3 = 48 and 128 × 3 = 384 are both multiples of four.
    // The bound stops before a partial pixel, and any leftover bytes are caught by the remainder
    // check below.
    for (DWORD offset = 40; offset + 2 < size; offset += 3) {
        if (data[offset] != expected.blue || data[offset + 1] != expected.green || data[offset + 2] != expected.red) {
            // Every mismatch is counted, but only the first offset is kept for the message.
            if (wrong++ == 0)
                firstWrong = offset;
        }
    }
    DriverCheckEqualInt((size - 40) % 3, 0, name + " every pixel has the one colour: whole pixels (bytes left over)");
    DriverCheck(wrong == 0, name + " every pixel has the one colour",
                std::to_string(wrong) + " pixels differ, first at byte " + std::to_string(firstWrong));
}

void TestResources()
{
    // Loaded as a data file, so no code of the program runs while its resources are read.
    HMODULE module = LoadLibraryExA(DriverWindowsPath(g_programPath.c_str()).c_str(), NULL,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!DriverCheck(module != NULL, "program opened as a data file", g_programPath))
        return;
    const BitmapExpectation bitmaps[] = {
        {IDB_DIALOG_PATTERN, "dialog pattern", 16, 768, 808, 0xFF, 0x00, 0x40},
        {IDB_LABEL_PATTERN, "label pattern", 128, 49152, 49192, 0x00, 0x00, 0x00},
    };
    for (const BitmapExpectation& bitmap : bitmaps)
        CheckBitmapResource(module, bitmap);
    // The module is freed only after every check, since the resource pointers point into it.
    FreeLibrary(module);
}
