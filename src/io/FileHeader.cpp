// The offset table of the sound and sprite libraries.
#include "io/FileHeader.h"

#include "core/Debug.h"
#include "core/LittleEndian.h"
#include "io/FileReader.h"
#include "io/LZMAFile.h"

namespace {

// StoreOffsets does the work for both LoadHeader overloads: each takes the count from its own
// reader type and passes a callback that fetches four bytes at a time. The reader must already
// stand at the count, and after a full load it stands just past the table. lastIndex is set at the
// very end, so a failed load keeps its former value although some offsets may be overwritten.
constexpr int k_HeaderCountBytes = 2;
constexpr int k_HeaderOffsetBytes = 4;

// Reads count offsets through read (which returns the bytes copied into a 4-byte buffer) and stores them.
template <typename ReadFn>
int StoreOffsets(FileHeader& header, int count, unsigned base, ReadFn&& read) {
    if (count < 1 || count >= k_FileHeaderMaxOffsets) {
        debug_out("FileHeader: bad count %d\n", count);
        return k_HeaderBadCount;
    }
    // With base 0 and three offsets the shift is 0 + 4 × 3 + 2 = 14, so a stored 0 becomes 14.
    const int64_t shift = static_cast<int64_t>(base) + k_HeaderOffsetBytes * count + k_HeaderCountBytes;
    for (int i = 0; i < count; ++i) {
        uint8_t b[4] = {0, 0, 0, 0};
        if (read(b) != sizeof(b)) {
            return k_HeaderTruncated;
        }
        const int32_t value = le::LoadI32(b);
        header.offsets[i] = static_cast<int32_t>(value + shift);
        // Equal neighbours pass: they describe an empty entry.
        if (i > 0 && header.offsets[i] < header.offsets[i - 1]) {
            return k_HeaderBadOffsets;
        }
    }
    header.lastIndex = count - 1;
    return 0;
}

}  // namespace

int FileHeader::LoadHeader(LZMAFile* file, unsigned base) {
    if (file == nullptr) {
        return k_HeaderNoReader;
    }
    const int count = file->readShort();
    return StoreOffsets(*this, count, base, [file](uint8_t* b) { return file->read(b, 4); });
}

int FileHeader::LoadHeader(IFileReadI* file, unsigned base) {
    if (file == nullptr) {
        return k_HeaderNoReader;
    }
    const int count = file->ReadU16();
    return StoreOffsets(*this, count, base, [file](uint8_t* b) { return file->Read(b, 4); });
}
