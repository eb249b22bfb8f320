// The 2D batcher of the menus, the HUD, sprites and fonts. Callers queue quads and lines in the landscape
// picture (480 × 320, origin top left, y down); a flush draws all quads with one glDrawArrays and then all
// lines with another, so lines always lie over the quads of their batch. A change of texture flushes; fills
// and lines share "no texture" and batch together. The arrays are allocated once by Init3D.
//
// The batch is drawn in an orthographic space of the portrait surface (320 × 480, y down) with a model-view
// that turns the landscape picture onto it: with the game's orientation 3, (x, y) lands on (320 − y, x).
#include <GLES/gl.h>

#include <cmath>
#include <new>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "ids/ShaderIds.h"
#include "platform/Platform.h"

namespace {

constexpr int k_Xy = 2;
constexpr int k_Uv = 2;
constexpr int k_Rgba = 4;
constexpr int k_Corners = 4;
// Both append paths compare their count with this one limit, so the quad and line capacities have
// to stay equal (128 each). A count that reaches 128 is above 127 and flushes, which leaves slots
// 0 to 127 as the ones ever written.
constexpr int k_LastSlot = k_Batch2DQuads - 1;  // a count above this flushes at once
constexpr int k_VertsPerTriangle = 3;
constexpr int k_TrianglesPerQuad = 2;
constexpr uint8_t k_Opaque = 255;
constexpr int k_TransparencyShift = 16;  // bits 16-23 of the paint flags
constexpr int k_FrameBits = 8;
constexpr int k_AlphaShift = 24;  // 0xAARRGGBB
constexpr int k_RedShift = 16;
constexpr int k_GreenShift = 8;
constexpr uint32_t k_ByteMask = 0xff;
// Both triangles share the diagonal c0 to c2. Vertices 0-2 and 3-5 of a slot are complete
// triangles, which lets fillArc fill a slot with two unrelated triangles.
constexpr std::array<int, k_VertsPerQuad> k_QuadCorners = {0, 1, 2, 3, 0, 2};  // c0 c1 c2, c3 c0 c2
constexpr std::array<float, k_Corners * k_Uv> k_NoUv{};
constexpr GXColor k_InitialClear{255, 255, 255, 255};

struct Rgba {
    uint8_t bytes[k_Rgba] = {0, 0, 0, 0};
};

// Reorders to the r, g, b, a bytes that glColorPointer reads. The casts keep just the low byte, so
// no masks are needed: 0x80FF4000 gives 255, 64, 0, 128.
Rgba FromArgb(uint32_t argb) {
    return Rgba{{static_cast<uint8_t>(argb >> k_RedShift), static_cast<uint8_t>(argb >> k_GreenShift),
                 static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> k_AlphaShift)}};
}

// The flags carry transparency, not opacity: 0 gives alpha 255, and 0x400000 holds 64 and gives
// 191. The other bits have no effect here.
uint8_t AlphaOfFlags(int flags) {
    return static_cast<uint8_t>(k_Opaque - ((static_cast<uint32_t>(flags) >> k_TransparencyShift) & k_ByteMask));
}

// Corners run top left, top right, bottom right, bottom left, the order that k_QuadCorners and the
// texture coordinates expect. Coordinates are narrowed to 16 bits, so x + w and y + h have to fit
// in an int16_t.
std::array<int16_t, k_Corners * k_Xy> RectCorners(int x, int y, int w, int h) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y),     static_cast<int16_t>(x + w),
            static_cast<int16_t>(y), static_cast<int16_t>(x + w), static_cast<int16_t>(y + h),
            static_cast<int16_t>(x), static_cast<int16_t>(y + h)};
}

}  // namespace

// --- Buffers and start-up state ------------------------------------------------------------------------------

