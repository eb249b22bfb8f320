/*
 * Packs paint zone pictures into two-bit masks with their smaller levels and gathers them into one
 * table. Each picture is validated, packed at full size, then repeatedly halved and packed again
 * down to 2 × 2 pixels. The library adds the race records, the menu records and an empty entry,
 * and stops at the first bad picture.
 */
#include "formats/PaintMaskWriter.h"

#include <array>
#include <cstdio>

#include "formats/BarWriter.h"

namespace {

constexpr int32_t k_PixelsPerByte = 4;
constexpr int32_t k_BitsPerPixel = 2;
constexpr uint8_t k_MaxZone = 3;

bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// Four pixels a byte, pixel 0 in bits 0-1.
void PackLevel(const std::vector<uint8_t>& zones, ByteWriter& out) {
    // Reads four zones a step, so the level's length must be a multiple of four; power-of-two
    // sides from 2 up ensure that. Zones 1, 2, 0, 3 pack to 1 + 8 + 0 + 192 = 201.
    for (size_t i = 0; i < zones.size(); i += k_PixelsPerByte) {
        uint8_t byte = 0;
        for (int32_t k = 0; k < k_PixelsPerByte; ++k) {
            byte = static_cast<uint8_t>(byte | zones[i + static_cast<size_t>(k)] << (k * k_BitsPerPixel));
        }
        out.U8(byte);
    }
}

// A pixel of the next level takes the zone most of its four source pixels have; the first of them wins a tie.
std::vector<uint8_t> HalfLevel(const std::vector<uint8_t>& zones, int32_t side) {
    const int32_t half = side / 2;
    std::vector<uint8_t> out(static_cast<size_t>(half * half));
    for (int32_t y = 0; y < half; ++y) {
        for (int32_t x = 0; x < half; ++x) {
            std::array<uint8_t, 4> four{};
            for (int32_t k = 0; k < 4; ++k) {
                four[static_cast<size_t>(k)] = zones[static_cast<size_t>((2 * y + k / 2) * side + 2 * x + k % 2)];
            }
            uint8_t best = four[0];
            int32_t bestCount = 0;
            for (uint8_t z : four) {
                int32_t count = 0;
                for (uint8_t other : four) count += other == z;
                // The strict comparison keeps the earlier zone on equal counts: 1, 2, 2, 1 gives
                // 1.
                if (count > bestCount) best = z, bestCount = count;
            }
            out[static_cast<size_t>(y * half + x)] = best;
        }
    }
    return out;
}

}  // namespace

// A side of 4 gives 16 + 4 + 1 = 21.
int32_t PaintMaskBytes(int32_t side) {
    int32_t bytes = 0;
    for (int32_t s = side; s >= 1; s /= 2) bytes += s * s;
    return bytes;
}

bool PaintMaskRecord(const PaintZones& zones, Bytes& out) {
    const int32_t w = zones.width;
    if (w < 2 || !IsPowerOfTwo(w) || zones.zones.size() != static_cast<size_t>(w) * static_cast<size_t>(w)) {
        std::fprintf(stderr, "paint mask: a %d-pixel mask with %zu zones is not a square power of two\n", w,
                     zones.zones.size());
        return false;
    }
    // A larger zone would spill into the bits of the neighbouring pixels.
    for (uint8_t z : zones.zones) {
        if (z > k_MaxZone) {
            std::fprintf(stderr, "paint mask: zone %u does not fit two bits\n", z);
            return false;
        }
    }
    // Level i of the mask covers a picture of 2 s_i × 2 s_i pixels, s_i = s / 2^i; the last is 2 × 2, 1 byte.
    const int32_t side = w / 2;
    // The byte count is written before the levels and must equal what the loop packs: for width 8,
    // side 4, the levels take 16, 4 and 1 bytes, the announced 21.
    ByteWriter w8;
    w8.I32(side);
    w8.I32(PaintMaskBytes(side));
    std::vector<uint8_t> level = zones.zones;
    for (int32_t pixels = w; pixels >= 2; pixels /= 2) {
        PackLevel(level, w8);
        // Halving stops at 2 × 2, since a single pixel could not fill a packed byte.
        if (pixels > 2) level = HalfLevel(level, pixels);
    }
    out = w8.Take();
    return true;
}

bool WritePaintMaskLibrary(const std::vector<PaintZones>& race, const std::vector<PaintZones>& menu, Bytes& out) {
    // Equal lengths let a menu mask be found from its race mask: with 10 of each, race entry 3
    // pairs with entry 13.
    if (race.size() != menu.size()) {
        std::fprintf(stderr, "paint mask: %zu race masks but %zu menu masks\n", race.size(), menu.size());
        return false;
    }
    BarTable table(BarKind::Wide);
    for (const auto* list : {&race, &menu}) {
        for (const PaintZones& z : *list) {
            Bytes record;
            if (!PaintMaskRecord(z, record)) return false;
            table.Add(std::move(record));
        }
    }
    table.Add({});  // closes the table
    return table.Serialise(out);
}
