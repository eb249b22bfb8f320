// Texture packs on the headless platform's OpenGL ES context in this process: a package written into a fresh
// application folder, registered with the package registry and the texture library, a renderer to draw with,
// and texture entries laid out field by field.
#pragma once

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "app/Game.h"
#include "core/Singleton.h"
#include "ids/PackageLibs.h"
#include "io/GamePackageMgr.h"
#include "io/TestFiles.h"
#include "platform/Platform.h"
#include "support/HeadlessGl.h"

namespace tex {

struct Entry {
    uint16_t id = 0;
    std::vector<uint8_t> data;
    uint8_t size = 0;
};

// Library 9 over the given textures: the table, then the textures' data, the size block, nothing for the
// closing entry.
inline std::vector<uint8_t> PackBytes(const std::vector<Entry>& textures) {
    const int n = static_cast<int>(textures.size()) + 2;
    Bytes b;
    b.I16(n);
    int64_t offset = 0;
    for (const Entry& e : textures) {
        b.I32(offset).I16(e.id);
        offset += static_cast<int64_t>(e.data.size());
    }
    b.I32(offset).I16(65534);
    b.I32(offset + n - 2).I16(65535);
    for (const Entry& e : textures) b.Append(e.data);
    for (const Entry& e : textures) b.U8(e.size);
    return b.data();
}

// An RGBA entry: width, height, format, unused, byte count, pixels.
inline std::vector<uint8_t> RgbaEntry(int w, int h, int format, const std::vector<uint8_t>& pixels,
                                      int64_t count = -1) {
    Bytes b;
    b.I16(w).I16(h).I16(format).I16(0).I32(count >= 0 ? count : static_cast<int64_t>(pixels.size()));
    return b.Append(pixels).data();
}

inline std::vector<uint8_t> Repeat(int times, const std::vector<uint8_t>& pixel) {
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

struct PvrHeader {
    uint32_t headerSize = 52;
    uint32_t width = 8;
    uint32_t height = 8;
    uint32_t mipCount = 0;
    uint32_t flags = 0x19;
    uint32_t bpp = 4;
    uint32_t alphaMask = 0;
};

// A PVRTC entry: the entry header (its sides are replaced by the PVR header's), the byte count, the 52-byte
// header and the level data.
inline std::vector<uint8_t> PvrEntry(const PvrHeader& h, const std::vector<uint8_t>& levels) {
    Bytes pvr;
    pvr.I32s({h.headerSize, h.height, h.width, h.mipCount, h.flags, static_cast<int64_t>(levels.size()), h.bpp, 0, 0, 0,
              h.alphaMask, 0x21525650, 1});
    pvr.Append(levels);
    Bytes b;
    b.I16(1).I16(1).I16(5).I16(0).I32(static_cast<int64_t>(pvr.size())).Append(pvr.data());
    return b.data();
}

// Blocks alike: modulation word, colour A, colour B.
inline std::vector<uint8_t> PvrBlocks(int count, uint32_t modulation, uint16_t a, uint16_t b) {
    Bytes out;
    for (int i = 0; i < count; ++i) out.I32(modulation).I16(a).I16(b);
    return out.data();
}

class TextureTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (HasFatalFailure()) return;
        texLib = std::make_unique<TexturesLibrary>();
        g_pTexLib = texLib.get();
    }
    void TearDown() override {
        CSingleton<GamePackageMgr>::GetInstance()->FreeAllData();
        g_pTexLib = nullptr;
        texLib.reset();
        HeadlessGlTest::TearDown();
    }

    // Writes a package whose library 9 is `library` and registers it as package 0; the registration's result
    // for the texture pack.
    int Register(const std::vector<uint8_t>& library) {
        std::vector<std::vector<uint8_t>> libs(k_PackageLibCount);
        libs[LIB_TEXTURES] = library;
        folder.Write("pack.bar", Package(libs));
        // Without a game the registry leaves the (empty) configuration library alone.
        g_pTexLib = nullptr;
        const int bound =
            game.WithoutGame([] { return CSingleton<GamePackageMgr>::GetInstance()->Package_Register("pack.bar"); });
        g_pTexLib = texLib.get();
        EXPECT_EQ(bound, 0);
        return texLib->Package_Register(0);
    }
    int Register(const std::vector<Entry>& textures) { return Register(PackBytes(textures)); }

    // Flags and loads one entry of package 0.
    int Load(uint16_t id, bool keepData = false) {
        const int index = texLib->SetTexFlags(id, k_TexFlagNeeded, 0);
        return texLib->LoadTexture(index, 0, keepData);
    }
    Texture* TextureOf(uint16_t id) {
        CTextureInfo* info = texLib->GetTexture(id, 0);
        return info != nullptr ? info->m_pTexture : nullptr;
    }

    // Draws the whole texture over the picture's top-left 200 × 200 pixels and reads the picture back.
    std::vector<uint8_t> Draw(Texture* t) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        lib->BeginRendering();
        lib->SetBlending(GX_BLEND_OFF, GL_ONE, GL_ZERO);
        lib->SetAlphaTest(GL_ALWAYS, 0);
        lib->SetCulling(0);
        lib->EnableLighting(false);
        lib->DrawTexture(t, 0, 0, 200, 200, 0, 0, t->m_nWidth, t->m_nHeight, t->m_nWidth, t->m_nHeight, 0);
        lib->EndRendering();
        std::vector<uint8_t> surface(static_cast<size_t>(platform::k_SurfaceWidth * platform::k_SurfaceHeight * 4));
        glReadPixels(0, 0, platform::k_SurfaceWidth, platform::k_SurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     surface.data());
        return surface;
    }
    // Picture pixel (px, py) of a read-back surface: surface pixel (319 − py, px), bottom row first.
    static std::array<int, 3> PictureAt(const std::vector<uint8_t>& surface, int px, int py) {
        const int sx = platform::k_SurfaceWidth - 1 - py;
        const int sy = px;
        const uint8_t* p =
            &surface[static_cast<size_t>(((platform::k_SurfaceHeight - 1 - sy) * platform::k_SurfaceWidth + sx) * 4)];
        return {p[0], p[1], p[2]};
    }

    TestAppFolder folder;
    std::unique_ptr<TexturesLibrary> texLib;
};

}  // namespace tex
