// The palette matrices (blended on the processor), the normal, post-texture and shear matrices, and the DOT3
// light direction.
#include <GLES/gl.h>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"

namespace {

constexpr float k_UnscaledLimit = 0.9999f;  // a scale at or above this copies the 3×3 part as it is
constexpr int k_Xyz = 3;

// CMatrix keeps its rows one after another, while glLoadMatrixf reads columns, so element (0, 3)
// at index 3 moves to index 12. The output must be a separate buffer, since the source is still
// being read while it is filled.
void LoadTransposed(const CMatrix& m, std::array<float, k_MatrixElements>& out) {
    for (int row = 0; row < k_MatrixSize; ++row) {
        for (int col = 0; col < k_MatrixSize; ++col) {
            out[col * k_MatrixSize + row] = m.m[row * k_MatrixSize + col];
        }
    }
}

// The stride counts bytes, and 0 means tightly packed, as in the OpenGL pointer calls: element 2
// then starts 24 bytes in. The widening before the multiplication keeps a large offset from
// overflowing 32 bits.
const float* Strided(const float* base, int32_t stride, int32_t i) {
    const int32_t step = stride != 0 ? stride : static_cast<int32_t>(k_Xyz * sizeof(float));
    return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(base) + static_cast<ptrdiff_t>(step) * i);
}

void AddScaled(float* sum, const float* v, float w) {
    for (int c = 0; c < k_Xyz; ++c) {
        sum[c] += w * v[c];
    }
}

void Copy3(float* out, const float* v) {
    for (int c = 0; c < k_Xyz; ++c) {
        out[c] = v[c];
    }
}

}  // namespace

// --- Palette -------------------------------------------------------------------------------------------------

void Lib3D::SetPaletteMtx(int index, const CMatrix* m, bool select) {
    // The current shader is told first, before the null and range checks below, so it receives
    // every index and also a null matrix.
    if (m_pShaderMgr && m_pShaderMgr->GetCurrentShader() != nullptr) {
        m_pShaderMgr->GetCurrentShader()->SetPaletteMtx(index, m);
    }
    if (m == nullptr) {
        return;
    }
    // A selected matrix is only stored for SkinVertices, without an OpenGL call; an index outside
    // the palette is dropped.
    if (select) {
        if (index >= 0 && index < k_PaletteMatrices) {
            m_palette.matrices[index].Load(m);
        }
        return;
    }
    // Without select, only index 0 reaches OpenGL. glLoadMatrixf replaces the top of whichever
    // stack the matrix mode names, so model-view mode must be set by then.
    if (index == 0) {
        LoadTransposed(*m, m_matrices.loadBuffer);
        glLoadMatrixf(m_matrices.loadBuffer.data());
    }
}

void Lib3D::SendModelViewTop() { SetPaletteMtx(0, m_matrices.position[0].Top(), false); }

// Each vertex is the weighted sum of its position taken through each of its palette matrices (normals through
// their 3×3 parts); a slot beyond the palette adds nothing.
void Lib3D::SkinVertices(const SkinJob& job) const {
    const bool withNormals = job.normals != nullptr && job.outNormals != nullptr;
    for (int32_t i = 0; i < job.count; ++i) {
        const float* p = Strided(job.positions, job.positionStride, i);
        const float* n = withNormals ? Strided(job.normals, job.normalStride, i) : nullptr;
        // The sums stay local until every influence has read the source vertex. Weights are used
        // as given: 0.5 and 0.25 yield three quarters of a full blend, and a vertex with no
        // effective weight lands at the origin.
        float sumP[k_Xyz] = {0.0f, 0.0f, 0.0f};
        float sumN[k_Xyz] = {0.0f, 0.0f, 0.0f};
        for (int32_t k = 0; k < job.influences; ++k) {
            // Slots and weights lie in runs of one vertex each: with 3 influences, vertex 2 uses
            // entries 6 to 8.
            const int32_t slot = job.slots[i * job.influences + k];
            const float w = job.weights[i * job.influences + k];
            if (slot >= k_PaletteMatrices || w == 0.0f) {
                continue;  // an unused slot of thirty adds nothing, so it costs nothing either
            }
            const CMatrix& m = m_palette.matrices[slot];
            float t[k_Xyz];
            m.TransformVector(t, p);
            AddScaled(sumP, t, w);
            if (withNormals) {
                m.RotateVector(t, n);
                AddScaled(sumN, t, w);
            }
        }
        // Output is always packed, three floats per vertex, whatever the input stride. Blended
        // normals are not renormalised, so differing rotations can leave them shorter than they
        // came in.
        Copy3(job.outPositions + k_Xyz * i, sumP);
        if (withNormals) {
            Copy3(job.outNormals + k_Xyz * i, sumN);
        }
    }
}

// --- Normal, post-texture and shear matrices -----------------------------------------------------------------

void Lib3D::SetNormalMtx(int slot, const CMatrix* m, float scale) {
    if (slot < 0 || slot >= k_NormalMatrices || m == nullptr) {
        return;
    }
    if (scale < k_UnscaledLimit) {
        m_matrices.normal[slot].LoadScaled_33(m, scale);
    } else {
        m_matrices.normal[slot].Load_33(m);
    }
}

void Lib3D::SetPostTexMatrix(int i, const CMatrix* m) {
    if (i >= 0 && i < k_PostTexMatrices && m != nullptr) {
        m_matrices.postTexture[i].Load(m);
    }
}

CMatrix* Lib3D::GetPostTexMatrix(int id) {
    // Ids are evenly spaced from the base: base + 2 steps gives index 2. The pointer returned is
    // to the stored matrix itself, so writing through it changes what later readers see.
    const int i = (id - k_PostTexIdBase) / k_TexMatrixIdStep;
    return i >= 0 && i < k_PostTexMatrices ? &m_matrices.postTexture[i] : nullptr;
}

void Lib3D::SetShearMatrixFloat(const float* m) {
    // Null only clears the valid mark and leaves the old elements in place, so readers have to
    // check shearValid first.
    if (m == nullptr) {
        m_matrices.shearValid = 0;
        return;
    }
    for (int i = 0; i < k_MatrixElements; ++i) {
        m_matrices.shear[i] = m[i];
    }
    m_matrices.shearValid = 1;
}

// --- DOT3 ----------------------------------------------------------------------------------------------------

Vector3d Lib3D::ComputeDOT3Light(const CMatrix* m, Vector3d light) {
    // Works on a copy, so the caller's matrix is untouched. A direction must not be moved, hence
    // the cleared translation; the inverse then takes the light into the matrix's local space.
    CMatrix rotation(*m);
    rotation.SetTranslation(0.0f, 0.0f, 0.0f);
    float v[k_Xyz] = {light.x, light.y, light.z};
    rotation.Inverse()->RotateVector(v);
    light.Set(v[0], v[1], v[2]);
    light.Normalize();
    // Packs each component from -1..1 into 0..1, the range a colour can carry: a unit direction
    // (0, 0, 1) becomes (0.5, 0.5, 1).
    light.Set(light.x * 0.5f + 0.5f, light.y * 0.5f + 0.5f, light.z * 0.5f + 0.5f);
    return light;
}
