// Painting: every module becomes one quad of the renderer's 2D batch, textured from the sprite's atlas
// (texture id sprite index + 1 of the sprite's package). Frame modules place their module (or frame) by their
// offsets, mirrored and turned by the caller's flags, and add their own transform bits to it.
#include <array>
#include <utility>

#include "Lib3D/math/Vector.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/text/Sprite.h"

namespace {

constexpr int k_Corners = 4;
constexpr int k_Uv = 2;
constexpr int k_Xy = 2;
constexpr int k_WhiteRgb = -1;

using CornerUv = std::array<float, k_Corners * k_Uv>;

// Texture coordinates of the screen corners top-left, top-right, bottom-right, bottom-left for each
// combination of flip X, flip Y and rotate (the rotation ignores the flips).
CornerUv ModuleUv(const std::array<float, 4>& r, unsigned flags) {
    const float uL = r[0];
    const float vT = r[1];
    const float uR = r[0] + r[2];
    const float vB = r[1] - r[3];
    if ((flags & k_PaintRotate) != 0) {
        return {uL, vB, uL, vT, uR, vT, uR, vB};
    }
    switch (flags & (k_PaintFlipX | k_PaintFlipY)) {
        case k_PaintFlipX:
            return {uR, vT, uL, vT, uL, vB, uR, vB};
        case k_PaintFlipY:
            return {uL, vB, uR, vB, uR, vT, uL, vT};
        case k_PaintFlipX | k_PaintFlipY:
            return {uR, vB, uL, vB, uL, vT, uR, vT};
        default:
            return {uL, vT, uR, vT, uR, vB, uL, vB};
    }
}

// The screen size of a piece scaled from its offset, so that neighbouring pieces meet without gaps.
int ScaledSpan(float s, int offset, int size) {
    return static_cast<int>(s * static_cast<float>(offset + size)) - static_cast<int>(s * static_cast<float>(offset));
}

// Moves (x, y) by a record's offset as the caller's flags mirror and turn it.
void ApplyOffset(int& x, int& y, int ox, int oy, unsigned flags) {
    const int dx = (flags & k_PaintFlipX) != 0 ? -ox : ox;
    const int dy = (flags & k_PaintFlipY) != 0 ? -oy : oy;
    if ((flags & k_PaintRotate) == 0) {
        x += dx;
        y += dy;
    } else {
        y += dx;
        x += dy;
    }
}

// A flipped module is pulled back over its anchor, so that it mirrors about the frame's origin.
void PullBackFlipped(int& x, int& y, int w, int h, unsigned flags) {
    if ((flags & k_PaintRotate) == 0) {
        if ((flags & k_PaintFlipX) != 0) x -= w;
        if ((flags & k_PaintFlipY) != 0) y -= h;
    } else {
        if ((flags & k_PaintFlipX) != 0) y -= w;
        if ((flags & k_PaintFlipY) != 0) x -= h;
    }
}

}  // namespace

// --- Modules -----------------------------------------------------------------------------------------------------

void Sprite::PaintModule(int m, int x, int y, int, int, unsigned flags) {
    if (m_pLib == nullptr) return;
    m_pLib->Set2DTexture(m_spriteIndex + 1, m_subTexture, m_package);
    int w = m_moduleW[m];
    int h = m_moduleH[m];
    if ((flags & k_PaintRotate) != 0) std::swap(w, h);
    const CornerUv uv = ModuleUv(GetModuleUV(m), flags);
    m_pLib->paint2DModule(x, y, w, h, static_cast<int>(flags), uv.data(), m_color);
}

// Always white, whatever the sprite colour: the scaled pictures of the menus are never tinted.
void Sprite::PaintStretchedModule(int m, int x, int y, float sx, float sy, unsigned flags, int ox, int oy) {
    if (m_pLib == nullptr) return;
    m_pLib->Set2DTexture(m_spriteIndex + 1, m_subTexture, m_package);
    const int w = ScaledSpan(sx, ox, m_moduleW[m]);
    const int h = ScaledSpan(sy, oy, m_moduleH[m]);
    const CornerUv uv = ModuleUv(GetModuleUV(m), flags);
    m_pLib->paint2DModule(x, y, w, h, static_cast<int>(flags), uv.data(), k_WhiteRgb);
}