int Lib3D::Alloc2DBuffers() {
    // Room for 128 × 6 = 768 quad vertices and 128 × 2 = 256 line vertices.
    constexpr int k_QuadVerts = k_Batch2DQuads * k_VertsPerQuad;
    constexpr int k_LineVerts = k_Batch2DLines * k_VertsPerLine;
    // The nothrow form yields null instead of an exception, so that a failed allocation can be
    // reported as one of the Init3D codes. The trailing parentheses zero the array.
    m_2d.quadPositions.reset(new (std::nothrow) int16_t[k_QuadVerts * k_Xy]());
    m_2d.linePositions.reset(new (std::nothrow) int16_t[k_LineVerts * k_Xy]());
    if (!m_2d.quadPositions || !m_2d.linePositions) {
        return k_Init3DErrPositions;
    }
    m_2d.quadColors.reset(new (std::nothrow) uint8_t[k_QuadVerts * k_Rgba]());
    m_2d.lineColors.reset(new (std::nothrow) uint8_t[k_LineVerts * k_Rgba]());
    if (!m_2d.quadColors || !m_2d.lineColors) {
        return k_Init3DErrColors;
    }
    m_2d.quadTexCoords.reset(new (std::nothrow) float[k_QuadVerts * k_Uv]());
    if (!m_2d.quadTexCoords) {
        return k_Init3DErrTexCoords;
    }
    m_2d.quadCount = 0;
    m_2d.lineCount = 0;
    return 0;
}

void Lib3D::InitGX() {
    SetViewport(0, 0, platform::k_PictureWidth, platform::k_PictureHeight);
    SetClip(0, 0, platform::k_PictureWidth, platform::k_PictureHeight);
    SetClearColor(k_InitialClear);
}

// --- Queueing ------------------------------------------------------------------------------------------------

void Lib3D::CountQuad() {
    // The flush comes right after the last slot fills, so an append always finds a free slot and
    // needs no check of its own. DrawQuads sets the count back to 0.
    if (++m_2d.quadCount > k_LastSlot) {
        Flush2D();
    }
}

// Expands four corners into the six vertices of the next slot. corners must hold 8 values, rgba 4
// and uv 8; none is checked for null, which is why untextured callers pass k_NoUv.
void Lib3D::AppendQuad(const int16_t* corners, const uint8_t* rgba, const float* uv) {
    if (!m_2d.quadPositions) {
        return;  // before Init3D
    }
    // Index of a vertex, not of an array element: quad 5 starts at vertex 30, which is element 60
    // of the positions and texture coordinates and element 120 of the colours.
    const int first = m_2d.quadCount * k_VertsPerQuad;
    for (int v = 0; v < k_VertsPerQuad; ++v) {
        const int corner = k_QuadCorners[v];
        const int at = first + v;
        m_2d.quadPositions[k_Xy * at] = corners[k_Xy * corner];
        m_2d.quadPositions[k_Xy * at + 1] = corners[k_Xy * corner + 1];
        for (int c = 0; c < k_Rgba; ++c) {
            m_2d.quadColors[k_Rgba * at + c] = rgba[c];
        }
        m_2d.quadTexCoords[k_Uv * at] = uv[k_Uv * corner];
        m_2d.quadTexCoords[k_Uv * at + 1] = uv[k_Uv * corner + 1];
    }
    CountQuad();
}

