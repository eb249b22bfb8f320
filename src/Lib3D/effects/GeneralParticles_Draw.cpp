/*
 * Turns live particles into textured quads, gathers them into batches in client memory and submits
 * each batch with one indexed GL call. ParticleMgr::Spawn starts an effect in a free instance slot
 * and gives it a renderer, shared with instances of the same emitter and shader. In a frame,
 * ClearRenderState has to empty the batches before instances render, because drawing does not
 * reset them. Each particle then samples its emitter's curves, builds four world-space corners and
 * appends them to its renderer. ParticleMgr::Render finally enables the vertex arrays and draws
 * the renderers one after another.
 */
#include <GLES/gl.h>

#include <cmath>
#include <new>

#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/effects/GeneralParticles.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "core/Random.h"

namespace {

constexpr float k_DegToRad = 0.017453292f;

// Converting a float outside the target range to an integer is undefined, so the limits are tested
// before the cast. The fraction is cut off, not rounded: 254.9 gives 254.
int Clamp255(float v) {
    if (v < 0.0f) return 0;
    if (v > 255.0f) return 255;
    return static_cast<int>(v);
}

// Ids outside 0 to 65535 are refused because the cast to 16 bits would wrap them onto another
// texture: 65537 would fetch texture 1.
Texture* PackageTexture(int id) {
    if (g_pTexLib == nullptr || id < 0 || id > 0xFFFF) {
        return nullptr;
    }
    CTextureInfo* info = g_pTexLib->GetTexture(static_cast<uint16_t>(id), 0);
    return info != nullptr ? info->m_pTexture : nullptr;
}

// Neither the texture nor g_pLib3D is tested here, so callers must check both first.
void BindWithWrap(Texture* texture, int wrapS, int wrapT) {
    g_pLib3D->EnableTexMap(0, texture, 0);
    texture->SetWrapping(static_cast<_GXTexWrapMode>(wrapS), static_cast<_GXTexWrapMode>(wrapT));
}

Vector3d CameraPosition() {
    return g_pLib3D != nullptr && g_pLib3D->GetCamera() != nullptr ? g_pLib3D->GetCamera()->GetPos() : Vector3d();
}

}  // namespace

// --- Per-frame values --------------------------------------------------------------------------------------------

void Particle::GetColor(uint8_t* rgba) const {
    // The curves hold colour and alpha on a 0 to 255 scale. Each runs on its own counter, so a
    // fade can have a different length from the colour change.
    float rgb[3] = {};
    m_pEmitter->m_particleAnims[Emitter::ANIM_COLOR].Eval(0, CounterTime(COUNTER_COLOR), rgb, 3);
    const float alpha = m_pEmitter->m_particleAnims[Emitter::ANIM_ALPHA].Scalar(0, CounterTime(COUNTER_ALPHA));
    for (int c = 0; c < 3; ++c) rgba[c] = static_cast<uint8_t>(Clamp255(rgb[c]));
    rgba[3] = static_cast<uint8_t>(Clamp255(alpha));
}

void Particle::GetSize(float& width, float& height) const {
    // Channel 1 is a spread in percent. With a width of 10 and a spread of 20, e lies between -0.2
    // and 0.2 and the width between 8 and 12, before the particle's own factor m_fWidth. One e
    // serves both sides, which keeps their proportions. It is drawn anew on each call, so callers
    // that need one consistent size must keep the result.
    const ParticleAnimation& size = m_pEmitter->m_particleAnims[Emitter::ANIM_SIZE];
    const float t = CounterTime(COUNTER_SIZE);
    const float spread = size.Scalar(1, t) / 100.0f;
    const float e = getRand(-spread, spread);
    width = size.Scalar(0, t) * (1.0f + e) * m_fWidth;
    height = size.Scalar(2, t) * (1.0f + e) * m_fHeight;
}

void Particle::GetRot(float* angles) const {
    const ParticleAnimation& rot = m_pEmitter->m_particleAnims[Emitter::ANIM_ROT];
    const float t = CounterTime(COUNTER_ROTATION);
    float degrees[3] = {};
    float spreads[3] = {};
    rot.Eval(0, t, degrees, 3);
    rot.Eval(1, t, spreads, 3);
    // The spread is a percentage of the angle itself: 90 degrees with a spread of 10 varies by 9
    // degrees either way, and an angle of 0 stays 0 whatever its spread. m_baseRotation is added
    // after the conversion, so it has to be in radians already.
    for (size_t a = 0; a < 3; ++a) {
        float angle = 0.0f;
        if (degrees[a] != 0.0f || spreads[a] != 0.0f) {
            angle = degrees[a] * k_DegToRad;
            const float range = angle * spreads[a] / 100.0f;
            angle += getRand(-range, range);
        }
        angles[a] = angle + m_baseRotation[a];
    }
}

