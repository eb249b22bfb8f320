// Sprite life and the loader of one sprite record of a sprite pack (little-endian, counts int16):
//   header      int16, int32 (not used)
//   modules     count (> 0), then count × {int16 x, y, w, h}: rectangles of the atlas in pixels
//   fmodules    count, then count × {u8 index low bits, int16 ox, int16 oy, u8 flags}
//   frames      count, then count × {u8 fmodule count, u8 not used, u16 first fmodule}, then count × 4 bytes
//   aframes     count, then count × {u8 frame low bits, u8 ticks, int16 ox, int16 oy, u8 flags}
//   animations  count, then count × {int16 aframe count (one byte of it), int16 first aframe}
// The record is checked whole before it is kept, so painting never meets an index outside the sprite.
#include "Lib3D/text/Sprite.h"

#include <new>

#include "Lib3D/render/Lib3D.h"
#include "io/LZMAFile.h"

namespace {

constexpr int k_FrameTailBytes = 4;  // the unused second table of the frames, 4 bytes a frame
constexpr uint32_t k_ByteMask = 0xff;

template <typename T>
std::unique_ptr<T[]> NewArray(int n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(n)]());
}

uint8_t ReadByte(LZMAFile& reader) { return static_cast<uint8_t>(reader.readChar() & k_ByteMask); }

// A count of the record; a negative count is an empty list.
int ReadCount(LZMAFile& reader) {
    const int n = reader.readShort();
    return n > 0 ? n : 0;
}

float Ratio(int value, int whole) { return static_cast<float>(value) / static_cast<float>(whole); }

}  // namespace

Sprite::Sprite() : m_pLib(g_pLib3D) {}

Sprite::~Sprite() { FreeSprite(); }

void Sprite::FreeSprite() {
    m_nModules = 0;
    m_moduleW.reset();
    m_moduleH.reset();
    m_uL.reset();
    m_vT.reset();
    m_du.reset();
    m_dv.reset();
    m_nFrames = 0;
    m_frameCount.reset();
    m_frameFirst.reset();
    m_nFModules = 0;
    m_fmodules.reset();
    m_nAnims = 0;
    m_animCount.reset();
    m_animFirst.reset();
    m_nAFrames = 0;
    m_aframes.reset();
}

int Sprite::loadSprite(LZMAFile* reader, int spriteIndex, int atlasWidth, int atlasHeight, int package) {
    FreeSprite();
    m_spriteIndex = spriteIndex;
    m_atlasWidth = atlasWidth > 0 ? atlasWidth : 1;
    m_atlasHeight = atlasHeight > 0 ? atlasHeight : 1;
    m_package = package;
    if (reader == nullptr) {
        return k_SpriteErrNoModules;
    }
    reader->readShort();  // header, not used
    reader->readInt();
    int result = ReadModules(*reader);
    if (result == 0) result = ReadFModules(*reader);
    if (result == 0) result = ReadFrames(*reader);
    if (result == 0) result = ReadAFrames(*reader);
    if (result == 0) result = ReadAnimations(*reader);
    if (result == 0) result = CheckIndices();
    if (result == 0) result = CheckNesting();
    if (result != 0) {
        FreeSprite();
    }
    return result;
}

// Sizes are kept in pixels, rectangles as atlas fractions; the module's position in pixels is not kept.
int Sprite::ReadModules(LZMAFile& reader) {
    const int n = reader.readShort();
    if (n <= 0) {
        return k_SpriteErrNoModules;
    }
    m_moduleW = NewArray<uint16_t>(n);
    m_moduleH = NewArray<uint16_t>(n);
    m_uL = NewArray<float>(n);
    m_vT = NewArray<float>(n);
    m_du = NewArray<float>(n);
    m_dv = NewArray<float>(n);
    if (!m_moduleW || !m_moduleH || !m_uL || !m_vT || !m_du || !m_dv) {
        return k_SpriteErrModuleSizes;
    }
    m_nModules = n;
    for (int m = 0; m < n; ++m) {
        const int x = reader.readShort();
        const int y = reader.readShort();
        const int w = reader.readShort();
        const int h = reader.readShort();
        m_moduleW[m] = static_cast<uint16_t>(w);
        m_moduleH[m] = static_cast<uint16_t>(h);
        m_uL[m] = Ratio(x, m_atlasWidth);
        m_vT[m] = Ratio(m_atlasHeight - y, m_atlasHeight);
        m_du[m] = Ratio(w, m_atlasWidth);
        m_dv[m] = Ratio(h, m_atlasHeight);
    }
    return 0;
}

int Sprite::ReadFModules(LZMAFile& reader) {
    const int n = ReadCount(reader);
    if (n == 0) {
        return 0;
    }
    m_fmodules = NewArray<SpriteFModule>(n);
    if (!m_fmodules) {
        return k_SpriteErrFModules;
    }
    m_nFModules = n;
    for (int i = 0; i < n; ++i) {
        SpriteFModule& r = m_fmodules[i];
        r.indexLow = ReadByte(reader);
        r.ox = reader.readShort();
        r.oy = reader.readShort();
        r.flags = ReadByte(reader);
    }
    return 0;
}

