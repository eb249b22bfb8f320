// The PNG reader: signature, chunks with their CRC checked, IHDR, the IDATs inflated as one stream, rows
// unfiltered (none, sub, up, average, Paeth).
#include "Png.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace z5test {

namespace {

// The CR LF pair and the lone LF in the signature change under a text-mode conversion, so a file
// mangled that way fails the very first comparison.
constexpr uint8_t k_Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int k_Channels = 4;
constexpr uint8_t k_ColourTypeRgba = 6;
// Bounds the buffers before anything is allocated: the largest picture takes 16384 * 16384 * 4
// bytes, which is 2^30, and its raw rows with their filter bytes still fit zlib's 32-bit lengths.
constexpr int k_MaxSide = 16384;

enum Filter : uint8_t { FILTER_NONE = 0, FILTER_SUB, FILTER_UP, FILTER_AVERAGE, FILTER_PAETH };

uint32_t U32(const uint8_t* p) {
    // PNG numbers are big-endian. Each byte is widened to unsigned before its shift, because a
    // byte of 0x80 or more shifted by 24 as a plain int would reach the sign bit.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint8_t Paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int dl = std::abs(p - left);
    const int du = std::abs(p - up);
    const int dul = std::abs(p - upLeft);
    // The neighbour nearest to left + up - upLeft wins, and ties go to left, then up, then upLeft;
    // another tie order would decode wrong pixels. For left 10, up 20, upLeft 12 the estimate is
    // 18, the distances are 8, 2 and 6, and up is chosen.
    if (dl <= du && dl <= dul) return static_cast<uint8_t>(left);
    return static_cast<uint8_t>(du <= dul ? up : upLeft);
}

bool Inflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // The output buffer already has the exact size the header implies, so one call must finish the
    // stream. A stream that is too long does not reach Z_STREAM_END, and one that is too short
    // leaves avail_out above zero; both count as failure.
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.avail_out == 0;
}

bool Unfilter(const std::vector<uint8_t>& raw, Image& image, std::string& error) {
    const size_t rowBytes = static_cast<size_t>(image.width) * k_Channels;
    image.rgba.assign(rowBytes * static_cast<size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        // A raw row is one filter byte followed by the pixel bytes. For a picture 2 pixels wide
        // rowBytes is 8, the stride is 9, and row 1 has its filter at raw[9] and its pixels from
        // raw[10].
        const uint8_t filter = raw[y * (rowBytes + 1)];
        const uint8_t* in = &raw[y * (rowBytes + 1) + 1];
        uint8_t* row = &image.rgba[y * rowBytes];
        const uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        for (size_t i = 0; i < rowBytes; ++i) {
            // Predictions read bytes already restored in the output, not the filtered input, so
            // rows must go top down and bytes left to right. Left means the same channel one pixel
            // back, hence 4 bytes; neighbours outside the picture count as 0.
            const int left = i >= k_Channels ? row[i - k_Channels] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= k_Channels ? above[i - k_Channels] : 0;
            int predicted = 0;
            switch (filter) {
                case FILTER_NONE:
                    predicted = 0;
                    break;
                case FILTER_SUB:
                    predicted = left;
                    break;
                case FILTER_UP:
                    predicted = up;
                    break;
                case FILTER_AVERAGE:
                    predicted = (left + up) / 2;
                    break;
                case FILTER_PAETH:
                    predicted = Paeth(left, up, upLeft);
                    break;
                default:
                    error = "unknown row filter " + std::to_string(filter);
                    return false;
            }
            // The sum wraps modulo 256, as the filters require: 250 plus a prediction of 10 gives
            // 4.
            row[i] = static_cast<uint8_t>(in[i] + predicted);
        }
    }
    return true;
}

bool ReadHeader(const uint8_t* data, uint32_t length, Image& image, std::string& error) {
    if (length != 13) {
        error = "IHDR is not 13 bytes";
        return false;
    }
    const uint32_t width = U32(data);
    const uint32_t height = U32(data + 4);
    // Checked while still unsigned, so a huge value cannot turn negative in the cast to int below.
    if (width == 0 || height == 0 || width > k_MaxSide || height > k_MaxSide) {
        error = "picture size out of range";
        return false;
    }
    // In order these are bit depth, colour type, compression, filter method and interlace.
    // Unfilter counts on them: it takes 4 bytes per pixel and one plain pass of rows.
    if (data[8] != 8 || data[9] != k_ColourTypeRgba || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        error = "not an 8-bit RGBA, non-interlaced PNG";
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return true;
}

}  // namespace

Rgba Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgba{};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

bool DecodePng(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
    // The result is cleared first and filled only at the very end, so a caller sees an empty image
    // after any failure.
    out = Image{};
    if (bytes.size() < sizeof k_Signature || std::memcmp(bytes.data(), k_Signature, sizeof k_Signature) != 0) {
        error = "no PNG signature";
        return false;
    }
    Image image;
    std::vector<uint8_t> compressed;
    bool ended = false;
    for (size_t at = sizeof k_Signature; !ended;) {
        // Twelve bytes is the smallest chunk: length, type and CRC with no data. This test also
        // keeps the subtraction in the next length check from going below zero.
        if (bytes.size() - at < 12) {
            error = "chunk cut short";
            return false;
        }
        const uint32_t length = U32(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            error = "chunk longer than the file";
            return false;
        }
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = type + 4;
        // The CRC covers the type and the data but not the length field, hence length + 4 starting
        // from the type.
        if (crc32(0L, type, length + 4) != U32(data + length)) {
            error = "chunk CRC mismatch";
            return false;
        }
        if (std::memcmp(type, "IHDR", 4) == 0 && !ReadHeader(data, length, image, error)) return false;
        // The compressed stream may be split between IDAT chunks at any byte, so the pieces are
        // joined before inflating. Chunks of other types only have their CRC checked.
        if (std::memcmp(type, "IDAT", 4) == 0) compressed.insert(compressed.end(), data, data + length);
        ended = std::memcmp(type, "IEND", 4) == 0;
        at += 12 + length;
    }
    if (image.Empty()) {
        error = "no IHDR";
        return false;
    }
    std::vector<uint8_t> raw((static_cast<size_t>(image.width) * k_Channels + 1) * static_cast<size_t>(image.height));
    if (!Inflate(compressed, raw)) {
        error = "picture data does not inflate to its size";
        return false;
    }
    if (!Unfilter(raw, image, error)) return false;
    out = std::move(image);
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened leaves the output as it was. An empty file counts as read, and
    // DecodePng then turns it down for its missing signature.
    if (!file) return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool LoadPng(const std::string& path, Image& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    return DecodePng(bytes, out, error);
}

}  // namespace z5test