void Particle::GetUVs(float& umin, float& umax, float& vmin, float& vmax) const {
    const ParticleAnimation& uv = m_pEmitter->m_particleAnims[Emitter::ANIM_TEXCOORDS];
    const float t = CounterTime(COUNTER_TEXCOORDS);
    const float su = uv.Scalar(0, t);
    const float sv = uv.Scalar(1, t);
    const float rho = uv.Scalar(2, t) * k_DegToRad;
    const float ou = uv.Scalar(3, t);
    const float ov = uv.Scalar(4, t);
    // d1 and d2 are half the width and height of the texture window, centred on 0.5 plus the
    // offset. Scales of 1 without rotation give 0.5 each, so the window runs from 0 to 1; an
    // offset of 0.25 moves it to 0.25 to 1.25. A rotation of 90 degrees gives d1 = 0.5 and d2 =
    // -0.5, which swaps vmin and vmax. The window's sides stay parallel to the texture's axes at
    // every angle.
    const float d1 = (su * std::cos(rho) + sv * std::sin(rho)) / 2.0f;
    const float d2 = (sv * std::cos(rho) - su * std::sin(rho)) / 2.0f;
    umin = ou + 0.5f - d1;
    umax = ou + 0.5f + d1;
    vmin = ov + 0.5f - d2;
    vmax = ov + 0.5f + d2;
}

void Particle::EnableTexMaps() const {
    const ParticleAnimation& texture = m_pEmitter->m_particleAnims[Emitter::ANIM_TEXTURE];
    const float t = CounterTime(COUNTER_TEXTURE);
    // The id comes out of a float curve, so it is rounded to the nearest whole number: 12.6
    // selects 13. An id of 0 or less, or one without a texture, leaves the current binding alone.
    const int id = static_cast<int>(std::lround(texture.Scalar(0, t)));
    Texture* bound = id > 0 ? PackageTexture(id) : nullptr;
    if (bound != nullptr && g_pLib3D != nullptr) {
        BindWithWrap(bound, static_cast<int>(texture.Scalar(1, t)), static_cast<int>(texture.Scalar(2, t)));
    }
}

Vector3d Particle::DrawPosition(const CMatrix* world) const {
    Vector3d p = m_position;
    // For a local emitter m_position is an offset from an origin that slides between the place of
    // birth and the emitter's present place. With a birth at x = 10, the emitter now at 20 and a
    // factor of 0.25, the offset is added to 12.5. A factor of 0 leaves the particle behind, and 1
    // makes it follow fully.
    if ((m_pEmitter->m_nFlags & k_EmitterFlagLocal) != 0 && world != nullptr) {
        const float f = m_pEmitter->m_fFollowFactor;
        Vector3d now;
        world->GetTranslation(now);
        const Vector3d origin(m_spawnOrigin[0], m_spawnOrigin[1], m_spawnOrigin[2]);
        p += origin * (1.0f - f) + now * f;
    }
    return p;
}

// --- Quads -------------------------------------------------------------------------------------------------------

Particle::QuadLook Particle::Look() const {
    // Takes one sample of everything that varies, so the four corners agree. Rotation and size may
    // draw random numbers on each call; call this once per quad.
    QuadLook look;
    GetRot(look.angles);
    GetSize(look.width, look.height);
    float umin = 0.0f, umax = 0.0f, vmin = 0.0f, vmax = 0.0f;
    GetUVs(umin, umax, vmin, vmax);
    // These pairs match the corner positions by index in both quad builders, so a change of order
    // here has to be made there too.
    const float corners[4][2] = {{umin, vmin}, {umin, vmax}, {umax, vmax}, {umax, vmin}};
    for (int k = 0; k < 4; ++k) {
        look.uv[k][0] = corners[k][0];
        look.uv[k][1] = corners[k][1];
    }
    GetColor(look.rgba);
    return look;
}

void Particle::Render(const CMatrix* world) {
    // m_draw is a pointer to the member function that builds this particle's kind of quad. A
    // particle without one, or without a renderer, is skipped.
    if (m_pRenderer == nullptr || m_draw == nullptr) {
        return;
    }
    (this->*m_draw)(world);
}

