// The renderer on the headless platform's real OpenGL ES 1.1 context (HeadlessGlTest), its OpenGL calls
// recorded, frames bracketed as the shell and the frame loop do, and the portrait surface read back with
// glReadPixels.
#pragma once

#include <GLES/gl.h>
#include <gtest/gtest.h>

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
