// Recolouring the kept colours of a car texture by paint zone.
#include "Lib3D/render/AlterHSV.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/LittleEndian.h"
#include "ids/TextureIds.h"

namespace {

// Repaints the parts of a texture that belong to one paint zone, for RGBA pixels or PVRTC blocks.
// A constructor converts each colour to hue, saturation and value and keeps the result; AlterHSV
// (blocks) or AlterRGBA (pixels) then picks the colours of the zone, shifts them with ChangeColour
// and writes them back into the caller's buffer. Every change starts from the colours kept at
// construction, so repeated calls do not add up. The buffer is not copied and has to outlive the
// object.
constexpr float k_ChannelMax = 255.0f;
constexpr float k_DegreesPerSector = 60.0f;
constexpr float k_SectorsPerDegree = 0.016666668f;  // 1 / 60 as the float the conversion multiplies by
constexpr float k_GreySaturation = 0.001f;          // below it a colour has no hue
constexpr float k_FullTurn = 360.0f;
// Marks black and grey, which have no hue; real hues run from 0 up to 360.
constexpr float k_NoHue = -1.0f;
// The value argument runs over [0, 2]: 1 keeps the brightness, the ends move it by ± 0.4.
constexpr float k_ValueCentre = 0.5f;
constexpr float k_ValueSpan = 0.8f;

// PVRTC block: a 32-bit modulation word, then colour A and colour B as u16.
constexpr int32_t k_BlockBytes = 8;
constexpr int32_t k_ColourAOffset = 4;
constexpr int32_t k_ColourBOffset = 6;
constexpr uint16_t k_OpaqueBit = 0x8000;
constexpr uint16_t k_ModeBit = 0x0001;
constexpr int32_t k_PixelsPerMaskByte = 4;
constexpr int32_t k_MaskBitsPerPixel = 2;
constexpr uint8_t k_MaskPixelBits = 0x3;
constexpr int32_t k_RgbaBytes = 4;

// The three channels of sector i of the hue circle, from v, p, q and t; any sector outside 1-4 is the one
// that wraps (HSVtoRGBA gives it (v, p, q), AlterRGBA (v, t, p) below 0 and from 6 up).
struct Sector {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};
// The default case serves hues that left the circle. A hue of -30 in HSVtoRGBA gives sector -1 and
// the same channels as sector 5. A hue of 390 in AlterRGBA gives sector 6 and the same channels as
// sector 0.
Sector SectorColour(int i, float v, float p, float q, float t, bool wrapAsRed) {
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        case 5:
            return {v, p, q};
        default:
            return wrapAsRed ? Sector{v, t, p} : Sector{v, p, q};
    }
}

uint8_t Truncated(float x) { return static_cast<uint8_t>(static_cast<int32_t>(x * k_ChannelMax)); }
// Rounds to the nearest step where Truncated cuts off: 0.5 is 127.5 of 255, which gives 128 here
// and 127 there. Blocks use the one and pixels the other, so the same colour can differ by a step.
uint8_t Rounded(float x) { return static_cast<uint8_t>(std::lrint(x * k_ChannelMax)); }

}  // namespace

uint8_t PaintZoneOfHue(float zone) {
    // The zone is named by its exact hue. Any other value gives 0, and both recolouring methods
    // then do nothing.
    if (zone == static_cast<float>(k_PaintZoneMainHue)) return k_PaintZoneMain;
    if (zone == static_cast<float>(k_PaintZoneTrimHue)) return k_PaintZoneTrim;
    return 0;
}

// --- Colour conversions --------------------------------------------------------------------------------------

void CAlterHSV::RGBAtoHSV(const TRgba* rgba, THsv* hsv) {
    const float r = static_cast<float>(rgba->r) / k_ChannelMax;
    const float g = static_cast<float>(rgba->g) / k_ChannelMax;
    const float b = static_cast<float>(rgba->b) / k_ChannelMax;
    const float v = std::max({r, g, b});
    hsv->v = v;
    // Black leaves here because the saturation below divides by v; grey leaves further down
    // because the hue divides by delta.
    if (v == 0.0f) {
        hsv->s = 0.0f;
        hsv->h = k_NoHue;
        return;
    }
    const float delta = v - std::min({r, g, b});
    hsv->s = delta / v;
    if (delta == 0.0f) {
        hsv->h = k_NoHue;
        return;
    }
    float h = 0.0f;
    if (r == v) {
        // For (200, 100, 50) the spread is 150, so s = 150 / 200 = 0.75 and the hue is 60 * 50 /
        // 150 = 20. With green and blue swapped it comes out as -20, which the last line turns
        // into 340.
        h = k_DegreesPerSector * ((g - b) / delta);
    } else if (g == v) {
        h = k_DegreesPerSector * (2.0f + (b - r) / delta);
    } else {
        h = k_DegreesPerSector * (4.0f + (r - g) / delta);
    }
    hsv->h = h < 0.0f ? h + k_FullTurn : h;
}