void Particle::Render_Billboard(const CMatrix* world) {
    // A particle that finds the batch full is dropped for this frame; nothing is flushed to make
    // space.
    if (!m_pRenderer->HasRoom() || g_pLib3D == nullptr || g_pLib3D->GetCamera() == nullptr) {
        return;
    }
    const Vector3d P = DrawPosition(world);
    float view[3] = {P.x, P.y, P.z};
    g_pLib3D->GetCamera()->m_viewMtx.TransformVector(view);
    // The radius is 0, so the centre alone decides, and a large quad goes as soon as its centre
    // leaves the view. Testing before Look() spares culled particles the curve sampling.
    if (g_pLib3D->SphereInFrustum(Vector3d(view[0], view[1], view[2]), 0.0f) == 0) {
        return;
    }
    const QuadLook look = Look();

    Vector3d d = CameraPosition() - P;
    d.Normalize();
    // X is the Z axis crossed with d, so it lies level; Y is X crossed with d. Both are
    // perpendicular to the line of sight, which turns the quad towards the camera with Z as its
    // upright direction. Theta then rotates the pair within that plane.
    const Vector3d X(-d.y, d.x, 0.0f);
    const Vector3d Y(d.x * d.z, d.y * d.z, -(d.x * d.x + d.y * d.y));
    const float theta = look.angles[2];
    const Vector3d A = X * std::cos(theta) + Y * std::sin(theta);
    const Vector3d B = X * std::sin(theta) - Y * std::cos(theta);
    // h and l reach from P to either side, so the quad stays centred on P and the pivots change
    // its extent: a width of 8 with a pivot of 0.5 gives h = 4.
    const float h = (1.0f - m_fPivotX) * look.width;
    const float l = (1.0f - m_fPivotY) * look.height;
    const Vector3d corners[4] = {P - A * h + B * l, P + A * h + B * l, P + A * h - B * l, P - A * h - B * l};
    m_pRenderer->AddQuad(corners, look.uv, look.rgba);
    ++g_effectsBillboardCount;
}

void Particle::Render_Directional(const CMatrix* world) {
    if (!m_pRenderer->HasRoom()) {
        return;
    }
    EnableTexMaps();
    const Vector3d P = DrawPosition(world);
    const QuadLook look = Look();

    // The quad is laid along the direction of flight. S is perpendicular both to that direction
    // and to the line to the camera, so the quad turns about its path to show its broad side.
    // Theta rotates S and V within their common plane.
    Vector3d V = m_speed;
    V.Normalize();
    Vector3d toCamera = CameraPosition() - P;
    toCamera.Normalize();
    Vector3d S;
    S.CrossProduct(V, toCamera);
    S.Normalize();
    const float theta = look.angles[2];
    const Vector3d S2 = S * std::cos(theta) - V * std::sin(theta);
    const Vector3d V2 = S * std::sin(theta) + V * std::cos(theta);
    const float a0 = -(1.0f - m_fPivotX) * look.width / 2.0f;
    const float a1 = look.width - a0;
    const float b0 = -(1.0f - m_fPivotY) * look.height / 2.0f;
    const float b1 = look.height - b0;
    const Vector3d corners[4] = {P + S2 * a0 + V2 * b1, P + S2 * a1 + V2 * b1, P + S2 * a1 + V2 * b0,
                                 P + S2 * a0 + V2 * b0};
    m_pRenderer->AddQuad(corners, look.uv, look.rgba);
}

// --- Renderers ---------------------------------------------------------------------------------------------------

int ParticleRenderer::Init() {
    // Both buffers are allocated once at full size with nothrow, so a shortage comes back as an
    // error code. ClearState must follow, since it points m_pWrite at the new vertex memory.
    m_vertices.reset(new (std::nothrow) ParticleRenderVertex[k_RendererVertices]);
    if (!m_vertices) {
        return k_RendererErrVertices;
    }
    m_indices.reset(new (std::nothrow) uint16_t[k_RendererIndices]);
    if (!m_indices) {
        return k_RendererErrIndices;
    }
    ClearState();
    return 0;
}

// The emitter pointer is compared before it is followed. The texture is compared at time 0, so an
// instance's progress through an animated texture does not matter.
bool ParticleRenderer::CanRender(const EmitterInstance& instance) const {
    return instance.m_pEmitter == m_pEmitter && instance.m_nShader == m_nShader &&
           instance.m_pEmitter->TextureIdAt(0.0f) == m_nTextureId;
}

