// Sizes and rectangles of modules, frame modules, frames and animation frames, in pixels.
#include <algorithm>

#include "Lib3D/text/Sprite.h"

namespace {

constexpr int k_NoMinimum = 1000;  // the start of the frame rectangle's minimum search
constexpr uint32_t k_U16Mask = 0xffff;

}  // namespace

void Sprite::GetModuleRect(int* rect, int m, int x, int y, int) const {
    rect[0] = x;
    rect[1] = y;
    rect[2] = x + m_moduleW[m];
    rect[3] = y + m_moduleH[m];
}

int Sprite::GetFrameModuleWidth(int f, int i) const {
    const int m = FModuleOf(f, i).Index();
    return ValidModule(m) ? m_moduleW[m] : 0;
}

int Sprite::GetFrameModuleHeight(int f, int i) const {
    const int m = FModuleOf(f, i).Index();
    return ValidModule(m) ? m_moduleH[m] : 0;
}

// A frame module that names a frame still takes the size of the module of the same number; where there is no
// such module it counts as a point.
void Sprite::GetFModuleRect(int* rect, int f, int i) const {
    const SpriteFModule& r = FModuleOf(f, i);
    rect[0] = r.ox;
    rect[1] = r.oy;
    rect[2] = r.ox + GetFrameModuleWidth(f, i);
    rect[3] = r.oy + GetFrameModuleHeight(f, i);
}

// The minimum and the extent grow together, each extent measured from the minimum as lowered so far; a frame
// without modules keeps the search's start and has no size.
void Sprite::ComputeFrameRect(int* rect, int f, int x, int y, unsigned flags, int ox, int oy) const {
    int minX = k_NoMinimum;
    int minY = k_NoMinimum;
    int width = 0;
    int height = 0;
    for (int i = 0; i < m_frameCount[f]; ++i) {
        int r[4] = {0, 0, 0, 0};
        GetFModuleRect(r, f, i);
        minX = std::min(minX, r[0]);
        minY = std::min(minY, r[1]);
        if (r[2] > minX + width) width = r[2] - minX;
        if (r[3] > minY + height) height = r[3] - minY;
    }
    const bool flipX = (flags & k_PaintFlipX) != 0;
    const bool flipY = (flags & k_PaintFlipY) != 0;
    int dx = 0;
    int dy = 0;
    if ((flags & k_PaintRotate) == 0) {
        dx = flipX ? minX + width + ox : ox - minX;
        dy = flipY ? minY + height + oy : oy - minY;
    } else {
        dx = flipY ? minY + height + ox : ox - minY;
        dy = flipX ? minX + width + oy : oy - minX;
    }
    rect[0] = x - dx;
    rect[1] = y - dy;
    rect[2] = x - dx + width;
    rect[3] = y - dy + height;
}

void Sprite::ComputeFrameSize(int f, int& w, int& h) const {
    int rect[4] = {0, 0, 0, 0};
    ComputeFrameRect(rect, f, 0, 0, 0, 0, 0);
    w = rect[2] - rect[0];
    h = rect[3] - rect[1];
}

int Sprite::GetAFrameX(int a, int k) const {
    return static_cast<int>(static_cast<uint32_t>(m_aframes[m_animFirst[a] + k].ox) & k_U16Mask);
}

int Sprite::GetAFrameY(int a, int k) const {
    return static_cast<int>(static_cast<uint32_t>(m_aframes[m_animFirst[a] + k].oy) & k_U16Mask);
}

int Sprite::GetAFrameWidth(int a, int k) const {
    int w = 0;
    int h = 0;
    ComputeFrameSize(m_aframes[m_animFirst[a] + k].Frame(), w, h);
    return w;
}

int Sprite::GetAFrameHeight(int a, int k) const {
    int w = 0;
    int h = 0;
    ComputeFrameSize(m_aframes[m_animFirst[a] + k].Frame(), w, h);
    return h;
}

void Sprite::ComputeAFrameRect(int* rect, int a, int k, int x, int y, int, int, int) const {
    rect[0] = x;
    rect[1] = y;
    rect[2] = x + GetAFrameWidth(a, k);
    rect[3] = y + GetAFrameHeight(a, k);
}

void Sprite::FillCurveWithFModules(int f, int* xs, int* ys, int count) const {
    const int n = std::min(count, static_cast<int>(m_frameCount[f]));
    for (int i = 0; i < n; ++i) {
        xs[i] = FModuleOf(f, i).ox;
        ys[i] = FModuleOf(f, i).oy;
    }
}
