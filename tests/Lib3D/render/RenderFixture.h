// The renderer on the headless platform's real OpenGL ES 1.1 context (HeadlessGlTest), its OpenGL calls
// recorded, frames bracketed as the shell and the frame loop do, and the portrait surface read back with
// glReadPixels.
#pragma once

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "GlSpy.h"
#include "Lib3D/render/Lib3D.h"
#include "app/Game.h"
#include "platform/Platform.h"
#include "platform/common/Picture.h"
#include "platform/common/Png.h"
#include "support/HeadlessGl.h"

// The portrait surface as glReadPixels gives it (bottom row first), read with top-left surface coordinates.
struct Surface {
    std::vector<uint8_t> bytes;

    static Surface Read() {
        Surface s;
        s.bytes.resize(platform::k_SurfaceBytes);
        glReadPixels(0, 0, platform::k_SurfaceWidth, platform::k_SurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     s.bytes.data());
        return s;
    }
    const uint8_t* At(int sx, int sy) const {
        return &bytes[((platform::k_SurfaceHeight - 1 - sy) * platform::k_SurfaceWidth + sx) * 4];
    }
    bool Is(int sx, int sy, uint8_t r, uint8_t g, uint8_t b) const {
        const uint8_t* p = At(sx, sy);
        return p[0] == r && p[1] == g && p[2] == b;
    }
    // The landscape picture pixel (px, py) is the surface pixel (319 − py, px).
    const uint8_t* Picture(int px, int py) const { return At(platform::k_SurfaceWidth - 1 - py, px); }
    // Saves the upright picture, as a player sees it, for looking at.
    void SavePicture(const std::string& path) const {
        std::vector<uint8_t> picture(platform::k_PictureBytes);
        platform::ComposePicture(bytes.data(), nullptr, picture.data());
        platform::WritePng(path.c_str(), platform::k_PictureWidth, platform::k_PictureHeight, picture.data());
    }
};

class RenderTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (HasFatalFailure()) return;
        glspy::Clear();
    }

    // The shell clears the surface opaque and masks alpha off, then the frame loop opens the renderer's frame
    // (white). Until the shader records exist, the state that the 2D shaders set is set here.
    void BeginFrame() {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        lib->BeginRendering();
        lib->SetBlending(GX_BLEND_ON, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        lib->SetAlphaTest(GL_ALWAYS, 0);
        lib->SetCulling(0);
        lib->EnableLighting(false);
    }
    Surface EndFrame() {
        lib->EndRendering();
        return Surface::Read();
    }
};