void Lib3D::AppendLine(int x0, int y0, int x1, int y1) {
    if (!m_2d.linePositions) {
        return;
    }
    const int first = m_2d.lineCount * k_VertsPerLine;
    const int16_t ends[k_VertsPerLine * k_Xy] = {static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                                                 static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
    // The colour is copied into the vertices now, so setColor may change between two lines of one
    // batch without a flush.
    const Rgba rgba = FromArgb(m_2d.color);
    for (int v = 0; v < k_VertsPerLine; ++v) {
        m_2d.linePositions[k_Xy * (first + v)] = ends[k_Xy * v];
        m_2d.linePositions[k_Xy * (first + v) + 1] = ends[k_Xy * v + 1];
        for (int c = 0; c < k_Rgba; ++c) {
            m_2d.lineColors[k_Rgba * (first + v) + c] = rgba.bytes[c];
        }
    }
    // A full line array flushes the queued quads too, and they are drawn first.
    if (++m_2d.lineCount > k_LastSlot) {
        Flush2D();
    }
}

void Lib3D::fillRect(int x, int y, int w, int h) {
    // Has to come before the append: if a texture was selected, this draws the quads queued with
    // it before the new one joins the batch.
    Set2DTexture(k_NoTexture2D, k_NoFrame2D, 0);
    const Rgba rgba = FromArgb(m_2d.color);
    AppendQuad(RectCorners(x, y, w, h).data(), rgba.bytes, k_NoUv.data());
}

// The corners are taken in order round the outline, and the shape is split along the line from
// corner 0 to corner 2.
void Lib3D::fill2DQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
    Set2DTexture(k_NoTexture2D, k_NoFrame2D, 0);
    const int16_t corners[k_Corners * k_Xy] = {
        static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1), static_cast<int16_t>(y1),
        static_cast<int16_t>(x2), static_cast<int16_t>(y2), static_cast<int16_t>(x3), static_cast<int16_t>(y3)};
    const Rgba rgba = FromArgb(m_2d.color);
    AppendQuad(corners, rgba.bytes, k_NoUv.data());
}

void Lib3D::draw2DLine(int x0, int y0, int x1, int y1) {
    Set2DTexture(k_NoTexture2D, k_NoFrame2D, 0);
    AppendLine(x0, y0, x1, y1);
}

// Four separate entries of the line batch, each starting where the last one ended. The right and
// bottom edges lie at x + w and y + h themselves, not one pixel inside.
void Lib3D::draw2DRect(int x, int y, int w, int h) {
    draw2DLine(x, y, x + w, y);
    draw2DLine(x + w, y, x + w, y + h);
    draw2DLine(x + w, y + h, x, y + h);
    draw2DLine(x, y + h, x, y);
}

// n triangles fanned from the centre, two to a quad slot; n is made even so that the slots fill.
void Lib3D::fillArc(int cx, int cy, int rx, int ry, float a0, float a1, int n) {
    Set2DTexture(k_NoTexture2D, k_NoFrame2D, 0);
    // Clearing the low bit rounds down: 7 becomes 6, and 1 becomes 0 and draws nothing. With an
    // odd count the last triangle would sit in a half-filled slot that is never counted.
    n &= ~1;
    if (n <= 0 || !m_2d.quadPositions) {
        return;
    }
    const Rgba rgba = FromArgb(m_2d.color);
    // Angles are in radians. A full circle with n = 8 gives steps of about 0.785.
    const float step = (a1 - a0) / static_cast<float>(n);
    float a = a0;
    for (int k = 0; k < n; ++k) {
        // Subtracting the sine makes growing angles run anticlockwise on a picture whose y points
        // down. The next triangle starts from the same a + step, so neighbours share their rim
        // point. The casts drop the fraction.
        const int16_t points[k_VertsPerTriangle * k_Xy] = {static_cast<int16_t>(cx + std::cos(a) * rx),
                                                           static_cast<int16_t>(cy - std::sin(a) * ry),
                                                           static_cast<int16_t>(cx),
                                                           static_cast<int16_t>(cy),
                                                           static_cast<int16_t>(cx + std::cos(a + step) * rx),
                                                           static_cast<int16_t>(cy - std::sin(a + step) * ry)};
        // Even k writes vertices 0-2 of the slot and odd k vertices 3-5. The quad count is read
        // afresh on each turn because CountQuad may have flushed and set it to 0.
        const int first = m_2d.quadCount * k_VertsPerQuad + (k % k_TrianglesPerQuad) * k_VertsPerTriangle;
        for (int v = 0; v < k_VertsPerTriangle; ++v) {
            m_2d.quadPositions[k_Xy * (first + v)] = points[k_Xy * v];
            m_2d.quadPositions[k_Xy * (first + v) + 1] = points[k_Xy * v + 1];
            for (int c = 0; c < k_Rgba; ++c) {
                m_2d.quadColors[k_Rgba * (first + v) + c] = rgba.bytes[c];
            }
            // Slots are reused after a flush without being cleared, so older coordinates may still
            // be here.
            m_2d.quadTexCoords[k_Uv * (first + v)] = 0.0f;
            m_2d.quadTexCoords[k_Uv * (first + v) + 1] = 0.0f;
        }
        // Counts the slot once both halves are written, so a flush in the middle of an arc never
        // draws a half-filled one.
        if (k % k_TrianglesPerQuad == k_TrianglesPerQuad - 1) {
            CountQuad();
        }
        a += step;
    }
}

