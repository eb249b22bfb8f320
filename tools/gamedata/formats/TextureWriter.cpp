/*
 * Checks texture images and converts them to and from table entries. CheckImage guards both
 * directions: WriteTextureEntry calls it before writing and ReadTextureList after parsing, so a
 * list read back meets the same rules as one about to be written. The pack and the list share the
 * entry layout; the pack also sorts by id, refuses duplicates and adds two trailing entries, while
 * the list keeps the caller's order.
 */
#include "formats/TextureWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/LittleEndian.h"
#include "formats/BarWriter.h"

namespace {

constexpr int k_NibbleShift = 4;

// A power of two has a single bit set, which v & (v - 1) clears: 64 & 63 is 0, but 96 & 95 is 64.
// Zero would pass that test too, hence v > 0.
bool IsPowerOfTwo(int v) { return v > 0 && v <= k_TexMaxSide && (v & (v - 1)) == 0; }

// Counts the doublings from 1 needed to reach v, so it is exact for powers of two: 1 gives 0 and
// 256 gives 8.
int Log2(int v) {
    int n = 0;
    while ((1 << n) < v) ++n;
    return n;
}

bool Refuse(const TextureImage& image, const char* what) {
    std::fprintf(stderr, "texture %u: %s\n", static_cast<unsigned>(image.id), what);
    return false;
}

bool IsRgba(int32_t format) { return format == TEX_FORMAT_RGBA8888 || format == TEX_FORMAT_RGBA4444; }
bool IsPvrtc(int32_t format) { return format == TEX_FORMAT_PVRTC || format == TEX_FORMAT_PVRTC_ALT; }

// Size and id are checked for every format, even for an empty slot, since that too gets a size
// byte and an id in the pack. For PVR data only the minimum length is checked; its header is not
// compared with the width and height.
bool CheckImage(const TextureImage& image) {
    if (!IsPowerOfTwo(image.width) || !IsPowerOfTwo(image.height)) return Refuse(image, "size not a power of two");
    if (image.id >= k_TexSizeBlockId) return Refuse(image, "id kept for the size block and the closing entry");
    if (IsRgba(image.format)) {
        // Both RGBA formats are stored at four bytes a pixel, RGBA4444 included: 64 × 32 takes
        // 8192 bytes.
        const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                                static_cast<size_t>(k_TexStoredBytesPerPixel);
        if (image.payload.size() != expected) return Refuse(image, "pixel bytes other than width × height × 4");
        return true;
    }
    if (IsPvrtc(image.format)) {
        if (image.payload.size() < static_cast<size_t>(k_PvrHeaderBytes))
            return Refuse(image, "PVR data shorter than its header");
        return true;
    }
    if (image.format == TEX_FORMAT_NONE) {
        if (!image.payload.empty()) return Refuse(image, "an empty slot with pixels");
        return true;
    }
    return Refuse(image, "format the game does not load");
}

uint16_t U16At(const Bytes& b, size_t at) { return le::LoadU16(b.data() + at); }
uint32_t U32At(const Bytes& b, size_t at) { return le::LoadU32(b.data() + at); }

}  // namespace

// Copies whole rows, so pixels keep their order from left to right; with height 4, row 0 lands in
// row 3. The input must hold height full rows. Applying it twice gives the input back.
Bytes BottomUpRows(const Bytes& topDown, int width, int height) {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(k_TexStoredBytesPerPixel);
    Bytes out(topDown.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.data() + static_cast<size_t>(height - 1 - y) * row,
                    topDown.data() + static_cast<size_t>(y) * row, row);
    }
    return out;
}

bool WriteTextureEntry(const TextureImage& image, Bytes& out) {
    if (!CheckImage(image)) return false;
    ByteWriter w;
    w.U16(static_cast<uint16_t>(image.width));
    w.U16(static_cast<uint16_t>(image.height));
    w.U16(static_cast<uint16_t>(image.format));
    w.I16(0);
    if (image.format != TEX_FORMAT_NONE) {
        w.I32(static_cast<int32_t>(image.payload.size()));
        w.Append(image.payload);
    }
    out = w.Take();
    return true;
}