// Texture and wrap modes are sampled at time 0 and then serve the whole batch. The user count is
// left to the caller, and a texture that is not found leaves m_pTexture null, which Draw skips.
void ParticleRenderer::SetUpFor(const EmitterInstance& instance) {
    const Emitter& emitter = *instance.m_pEmitter;
    const ParticleAnimation& texture = emitter.m_particleAnims[Emitter::ANIM_TEXTURE];
    m_nTextureId = emitter.TextureIdAt(0.0f);
    m_pEmitter = instance.m_pEmitter;
    m_nShader = instance.m_nShader;
    m_pTexture = m_nTextureId >= 0 ? PackageTexture(m_nTextureId) : nullptr;
    m_nWrapS = static_cast<int32_t>(texture.Scalar(1, 0.0f));
    m_nWrapT = static_cast<int32_t>(texture.Scalar(2, 0.0f));
}

// The buffers are kept. A user count of 0 is what marks the renderer as free for Spawn.
void ParticleRenderer::Release() {
    m_nUsers = 0;
    m_nTextureId = -1;
    m_nShader = -1;
    m_pEmitter = nullptr;
    m_pTexture = nullptr;
}

void ParticleRenderer::ClearState() {
    // The counts and the write pointer have to go back together: AddQuad stores vertices through
    // m_pWrite but numbers them from m_nVertexCount.
    m_nIndexCount = 0;
    m_nVertexCount = 0;
    m_pWrite = m_vertices.get();
}

bool ParticleRenderer::HasRoom() const {
    return m_vertices && m_indices && m_nVertexCount + 4 <= k_RendererVertices &&
           m_nIndexCount + 6 <= k_RendererIndices;
}

void ParticleRenderer::AddQuad(const Vector3d* corners, const float (*uv)[2], const uint8_t* rgba) {
    if (!HasRoom()) {
        return;
    }
    // Indices are 16 bits wide, so k_RendererVertices must not exceed 65536 or they would wrap
    // onto earlier vertices.
    const auto n = static_cast<uint16_t>(m_nVertexCount);
    for (int k = 0; k < 4; ++k) {
        *m_pWrite++ = ParticleRenderVertex{corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1],
                                           rgba[0],      rgba[1],      rgba[2],      rgba[3]};
    }
    // Two triangles share the diagonal from corner 0 to corner 2. With 8 vertices already stored,
    // the quad adds indices 8, 9, 10 and 11, 8, 10.
    const uint16_t six[6] = {
        n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2), static_cast<uint16_t>(n + 3),
        n, static_cast<uint16_t>(n + 2)};
    for (uint16_t i : six) m_indices[m_nIndexCount++] = i;
    m_nVertexCount += 4;
}

void ParticleRenderer::Draw() {
    if (m_nUsers <= 0 || m_nVertexCount == 0 || m_pTexture == nullptr || g_pLib3D == nullptr) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    BindWithWrap(m_pTexture, m_nWrapS, m_nWrapT);
    if (lib.m_pShaderMgr) {
        // A forced shader of 0 or higher replaces the batch's own, so 0 counts as a real choice.
        lib.m_pShaderMgr->SetShader(lib.m_settings.forcedShader >= 0 ? lib.m_settings.forcedShader : m_nShader);
    }
    constexpr GLsizei stride = sizeof(ParticleRenderVertex);
    // The three pointers address fields of the first vertex in client memory, and the stride steps
    // over the interleaved rest. The client arrays must already be enabled, which
    // ParticleMgr::Render does before its loop.
    glVertexPointer(3, GL_FLOAT, stride, &m_vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, stride, &m_vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &m_vertices[0].r);
    glDrawElements(GL_TRIANGLES, m_nIndexCount, GL_UNSIGNED_SHORT, m_indices.get());
    // Three quads, for example, count as 18 / 3 = 6 triangles and 12 vertices.
    lib.m_perf.triangles += m_nIndexCount / 3;
    lib.m_perf.vertices += m_nVertexCount;
}

// --- Instances draw their particles -----------------------------------------------------------------------------

void EmitterInstance::Render() {
    if (m_pEmitter == nullptr || !m_queue) {
        return;
    }
    // This only fills batches. Particles are appended in queue order, which is also their drawing
    // order within a batch.
    for (Particle* p = m_queue->m_pHead; p != nullptr; p = p->m_pNext) {
        p->Render(&m_world);
    }
}

// --- The manager -------------------------------------------------------------------------------------------------