// Selects no texture itself: the quad is drawn with whatever Set2DTexture chose before. The top
// byte of rgb is ignored, since alpha comes from the flags.
void Lib3D::paint2DModule(int x, int y, int w, int h, int flags, const float* uv, int rgb) {
    const uint32_t bits = static_cast<uint32_t>(rgb);
    const uint8_t rgba[k_Rgba] = {static_cast<uint8_t>(bits >> k_RedShift), static_cast<uint8_t>(bits >> k_GreenShift),
                                  static_cast<uint8_t>(bits), AlphaOfFlags(flags)};
    AppendQuad(RectCorners(x, y, w, h).data(), rgba, uv);
}

void Lib3D::paint2DModuleCoords(const int16_t* corners, int flags, const float* uv) {
    // White vertices: only the alpha varies, taken from the flags.
    const uint8_t rgba[k_Rgba] = {k_Opaque, k_Opaque, k_Opaque, AlphaOfFlags(flags)};
    AppendQuad(corners, rgba, uv);
}

// --- Textures ------------------------------------------------------------------------------------------------

void Lib3D::Set2DTexture(int tex, int frame, int package) {
    // Texture 5 with frame 2 gives 0x502, and 0xffffff with frame 255 sets all 32 bits, which is
    // −1, the "no texture" key. The frame is not masked, so it must stay within 0-255 or it would
    // alter the texture bits.
    const int32_t key = static_cast<int32_t>(static_cast<uint32_t>(tex) << k_FrameBits | static_cast<uint32_t>(frame));
    if (key != m_2d.textureKey) {
        Flush2D();
    }
    m_2d.textureKey = key;
    m_2d.texturePackage = package;
    m_2d.directTexture = nullptr;
}

// An untextured append that follows clears the direct texture without a flush (its key is "no texture" too),
// so only DrawTexture, which flushes at once, relies on it.
void Lib3D::Set2DTexture(Texture* t) {
    // The texture is looked up only when the batch is drawn, so quads already queued must go out
    // before the pointer changes.
    if (t != nullptr) {
        Flush2D();
    }
    m_2d.directTexture = t;
    m_2d.textureKey = k_NoTextureKey;
}

// Resolves the selection at flush time. A direct texture wins over the key and uses frame 0; a
// null result makes DrawQuads take its untextured path.
Texture* Lib3D::Current2DTexture(int& frame) const {
    frame = 0;
    if (m_2d.directTexture != nullptr) {
        return m_2d.directTexture;
    }
    if (m_2d.textureKey == k_NoTextureKey) {
        return nullptr;
    }
    frame = static_cast<int>(static_cast<uint32_t>(m_2d.textureKey) & k_ByteMask);
    if (g_pTexLib == nullptr) {
        return nullptr;
    }
    // Undoes the packing of Set2DTexture, keeping 16 bits of the id: key 0x502 gives texture 5.
    const auto id = static_cast<uint16_t>((static_cast<uint32_t>(m_2d.textureKey) >> 8) & 0xFFFF);
    const CTextureInfo* info = g_pTexLib->GetTexture(id, m_2d.texturePackage);
    return info != nullptr ? info->m_pTexture : nullptr;
}

