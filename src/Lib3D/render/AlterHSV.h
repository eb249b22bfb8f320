// Car paint recolouring: one CAlterHSV a mip level of a texture kept for painting. It holds the hue, saturation
// and value of every recolourable colour (each pixel of an RGBA texture, colours A and B of each PVRTC block) as
// they were loaded, so every paint change starts again from the loaded colours and a later paint replaces an
// earlier one. The texture data and the paint-zone mask are borrowed from the owning Texture.
#pragma once

#include <cstdint>
#include <memory>

class CAlterHSV {
public:
    struct TRgba {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        uint8_t a = 0;
    };
    struct THsv {
        float h = -1.0f;  // degrees in [0, 360); −1 for a grey or black
        float s = 0.0f;   // 0 to 1
        float v = 0.0f;   // 0 to 1
    };

    // RGBA8888 pixels, w × h of them (four bytes each); the last argument is not used.
    CAlterHSV(int32_t w, int32_t h, uint8_t* pixels, bool unused);
    // PVRTC blocks (8 bytes each), w × h of them in storage order.
    CAlterHSV(int32_t w, int32_t h, uint8_t* blocks);
    CAlterHSV(const CAlterHSV&) = delete;
    CAlterHSV& operator=(const CAlterHSV&) = delete;

    // Recolour the zone named by its reference hue (300 or 200; anything else changes nothing) in place:
    // AlterHSV the PVRTC block colours, AlterRGBA the masked pixels. The caller uploads the level afterwards.
    void AlterHSV(float hue, float saturation, float value, float zone);
    void AlterRGBA(float hue, float saturation, float value, float zone);

    // The zone mask (borrowed; null for none): one byte a block for PVRTC, one byte a group of four pixels
    // (two bits a pixel, pixel 0 in the low bits) for RGBA. MaskBytes is the length it must have.
    void SetMask(const uint8_t* mask) { m_pMask = mask; }
    int32_t MaskBytes() const;
    bool IsPvrtc() const { return m_pHsvB != nullptr; }

    static void RGBAtoHSV(const TRgba* rgba, THsv* hsv);
    static void HSVtoRGBA(const THsv* hsv, TRgba* rgba);  // leaves the alpha byte as it is
    // PVRTC block colours: colour A (isA) has bit 0 as its block's modulation-mode flag, which Decode ignores
    // and Encode leaves clear.
    static TRgba Decode(uint16_t word, bool isA);
    static uint16_t Encode(const TRgba& rgba, bool isA, bool opaque);

    // The recolour of one colour: new saturation and value, and the zone's hue swapped for the call's.
    static THsv ChangeColour(const THsv& c, float hue, float saturation, float value, float zone);

    // Loaded colours, one a pixel (RGBA) or one a block (colour A, and for PVRTC colour B), with the alpha of
    // each PVRTC colour beside it.
    std::unique_ptr<THsv[]> m_pHsvA;
    std::unique_ptr<uint8_t[]> m_pAlphaA;
    std::unique_ptr<THsv[]> m_pHsvB;  // null for RGBA
    std::unique_ptr<uint8_t[]> m_pAlphaB;
    uint8_t* m_pData = nullptr;        // the level's blocks or pixels, owned by the texture
    const uint8_t* m_pMask = nullptr;  // owned by the caller of Texture::SetMask
    int32_t m_nWidth = 0;              // blocks (PVRTC) or pixels (RGBA)
    int32_t m_nHeight = 0;
    int32_t m_nCount = 0;  // width × height

private:
    void AlterBlockColour(int32_t block, bool isA, float hue, float saturation, float value, float zone, bool checkHue);
};

// The zone number of a zone's reference hue, 0 for a hue that names no zone.
uint8_t PaintZoneOfHue(float zone);
