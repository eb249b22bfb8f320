// The shaders and lights on the headless platform's real OpenGL ES 1.1 context, in this process: a spy on the
// OpenGL calls they make, shader records laid out by hand field by field, a test application folder holding a
// "shaderSettings.bar" of them, and a fresh Lib3D after Init3D and Init3DShaders for every test.
#pragma once

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <bit>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "app/Game.h"
#include "io/TestFiles.h"
#include "platform/Platform.h"
#include "platform/common/Picture.h"
#include "platform/common/Png.h"

// --- The spy -------------------------------------------------------------------------------------------------

namespace spy {

struct Call {
    std::string name;
    std::vector<double> args;  // enums and integers as numbers, then the floats of a vector argument
};

void Clear();
const std::vector<Call>& Calls();
std::vector<Call> Named(const std::string& name);
int Count(const std::string& name);
int Count(const std::string& name, double first);
// The glTexEnvi calls as (parameter, value) pairs, in order.
std::vector<std::pair<int, int>> TexEnvi();

}  // namespace spy

// --- Records laid out by hand --------------------------------------------------------------------------------

inline Bytes& F32(Bytes& b, float v) { return b.I32(std::bit_cast<int32_t>(v)); }

// The eight int32 states of a record: depth on, function, mask, alpha function, reference, blend mode, source,
// destination.
struct RecordStates {
    int32_t depthOn = 1;
    int32_t depthFunc = GL_LEQUAL;
    int32_t depthMask = 1;
    int32_t alphaFunc = GL_ALWAYS;
    int32_t alphaRef = 0;
    int32_t blend = 0;
    int32_t src = GL_ONE;
    int32_t dst = GL_ZERO;
};

inline Bytes& States(Bytes& b, const RecordStates& s) {
    return b.I32s({s.depthOn, s.depthFunc, s.depthMask, s.alphaFunc, s.alphaRef, s.blend, s.src, s.dst});
}

// The smallest record (38 bytes): no culling, no colours, no stages, opaque, unlit.
inline std::vector<uint8_t> PlainRecord() {
    Bytes b;
    b.U8(0).U8(0).U8(0).U8(0);
    States(b, RecordStates{});
    b.U8(0).U8(0);
    return b.data();
}

// A whole file: the count, then record i for i in 0..count−1, the given ones or else PlainRecord.
inline std::vector<uint8_t> ShaderFile(const std::map<int, std::vector<uint8_t>>& records, int count = 57) {
    Bytes b;
    b.I32(count);
    for (int i = 0; i < count; ++i) {
        const auto it = records.find(i);
        b.Append(it != records.end() ? it->second : PlainRecord());
    }
    return b.data();
}

// --- The context ---------------------------------------------------------------------------------------------

// The portrait surface as glReadPixels gives it, read with landscape picture coordinates.
struct Frame {
    std::vector<uint8_t> bytes;

    static Frame Read() {
        Frame f;
        f.bytes.resize(platform::k_SurfaceBytes);
        glReadPixels(0, 0, platform::k_SurfaceWidth, platform::k_SurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     f.bytes.data());
        return f;
    }
    // The landscape picture pixel (px, py) is the surface pixel (319 − py, px); rows come bottom first.
    const uint8_t* Picture(int px, int py) const {
        const int sx = platform::k_SurfaceWidth - 1 - py;
        const int sy = px;
        return &bytes[((platform::k_SurfaceHeight - 1 - sy) * platform::k_SurfaceWidth + sx) * 4];
    }
    void SavePicture(const std::string& path) const {
        std::vector<uint8_t> picture(platform::k_PictureBytes);
        platform::ComposePicture(bytes.data(), nullptr, picture.data());
        platform::WritePng(path.c_str(), platform::k_PictureWidth, platform::k_PictureHeight, picture.data());
    }
};

class ShaderTest : public ::testing::Test {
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

    void SetUp() override {
        ASSERT_TRUE(s_ready) << platform::LastError();
        ResetContext();
        game = std::make_unique<Game>("iPhone1,1");
        g_pMainGameClass = game.get();
        lib = std::make_unique<Lib3D>();
        ASSERT_EQ(lib->Init3D(), 0);
        g_pLib3D = lib.get();
        Shader::staticForcedR = Shader::staticForcedG = Shader::staticForcedB = Shader::staticForcedA = 1.0f;
        spy::Clear();
    }
    void TearDown() override {
        g_pLib3D = nullptr;
        lib.reset();
        g_pMainGameClass = nullptr;
        game.reset();
    }

    // Writes the file into the test folder and loads it; the loader's result.
    int LoadFile(const std::vector<uint8_t>& bytes) {
        folder.Write("shaderSettings.bar", bytes);
        const int result = lib->Init3DShaders();
        spy::Clear();
        return result;
    }
    ShaderMgr& Mgr() { return *lib->m_pShaderMgr; }

    // Back to OpenGL's defaults for what the renderer's caches assume at their start.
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
    TestAppFolder folder;
    std::unique_ptr<Game> game;
    std::unique_ptr<Lib3D> lib;
};
