// PNG: the signature, then IHDR, one IDAT with the zlib stream of the rows (each led by filter byte 0) and IEND.
// Every chunk is its length, type, data and the CRC-32 of type and data, numbers big-endian.
#include "platform/common/Png.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Builds a whole PNG in memory and, for WritePng, saves it in one write. EncodePng compresses the
// rows before it emits anything, so a failure yields an empty vector and not half a picture.
// PutChunk then frames each part and appends it behind the signature, in the order the format
// demands.
constexpr uint8_t k_Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t k_BitDepth = 8;
constexpr uint8_t k_ColourTypeRgba = 6;
constexpr uint8_t k_FilterNone = 0;
constexpr int k_RgbaBytes = 4;
constexpr int k_CompressionLevel = 6;

// Highest byte first whatever the machine's own order: 480 is 0x1E0 and goes out as 00 00 01 E0.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    // The checksum starts here, past the length field, which PNG leaves out of the CRC. For the
    // empty IEND it covers just the four type bytes.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutU32(out, static_cast<uint32_t>(crc));
}

// Two 4-byte sizes and five single bytes make the 13 bytes that IHDR must have.
std::vector<uint8_t> HeaderData(int width, int height) {
    std::vector<uint8_t> data;
    PutU32(data, static_cast<uint32_t>(width));
    PutU32(data, static_cast<uint32_t>(height));
    data.push_back(k_BitDepth);
    data.push_back(k_ColourTypeRgba);
    data.push_back(0);  // compression: deflate
    data.push_back(0);  // filter method 0
    data.push_back(0);  // no interlace
    return data;
}

bool CompressedRows(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& out) {
    const size_t rowBytes = static_cast<size_t>(width) * k_RgbaBytes;
    std::vector<uint8_t> raw;
    // One extra byte per row for the filter: 480 x 320 needs (1920 + 1) * 320 = 614720 bytes.
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(k_FilterNone);
        const uint8_t* row = rgba + rowBytes * static_cast<size_t>(y);
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // The bound is the worst case for this input, so compress2 has room enough; it then sets size
    // to the bytes really used, and the second resize cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    out.resize(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), k_CompressionLevel) != Z_OK)
        return false;
    out.resize(size);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba) {
    std::vector<uint8_t> png;
    std::vector<uint8_t> idat;
    // The checks run left to right, so CompressedRows sees only positive sizes and a non-null
    // picture.
    if (width <= 0 || height <= 0 || !rgba || !CompressedRows(width, height, rgba, idat)) return png;
    png.assign(k_Signature, k_Signature + sizeof k_Signature);
    PutChunk(png, "IHDR", HeaderData(width, height));
    PutChunk(png, "IDAT", idat);
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const char* path, int width, int height, const uint8_t* rgba) {
    const std::vector<uint8_t> png = EncodePng(width, height, rgba);
    if (png.empty()) {
        std::fprintf(stderr, "Cannot encode a %d x %d picture as PNG\n", width, height);
        return false;
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "Cannot write %s: %s\n", path, std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing flushes what stdio still buffers, so a full disk may show only here. It runs even
    // after a short write, so the file is closed either way.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "Cannot write %s: %s\n", path, std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace platform
