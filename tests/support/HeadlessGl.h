// The headless platform's real OpenGL ES 1.1 context, in this process, shared by the renderer's test fixtures:
// the surface opened once for each suite, the context brought back to OpenGL's defaults before every test, and a
// Game for the screen orientation (3, as main makes it) with a fresh Lib3D after Init3D.
#pragma once

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "app/Game.h"
#include "platform/Platform.h"
#include "platform/common/Picture.h"
#include "platform/common/Png.h"
#include "support/ScopedGame.h"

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

class HeadlessGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static char program[] = "Zentrix5-headless";
        char* argv[] = {program, nullptr};
        s_ready = platform::Init(1, argv) && platform::OpenSurface();
    }
    static void TearDownTestSuite() {
        if (s_ready) platform::Shutdown();
        s_ready = false;
    }

    // A fixture that adds to this calls it first and stops when it failed (HasFatalFailure).
    void SetUp() override {
        ASSERT_TRUE(s_ready) << platform::LastError();
        ResetContext();
        game.Restart();
        lib = std::make_unique<Lib3D>();
        ASSERT_EQ(lib->Init3D(), 0);
        g_pLib3D = lib.get();
    }
    void TearDown() override {
        g_pLib3D = nullptr;
        lib.reset();
        game.Reset();
    }

    // The renderer's camera at eye looking at target, z up, with the projection applied.
    void LookFrom(const Vector3d& eye, const Vector3d& target) {
        CCamera& camera = *lib->GetCamera();
        camera.setPos(eye, 2, 0);
        Vector3d up(0.0f, 0.0f, 1.0f);
        camera.LookAt(target, up);
        camera.updateMatrix();
        lib->ApplyFOV();
    }

    // The context outlives each test's renderer: back to OpenGL's defaults for what the renderer's caches
    // assume at their start (all colour channels written, arrays off, texturing off with the modulating
    // environment, lights off, unit 0, an identity model-view).
    static void ResetContext() {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
            glActiveTexture(unit);
            glClientActiveTexture(unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisable(GL_LIGHTING);
        for (int i = 0; i < 8; ++i) glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
        glDisable(GL_FOG);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    static inline bool s_ready = false;
    ScopedGame game;
    std::unique_ptr<Lib3D> lib;
};
