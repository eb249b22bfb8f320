// The 3D projection turned for the screen orientation, the far-clip levels, the matrix mode, the viewport and
// the culling tests.
//
// The picture is landscape (480 × 320) and the surface portrait (320 × 480): with the game's orientation 3 the
// projection is turned a quarter turn before it is sent, and landscape rectangles land on the surface at
// (320 − y − h, 480 − x − w) with width and height swapped (glViewport and glScissor count from the bottom).
#include <GLES/gl.h>

#include <cmath>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/LibEffects.h"
#include "platform/Platform.h"

namespace {

constexpr int k_OrientationLandscape = 3;  // the only orientation the game uses
constexpr float k_DegToRad = 0.017453292f;

}  // namespace

// --- Orientation ---------------------------------------------------------------------------------------------

int Lib3D::Orientation() { return s_orientationQuery != nullptr ? s_orientationQuery() : 0; }

void Lib3D::TurnForOrientation(CMatrix& m, bool withScreenOffset) {
    if (s_orientationTurn != nullptr) {
        s_orientationTurn(m, withScreenOffset);
    }
}

ClipRect Lib3D::ToSurface(int x, int y, int w, int h) {
    if (Orientation() == k_OrientationLandscape) {
        return ClipRect{static_cast<uint32_t>(platform::k_SurfaceWidth - y - h),
                        static_cast<uint32_t>(platform::k_SurfaceHeight - x - w), static_cast<uint32_t>(h),
                        static_cast<uint32_t>(w)};
    }
    return ClipRect{static_cast<uint32_t>(y), static_cast<uint32_t>(x), static_cast<uint32_t>(h),
                    static_cast<uint32_t>(w)};
}

// --- Projection ----------------------------------------------------------------------------------------------

void Lib3D::SetFOV(float fovDeg, float aspect) {
    m_projection.fovDeg = fovDeg;
    m_projection.aspect = aspect;
    m_projection.fovRad = fovDeg * k_DegToRad;
    const float c = std::tan(m_projection.fovRad * 0.5f);
    m_projection.yPlanes = Vector3d(0.0f, 1.0f / c, -1.0f);
    m_projection.yPlanes.Normalize();
    m_projection.xPlanes = Vector3d(aspect / c, 0.0f, -1.0f);
    m_projection.xPlanes.Normalize();
}

void Lib3D::BuildPerspective(float farClip) {
    m_matrices.perspective.SetPerspective(m_projection.fovDeg, m_projection.aspect, k_NearClip, farClip);
    TurnForOrientation(m_matrices.perspective, false);
}

void Lib3D::ApplyFOV() {
    SetMatrixMode(k_MatrixModeProjection);
    m_matrices.projection.ResetStack();
    BuildPerspective(k_FarClip);
    m_matrices.projection.PushMatrix(&m_matrices.perspective, 0);
    SetMatrixMode(k_MatrixModeModelView);
    m_matrices.position[0].ResetStack();
    m_matrices.position[0].PushMatrix();
}

void Lib3D::PushFarClip(float farClip) {
    SetMatrixMode(k_MatrixModeProjection);
    BuildPerspective(farClip);
    m_matrices.projection.PushMatrix(&m_matrices.perspective, 0);
    m_projection.farClip = farClip;
    SetMatrixMode(k_MatrixModeModelView);
}

void Lib3D::PopFarClip() {
    SetMatrixMode(k_MatrixModeProjection);
    m_matrices.projection.PopMatrix();
    m_projection.farClip = k_FarClip;
    SetMatrixMode(k_MatrixModeModelView);
}

void Lib3D::SetMatrixMode(int mode) {
    m_matrices.mode = mode;
    if (mode == k_MatrixModeProjection) {
        glMatrixMode(GL_PROJECTION);
        m_matrices.current = &m_matrices.projection;
    } else if (mode == k_MatrixModeModelView) {
        glMatrixMode(GL_MODELVIEW);
        m_matrices.current = &m_matrices.position[0];
    }
}

void Lib3D::SetViewport(int x, int y, int w, int h) {
    const ClipRect r = ToSurface(x, y, w, h);
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.w), static_cast<GLsizei>(r.h));
}

float Lib3D::GetAspectRatio() const {
    return static_cast<float>(m_projection.renderTargetHeight) / static_cast<float>(m_projection.renderTargetWidth);
}

// Nothing before the post-process has drawn to a target: the sizes stay as they are rather than become 0.
void Lib3D::SynchronizeRenderTargetDimensions() {
    if (m_pPostProcess && m_pPostProcess->GetTargetWidth() > 0) {
        m_projection.renderTargetWidth = m_pPostProcess->GetTargetWidth();
        m_projection.renderTargetHeight = m_pPostProcess->GetTargetHeight();
    }
}

// --- Culling tests -------------------------------------------------------------------------------------------

int Lib3D::SphereInFrustum(const Vector3d& c, float r) const {
    if (c.z + r < -m_projection.farClip || c.z - r > -k_NearClip) {
        return 0;
    }
    const Vector3d& h = m_projection.xPlanes;
    if (h.z * c.z + h.x * c.x < -r || h.z * c.z - h.x * c.x < -r) {
        return 0;
    }
    const Vector3d& v = m_projection.yPlanes;
    if (v.z * c.z + v.y * c.y < -r || v.z * c.z - v.y * c.y < -r) {
        return 0;
    }
    return 1;
}

int Lib3D::IsIntersectionOccurs(const Vector3d& a, const Vector3d& b, float ra, float rb) {
    return ra * ra + rb * rb > (a - b).LengthSq() ? 1 : 0;
}
