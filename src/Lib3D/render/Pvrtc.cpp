// The PVRTC decoder: block colours to 5-bit channels (4-bit alpha), modulation weights in eighths, then one
// pass over the pixels.
#include "Lib3D/render/Pvrtc.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/LittleEndian.h"

namespace pvrtc {

namespace {

constexpr int32_t k_Channels = 4;  // r, g, b, a
constexpr int32_t k_Alpha = 3;
constexpr uint16_t k_OpaqueBit = 0x8000;
constexpr uint32_t k_ModeBit = 0x1;
constexpr int32_t k_WeightFull = 8;    // modulation weights are eighths of colour B
constexpr int8_t k_WeightUnset = -1;   // a 2-bpp pixel whose weight comes from its neighbours
constexpr int32_t k_PunchWeight = 14;  // 4-bpp punch-through: weight 4 and alpha 0
constexpr std::array<int8_t, 4> k_StandardWeights = {0, 3, 5, 8};
constexpr std::array<int8_t, 4> k_PunchWeights = {0, 4, k_PunchWeight, 8};
// 2-bpp interpolated blocks: how a pixel that is not stored takes its weight.
enum Fill : uint8_t { FILL_NONE = 0, FILL_FOUR = 1, FILL_ACROSS = 2, FILL_DOWN = 3 };
constexpr uint32_t k_FillChoiceBit = 1u << 20;  // the centre stored pixel's low bit: down (1) or across (0)
constexpr uint32_t k_FillCentreHigh = 1u << 21;

using Colour = std::array<int32_t, k_Channels>;

// Four bits to five by repeating the top bit, three to five by repeating the top two.
int32_t Widen4(uint32_t x) { return static_cast<int32_t>((x << 1) | (x >> 3)); }
int32_t Widen3(uint32_t x) { return static_cast<int32_t>((x << 2) | (x >> 1)); }

Colour ColourA(uint16_t w) {
    if ((w & k_OpaqueBit) != 0) {
        return {(w >> 10) & 0x1f, (w >> 5) & 0x1f, Widen4((w >> 1) & 0xf), 0xf};
    }
    return {Widen4((w >> 8) & 0xf), Widen4((w >> 4) & 0xf), Widen3((w >> 1) & 0x7),
            static_cast<int32_t>(((w >> 12) & 0x7) << 1)};
}

Colour ColourB(uint16_t w) {
    if ((w & k_OpaqueBit) != 0) {
        return {(w >> 10) & 0x1f, (w >> 5) & 0x1f, w & 0x1f, 0xf};
    }
    return {Widen4((w >> 8) & 0xf), Widen4((w >> 4) & 0xf), Widen4(w & 0xf),
            static_cast<int32_t>(((w >> 12) & 0x7) << 1)};
}

struct Block {
    uint32_t modulation = 0;
    uint32_t mode = 0;
    Colour a{};
    Colour b{};
};

int32_t Log2(int32_t n) {
    int32_t bits = 0;
    while ((1 << (bits + 1)) <= n) ++bits;
    return bits;
}

int32_t Wrap(int32_t i, int32_t n) { return ((i % n) + n) % n; }

// The decoding state of one level.
class Level {
public:
    Level(const uint8_t* data, int32_t w, int32_t h, bool twoBpp)
        : m_twoBpp(twoBpp),
          m_blockW(BlockWidth(twoBpp)),
          m_nx(StoredWidth(w, twoBpp) / m_blockW),
          m_ny(StoredHeight(h) / k_BlockHeight),
          m_width(m_nx * m_blockW),
          m_height(m_ny * k_BlockHeight),
          m_blocks(static_cast<size_t>(m_nx * m_ny)),
          m_weights(static_cast<size_t>(m_width * m_height), 0),
          m_fill(static_cast<size_t>(m_nx * m_ny), FILL_NONE) {
        for (int32_t i = 0; i < m_nx * m_ny; ++i) {
            const uint8_t* p = data + i * k_BlockBytes;
            const uint32_t colours = le::LoadU32(p + 4);
            Block& b = m_blocks[static_cast<size_t>(i)];
            b.modulation = le::LoadU32(p);
            b.mode = colours & k_ModeBit;
            b.a = ColourA(static_cast<uint16_t>(colours & 0xffff));
            b.b = ColourB(static_cast<uint16_t>(colours >> 16));
        }
    }