void Sprite::PaintModuleSkewed(int m, const int16_t* corners, unsigned flags) {
    if (m_pLib == nullptr) return;
    m_pLib->Set2DTexture(m_spriteIndex + 1, m_subTexture, m_package);
    const CornerUv uv = ModuleUv(GetModuleUV(m), 0);
    m_pLib->paint2DModuleCoords(corners, static_cast<int>(flags), uv.data());
}

void Sprite::PaintRotatedModule(int m, int x, int y, float angle) { PaintRotatedModuleAtPivot(m, x, y, 0, 0, angle); }

// The module's corners about its centre, turned about the pivot (relative to the centre) and moved to (x, y).
void Sprite::PaintRotatedModuleAtPivot(int m, int x, int y, int px, int py, float angle) {
    const int w = m_moduleW[m];
    const int h = m_moduleH[m];
    const int left = -(w >> 1);
    const int top = -(h >> 1);
    const int box[k_Corners * k_Xy] = {left, top, left + w, top, left + w, top + h, left, top + h};
    int16_t corners[k_Corners * k_Xy] = {};
    for (int c = 0; c < k_Corners; ++c) {
        Vector2d v(static_cast<float>(box[k_Xy * c] - px), static_cast<float>(box[k_Xy * c + 1] - py));
        Vector2d::RotateAsPoint(v, angle);
        corners[k_Xy * c] = static_cast<int16_t>(x + px + static_cast<int>(v.x));
        corners[k_Xy * c + 1] = static_cast<int16_t>(y + py + static_cast<int>(v.y));
    }
    PaintModuleSkewed(m, corners, 0);
}

// --- Frames ------------------------------------------------------------------------------------------------------

void Sprite::PaintFModule(int f, int i, int x, int y, unsigned flags) {
    const SpriteFModule& r = FModuleOf(f, i);
    const int index = r.Index();
    const unsigned combined = flags ^ (r.flags & k_PaintTransformMask);
    ApplyOffset(x, y, r.ox, r.oy, flags);
    if (r.NamesFrame()) {
        PaintFrame(index, x, y, combined);
        return;
    }
    PullBackFlipped(x, y, m_moduleW[index], m_moduleH[index], flags);
    PaintModule(index, x, y, 0, 0, combined);
}

void Sprite::PaintFrame(int f, int x, int y, unsigned flags, int) {
    if (f < 0) return;
    for (int i = 0; i < m_frameCount[f]; ++i) PaintFModule(f, i, x, y, flags);
}

// Offsets scale (truncated toward zero); a frame placed inside is painted at its own size.
void Sprite::PaintScaledFModule(int f, int i, int x, int y, unsigned flags, float s) {
    const SpriteFModule& r = FModuleOf(f, i);
    const int index = r.Index();
    const unsigned combined = flags ^ (r.flags & k_PaintTransformMask);
    ApplyOffset(x, y, static_cast<int>(static_cast<float>(r.ox) * s), static_cast<int>(static_cast<float>(r.oy) * s),
                flags);
    if (r.NamesFrame()) {
        PaintFrame(index, x, y, combined);
        return;
    }
    PullBackFlipped(x, y, m_moduleW[index], m_moduleH[index], flags);
    PaintStretchedModule(index, x, y, s, s, combined, r.ox, r.oy);
}

void Sprite::PaintScaledFrame(int f, int x, int y, unsigned flags, float s, int) {
    if (f < 0) return;
    for (int i = 0; i < m_frameCount[f]; ++i) PaintScaledFModule(f, i, x, y, flags, s);
}

// The animation frame's own offsets count only with k_PaintAFrameOffsets; the call's offsets always do.
void Sprite::PaintAFrame(int a, int k, int x, int y, unsigned flags, int ox, int oy) {
    const SpriteAFrame& r = m_aframes[m_animFirst[a] + k];
    if ((flags & k_PaintAFrameOffsets) != 0) {
        x += (flags & k_PaintFlipX) != 0 ? -r.ox : r.ox;
        y += (flags & k_PaintFlipY) != 0 ? -r.oy : r.oy;
    }
    PaintFrame(r.Frame(), x - ox, y - oy, flags ^ (r.flags & k_PaintTransformMask));
}