void Lib3D::DrawTexture(Texture* t, int x, int y, int w, int h, int sx0, int sy0, int sx1, int sy1, int texW, int texH,
                        int transparency) {
    Set2DTexture(t);
    // texW and texH must not be 0. A source from 0 to 480 in a texture 512 wide gives u from 0 to
    // 0.9375.
    const float u0 = static_cast<float>(sx0) / static_cast<float>(texW);
    const float u1 = static_cast<float>(sx1) / static_cast<float>(texW);
    const float vTop = static_cast<float>(sy1 - sy0) / static_cast<float>(texH);
    // The top corners get the larger v and the bottom ones 0, so the picture is turned upside down
    // relative to the v axis. With sy0 = 0, sy1 = 320 and texH = 512, v runs from 0.625 at the top
    // to 0 at the bottom.
    const float uv[k_Corners * k_Uv] = {u0, vTop, u1, vTop, u1, 0.0f, u0, 0.0f};
    // The shift puts the transparency where AlphaOfFlags reads it: 0 draws opaque, 255 gives alpha
    // 0.
    paint2DModuleCoords(RectCorners(x, y, w, h).data(), transparency << k_TransparencyShift, uv);
    Flush2D();
}

void DrawTexture(int glName, int x, int y, int w, int h, int sx0, int sy0, int sx1, int sy1, int texW, int texH,
                 int transparency) {
    if (g_pLib3D == nullptr) {
        return;
    }
    Texture wrapper(-1, 0);
    wrapper.AttachTexture(glName);
    g_pLib3D->DrawTexture(&wrapper, x, y, w, h, sx0, sy0, sx1, sy1, texW, texH, transparency);
    // The wrapper lives on this stack frame, so the batcher must not keep its address after the
    // return. Null clears the pointer without a flush, and the call above has already emptied the
    // batch.
    g_pLib3D->Set2DTexture(nullptr);
    // The name belongs to the caller's render target: handing it back keeps the wrapper from deleting it.
    wrapper.AttachTexture(0);
}

// --- Flushing ------------------------------------------------------------------------------------------------

void Lib3D::Apply2DShader(bool textured) {
    // A forced shader replaces both defaults, so the textured flag then makes no difference.
    const int id =
        m_settings.forcedShader >= 0 ? m_settings.forcedShader : (textured ? SHADER_2D_TEXTURED : SHADER_2D_UNTEXTURED);
    if (m_pShaderMgr) {
        m_pShaderMgr->SetShader(m_pShaderMgr->ValidateShader(id));
    }
}

void Lib3D::DrawQuads() {
    int frame = 0;
    Texture* t = Current2DTexture(frame);
    if (t != nullptr) {
        EnableTexMap(0, t, frame);
        SetClientActiveTextureARB(GL_TEXTURE0);
        EnableClientStateTextureCoordArray(true);
        // OpenGL keeps only the address and reads the array during glDrawArrays, so the slots may
        // be overwritten once that call is done.
        glTexCoordPointer(k_Uv, GL_FLOAT, 0, m_2d.quadTexCoords.get());
    } else {
        DisableUnusedTexMap(0);
        EnableClientStateTextureCoordArray(false);
    }
    Apply2DShader(t != nullptr);
    glDrawArrays(GL_TRIANGLES, 0, k_VertsPerQuad * m_2d.quadCount);
    // Switched off again so that drawing which follows does not read the quads' texture
    // coordinates.
    EnableClientStateTextureCoordArray(false);
    m_2d.quadCount = 0;
}

void Lib3D::DrawLines() {
    // Flush2D has enabled the vertex and colour arrays but pointed them at the quads, so both are
    // aimed at the line data here.
    glVertexPointer(k_Xy, GL_SHORT, 0, m_2d.linePositions.get());
    glColorPointer(k_Rgba, GL_UNSIGNED_BYTE, 0, m_2d.lineColors.get());
    DisableUnusedTexMap(0);
    EnableClientStateTextureCoordArray(false);
    Apply2DShader(false);
    glDrawArrays(GL_LINES, 0, k_VertsPerLine * m_2d.lineCount);
    // DrawQuads leaves these two arrays on; only a flush with lines turns them off at its end.
    EnableClientStateColorArray(false);
    EnableClientStateVertexArray(false);
    m_2d.lineCount = 0;
}

