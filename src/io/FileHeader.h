// FileHeader: the table of contents at the start of the sound and sprite libraries: int16 count (1..1023), then
// count int32 offsets measured from the end of the table. Each is kept as value + base + 4 × count + 2, so with
// base 0 it is the entry's distance from the start of the table.
#pragma once

#include <array>
#include <cstdint>

class LZMAFile;
class IFileReadI;

constexpr int k_FileHeaderMaxOffsets = 1024;

// LoadHeader results besides 0.
constexpr int k_HeaderNoReader = -1;
constexpr int k_HeaderBadCount = -2;    // outside 1..1023
constexpr int k_HeaderTruncated = -3;   // the file ends inside the table
constexpr int k_HeaderBadOffsets = -4;  // an offset below the one before it

struct FileHeader {
    std::array<int32_t, k_FileHeaderMaxOffsets> offsets{};
    int32_t lastIndex = -1;  // count − 1

    int LoadHeader(LZMAFile* file, unsigned base);    // the count read signed
    int LoadHeader(IFileReadI* file, unsigned base);  // the count read unsigned; no caller in the game
};
