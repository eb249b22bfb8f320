// The animated object's evaluation at an animation's normalised time: the global pivot hierarchy (with its
// look-at and copied rotations), the values kept for a blend into the next animation, and the materials.
#include <algorithm>
#include <cstring>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/ValueConversion.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"

namespace {

constexpr int k_BitsPerWord = 32;
constexpr int k_PositionFloats = 3;

bool TestBit(const std::vector<uint32_t>& bits, int i) {
    const auto word = static_cast<size_t>(i / k_BitsPerWord);
    return word < bits.size() && (bits[word] & (1u << (i % k_BitsPerWord))) != 0;
}

void SetBit(std::vector<uint32_t>& bits, int i) {
    const auto word = static_cast<size_t>(i / k_BitsPerWord);
    if (word < bits.size()) {
        bits[word] |= 1u << (i % k_BitsPerWord);
    }
}

void ClearBits(std::vector<uint32_t>& bits) { std::fill(bits.begin(), bits.end(), 0u); }

// The camera's two matrices; the identity without a renderer (objects evaluated off screen, in tests).
const CMatrix& CameraToWorld() {
    static const CMatrix identity;
    const CCamera* camera = g_pLib3D != nullptr ? g_pLib3D->GetCamera() : nullptr;
    return camera != nullptr ? camera->m_worldMtx : identity;
}

const CMatrix& CameraView() {
    static const CMatrix identity;
    const CCamera* camera = g_pLib3D != nullptr ? g_pLib3D->GetCamera() : nullptr;
    return camera != nullptr ? camera->m_viewMtx : identity;
}

}  // namespace

// --- Computed bits -----------------------------------------------------------------------------------------------

void AniObj_v4::ClearComputedPivots() {
    ClearBits(m_globalComputed);
    for (gxAniMesh& mesh : m_meshes) {
        ClearBits(mesh.localComputed);
        ClearBits(mesh.meshComputed);
    }
}

void AniObj_v4::MarkGlobalComputed(int i) { SetBit(m_globalComputed, i); }

bool AniObj_v4::IsGlobalComputed(int i) const { return TestBit(m_globalComputed, i); }

// --- Global pivots -----------------------------------------------------------------------------------------------

// Parent 1 gives a pivot its orientation, parent 2 the frame its position is placed in. The data gives every
// pivot but the base one parents of 0 or more (each lower than the pivot itself); a missing parent reads as the
// identity.
void AniObj_v4::computeGlobalPivot(int i, float t, gxAnimation* a) {
    if (i < 0 || static_cast<size_t>(i) >= m_globalPivots.size() || IsGlobalComputed(i)) {
        return;
    }
    gxGlobalPivot& pivot = m_globalPivots[static_cast<size_t>(i)];
    computeGlobalPivot(pivot.parent1, t, a);
    computeGlobalPivot(pivot.parent2, t, a);
    static const CMatrix identity;
    const CMatrix& parent1 = pivot.parent1 >= 0 ? m_globalPivots[static_cast<size_t>(pivot.parent1)].matrix : identity;
    const CMatrix& parent2 = pivot.parent2 >= 0 ? m_globalPivots[static_cast<size_t>(pivot.parent2)].matrix : identity;

    const int positionChannel = 2 * i;
    const int rotationChannel = 2 * i + 1;
    float position[k_PositionFloats] = {0.0f, 0.0f, 0.0f};
    const int rotationType = a != nullptr ? a->CurveType(rotationChannel) : 0;
    if (a != nullptr) {
        a->evalSimple(positionChannel, t, position);
    }

    if (rotationType == CURVE_LOOK_AT) {
        // The frame is built in the world, aimed at the camera, and taken back into camera space.
        CMatrix placed;
        placed.SetMult(&CameraToWorld(), &parent2);
        float world[k_PositionFloats];
        placed.TransformVector(world, position);
        const auto* curve = static_cast<const gxLookAtCurve*>(a->Curve(rotationChannel));
        curve->compute(&CameraToWorld(), &pivot.matrix, Vector3d(world[0], world[1], world[2]));
        pivot.matrix.PreMult(&CameraView());
        MarkGlobalComputed(i);
        return;
    }
    if (rotationType == CURVE_COPY_ROT) {
        pivot.matrix.Load(&parent1);
    } else {
        float q[k_QuatDimension] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (a != nullptr) {
            a->evalQuat(rotationChannel, t, q);
        }
        CMatrix rotation;
        rotation.SetQuaternion(q[0], q[1], q[2], q[3]);
        pivot.matrix.SetMult(&parent1, &rotation);
    }
    float placedAt[k_PositionFloats];
    parent2.TransformVector(placedAt, position);
    pivot.matrix.SetTranslation(placedAt[0], placedAt[1], placedAt[2]);
    MarkGlobalComputed(i);
}

