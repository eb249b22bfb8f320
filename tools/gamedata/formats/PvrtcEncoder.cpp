/*
 * Compresses RGBA pixels to PVRTC blocks and wraps the levels in a PVR header. EncodePvrtcLevel
 * works in two passes over a grid fixed by GeometryOf: ChooseColours first gives each block its
 * two colours, then Modulation picks a weight for each pixel. The second pass needs the first to
 * be complete, because Spread blends the colours of neighbouring blocks, also across the picture's
 * edges. Blocks are kept row by row while encoding and move to Morton order only when their bytes
 * are stored. EncodePvrtc repeats this for each mipmap level, shrinking the previous level with
 * HalfSize.
 */
#include "formats/PvrtcEncoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "ids/TextureIds.h"

namespace {

constexpr int32_t k_BlockHeight = 4;
constexpr int32_t k_MinHeight = 8;
constexpr int32_t k_Channels = 4;
constexpr uint16_t k_OpaqueBit = 0x8000;
constexpr uint32_t k_PvrTag = 0x21525650;  // "PVR!"
constexpr uint32_t k_SurfaceCount = 1;
// Modulation weights in eighths of colour B: the standard 4-bit table, and 2 bits' all-or-nothing.
constexpr std::array<int32_t, 4> k_Weights4 = {0, 3, 5, 8};
constexpr std::array<int32_t, 2> k_Weights2 = {0, 8};
constexpr int32_t k_WeightFull = 8;

struct Geometry {
    bool twoBpp = false;
    int32_t blockW = 4;
    int32_t nx = 0;  // blocks across and down
    int32_t ny = 0;
    int32_t width = 0;  // the stored grid in pixels
    int32_t height = 0;
};

// The minimum sizes keep at least two blocks each way: 8 / 4 at 4 bits, 16 / 8 at 2 bits, and 8 /
// 4 down. A 4 × 4 picture at 4 bits is therefore stored as an 8 × 8 grid of 2 × 2 blocks, which
// Picture fills by repetition.
Geometry GeometryOf(int32_t w, int32_t h, PvrtcBits bits) {
    Geometry g;
    g.twoBpp = bits == PvrtcBits::Two;
    g.blockW = g.twoBpp ? 8 : 4;
    g.width = std::max(w, g.twoBpp ? 16 : 8);
    g.height = std::max(h, k_MinHeight);
    g.nx = g.width / g.blockW;
    g.ny = g.height / k_BlockHeight;
    return g;
}

// Rounds down, which is exact for the powers of two used here: 8 gives 3.
int32_t Log2(int32_t n) {
    int32_t bits = 0;
    while ((1 << (bits + 1)) <= n) ++bits;
    return bits;
}

// Row and column bits interleaved, the row bit lowest, as far as the smaller side goes; the rest above.
int32_t MortonIndex(int32_t bx, int32_t by, int32_t nx, int32_t ny) {
    // With nx = 4 and ny = 2 one bit is shared. Block (3, 1) gets row bit 1 and column bit 2,
    // making 3; the remaining column bit adds 1 << 2, so its index is 7, the last of the eight.
    const int32_t shared = Log2(std::min(nx, ny));
    int32_t index = 0;
    for (int32_t bit = 0; bit < shared; ++bit) {
        index |= ((by >> bit) & 1) << (2 * bit);
        index |= ((bx >> bit) & 1) << (2 * bit + 1);
    }
    // On a square grid both coordinates are used up by the loop and the rest is 0.
    const int32_t rest = nx > ny ? bx >> shared : by >> shared;
    return index | (rest << (2 * shared));
}

// The remainder of a negative number is negative in C++, so n is added before the second
// remainder: -1 in a grid of 4 gives -1, then 3.
int32_t Wrap(int32_t i, int32_t n) { return ((i % n) + n) % n; }

// Maps 0-255 to 0-levels, rounding to the nearest step: 128 with 31 levels is (3968 + 127) / 255 =
// 16. The argument is the highest result, not the number of steps.
int32_t Quantise(int32_t v, int32_t levels) { return (v * levels + 127) / 255; }

using Colour = std::array<int32_t, k_Channels>;  // 5-bit channels, as the decoder works in

// Blue has only four bits in colour A, so its top bit is repeated below to fill the five-bit
// range: 15 becomes 31 and 8 becomes 17. The fourth channel is a constant that Spread does not
// read.
Colour FiveBitsA(uint16_t w) {
    const int32_t b4 = (w >> 1) & 0xf;
    return {(w >> 10) & 0x1f, (w >> 5) & 0x1f, (b4 << 1) | (b4 >> 3), 0xf};
}
Colour FiveBitsB(uint16_t w) { return {(w >> 10) & 0x1f, (w >> 5) & 0x1f, w & 0x1f, 0xf}; }

// The picture over the stored grid: pixel (x, y) repeats the picture when the grid is larger.
class Picture {
public:
    // Keeps the pointer without copying, so the pixels must outlive the object.
    Picture(const uint8_t* rgba, int32_t w, int32_t h) : m_rgba(rgba), m_w(w), m_h(h) {}
    const uint8_t* At(int32_t x, int32_t y) const {
        return m_rgba +
               (static_cast<size_t>(y % m_h) * static_cast<size_t>(m_w) + static_cast<size_t>(x % m_w)) * k_Channels;
    }

private:
    const uint8_t* m_rgba = nullptr;
    int32_t m_w = 0;
    int32_t m_h = 0;
};

struct BlockColours {
    uint16_t a = 0;
    uint16_t b = 0;
};

// Brightness times 1000, at most 255000. The mean is kept in the same scale, so the comparison
// needs no division per pixel.
int32_t Luma(const uint8_t* p) { return 299 * p[0] + 587 * p[1] + 114 * p[2]; }

// Colour A from the block's pixels at or below its mean brightness, colour B from those above (each the whole
// block's mean when it has none).
BlockColours ChooseColours(const Picture& pic, const Geometry& g, int32_t bx, int32_t by) {
    const int32_t x0 = bx * g.blockW;
    const int32_t y0 = by * k_BlockHeight;
    int64_t meanLuma = 0;
    for (int32_t y = 0; y < k_BlockHeight; ++y)
        for (int32_t x = 0; x < g.blockW; ++x) meanLuma += Luma(pic.At(x0 + x, y0 + y));
    // The mean is rounded down, yet the darkest pixel can't lie above it, so the low group has at
    // least one pixel.
    meanLuma /= g.blockW * k_BlockHeight;
    std::array<int64_t, 3> low{};
    std::array<int64_t, 3> high{};
    int32_t lows = 0;
    int32_t highs = 0;
    for (int32_t y = 0; y < k_BlockHeight; ++y) {
        for (int32_t x = 0; x < g.blockW; ++x) {
            const uint8_t* p = pic.At(x0 + x, y0 + y);
            // The strict comparison puts pixels equal to the mean in the low group; a block of one
            // brightness has no high pixels at all.
            const bool isHigh = Luma(p) > meanLuma;
            auto& sum = isHigh ? high : low;
            for (size_t c = 0; c < 3; ++c) sum[c] += p[c];
            (isHigh ? highs : lows) += 1;
        }
    }
    // A flat block takes the same mean for both colours, which also keeps the division below from
    // having a zero count.
    if (highs == 0) high = low, highs = lows;
    if (lows == 0) low = high, lows = highs;
    const auto mean = [](const std::array<int64_t, 3>& s, int32_t n, size_t c) {
        // Adding half the count rounds to the nearest value: a sum of 10 over 4 pixels gives 12 /
        // 4 = 3.
        return static_cast<uint8_t>((s[c] + n / 2) / n);
    };
    return {PvrtcOpaqueColourA(mean(low, lows, 0), mean(low, lows, 1), mean(low, lows, 2)),
            PvrtcOpaqueColourB(mean(high, highs, 0), mean(high, highs, 1), mean(high, highs, 2))};
}

// Colours A and B at a pixel as the decoder spreads them: bilinear between the four block centres around it,
// wrapping, in 8-bit channels.
void Spread(const std::vector<BlockColours>& blocks, const Geometry& g, int32_t x, int32_t y, Colour& a, Colour& b) {
    // Moves the origin to the centre of block (0, 0), so that the quotient names the centre up and
    // left of the pixel and the remainder is the distance from it.
    const int32_t qx = x - g.blockW / 2;
    const int32_t qy = y - k_BlockHeight / 2;
    // Rounds down for negative values too, where plain division would round towards zero. With
    // blocks 4 wide, pixel 0 has qx = -2, giving bx = -1 and fx = 2, halfway between the last
    // block and the first.
    const int32_t bx = qx >= 0 ? qx / g.blockW : -((g.blockW - 1 - qx) / g.blockW);
    const int32_t by = qy >= 0 ? qy / k_BlockHeight : -((k_BlockHeight - 1 - qy) / k_BlockHeight);
    const int32_t fx = qx - bx * g.blockW;
    const int32_t fy = qy - by * k_BlockHeight;
    const auto at = [&](int32_t cx, int32_t cy) -> const BlockColours& {
        return blocks[static_cast<size_t>(Wrap(cy, g.ny) * g.nx + Wrap(cx, g.nx))];
    };
    // Coordinates here may be -1 or one past the last block; the lookup wraps them to the opposite
    // edge.
    const BlockColours* corner[4] = {&at(bx, by), &at(bx + 1, by), &at(bx, by + 1), &at(bx + 1, by + 1)};
    // The four weights add up to the block's area. With blocks 4 wide, fx = 2 and fy = 0 they are
    // 8, 8, 0 and 0, out of 16.
    const int32_t weight[4] = {(g.blockW - fx) * (k_BlockHeight - fy), fx * (k_BlockHeight - fy), (g.blockW - fx) * fy,
                               fx * fy};
    const int32_t area = g.blockW * k_BlockHeight;
    Colour sumA{};
    Colour sumB{};
    for (int32_t k = 0; k < 4; ++k) {
        const Colour ca = FiveBitsA(corner[k]->a);
        const Colour cb = FiveBitsB(corner[k]->b);
        for (size_t c = 0; c < 3; ++c) {
            sumA[c] += ca[c] * weight[k];
            sumB[c] += cb[c] * weight[k];
        }
    }
    for (size_t c = 0; c < 3; ++c) {
        // Removes the area and widens five bits to eight in one step, so the fraction of the blend
        // isn't lost in between. Multiplying by 33 / 4 equals repeating the top bits: a full 31
        // over area 16 is 496 × 33 / 64 = 255.
        a[c] = sumA[c] * 33 / (4 * area);
        b[c] = sumB[c] * 33 / (4 * area);
    }
}

// The weight index nearest the pixel's colour; the lowest index wins a tie.
template <size_t N>
uint32_t NearestWeight(const std::array<int32_t, N>& weights, const Colour& a, const Colour& b, const uint8_t* p) {
    uint32_t best = 0;
    // Negative means that no weight has been tried yet, so the first one is taken whatever its
    // error.
    int64_t bestError = -1;
    for (size_t i = 0; i < N; ++i) {
        int64_t error = 0;
        for (size_t c = 0; c < 3; ++c) {
            // Mixes in whole eighths and drops the fraction: from 0 to 255, weight 3 gives 765 / 8
            // = 95. The error is then measured on red, green and blue; the pixel's alpha has no
            // part in it.
            const int32_t mixed = (a[c] * (k_WeightFull - weights[i]) + b[c] * weights[i]) / k_WeightFull;
            const int64_t d = mixed - p[c];
            error += d * d;
        }
        if (bestError < 0 || error < bestError) {
            bestError = error;
            best = static_cast<uint32_t>(i);
        }
    }
    return best;
}

// 4 bits: two bits a pixel, row by row. 2 bits, standard mode: one bit a pixel, row by row.
uint32_t Modulation(const std::vector<BlockColours>& blocks, const Picture& pic, const Geometry& g, int32_t bx,
                    int32_t by) {
    uint32_t word = 0;
    int32_t shift = 0;
    // Both modes fill the word exactly: 16 pixels of two bits or 32 pixels of one.
    const int32_t bitsPerPixel = g.twoBpp ? 1 : 2;
    for (int32_t y = 0; y < k_BlockHeight; ++y) {
        for (int32_t x = 0; x < g.blockW; ++x, shift += bitsPerPixel) {
            const int32_t px = bx * g.blockW + x;
            const int32_t py = by * k_BlockHeight + y;
            Colour a{};
            Colour b{};
            // Compares against the blended colours at this pixel, not the block's own pair, since
            // the blend is what the decoder will mix.
            Spread(blocks, g, px, py, a, b);
            const uint32_t index = g.twoBpp ? NearestWeight(k_Weights2, a, b, pic.At(px, py))
                                            : NearestWeight(k_Weights4, a, b, pic.At(px, py));
            // The first pixel takes the lowest bits. At 4 bits, pixel (1, 1) of a block is the
            // sixth and starts at bit 10.
            word |= index << shift;
        }
    }
    return word;
}

// Averages each 2 × 2 square, alpha included. A side of 1 stays 1, so long thin pictures keep
// shrinking along the other side.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& rgba, int32_t w, int32_t h) {
    const int32_t hw = std::max(w / 2, 1);
    const int32_t hh = std::max(h / 2, 1);
    std::vector<uint8_t> out(static_cast<size_t>(hw * hh * k_Channels));
    for (int32_t y = 0; y < hh; ++y) {
        for (int32_t x = 0; x < hw; ++x) {
            for (int32_t c = 0; c < k_Channels; ++c) {
                int32_t sum = 0;
                for (int32_t dy = 0; dy < 2; ++dy)
                    for (int32_t dx = 0; dx < 2; ++dx) {
                        // When a side is already 1 the second sample would fall outside the
                        // picture; clamping counts the same pixel twice instead, and the divisor
                        // stays 4.
                        const int32_t sx = std::min(2 * x + dx, w - 1);
                        const int32_t sy = std::min(2 * y + dy, h - 1);
                        sum += rgba[static_cast<size_t>((sy * w + sx) * k_Channels + c)];
                    }
                out[static_cast<size_t>((y * hw + x) * k_Channels + c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace

uint16_t PvrtcOpaqueColourA(uint8_t r, uint8_t g, uint8_t b) {
    // Blue is rounded to four bits and shifted up by one, which leaves bit 0 clear; white becomes
    // 0xfffe.
    return static_cast<uint16_t>(k_OpaqueBit | Quantise(r, 31) << 10 | Quantise(g, 31) << 5 | Quantise(b, 15) << 1);
}

uint16_t PvrtcOpaqueColourB(uint8_t r, uint8_t g, uint8_t b) {
    // Blue keeps all five bits here, so white becomes 0xffff.
    return static_cast<uint16_t>(k_OpaqueBit | Quantise(r, 31) << 10 | Quantise(g, 31) << 5 | Quantise(b, 31));
}

Bytes EncodePvrtcLevel(const uint8_t* rgba, int32_t w, int32_t h, PvrtcBits bits) {
    const Geometry g = GeometryOf(w, h, bits);
    const Picture pic(rgba, w, h);
    // All colours are chosen before any block is written, as a block's weights depend on its
    // neighbours' colours.
    std::vector<BlockColours> blocks(static_cast<size_t>(g.nx * g.ny));  // row by row
    for (int32_t by = 0; by < g.ny; ++by)
        for (int32_t bx = 0; bx < g.nx; ++bx)
            blocks[static_cast<size_t>(by * g.nx + bx)] = ChooseColours(pic, g, bx, by);

    // Eight bytes a block: the 32-bit modulation word, then colours A and B.
    std::vector<uint8_t> stored(static_cast<size_t>(g.nx * g.ny * 8));
    for (int32_t by = 0; by < g.ny; ++by) {
        for (int32_t bx = 0; bx < g.nx; ++bx) {
            ByteWriter block;
            const BlockColours& c = blocks[static_cast<size_t>(by * g.nx + bx)];
            block.U32(Modulation(blocks, pic, g, bx, by));
            block.U16(c.a);
            block.U16(c.b);
            // The source order is row by row, the target order Morton; the index is unique to each
            // block, so the whole buffer gets filled.
            std::copy(block.Data().begin(), block.Data().end(),
                      stored.begin() + static_cast<std::ptrdiff_t>(MortonIndex(bx, by, g.nx, g.ny) * 8));
        }
    }
    return stored;
}

Bytes EncodePvrtc(const uint8_t* rgba, int32_t w, int32_t h, PvrtcBits bits, bool mipmaps) {
    const bool twoBpp = bits == PvrtcBits::Two;
    std::vector<Bytes> levels;
    levels.push_back(EncodePvrtcLevel(rgba, w, h, bits));
    if (mipmaps) {
        std::vector<uint8_t> level(rgba, rgba + static_cast<size_t>(w * h * k_Channels));
        // An 8 × 2 picture adds 4 × 1, 2 × 1 and 1 × 1; a 1 × 1 picture adds nothing.
        for (int32_t lw = w, lh = h; lw > 1 || lh > 1;) {
            // Must run before the sides are halved, because HalfSize takes the size of the source.
            level = HalfSize(level, lw, lh);
            lw = std::max(lw / 2, 1);
            lh = std::max(lh / 2, 1);
            levels.push_back(EncodePvrtcLevel(level.data(), lw, lh, bits));
        }
    }
    // Counts level data without the header. Small levels still take the minimum grid: 8 × 8 at 4
    // bits with mipmaps has four levels of 32 bytes, 128 in all.
    size_t dataBytes = 0;
    for (const Bytes& l : levels) dataBytes += l.size();

    ByteWriter out;
    out.U32(k_PvrHeaderBytes);
    // Height comes before width in this header.
    out.U32(static_cast<uint32_t>(h));
    out.U32(static_cast<uint32_t>(w));
    out.U32(static_cast<uint32_t>(levels.size() - 1));  // levels after the first
    out.U32((twoBpp ? k_PvrType2Bpp : k_PvrType4Bpp) | (mipmaps ? k_PvrFlagMipmaps : 0u));
    out.U32(static_cast<uint32_t>(dataBytes));
    out.U32(twoBpp ? 2u : 4u);
    out.U32(0);  // red, green and blue masks: not used by compressed types
    out.U32(0);
    out.U32(0);
    out.U32(0);  // alpha mask: opaque
    out.U32(k_PvrTag);
    out.U32(k_SurfaceCount);
    for (const Bytes& l : levels) out.Append(l);
    return out.Take();
}
