// Driver helpers: the GDI handle table of another process, 64-bit or 32-bit
// (also one run through an emulator), read from its memory: the objects by
// kind and the pattern brushes with their bitmaps. See DriverGdi.h.
#include "DriverGdi.h"

#include <winternl.h>

#include <cstdio>
#include <cstring>

static_assert(sizeof(DriverGdiEntry) == 24, "a table entry is 24 bytes");

static const size_t kTableEntries = 0x10000;

// Where the 32-bit program runs through an emulator (qemu's user mode on a
// kernel without 32-bit support), its whole address space stands at an
// offset inside the emulator's process (qemu places address 0 no lower than
// the kernel's mmap_min_addr), and memory read from outside lands that far
// off. The offset is found where the program's own headers stand: the
// 32-bit image is mapped at the base its file names. 0 for a process run
// natively; false when the headers are nowhere near.
static bool AddressOffset(HANDLE process, UINT64* offset)
{
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    if (!QueryFullProcessImageNameW(process, 0, path, &length))
        return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    unsigned char headers[512] = {};
    DWORD got = 0;
    BOOL read = ReadFile(file, headers, sizeof headers, &got, NULL);
    CloseHandle(file);
    IMAGE_DOS_HEADER dos;
    memcpy(&dos, headers, sizeof dos);
    if (!read || got != sizeof headers || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew <= 0 ||
        size_t(dos.e_lfanew) + sizeof(IMAGE_NT_HEADERS32) > sizeof headers)
        return false;
    IMAGE_NT_HEADERS32 nt;
    memcpy(&nt, headers + dos.e_lfanew, sizeof nt);
    if (nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return false;
    const UINT64 imageBase = nt.OptionalHeader.ImageBase;
    unsigned char mapped[sizeof headers];
    for (UINT64 shift = 0; shift < (UINT64(1) << 28); shift += 0x1000) {
        SIZE_T copied = 0;
        if (ReadProcessMemory(process, (const void*)(ULONG_PTR)(imageBase + shift), mapped, sizeof mapped, &copied) &&
            copied == sizeof mapped && memcmp(mapped, headers, sizeof headers) == 0) {
            *offset = shift;
            return true;
        }
    }
    return false;
}

// Wine writes the table's address into the 64-bit PEB of every process, a
// 32-bit (WoW64) one included, and that PEB is the one the process
// information gives. The objects behind the table are the process's own
// structures, laid out for its pointer size: Wine's object header (a pointer
// and two words) is 16 bytes in a 64-bit process and 8 in a 32-bit one.
static DriverGdiLayout LayoutOf(HANDLE process)
{
    BOOL wow64 = FALSE;
    IsWow64Process(process, &wow64);
    DriverGdiLayout layout = {};
    layout.wow64 = wow64 != FALSE;
    layout.objectPointer = wow64 ? 4 : 8;
    layout.objectHeader = wow64 ? 8 : 16;
    return layout;
}

static bool ReadAt(HANDLE process, const DriverGdiLayout& layout, UINT64 address, void* data, size_t bytes)
{
    SIZE_T read = 0;
    return ReadProcessMemory(process, (const void*)(ULONG_PTR)(address + layout.addressOffset), data, bytes,
                             &read) &&
           read == bytes;
}

bool DriverGdiRead(HANDLE process, DriverGdiTable* table)
{
    table->layout = LayoutOf(process);
    table->entries.clear();
    if (table->layout.wow64 && !AddressOffset(process, &table->layout.addressOffset))
        return false;
    PROCESS_BASIC_INFORMATION basic;
    ULONG got = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &got) != 0)
        return false;
    const size_t kPebGdiSharedHandleTable = 0xF8;
    UINT64 tableAddress = 0;
    if (!ReadAt(process, table->layout, (ULONG_PTR)basic.PebBaseAddress + kPebGdiSharedHandleTable, &tableAddress,
                sizeof tableAddress) ||
        tableAddress == 0)
        return false;
    table->entries.assign(kTableEntries, DriverGdiEntry());
    if (!ReadAt(process, table->layout, tableAddress, table->entries.data(),
                kTableEntries * sizeof(DriverGdiEntry)))
        return false;
    // Every process holds the stock objects at least: a table without a
    // used entry is not the process's table, and counting it would report
    // no objects at all.
    for (const DriverGdiEntry& entry : table->entries)
        if (entry.type != 0)
            return true;
    return false;
}