// Takes the images by value, so sorting them leaves the caller's order alone. Once sorted, equal
// ids are neighbours and one pass over the pairs finds them.
bool WriteTexturePack(std::vector<TextureImage> images, Bytes& out) {
    std::sort(images.begin(), images.end(), [](const TextureImage& a, const TextureImage& b) { return a.id < b.id; });
    for (size_t i = 1; i < images.size(); ++i) {
        if (images[i].id == images[i - 1].id) return Refuse(images[i], "id twice in the pack");
    }
    BarTable table(BarKind::Wide);
    Bytes sizes;
    for (const TextureImage& image : images) {
        Bytes entry;
        if (!WriteTextureEntry(image, entry)) return false;
        table.Add(std::move(entry), static_cast<int16_t>(image.id));
        // Added in the same loop as the entry, so byte i describes entry i. A 256 × 64 image gives
        // 8 | 6 << 4, which is 0x68.
        sizes.push_back(static_cast<uint8_t>(Log2(image.width) | (Log2(image.height) << k_NibbleShift)));
    }
    // Their ids lie above those CheckImage lets through, so the ascending order holds. The cast to
    // int16 keeps the 16 bits, 65534 going in as -2.
    table.Add(std::move(sizes), static_cast<int16_t>(k_TexSizeBlockId));
    table.Add(Bytes{}, static_cast<int16_t>(k_TexClosingId));
    return table.Serialise(out);
}

bool WriteTextureList(const std::vector<TextureImage>& images, Bytes& out) {
    BarTable table(BarKind::Wide);
    for (const TextureImage& image : images) {
        Bytes entry;
        if (!WriteTextureEntry(image, entry)) return false;
        table.Add(std::move(entry), static_cast<int16_t>(image.id));
    }
    return table.Serialise(out);
}

// Clears the output, then appends entries as they pass, so after a failure it may hold those
// before the bad one.
bool ReadTextureList(const Bytes& b, std::vector<TextureImage>& out) {
    out.clear();
    const auto bad = [](const char* what) {
        std::fprintf(stderr, "texture list: %s\n", what);
        return false;
    };
    if (b.size() < 2) return bad("no table");
    // Read as signed, so a stored count above 32767 turns negative and is refused below before
    // dataStart is used.
    const int n = static_cast<int16_t>(U16At(b, 0));
    const size_t dataStart = 2 + static_cast<size_t>(k_BarWideOffsetSize) * static_cast<size_t>(n);
    if (n < 0 || b.size() < dataStart) return bad("table cut short");
    for (int k = 0; k < n; ++k) {
        const size_t at = 2 + static_cast<size_t>(k_BarWideOffsetSize) * static_cast<size_t>(k);
        const size_t start = dataStart + U32At(b, at);
        // Offsets count from the end of the table, and an entry ends where the next begins. With
        // no closing entry, the last one runs to the end of the file.
        const size_t end = k + 1 < n ? dataStart + U32At(b, at + k_BarWideOffsetSize) : b.size();
        if (start + k_TexEntryHeaderBytes > end || end > b.size()) return bad("entry outside the file");
        TextureImage image;
        image.id = U16At(b, at + 4);
        image.width = U16At(b, start);
        image.height = U16At(b, start + 2);
        image.format = static_cast<int16_t>(U16At(b, start + 4));
        if (image.format != TEX_FORMAT_NONE) {
            if (start + k_TexEntryHeaderBytes + 4 > end) return bad("entry without its byte count");
            const size_t count = U32At(b, start + k_TexEntryHeaderBytes);
            const size_t from = start + k_TexEntryHeaderBytes + 4;
            // The count must fill the entry exactly; both missing and surplus bytes are refused.
            if (from + count != end) return bad("byte count other than the entry's size");
            image.payload.assign(b.begin() + static_cast<std::ptrdiff_t>(from),
                                 b.begin() + static_cast<std::ptrdiff_t>(end));
        }
        if (!CheckImage(image)) return false;
        out.push_back(std::move(image));
    }
    return true;
}