int Sprite::ReadFrames(LZMAFile& reader) {
    const int n = ReadCount(reader);
    if (n == 0) {
        return 0;
    }
    m_frameCount = NewArray<uint8_t>(n);
    if (!m_frameCount) {
        return k_SpriteErrFrameCounts;
    }
    m_frameFirst = NewArray<uint16_t>(n);
    if (!m_frameFirst) {
        return k_SpriteErrFrameFirsts;
    }
    m_nFrames = n;
    for (int f = 0; f < n; ++f) {
        m_frameCount[f] = ReadByte(reader);
        ReadByte(reader);  // not used
        m_frameFirst[f] = static_cast<uint16_t>(reader.readShort());
    }
    reader.skip(n * k_FrameTailBytes);
    return 0;
}

int Sprite::ReadAFrames(LZMAFile& reader) {
    const int n = ReadCount(reader);
    if (n == 0) {
        return 0;
    }
    m_aframes = NewArray<SpriteAFrame>(n);
    if (!m_aframes) {
        return k_SpriteErrAFrames;
    }
    m_nAFrames = n;
    for (int k = 0; k < n; ++k) {
        SpriteAFrame& r = m_aframes[k];
        r.frameLow = ReadByte(reader);
        r.ticks = ReadByte(reader);
        r.ox = reader.readShort();
        r.oy = reader.readShort();
        r.flags = ReadByte(reader);
    }
    return 0;
}

int Sprite::ReadAnimations(LZMAFile& reader) {
    const int n = ReadCount(reader);
    if (n == 0) {
        return 0;
    }
    m_animCount = NewArray<uint8_t>(n);
    if (!m_animCount) {
        return k_SpriteErrAnimCounts;
    }
    m_animFirst = NewArray<uint16_t>(n);
    if (!m_animFirst) {
        return k_SpriteErrAnimFirsts;
    }
    m_nAnims = n;
    for (int a = 0; a < n; ++a) {
        m_animCount[a] = static_cast<uint8_t>(reader.readShort());
        m_animFirst[a] = static_cast<uint16_t>(reader.readShort());
    }
    return 0;
}

// --- Checks ------------------------------------------------------------------------------------------------------

int Sprite::CheckIndices() const {
    for (int i = 0; i < m_nFModules; ++i) {
        const SpriteFModule& r = m_fmodules[i];
        const int limit = r.NamesFrame() ? m_nFrames : m_nModules;
        if (r.Index() >= limit) {
            return k_SpriteErrBadIndex;
        }
    }
    for (int f = 0; f < m_nFrames; ++f) {
        if (m_frameFirst[f] + m_frameCount[f] > m_nFModules) {
            return k_SpriteErrBadIndex;
        }
    }
    for (int k = 0; k < m_nAFrames; ++k) {
        if (m_aframes[k].Frame() >= m_nFrames) {
            return k_SpriteErrBadIndex;
        }
    }
    for (int a = 0; a < m_nAnims; ++a) {
        if (m_animFirst[a] + m_animCount[a] > m_nAFrames) {
            return k_SpriteErrBadIndex;
        }
    }
    return 0;
}

// Depth-first over the frames that frames place, each frame visited once: a frame met again while it is still
// being walked is a loop; a frame's depth is one more than the deepest frame it places.
int Sprite::CheckNesting() const {
    enum : uint8_t { k_Unvisited, k_OnPath, k_Done };
    if (m_nFrames == 0) {
        return 0;
    }
    std::unique_ptr<uint8_t[]> state = NewArray<uint8_t>(m_nFrames);
    std::unique_ptr<uint8_t[]> depth = NewArray<uint8_t>(m_nFrames);
    if (!state || !depth) {
        return k_SpriteErrFrameCounts;
    }
    // The walk keeps its own stack of {frame, next frame module to look at}; it is never deeper than the
    // allowed nesting plus the frame that breaks it.
    struct Step {
        int frame = 0;
        int next = 0;
    };
    std::array<Step, k_MaxFrameNesting + 2> stack{};
    for (int root = 0; root < m_nFrames; ++root) {
        if (state[root] != k_Unvisited) continue;
        int top = 0;
        stack[0] = Step{root, 0};
        state[root] = k_OnPath;
        while (top >= 0) {
            Step& step = stack[static_cast<size_t>(top)];
            if (step.next == m_frameCount[step.frame]) {
                state[step.frame] = k_Done;
                const uint8_t done = depth[step.frame];
                --top;
                if (top >= 0) {
                    const int parent = stack[static_cast<size_t>(top)].frame;
                    if (done + 1 > depth[parent]) depth[parent] = static_cast<uint8_t>(done + 1);
                    if (depth[parent] > k_MaxFrameNesting) return k_SpriteErrTooDeep;
                }
                continue;
            }
            const SpriteFModule& r = m_fmodules[m_frameFirst[step.frame] + step.next];
            ++step.next;
            if (!r.NamesFrame()) continue;
            const int child = r.Index();
            if (state[child] == k_OnPath) return k_SpriteErrFrameLoop;
            if (state[child] == k_Done) {
                if (depth[child] + 1 > depth[step.frame]) depth[step.frame] = static_cast<uint8_t>(depth[child] + 1);
                if (depth[step.frame] > k_MaxFrameNesting) return k_SpriteErrTooDeep;
                continue;
            }
            if (top + 1 > k_MaxFrameNesting) return k_SpriteErrTooDeep;
            ++top;
            stack[static_cast<size_t>(top)] = Step{child, 0};
            state[child] = k_OnPath;
        }
    }
    return 0;
}
