// Driver helpers (DriverGdi.cpp): the GDI handle table of another process
// read from its memory, its objects by kind and its pattern brushes.
#ifndef ORVENDA_DRIVER_GDI_H
#define ORVENDA_DRIVER_GDI_H

#include <windows.h>

#include <string>
#include <vector>

// GDI objects of a process by kind. GetGuiResources answers 0 under Wine, so
// they are counted in the process's GDI handle table, which Wine keeps in the
// process itself and points to from its PEB (GdiSharedHandleTable).
struct DriverGdiCensus {
    int total;
    int brushes;
    int bitmaps;
    int dcs;  // window and memory DCs
    int fonts;
    int regions;
    int others;
};
// Object kinds as they stand in the low 7 bits of an entry's `unique`.
enum {
    DRIVER_GDI_DC = 0x01,
    DRIVER_GDI_REGION = 0x04,
    DRIVER_GDI_BITMAP = 0x09,
    DRIVER_GDI_FONT = 0x0a,
    DRIVER_GDI_BRUSH = 0x10,
    DRIVER_GDI_PEN = 0x30,
    DRIVER_GDI_MEMORY_DC = 0x41,
};
// One entry of the table; a handle is the entry's index with the entry's
// `unique` above it. Wine gives the entry this one 24-byte layout in 32-bit
// and 64-bit processes alike.
struct DriverGdiEntry {
    UINT64 object;   // the object, in the process's memory
    ULONG owner;
    USHORT unique;   // bits 0-6 object kind, bit 7 stock flag, bits 8-15 generation
    UCHAR type;      // 0: free entry
    UCHAR flags;
    UINT64 userPointer;
};
// Wine points to the table from the 64-bit PEB of every process, a 32-bit
// (WoW64) one included; the objects behind the table are laid out for the
// process's own pointer size. DriverGdiRead picks the layout by the target.
struct DriverGdiLayout {
    bool wow64;             // a 32-bit process
    UINT64 addressOffset;   // where the process's address 0 stands in what is
                            // read from outside (not 0 for a 32-bit process
                            // run through an emulator)
    size_t objectPointer;   // size of a pointer inside the objects
    size_t objectHeader;    // bytes of Wine's object header before an object's data
};
struct DriverGdiTable {
    DriverGdiLayout layout;
    std::vector<DriverGdiEntry> entries;
};
// Copies the process's whole table. False when it cannot be found or read,
// or holds no object at all; for a 32-bit target also when its image is not
// found at the base its file names (near enough, for an emulated one).
bool DriverGdiRead(HANDLE process, DriverGdiTable* table);
DriverGdiCensus DriverGdiCount(const DriverGdiTable& table);
// Live objects of one kind (DRIVER_GDI_...), or all when kind < 0; -1 when
// the table cannot be read.
int DriverGdiObjects(HANDLE process, int kind);
// True when the table holds a live object of the kind under this full handle.
bool DriverGdiHandleLive(const DriverGdiTable& table, UINT64 handle, int kind);
std::string DriverGdiText(const DriverGdiCensus& census);
// The live pattern brushes of a process with the size of the bitmap each was
// made from. The layout of the objects behind the table (the brush's
// LOGBRUSH, the bitmap's BITMAP, each after Wine's object header) is Wine's
// own: callers check it first on brushes of their own making.
struct DriverPatternBrush {
    UINT64 brush;
    UINT64 bitmap;
    int width;
    int height;
};
std::vector<DriverPatternBrush> DriverGdiPatternBrushes(HANDLE process, const DriverGdiTable& table);

#endif