DriverGdiCensus DriverGdiCount(const DriverGdiTable& table)
{
    DriverGdiCensus census = {};
    for (const DriverGdiEntry& entry : table.entries) {
        if (entry.type == 0)
            continue;
        ++census.total;
        switch (entry.unique & 0x7f) {
        case DRIVER_GDI_BRUSH: ++census.brushes; break;
        case DRIVER_GDI_BITMAP: ++census.bitmaps; break;
        case DRIVER_GDI_DC: case DRIVER_GDI_MEMORY_DC: ++census.dcs; break;
        case DRIVER_GDI_FONT: ++census.fonts; break;
        case DRIVER_GDI_REGION: ++census.regions; break;
        default: ++census.others; break;
        }
    }
    return census;
}

int DriverGdiObjects(HANDLE process, int kind)
{
    DriverGdiTable table;
    if (!DriverGdiRead(process, &table))
        return -1;
    int count = 0;
    for (const DriverGdiEntry& entry : table.entries)
        if (entry.type != 0 && (kind < 0 || (entry.unique & 0x7f) == kind))
            ++count;
    return count;
}

bool DriverGdiHandleLive(const DriverGdiTable& table, UINT64 handle, int kind)
{
    size_t index = handle & 0xFFFF;
    if (index >= table.entries.size() || table.entries[index].type == 0)
        return false;
    const DriverGdiEntry& entry = table.entries[index];
    return entry.unique == ((handle >> 16) & 0xFFFF) && (entry.unique & 0x7f) == kind;
}

std::string DriverGdiText(const DriverGdiCensus& census)
{
    char text[200];
    snprintf(text, sizeof text, "%d objects (brushes %d, bitmaps %d, DCs %d, fonts %d, regions %d, other %d)",
             census.total, census.brushes, census.bitmaps, census.dcs, census.fonts, census.regions,
             census.others);
    return text;
}

// Reads `bytes` of an object's data (after Wine's object header).
static bool ReadObject(HANDLE process, const DriverGdiTable& table, size_t index, void* data, size_t bytes)
{
    return ReadAt(process, table.layout, table.entries[index].object + table.layout.objectHeader, data, bytes);
}

std::vector<DriverPatternBrush> DriverGdiPatternBrushes(HANDLE process, const DriverGdiTable& table)
{
    std::vector<DriverPatternBrush> found;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const DriverGdiEntry& entry = table.entries[i];
        if (entry.type == 0 || (entry.unique & 0x7f) != DRIVER_GDI_BRUSH)
            continue;
        // LOGBRUSH: style, colour, then the hatch field of pointer size,
        // which holds a pattern brush's bitmap handle.
        unsigned char brush[16] = {};
        size_t pointer = table.layout.objectPointer;
        if (!ReadObject(process, table, i, brush, 8 + pointer))
            continue;
        UINT style = 0;
        UINT64 hatch = 0;
        memcpy(&style, brush, 4);
        memcpy(&hatch, brush + 8, pointer);
        if (style != BS_PATTERN)
            continue;
        DriverPatternBrush pattern = {i | (UINT64(entry.unique) << 16), hatch, 0, 0};
        // BITMAP: type, width, height, ...
        LONG bitmap[3] = {};
        if (DriverGdiHandleLive(table, pattern.bitmap, DRIVER_GDI_BITMAP) &&
            ReadObject(process, table, size_t(pattern.bitmap & 0xFFFF), bitmap, sizeof bitmap)) {
            pattern.width = bitmap[1];
            pattern.height = bitmap[2];
        }
        found.push_back(pattern);
    }
    return found;
}

