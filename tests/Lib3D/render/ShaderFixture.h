// The shaders and lights on the headless platform's real OpenGL ES 1.1 context, in this process: a spy on the
// OpenGL calls they make, shader records laid out by hand field by field, a test application folder holding a
// "shaderSettings.bar" of them, and a fresh Lib3D after Init3D and Init3DShaders for every test.
#pragma once

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GlSpy.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "app/Game.h"
#include "io/TestFiles.h"
#include "platform/Platform.h"
#include "platform/common/Picture.h"
#include "platform/common/Png.h"
#include "support/HeadlessGl.h"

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

// The shader tests read frames with landscape picture coordinates.
using Frame = Surface;

class ShaderTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (HasFatalFailure()) return;
        Shader::staticForcedR = Shader::staticForcedG = Shader::staticForcedB = Shader::staticForcedA = 1.0f;
        glspy::Clear();
    }

    // Writes the file into the test folder and loads it; the loader's result.
    int LoadFile(const std::vector<uint8_t>& bytes) {
        folder.Write("shaderSettings.bar", bytes);
        const int result = lib->Init3DShaders();
        glspy::Clear();
        return result;
    }
    ShaderMgr& Mgr() { return *lib->m_pShaderMgr; }

    TestAppFolder folder;
};