void Lib3D::Flush2D() {
    // An empty batch touches no OpenGL state, so callers such as SetClip and Set2DTexture can
    // flush without asking whether anything is queued.
    if (m_2d.quadCount == 0 && m_2d.lineCount == 0) {
        return;
    }
    Begin2DRendering();
    EnableClientStateVertexArray(true);
    glVertexPointer(k_Xy, GL_SHORT, 0, m_2d.quadPositions.get());
    EnableClientStateColorArray(true);
    glColorPointer(k_Rgba, GL_UNSIGNED_BYTE, 0, m_2d.quadColors.get());
    // Comes after Begin2DRendering, which changes the top of the model-view stack, and also runs
    // when the 2D pass lock made that call return early.
    SendModelViewTop();
    // Quads go first whatever the order of queueing: a fill queued after a line in the same batch
    // ends up beneath it, unless the caller flushes in between.
    if (m_2d.quadCount > 0) {
        DrawQuads();
    }
    if (m_2d.lineCount > 0) {
        DrawLines();
    }
    if (m_pShaderMgr) {
        m_pShaderMgr->ClearShader();
    }
    End2DRendering();
}

// --- The 2D space --------------------------------------------------------------------------------------------

// With the 2D pass lock set the race scene has opened the 2D space itself, so these leave matrices and depth.
void Lib3D::Begin2DRendering() {
    // The lock must have the same value here and in the matching End2DRendering, or the pushes and
    // pops no longer balance.
    if (m_settings.lock2DPass != 0) {
        return;
    }
    // No depth test and no depth writes: later 2D drawing covers earlier, and the depth buffer
    // keeps its contents.
    SetDepthTest(0, GL_ALWAYS, 0);
    SetMatrixMode(k_MatrixModeProjection);
    // The bounds are given as top, bottom, left, right; 0 at the top and the surface height at the
    // bottom make y run down.
    m_matrices.perspective.SetOrtho(0.0f, static_cast<float>(platform::k_SurfaceHeight), 0.0f,
                                    static_cast<float>(platform::k_SurfaceWidth), 0.0f, 1.0f);
    m_matrices.projection.PushMatrix(&m_matrices.perspective, 1);
    SetMatrixMode(k_MatrixModeModelView);
    // The slot is reused for the model-view, and End2DRendering does not put the 3D perspective
    // back into it.
    m_matrices.perspective.LoadIdentity();
    // The screen offset is needed because a turn alone would leave the picture on negative
    // coordinates. With orientation 3, (10, 20) lands on (300, 10).
    TurnForOrientation(m_matrices.perspective, true);
    m_matrices.position[0].PushMatrix(&m_matrices.perspective, 0);
}

void Lib3D::End2DRendering() {
    if (m_settings.lock2DPass != 0) {
        return;
    }
    // Undoes the two pushes of Begin2DRendering, one level each, and leaves the model-view mode
    // selected.
    SetMatrixMode(k_MatrixModeProjection);
    m_matrices.projection.PopMatrix();
    SetMatrixMode(k_MatrixModeModelView);
    m_matrices.position[0].PopMatrix();
    // Sets fixed values instead of restoring what was there before, so a caller that wants another
    // depth state has to set it again after a flush outside the locked pass.
    SetDepthTest(1, GL_LEQUAL, 1);
}

void Lib3D::SetClip(int x, int y, int w, int h) {
    // The scissor box acts when OpenGL draws, not when a quad is queued, so what was queued under
    // the old rectangle has to be drawn before it changes.
    Flush2D();
    // GetClip returns this landscape rectangle as the caller gave it; only glScissor receives the
    // one turned onto the portrait surface.
    m_2d.clip = ClipRect{static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(w),
                         static_cast<uint32_t>(h)};
    const ClipRect r = ToSurface(x, y, w, h);
    glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.w), static_cast<GLsizei>(r.h));
}