// --- The blend into the next animation ---------------------------------------------------------------------------

void AniObj_v4::SaveAnimatables(gxAnimation* a, float t, float* saved) {
    if (a == nullptr || saved == nullptr) {
        return;
    }
    const ChannelOffsets& offsets = m_channelOffsets;
    const int channels = offsets.ChannelCount();
    // Each value goes through a scratch buffer: a blending evaluator reads the saved values it would overwrite.
    float value[k_MaxCurveDimension];
    const auto save = [&](int channel, bool rotation) {
        const int d = offsets.Dimension(channel);
        if (d <= 0 || d > k_MaxCurveDimension) {
            return;
        }
        std::fill(value, value + k_MaxCurveDimension, 0.0f);
        if (rotation) {
            a->evalQuat(channel, t, value);
        } else {
            a->evalSimple(channel, t, value);
        }
        std::memcpy(saved + offsets.Offset(channel), value, sizeof(float) * static_cast<size_t>(d));
    };
    const int pivotChannels = std::min(channels, 2 * static_cast<int>(m_globalPivots.size()));
    for (int c = 0; c < pivotChannels; ++c) {
        save(c, c % 2 == 1);
    }
    for (int c = pivotChannels; c < channels; ++c) {
        save(c, false);
    }
}

// --- Collision box ---------------------------------------------------------------------------------------------

// The sphere channels follow the object's own (every animation carries them), so the first animation's values at
// its start give the object's extent at rest.
void AniObj_v4::GetCollisionBox(float* lower, float* upper, float* quat) {
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    if (gxAnimation* a = GetAnimation(0)) {
        a->eval(m_nChannelCount, 0.0f, centre);
        a->eval(m_nChannelCount + 1, 0.0f, &radius);
    }
    for (int i = 0; i < 3; ++i) {
        lower[i] = centre[i] - radius;
        upper[i] = centre[i] + radius;
    }
    quat[0] = quat[1] = quat[2] = 0.0f;
    quat[3] = 1.0f;
}

// --- Materials ---------------------------------------------------------------------------------------------------

void AniObj_v4::EvalMtls(gxAnimation* a, float t) {
    for (gxAniMtl& m : m_materials) {
        m.eval(a, t);
    }
}

namespace {

constexpr int k_TexU0 = 0;  // texChannels and texOffsets: u of stages 0 and 1, then v of stages 0 and 1
constexpr int k_TexV0 = 2;
constexpr int k_OffsetStages = 2;

}  // namespace

void gxAniMtl::eval(gxAnimation* a, float t) {
    if (a == nullptr) {
        return;
    }
    if (alphaChannel >= 0) {
        float alpha = 0.0f;
        a->evalSimple(alphaChannel, t, &alpha);
        color[3] = ClampedByte(alpha * 255.0f);
    }
    for (int s = 0; s < k_OffsetStages; ++s) {
        const auto u = static_cast<size_t>(k_TexU0 + s);
        const auto v = static_cast<size_t>(k_TexV0 + s);
        texOffsets[u] = 0.0f;
        texOffsets[v] = 0.0f;
        if (texChannels[u] >= 0) {
            a->evalSimple(texChannels[u], t, &texOffsets[u]);
        }
        if (texChannels[v] >= 0) {
            a->evalSimple(texChannels[v], t, &texOffsets[v]);
        }
    }
}

void gxAniMtl::Set() const {
    if (g_pLib3D == nullptr) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    if (lib.m_pShaderMgr) {
        const int forced = lib.m_settings.forcedShader;
        lib.m_pShaderMgr->SetShader(forced >= 0 ? forced : shader);
    }
    // Kept as the game has it: every material but one animated by channel 0 sends its colour, the colour of a
    // material without an alpha channel included.
    if (alphaChannel != 0) {
        GXColor c;
        c.r = color[0];
        c.g = color[1];
        c.b = color[2];
        c.a = color[3];
        lib.SetMtlClr(0, c);
    }
    for (int s = 0; s < k_OffsetStages; ++s) {
        const float u = texOffsets[static_cast<size_t>(k_TexU0 + s)];
        const float v = texOffsets[static_cast<size_t>(k_TexV0 + s)];
        if (u != 0.0f || v != 0.0f) {
            lib.TranslateTexMatrix(u, v, 0.0f, s);
        }
    }
}

void gxAniMtl::ResetTextureMatrix() const {
    if (g_pLib3D == nullptr) {
        return;
    }
    for (int s = 0; s < k_OffsetStages; ++s) {
        if (texOffsets[static_cast<size_t>(k_TexU0 + s)] != 0.0f ||
            texOffsets[static_cast<size_t>(k_TexV0 + s)] != 0.0f) {
            g_pLib3D->RestoreTexMatrix(s);
        }
    }
}