    void Run(int32_t w, int32_t h, uint8_t* rgba) {
        UnpackWeights();
        if (m_twoBpp) FillWeights();
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                WritePixel(x, y, rgba + (y * w + x) * k_Channels);
            }
        }
    }

private:
    const Block& At(int32_t bx, int32_t by) const {
        return m_blocks[static_cast<size_t>(BlockIndex(Wrap(bx, m_nx), Wrap(by, m_ny), m_nx, m_ny))];
    }
    int8_t& Weight(int32_t x, int32_t y) {
        return m_weights[static_cast<size_t>(Wrap(y, m_height) * m_width + Wrap(x, m_width))];
    }

    void UnpackWeights() {
        for (int32_t by = 0; by < m_ny; ++by) {
            for (int32_t bx = 0; bx < m_nx; ++bx) {
                if (m_twoBpp) {
                    Unpack2Bpp(bx, by);
                } else {
                    Unpack4Bpp(bx, by);
                }
            }
        }
    }

    // Two bits a pixel, row by row; an interpolating block (mode 1) reads them as punch-through weights.
    void Unpack4Bpp(int32_t bx, int32_t by) {
        const Block& b = At(bx, by);
        const auto& table = b.mode != 0 ? k_PunchWeights : k_StandardWeights;
        uint32_t bits = b.modulation;
        for (int32_t y = 0; y < k_BlockHeight; ++y) {
            for (int32_t x = 0; x < m_blockW; ++x, bits >>= 2) {
                Weight(bx * m_blockW + x, by * k_BlockHeight + y) = table[bits & 0x3];
            }
        }
    }

    // Mode 0: one bit a pixel, row by row, all A or all B. Mode 1: two bits for each pixel of the chequer
    // (x + y even), the others filled from their neighbours. Pixel 0's low bit says whether the fill is from
    // one direction only, and then the centre stored pixel's (x 4, y 2) low bit which one; both pixels then
    // take their high bit twice.
    void Unpack2Bpp(int32_t bx, int32_t by) {
        const Block& b = At(bx, by);
        uint32_t bits = b.modulation;
        const int32_t x0 = bx * m_blockW;
        const int32_t y0 = by * k_BlockHeight;
        if (b.mode == 0) {
            for (int32_t y = 0; y < k_BlockHeight; ++y) {
                for (int32_t x = 0; x < m_blockW; ++x, bits >>= 1) {
                    Weight(x0 + x, y0 + y) = static_cast<int8_t>((bits & 1) != 0 ? k_WeightFull : 0);
                }
            }
            return;
        }
        Fill fill = FILL_FOUR;
        if ((bits & 1) != 0) {
            fill = (bits & k_FillChoiceBit) != 0 ? FILL_DOWN : FILL_ACROSS;
            bits = (bits & k_FillCentreHigh) != 0 ? (bits | k_FillChoiceBit) : (bits & ~k_FillChoiceBit);
        }
        bits = (bits & 0x2) != 0 ? (bits | 0x1) : (bits & ~0x1u);
        m_fill[static_cast<size_t>(by * m_nx + bx)] = fill;
        for (int32_t y = 0; y < k_BlockHeight; ++y) {
            for (int32_t x = 0; x < m_blockW; ++x) {
                if (((x ^ y) & 1) != 0) {
                    Weight(x0 + x, y0 + y) = k_WeightUnset;
                    continue;
                }
                Weight(x0 + x, y0 + y) = k_StandardWeights[bits & 0x3];
                bits >>= 2;
            }
        }
    }

    // Unset pixels sit between stored ones (the chequer runs on across blocks, block sizes being even).
    void FillWeights() {
        for (int32_t y = 0; y < m_height; ++y) {
            for (int32_t x = 0; x < m_width; ++x) {
                if (Weight(x, y) != k_WeightUnset) continue;
                const size_t block = static_cast<size_t>((y / k_BlockHeight) * m_nx + x / m_blockW);
                const auto fill = static_cast<Fill>(m_fill[block]);
                const int32_t across = Weight(x - 1, y) + Weight(x + 1, y);
                const int32_t down = Weight(x, y - 1) + Weight(x, y + 1);
                int32_t w = 0;
                if (fill == FILL_ACROSS) {
                    w = (across + 1) / 2;
                } else if (fill == FILL_DOWN) {
                    w = (down + 1) / 2;
                } else {
                    w = (across + down + 2) / 4;
                }
                Weight(x, y) = static_cast<int8_t>(w);
            }
        }
    }

