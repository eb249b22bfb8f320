// Camera-facing quads (smoke, lights, flares): two triangles turned toward the camera's eye, z up.
#include <GLES/gl.h>

#include <array>

#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"

namespace {

constexpr int k_BillboardVerts = 6;  // A B C and D A C
constexpr int k_Xyz = 3;
constexpr int k_St = 2;
constexpr int k_Rgba = 4;

}  // namespace

// The right and up vectors are left unnormalised on purpose: both are √(n.x² + n.y²) long, so a sprite seen
// from steeply above or below narrows instead of turning edge-on all at once.
void Lib3D::drawBillboard(GXColor c, const Vector3d& p, float w, float h, bool scaleByDistance, float tx0, float ty0,
                          float tx1, float ty1, float) {
    const Vector3d d = m_pCamera->GetPos() - p;
    const float distance = d.Length();
    if (distance <= 0.0f) {
        return;  // the eye inside the sprite: it has no facing
    }
    const Vector3d n = d / distance;
    if (scaleByDistance) {
        w *= distance;
        h *= distance;
    }
    const Vector3d right = Vector3d(-n.y, n.x, 0.0f) * (w * 0.5f);
    const Vector3d up = Vector3d(-n.x * n.z, -n.y * n.z, n.x * n.x + n.y * n.y) * (h * 0.5f);
    const Vector3d a = p - right + up;
    const Vector3d b = p + right + up;
    const Vector3d cc = p + right - up;
    const Vector3d dd = p - right - up;

    const std::array<Vector3d, k_BillboardVerts> corners = {a, b, cc, dd, a, cc};
    std::array<float, k_BillboardVerts * k_Xyz> positions{};
    for (int i = 0; i < k_BillboardVerts; ++i) {
        positions[k_Xyz * i] = corners[i].x;
        positions[k_Xyz * i + 1] = corners[i].y;
        positions[k_Xyz * i + 2] = corners[i].z;
    }
    const std::array<float, k_BillboardVerts* k_St> texCoords = {tx0, ty0, tx1, ty0, tx1, ty1,
                                                                 tx0, ty1, tx0, ty0, tx1, ty1};
    std::array<uint8_t, k_BillboardVerts * k_Rgba> colors{};
    for (int i = 0; i < k_BillboardVerts; ++i) {
        colors[k_Rgba * i] = c.r;
        colors[k_Rgba * i + 1] = c.g;
        colors[k_Rgba * i + 2] = c.b;
        colors[k_Rgba * i + 3] = c.a;
    }

    SetClientActiveTextureARB(GL_TEXTURE0);
    EnableClientStateTextureCoordArray(true);
    glTexCoordPointer(k_St, GL_FLOAT, 0, texCoords.data());
    EnableClientStateVertexArray(true);
    glVertexPointer(k_Xyz, GL_FLOAT, 0, positions.data());
    EnableClientStateColorArray(true);
    glColorPointer(k_Rgba, GL_UNSIGNED_BYTE, 0, colors.data());
    glDrawArrays(GL_TRIANGLES, 0, k_BillboardVerts);
}

void Lib3D::DrawFlatStrip(const float* positions, int vertexCount, const std::array<float, 4>& rgba) {
    if (positions == nullptr || vertexCount < 3) return;
    // Through the cached setters, so that the next batch finds the client arrays as the cache says.
    EnableClientStateTextureCoordArray(false);
    EnableClientStateColorArray(false);
    EnableClientStateVertexArray(true);
    glColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
    glVertexPointer(k_Xyz, GL_FLOAT, 0, positions);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount);
}