void CAlterHSV::HSVtoRGBA(const THsv* hsv, TRgba* rgba) {
    const float v = hsv->v;
    const float s = hsv->s;
    // The hue is not looked at for a grey, so the -1 mark does no harm here. Alpha is left for the
    // caller to set.
    if (s < k_GreySaturation) {
        rgba->r = rgba->g = rgba->b = Truncated(v);
        return;
    }
    const float e = hsv->h * k_SectorsPerDegree;
    const float i = std::floor(e);
    const float f = e - i;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    const Sector c = SectorColour(static_cast<int>(i), v, p, q, t, false);
    rgba->r = Truncated(c.r);
    rgba->g = Truncated(c.g);
    rgba->b = Truncated(c.b);
}

// Colour A has a 4-bit blue (opaque) or 3-bit blue (translucent) above its mode bit; colour B a full 5 or 4
// bits. Clearing bit 0 of A first lets both decode alike.
CAlterHSV::TRgba CAlterHSV::Decode(uint16_t word, bool isA) {
    if (isA) word = static_cast<uint16_t>(word & ~k_ModeBit);
    TRgba c;
    if ((word & k_OpaqueBit) != 0) {
        // The low bits are filled with zeros, so the brightest 5-bit channel becomes 31 << 3 =
        // 248, not 255. Encode shifts the same bits back out, which makes the pair lossless for an
        // unchanged colour.
        c.r = static_cast<uint8_t>(((word >> 10) & 0x1f) << 3);
        c.g = static_cast<uint8_t>(((word >> 5) & 0x1f) << 3);
        c.b = static_cast<uint8_t>((word & 0x1f) << 3);
        c.a = 0xff;
    } else {
        c.r = static_cast<uint8_t>(((word >> 8) & 0xf) << 4);
        c.g = static_cast<uint8_t>(((word >> 4) & 0xf) << 4);
        c.b = static_cast<uint8_t>((word & 0xf) << 4);
        c.a = static_cast<uint8_t>(((word >> 12) & 0x7) << 5);
    }
    return c;
}

