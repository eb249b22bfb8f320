// The PNG writer of saved frames and the tests' reader.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/common/Png.h"
#include "support/HeadlessDriver.h"
#include "support/Png.h"

namespace {

// Checks the PNG reader against a file assembled chunk by chunk, and the writer against that
// reader. The small helpers append big-endian numbers and whole chunks to a byte vector, from
// which a picture using each row filter is built. Damaged copies of the same bytes then have to be
// refused. The writer's header is also compared byte for byte, so an error shared by writer and
// reader cannot hide there.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Lays out length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, which is why those two are joined first. The type must have at least four characters.
void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutU32(png, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutU32(png, static_cast<uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size()))));
}

// A 2 × 5 RGBA picture whose rows use the five filters in turn, laid out by hand.
std::vector<uint8_t> HandMadePng() {
    // Each row is its filter number and then two pixels of four bytes: 9 bytes a row, 45 in all.
    const std::vector<uint8_t> rows = {
        0, 10, 20, 30, 255, 40, 50, 60, 255,  // none
        1, 1,  2,  3,  0,   5,  5,  5,  0,    // sub
        2, 10, 10, 10, 10,  1,  1,  1,  1,    // up
        3, 2,  2,  2,  2,   3,  3,  3,  3,    // average
        4, 0,  0,  0,  0,   1,  1,  1,  1,    // Paeth
    };
    std::vector<uint8_t> deflated(compressBound(static_cast<uLong>(rows.size())));
    // Goes in as the room available and comes back as the bytes used, to which the vector is then
    // cut.
    uLongf size = static_cast<uLongf>(deflated.size());
    compress(deflated.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    deflated.resize(size);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width 2, height 5, 8 bits a channel, colour type 6 (RGBA), then the standard compression and
    // filter methods and no interlacing.
    PutChunk(png, "IHDR", {0, 0, 0, 2, 0, 0, 0, 5, 8, 6, 0, 0, 0});
    // Split over two IDAT chunks: the reader joins them.
    PutChunk(png, "IDAT", std::vector<uint8_t>(deflated.begin(), deflated.begin() + 5));
    // The split after 5 bytes always leaves something here, as a zlib stream has a 2-byte header
    // and a 4-byte checksum besides its data.
    PutChunk(png, "IDAT", std::vector<uint8_t>(deflated.begin() + 5, deflated.end()));
    PutChunk(png, "IEND", {});
    return png;
}

TEST(Png, ReaderUndoesEveryRowFilter) {
    z5test::Image image;
    std::string error;
    ASSERT_TRUE(z5test::DecodePng(HandMadePng(), image, error)) << error;
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 5);
    const struct {
        int x, y;
        // Red traced by hand: sub gives 1 + 5 = 6 from the left pixel, up gives 1 + 10 = 11 from
        // the row above. Average adds the halved sum rounded down, 2 + (0 + 11) / 2 = 7. Paeth
        // picks the nearest neighbour, here the one above: 1 + 10 = 11 for the second pixel.
        z5test::Rgba want;
    } cases[] = {
        {0, 0, {10, 20, 30, 255}}, {1, 0, {40, 50, 60, 255}}, {0, 1, {1, 2, 3, 0}}, {1, 1, {6, 7, 8, 0}},
        {0, 2, {11, 12, 13, 10}},  {1, 2, {7, 8, 9, 1}},      {0, 3, {7, 8, 8, 7}}, {1, 3, {10, 11, 11, 7}},
        {0, 4, {7, 8, 8, 7}},      {1, 4, {11, 12, 12, 8}},
    };
    for (const auto& c : cases) EXPECT_EQ(image.Pixel(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(Png, ReaderRefusesDamagedFiles) {
    const std::vector<uint8_t> good = HandMadePng();
    std::vector<uint8_t> badCrc = good;
    // Past the 8 signature bytes, 8 of length and type and 13 of data.
    badCrc[8 + 8 + 13] ^= 1;  // the IHDR CRC
    // Takes off the 12-byte IEND chunk, the last IDAT's CRC and the final 4 bytes of its data.
    std::vector<uint8_t> cut(good.begin(), good.end() - 20);
    std::vector<uint8_t> palette = good;
    palette[8 + 8 + 9] = 3;  // colour type: palette (its CRC no longer matches either)
    for (const auto& bytes : {badCrc, cut, palette, std::vector<uint8_t>{1, 2, 3}}) {
        z5test::Image image;
        std::string error;
        EXPECT_FALSE(z5test::DecodePng(bytes, image, error));
        EXPECT_FALSE(error.empty());
        // A refusal must not leave a partly decoded picture behind.
        EXPECT_TRUE(image.Empty());
    }
}

TEST(Png, WrittenPictureReadsBackTheSame) {
    std::vector<uint8_t> rgba(7 * 3 * 4);
    // The cast wraps at 256, and as 37 is odd all 84 bytes differ, so swapped channels, pixels or
    // rows would be noticed.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::vector<uint8_t> png = platform::EncodePng(7, 3, rgba.data());
    // Signature, then IHDR: length 13, width 7 and height 3 big-endian, 8-bit RGBA.
    const std::vector<uint8_t> head = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                       'R',  0,   0,   0,   7,    0,    0,    0,    3, 8, 6, 0,  0,   0};
    // Guards the range below, which would run past the end of a shorter file.
    ASSERT_GE(png.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(head.size())), head);

    const z5test::TempFolder folder;
    const std::string path = folder.File("picture.png");
    ASSERT_TRUE(platform::WritePng(path.c_str(), 7, 3, rgba.data()));
    z5test::Image image;
    std::string error;
    ASSERT_TRUE(z5test::LoadPng(path, image, error)) << error;
    EXPECT_EQ(image.width, 7);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.rgba, rgba);
    // The parent folders do not exist, and the writer reports failure instead of creating them.
    EXPECT_FALSE(platform::WritePng(folder.File("no/such/folder.png").c_str(), 7, 3, rgba.data()));
}

}  // namespace
