// Sprite records laid out by hand, loaded through the real reader from a temporary application folder, and a
// renderer on the headless OpenGL ES context whose 2D batch the tests read back quad by quad before it flushes.
#pragma once

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/text/Sprite.h"
#include "app/Game.h"
#include "io/LZMAFile.h"
#include "io/TestFiles.h"
#include "platform/Platform.h"
#include "support/HeadlessGl.h"

// One sprite record as the pack stores it.
struct SpriteRecord {
    struct Module {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct FModule {
        int index = 0, ox = 0, oy = 0, flags = 0;  // flags without the index's high bits; they are added
    };
    struct Frame {
        int count = 0, first = 0;
    };
    struct AFrame {
        int frame = 0, ticks = 0, ox = 0, oy = 0, flags = 0;
    };
    struct Anim {
        int count = 0, first = 0;
    };
    std::vector<Module> modules;
    std::vector<FModule> fmodules;
    std::vector<Frame> frames;
    std::vector<AFrame> aframes;
    std::vector<Anim> anims;
    size_t padding = 0;  // bytes after the record that no field claims

    std::vector<uint8_t> Bytes() const {
        ::Bytes b;
        b.I16(7).I32(0x12345678);  // header, not used
        b.I16(static_cast<int32_t>(modules.size()));
        for (const Module& m : modules) b.I16(m.x).I16(m.y).I16(m.w).I16(m.h);
        b.I16(static_cast<int32_t>(fmodules.size()));
        for (const FModule& f : fmodules) {
            b.U8(f.index & 0xff).I16(f.ox).I16(f.oy).U8(static_cast<uint32_t>(f.flags | ((f.index >> 8) << 6)));
        }
        b.I16(static_cast<int32_t>(frames.size()));
        for (const Frame& f : frames) b.U8(static_cast<uint32_t>(f.count)).U8(0xee).I16(f.first);
        b.Fill(frames.size() * 4, 0xcc);
        b.I16(static_cast<int32_t>(aframes.size()));
        for (const AFrame& a : aframes) {
            b.U8(a.frame & 0xff).U8(static_cast<uint32_t>(a.ticks)).I16(a.ox).I16(a.oy);
            b.U8(static_cast<uint32_t>(a.flags | ((a.frame >> 8) << 6)));
        }
        b.I16(static_cast<int32_t>(anims.size()));
        for (const Anim& a : anims) b.I16(a.count).I16(a.first);
        b.Fill(padding, 0xab);
        return b.data();
    }
};

// Loads records from files of a temporary application folder.
class RecordFiles {
public:
    // The loader's result; the sprite keeps what it loaded.
    int Load(Sprite& sprite, const SpriteRecord& record, int atlasW = 64, int atlasH = 32) {
        const std::string name = "record" + std::to_string(m_next++) + ".bin";
        m_folder.Write(name.c_str(), record.Bytes());
        LZMAFile* reader = LZMAFile::Open(name.c_str());
        const int result = sprite.loadSprite(reader, 4, atlasW, atlasH, 0);
        LZMAFile::Close(reader);
        return result;
    }
    LZMAFile* Open(const char* name, const std::vector<uint8_t>& bytes) {
        m_folder.Write(name, bytes);
        return LZMAFile::Open(name);
    }

private:
    TestAppFolder m_folder;
    int m_next = 0;
};

// One quad of the batch, read back in landscape pixels: its top-left corner, size and corner texture
// coordinates (top-left, top-right, bottom-right, bottom-left).
struct QueuedQuad {
    int x = 0, y = 0, w = 0, h = 0;
    std::array<float, 8> uv{};
    std::array<uint8_t, 4> rgba{};
};

class SpriteRenderTest : public HeadlessGlTest {
protected:
    int QuadCount() const { return lib->m_2d.quadCount; }
    // Quad q as queued: vertices c0 c1 c2 c3 c0 c2, so c0..c3 are the first four minus one repeat.
    QueuedQuad Quad(int q) const {
        const int v0 = q * k_VertsPerQuad;
        const int corner[4] = {v0, v0 + 1, v0 + 2, v0 + 3};
        QueuedQuad out;
        out.x = lib->m_2d.quadPositions[2 * corner[0]];
        out.y = lib->m_2d.quadPositions[2 * corner[0] + 1];
        out.w = lib->m_2d.quadPositions[2 * corner[2]] - out.x;
        out.h = lib->m_2d.quadPositions[2 * corner[2] + 1] - out.y;
        for (int c = 0; c < 4; ++c) {
            out.uv[2 * c] = lib->m_2d.quadTexCoords[2 * corner[c]];
            out.uv[2 * c + 1] = lib->m_2d.quadTexCoords[2 * corner[c] + 1];
        }
        for (int c = 0; c < 4; ++c) out.rgba[c] = lib->m_2d.quadColors[c + 4 * v0];
        return out;
    }
    void Drop() { lib->m_2d.quadCount = 0; }

    RecordFiles files;
};