    // Colours A and B at a pixel: bilinear between the four block centres around it, in 5-bit channels
    // (4-bit alpha) scaled by the block area, then widened to 8 bits by repeating the top bits.
    void Interpolate(int32_t x, int32_t y, Colour& a, Colour& b) const {
        const int32_t qx = x - m_blockW / 2;
        const int32_t qy = y - k_BlockHeight / 2;
        const int32_t bx = qx >= 0 ? qx / m_blockW : -((m_blockW - 1 - qx) / m_blockW);
        const int32_t by = qy >= 0 ? qy / k_BlockHeight : -((k_BlockHeight - 1 - qy) / k_BlockHeight);
        const int32_t fx = qx - bx * m_blockW;
        const int32_t fy = qy - by * k_BlockHeight;
        const Block* corner[4] = {&At(bx, by), &At(bx + 1, by), &At(bx, by + 1), &At(bx + 1, by + 1)};
        const int32_t weight[4] = {(m_blockW - fx) * (k_BlockHeight - fy), fx * (k_BlockHeight - fy),
                                   (m_blockW - fx) * fy, fx * fy};
        const int32_t area = m_blockW * k_BlockHeight;
        for (int32_t c = 0; c < k_Channels; ++c) {
            int32_t sumA = 0;
            int32_t sumB = 0;
            for (int32_t k = 0; k < 4; ++k) {
                sumA += corner[k]->a[static_cast<size_t>(c)] * weight[k];
                sumB += corner[k]->b[static_cast<size_t>(c)] * weight[k];
            }
            // 5 bits × 33 / 4 and 4 bits × 17 repeat the top bits into the low ones.
            a[static_cast<size_t>(c)] = c == k_Alpha ? sumA * 17 / area : sumA * 33 / (4 * area);
            b[static_cast<size_t>(c)] = c == k_Alpha ? sumB * 17 / area : sumB * 33 / (4 * area);
        }
    }

    void WritePixel(int32_t x, int32_t y, uint8_t* out) {
        Colour a{};
        Colour b{};
        Interpolate(x, y, a, b);
        int32_t weight = Weight(x, y);
        const bool punch = weight == k_PunchWeight;
        if (punch) weight = k_PunchWeight - 10;
        for (int32_t c = 0; c < k_Channels; ++c) {
            const auto i = static_cast<size_t>(c);
            out[c] = static_cast<uint8_t>((a[i] * (k_WeightFull - weight) + b[i] * weight) / k_WeightFull);
        }
        if (punch) out[k_Alpha] = 0;
    }

    bool m_twoBpp = false;
    int32_t m_blockW = 0;
    int32_t m_nx = 0;
    int32_t m_ny = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<Block> m_blocks;
    std::vector<int8_t> m_weights;  // eighths of colour B a pixel; k_PunchWeight marks punch-through
    std::vector<uint8_t> m_fill;    // a Fill a block
};

}  // namespace

int32_t BlockWidth(bool twoBpp) { return twoBpp ? k_BlockWidth2Bpp : k_BlockWidth4Bpp; }

int32_t StoredWidth(int32_t w, bool twoBpp) { return std::max(w, twoBpp ? k_MinWidth2Bpp : k_MinWidth4Bpp); }

int32_t StoredHeight(int32_t h) { return std::max(h, k_MinHeight); }

int32_t LevelBytes(int32_t w, int32_t h, int32_t bpp, bool twoBpp) {
    return (StoredWidth(w, twoBpp) * StoredHeight(h) * bpp + 7) / 8;
}

// Bits of the row and column interleave, the row bit lowest, as far as the smaller side goes; the larger side's
// remaining bits follow above.
int32_t BlockIndex(int32_t bx, int32_t by, int32_t nx, int32_t ny) {
    const int32_t shared = Log2(std::min(nx, ny));
    int32_t index = 0;
    for (int32_t bit = 0; bit < shared; ++bit) {
        index |= ((by >> bit) & 1) << (2 * bit);
        index |= ((bx >> bit) & 1) << (2 * bit + 1);
    }
    const int32_t rest = nx > ny ? bx >> shared : by >> shared;
    return index | (rest << (2 * shared));
}

void Decode(const uint8_t* blocks, int32_t w, int32_t h, bool twoBpp, uint8_t* rgba) {
    Level level(blocks, w, h, twoBpp);
    level.Run(w, h, rgba);
}

}  // namespace pvrtc