int ParticleMgr::Init(int count) {
    // Has to come first: it stops the old instances using the old count, before the array is
    // replaced.
    Clean();
    // A negative count is taken as 0, since the cast to size_t would turn it into a huge size.
    m_instances.reset(new (std::nothrow) EmitterInstance[static_cast<size_t>(count > 0 ? count : 0)]);
    if (!m_instances) {
        m_nInstanceCount = 0;
        return k_ParticleMgrErrInstances;
    }
    m_nInstanceCount = count;
    for (ParticleRenderer& r : m_renderers) {
        if (r.Init() != 0) {
            return k_ParticleMgrErrRenderer;
        }
    }
    return 0;
}

EmitterInstance* ParticleMgr::Spawn(int objectId, EmitterParent* parent, const CMatrix* local, int shader,
                                    bool drawnByCaller) {
    if (g_pObjLib == nullptr || objectId < 0 || objectId > 0xFFFF) {
        return nullptr;
    }
    // Only an Emitter plays here: a particle system of the game's own effects reports type 95 too.
    auto* emitter = dynamic_cast<Emitter*>(g_pObjLib->GetObjAnim(static_cast<unsigned short>(objectId), 0));
    return emitter != nullptr ? Spawn(emitter, parent, local, shader, drawnByCaller) : nullptr;
}

EmitterInstance* ParticleMgr::Spawn(Emitter* emitter, EmitterParent* parent, const CMatrix* local, int shader,
                                    bool drawnByCaller) {
    EmitterInstance* slot = nullptr;
    for (int i = 0; i < m_nInstanceCount && slot == nullptr; ++i) {
        if (m_instances[i].m_pEmitter == nullptr) slot = &m_instances[i];
    }
    // Start has to succeed before a renderer is sought, because CanRender and SetUpFor read the
    // emitter and shader from the slot.
    if (slot == nullptr || emitter == nullptr || slot->Start(emitter, parent, local, shader) != 0) {
        return nullptr;
    }
    slot->m_bDrawnByCaller = drawnByCaller ? 1 : 0;
    ParticleRenderer* chosen = nullptr;
    for (ParticleRenderer& r : m_renderers) {
        // Only renderers in use are asked to share; a free one has no emitter to compare. If no
        // match exists, the first free renderer is set up instead.
        if (r.m_nUsers > 0 && r.CanRender(*slot)) {
            chosen = &r;
            break;
        }
    }
    if (chosen == nullptr) {
        for (ParticleRenderer& r : m_renderers) {
            if (r.m_nUsers == 0) {
                r.SetUpFor(*slot);
                chosen = &r;
                break;
            }
        }
    }
    // When all renderers are taken by other effects, the instance is still returned and updated,
    // with a null m_pRenderer.
    if (chosen != nullptr) {
        ++chosen->m_nUsers;
    }
    slot->m_pRenderer = chosen;
    return slot;
}

void ParticleMgr::Update() {
    for (int i = 0; i < m_nInstanceCount; ++i) {
        if (m_instances[i].m_pEmitter != nullptr) m_instances[i].Update();
    }
}

void ParticleMgr::ClearRenderState() {
    for (ParticleRenderer& r : m_renderers) r.ClearState();
}

void ParticleMgr::Render() {
    for (int i = 0; i < m_nInstanceCount; ++i) {
        EmitterInstance& instance = m_instances[i];
        // Instances marked as drawn by the caller are left out here. Their quads have to be in the
        // batches before the Draw loop below to appear in this pass.
        if (instance.m_pEmitter != nullptr && instance.m_bDrawnByCaller == 0) instance.Render();
    }
    if (g_pLib3D == nullptr) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    lib.EnableClientStateVertexArray(true);
    lib.EnableClientStateColorArray(true);
    lib.SetClientActiveTextureARB(GL_TEXTURE0);
    lib.EnableClientStateTextureCoordArray(true);
    // Batches go out in the order of the renderer array, not in the order the effects were
    // spawned.
    for (ParticleRenderer& r : m_renderers) r.Draw();
    lib.EnableClientStateVertexArray(false);
    lib.EnableClientStateColorArray(false);
    lib.EnableClientStateTextureCoordArray(false);
}

void ParticleMgr::Clean() {
    // Stopping covers every slot, used or free. The instance array and the renderers' buffers stay
    // allocated.
    for (int i = 0; i < m_nInstanceCount; ++i) m_instances[i].Stop();
    for (ParticleRenderer& r : m_renderers) r.Release();
}