uint16_t CAlterHSV::Encode(const TRgba& c, bool isA, bool opaque) {
    uint32_t word = 0;
    if (opaque) {
        word = k_OpaqueBit | ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
    } else {
        // Three alpha bits end at bit 14, so the opaque bit stays clear and the word still reads
        // as translucent.
        word = ((c.a >> 5) << 12) | ((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4);
    }
    // Bit 0 of colour A is not part of the colour; AlterBlockColour puts the old one back.
    if (isA) word &= ~uint32_t{k_ModeBit};
    return static_cast<uint16_t>(word);
}

CAlterHSV::THsv CAlterHSV::ChangeColour(const THsv& c, float hue, float saturation, float value, float zone) {
    THsv out;
    out.s = std::clamp(c.s + saturation, 0.0f, 1.0f);
    out.v = std::clamp(c.v + (value * k_ValueCentre - k_ValueCentre) * k_ValueSpan, 0.0f, 1.0f);
    // The distance from the zone's hue is carried over, which keeps the shading: a colour 5
    // degrees above the zone ends 5 degrees above the new hue. The sum is not wrapped and may fall
    // below 0 or pass 360.
    out.h = hue + (c.h - zone);
    return out;
}

// --- Construction ----------------------------------------------------------------------------------------------

CAlterHSV::CAlterHSV(int32_t w, int32_t h, uint8_t* pixels, bool)
    : m_pData(pixels), m_nWidth(w), m_nHeight(h), m_nCount(w * h) {
    // At least one element is allocated, so an empty image still gets a valid array.
    m_pHsvA.reset(new (std::nothrow) THsv[static_cast<size_t>(std::max(m_nCount, 1))]);
    if (!m_pHsvA || pixels == nullptr) {
        // With a count of 0 the recolouring loops have nothing to visit, so a failed construction
        // leaves an object that does nothing.
        m_nCount = 0;
        return;
    }
    for (int32_t i = 0; i < m_nCount; ++i) {
        const uint8_t* p = pixels + i * k_RgbaBytes;
        const TRgba c{p[0], p[1], p[2], p[3]};
        RGBAtoHSV(&c, &m_pHsvA[i]);
    }
}

CAlterHSV::CAlterHSV(int32_t w, int32_t h, uint8_t* blocks)
    : m_pData(blocks), m_nWidth(w), m_nHeight(h), m_nCount(w * h) {
    const size_t n = static_cast<size_t>(std::max(m_nCount, 1));
    m_pHsvA.reset(new (std::nothrow) THsv[n]);
    m_pHsvB.reset(new (std::nothrow) THsv[n]);
    m_pAlphaA.reset(new (std::nothrow) uint8_t[n]);
    m_pAlphaB.reset(new (std::nothrow) uint8_t[n]);
    if (!m_pHsvA || !m_pHsvB || !m_pAlphaA || !m_pAlphaB || blocks == nullptr) {
        m_nCount = 0;
        return;
    }
    for (int32_t i = 0; i < m_nCount; ++i) {
        const uint8_t* block = blocks + i * k_BlockBytes;
        const TRgba a = Decode(le::LoadU16(block + k_ColourAOffset), true);
        const TRgba b = Decode(le::LoadU16(block + k_ColourBOffset), false);
        RGBAtoHSV(&a, &m_pHsvA[i]);
        RGBAtoHSV(&b, &m_pHsvB[i]);
        // The alpha is kept apart because the converted colour has no place for it.
        m_pAlphaA[i] = a.a;
        m_pAlphaB[i] = b.a;
    }
}

// Blocks take a whole mask byte each, pixels two bits. Ten pixels give 10 / 4 = 2 bytes, so the
// last two have no mask and AlterRGBA leaves them alone as well.
int32_t CAlterHSV::MaskBytes() const { return IsPvrtc() ? m_nCount : m_nCount / k_PixelsPerMaskByte; }

// --- PVRTC ---------------------------------------------------------------------------------------------------

void CAlterHSV::AlterBlockColour(int32_t block, bool isA, float hue, float saturation, float value, float zone,
                                 bool checkHue) {
    const THsv& loaded = isA ? m_pHsvA[block] : m_pHsvB[block];
    if (checkHue) {
        const bool inWindow = loaded.h >= zone - k_PaintHueWindow && loaded.h <= zone + k_PaintHueWindow;
        // Without a mask the hue decides, and dark colours are left out. The test looks at the
        // loaded colour, so an earlier repaint does not move a colour out of its zone.
        if (!inWindow || loaded.v < k_PaintMinValue) return;
    }
    uint8_t* at = m_pData + block * k_BlockBytes + (isA ? k_ColourAOffset : k_ColourBOffset);
    const uint16_t old = le::LoadU16(at);
    const THsv changed = ChangeColour(loaded, hue, saturation, value, zone);
    TRgba rgba;
    HSVtoRGBA(&changed, &rgba);
    rgba.a = isA ? m_pAlphaA[block] : m_pAlphaB[block];
    // The form of the old word is kept, since opaque and translucent words divide their bits
    // differently.
    uint16_t word = Encode(rgba, isA, (old & k_OpaqueBit) != 0);
    if (isA) word = static_cast<uint16_t>(word | (old & k_ModeBit));
    le::StoreU16(at, word);
}

void CAlterHSV::AlterHSV(float hue, float saturation, float value, float zone) {
    const uint8_t zoneNumber = PaintZoneOfHue(zone);
    if (zoneNumber == 0 || !IsPvrtc()) return;
    const bool masked = m_pMask != nullptr;
    for (int32_t i = 0; i < m_nCount; ++i) {
        if (masked && m_pMask[i] != zoneNumber) continue;
        // Without a mask each of the two colours is judged by its own hue, so a block may have
        // only one of them changed.
        AlterBlockColour(i, true, hue, saturation, value, zone, !masked);
        AlterBlockColour(i, false, hue, saturation, value, zone, !masked);
    }
}

// --- RGBA ------------------------------------------------------------------------------------------------------

void CAlterHSV::AlterRGBA(float hue, float saturation, float value, float zone) {
    const uint8_t zoneNumber = PaintZoneOfHue(zone);
    // Pixels are recoloured only through a mask; there is no fallback to the hue as there is for
    // blocks.
    if (zoneNumber == 0 || m_pMask == nullptr || IsPvrtc()) return;
    const int32_t groups = m_nCount / k_PixelsPerMaskByte;
    for (int32_t g = 0; g < groups; ++g) {
        for (int32_t k = 0; k < k_PixelsPerMaskByte; ++k) {
            // The lowest two bits belong to the first pixel of the group: a byte of 0x09 puts
            // pixel 0 in zone 1, pixel 1 in zone 2 and the other two in none.
            if (((m_pMask[g] >> (k * k_MaskBitsPerPixel)) & k_MaskPixelBits) != zoneNumber) continue;
            const int32_t pixel = g * k_PixelsPerMaskByte + k;
            const THsv c = ChangeColour(m_pHsvA[pixel], hue, saturation, value, zone);
            uint8_t* p = m_pData + pixel * k_RgbaBytes;
            if (c.s < k_GreySaturation) {
                // Only the three colour bytes are written, here and below, so the pixel keeps its
                // alpha.
                p[0] = p[1] = p[2] = Rounded(c.v);
                continue;
            }
            // A hue shifted below 0 is held at 0 instead of wrapping, so the sector is never
            // negative here.
            const float e = std::max(0.0f, c.h) / k_DegreesPerSector;
            const float i = std::floor(e);
            const float f = e - i;
            const float pv = c.v * (1.0f - c.s);
            const float q = c.v * (1.0f - c.s * f);
            const float t = c.v * (1.0f - c.s * (1.0f - f));
            const Sector s = SectorColour(static_cast<int>(i), c.v, pv, q, t, true);
            p[0] = Rounded(s.r);
            p[1] = Rounded(s.g);
            p[2] = Rounded(s.b);
        }
    }
}
